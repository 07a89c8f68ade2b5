/*
 * The constructor fills WindowTable's tables: the editor and program windows, the report runner,
 * the help handler, the wizard runner and two panel factories. The destructor clears each
 * registration and removes the window classes of both lists. The callbacks hold dm, rm, w and this
 * by reference, so those objects must outlive this object. Panels made by the factories are tied
 * to w's signals through connections whose context is w or the panel, so a connection ends when
 * either of them goes.
 */
#include "app/ProgramWiring.h"

#include "app/SubjectAccessCommand.h"
#include "app/TFrmChangePassword.h"
#include "app/TFrmOptions.h"
#include "app/TFrmPersonalData.h"
#include "app/TFrmRemindersSent.h"
#include "data/DatasetId.h"
#include "data/TDMod.h"
#include "data/WindowId.h"
#include "reports/ReportServices.h"
#include "reports/TRMod.h"
#include "reports/TRModRun.h"
#include "reports/competence/TFrameCompetence.h"
#include "reports/overview/TFrameOverview.h"
#include "ui/editors/EditorWindows.h"
#include "ui/main/TFrmMain.h"
#include "ui/main/WizardLauncher.h"
#include "ui/main/WorkspaceDefs.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>

namespace {
// The program's own windows beside the editors: the options and the password change.
QVector<WindowTable::WindowDecl> programWindows()
{
    // Each open callback returns the window's result as an int. Only Options names a dataset.
    return {{.windowClass = win::Options, .dataset = ds::Options, .open = &runModal<TFrmOptions>},
            {.windowClass = win::RemindersSent,
             .open =
                 [](TDMod &dm, QWidget *parent, const QVariantMap &) {
                     // The dialog lives on the stack for the length of its modal exec, and exec's
                     // result is returned.
                     TFrmRemindersSent w(dm, parent);
                     return w.exec();
                 }},
            {.windowClass = win::PersonalData,
             .open =
                 [](TDMod &dm, QWidget *parent, const QVariantMap &) {
                     TFrmPersonalData w(dm, parent);
                     return w.exec();
                 }},
            {.windowClass = win::SubjectAccess,
             .open =
                 [](TDMod &dm, QWidget *parent, const QVariantMap &options) {
                     // A missing "person" option passes an empty string.
                     return SubjectAccessCommand::run(dm, parent, options.value(QStringLiteral("person")).toString());
                 }},
            {.windowClass = win::ChangePassword,
             .open = [](TDMod &dm, QWidget *parent, const QVariantMap &) { return openChangePassword(dm, parent); }}};
}
} // namespace

ProgramWiring::ProgramWiring(TDMod &dm, TRMod &rm, TFrmMain &w) : m_wizards(std::make_unique<WizardLauncher>(dm, w))
{
    reports::ReportServices::useMessageService();
    declareEditorWindows();
    for (const WindowTable::WindowDecl &d : programWindows())
        WindowTable::declare(d);
    WindowTable::setReportRunner([&rm](QWidget *parent, const QString &report, const QString &device) {
        // rm is held by reference, so a report run after rm is gone would use a dangling reference
        // until the destructor clears this runner.
        RunReport(rm, report, device, parent);
    });
    WindowTable::setHelpHandler([&w] { w.ActionHelp->trigger(); });
    // Safe to hold this because the destructor body clears the runner before m_wizards is
    // destroyed.
    WindowTable::setWizardRunner([this](QWidget *, const QString &command) { m_wizards->run(command); });
    // The overview reads afresh on every switch to it, and what it shows is what Print prints.
    WindowTable::declarePanel(QStringLiteral("TFrameOverview"), [&rm, &w](TDMod &dm, QWidget *parent) -> QWidget * {
        auto *panel = new TFrameOverview(dm, parent);
        // The query is handed to rm each time it changes, so Print uses the query the panel last
        // reported.
        QObject::connect(panel, &TFrameOverview::queryChanged, &w,
                         [&rm](const OverviewFigures::Query &q) { rm.setOverviewQuery(q); });
        QObject::connect(&w, &TFrmMain::workspaceSwitched, panel, [panel](int code) {
            // Only a switch to the overview refreshes it, so other switches cost nothing.
            if (code == Workspace::Overview) panel->refresh();
        });
        return panel;
    });
    WindowTable::declarePanel(QStringLiteral("TFrameCompetence"), [&rm, &w](TDMod &dm, QWidget *parent) -> QWidget * {
        auto *panel = new TFrameCompetence(dm, parent);
        QObject::connect(panel, &TFrameCompetence::filterChanged, &w,
                         [&rm](const CompetenceMatrix::Filter &f) { rm.setCompetenceFilter(f); });
        QObject::connect(&w, &TFrmMain::workspaceSwitched, panel, [panel](int code) {
            if (code == Workspace::Competence) panel->refresh();
        });
        // Requirements, skills and tasks are maintained over the matrix: it shows what was saved.
        QObject::connect(&w, &TFrmMain::listMaintained, panel, [panel] {
            // A hidden matrix is not refreshed here; it refreshes when the user switches to it.
            if (panel->isVisible()) panel->refresh();
        });
        return panel;
    });
}

ProgramWiring::~ProgramWiring()
{
    // Each registration made in the constructor is replaced with nullptr, in the reverse order.
    WindowTable::declarePanel(QStringLiteral("TFrameOverview"), nullptr);
    WindowTable::declarePanel(QStringLiteral("TFrameCompetence"), nullptr);
    WindowTable::setWizardRunner(nullptr);
    WindowTable::setHelpHandler(nullptr);
    WindowTable::setReportRunner(nullptr);
    // Calls programWindows() again, which builds the same declarations, so the same window classes
    // are removed.
    for (const auto &list : {editorWindows(), programWindows()})
        for (const WindowTable::WindowDecl &d : list)
            WindowTable::remove(d.windowClass);
}
