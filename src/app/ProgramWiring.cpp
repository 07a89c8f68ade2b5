#include "app/ProgramWiring.h"

#include "data/TDMod.h"
#include "reports/TRMod.h"
#include "ui/editors/EditorRegistry.h"
#include "ui/editors/EditorReports.h"
#include "ui/editors/EditorWindows.h"
#include "ui/main/MainHooks.h"
#include "ui/main/TFrmMain.h"

#include <QAction>
#include <QApplication>

ProgramWiring::ProgramWiring(TDMod &, TRMod &rm, TFrmMain &w)
{
    EditorReports::addToCatalogue();
    MainHooks::setReportRunner([&rm](QWidget *parent, TDMod &, const QString &report, const QString &device) {
        rm.RunReport(report, device, parent);
    });
    for (const auto &[name, open] : editorWindows())
        MainHooks::registerWindow(name, open);
    // An editor prints over itself: it is the modal window at that moment.
    EditorRegistry::setReportRunner([&rm, &w](const QString &report, const QString &device) {
        QWidget *parent = QApplication::activeModalWidget();
        rm.RunReport(report, device, parent ? parent : &w);
    });
    EditorRegistry::setHelpHandler([&w] { w.ActionHelp->trigger(); });
}

ProgramWiring::~ProgramWiring()
{
    EditorRegistry::setHelpHandler(nullptr);
    EditorRegistry::setReportRunner(nullptr);
    for (const auto &entry : editorWindows())
        MainHooks::unregisterWindow(entry.first);
    MainHooks::setReportRunner(nullptr);
}
