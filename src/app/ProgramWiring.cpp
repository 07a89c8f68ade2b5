#include "app/ProgramWiring.h"

#include "data/TDMod.h"
#include "reports/TRMod.h"
#include "reports/EditorReports.h"
#include "ui/editors/EditorWindows.h"
#include "ui/main/TFrmMain.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>

ProgramWiring::ProgramWiring(TDMod &, TRMod &rm, TFrmMain &w)
{
    EditorReports::addToCatalogue();
    declareEditorWindows();
    WindowTable::setReportRunner([&rm](QWidget *parent, const QString &report, const QString &device) {
        rm.RunReport(report, device, parent);
    });
    WindowTable::setHelpHandler([&w] { w.ActionHelp->trigger(); });
}

ProgramWiring::~ProgramWiring()
{
    WindowTable::setHelpHandler(nullptr);
    WindowTable::setReportRunner(nullptr);
    for (const WindowTable::WindowDecl &d : editorWindows())
        WindowTable::remove(d.windowClass);
}
