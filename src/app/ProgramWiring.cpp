#include "app/ProgramWiring.h"

#include "data/TDMod.h"
#include "reports/TRMod.h"
#include "ui/editors/EditorReports.h"
#include "ui/editors/EditorWindows.h"
#include "ui/main/TFrmMain.h"
#include "ui/main/WizardLauncher.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>

ProgramWiring::ProgramWiring(TDMod &dm, TRMod &rm, TFrmMain &w) : m_wizards(std::make_unique<WizardLauncher>(dm, w))
{
    EditorReports::addToCatalogue();
    declareEditorWindows();
    WindowTable::setReportRunner([&rm](QWidget *parent, const QString &report, const QString &device) {
        rm.RunReport(report, device, parent);
    });
    WindowTable::setHelpHandler([&w] { w.ActionHelp->trigger(); });
    WindowTable::setWizardRunner([this](QWidget *, const QString &command) { m_wizards->run(command); });
}

ProgramWiring::~ProgramWiring()
{
    WindowTable::setWizardRunner(nullptr);
    WindowTable::setHelpHandler(nullptr);
    WindowTable::setReportRunner(nullptr);
    for (const WindowTable::WindowDecl &d : editorWindows())
        WindowTable::remove(d.windowClass);
}
