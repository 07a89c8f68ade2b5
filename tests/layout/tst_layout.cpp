// Every window of the program on the sample database, on the smallest common laptop screen
// (1366 x 768), looked at as a demanding user would: no field or label cuts its text, no grid
// header is wider than its column, no window is larger than the screen, no widget hangs out of
// its parent. One row per window, so a group of windows can be run alone:
//   tst_layout window:TFrmRA
// ctest runs it twice, the second time with QT_SCALE_FACTOR=1.25.
#include "HeadlessScreen.h"
#include "LayoutCheck.h"
#include "WizardProgram.h"

#include "app/TFrmChangePassword.h"
#include "reports/overview/TFrameOverview.h"
#include "ui/editors/EditorWindows.h"
#include "ui/main/TFrameHome.h"
#include "ui/main/WorkspaceDefs.h"
#include "ui/widgets/DatasetGrid.h"

#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QToolBar>

using namespace wizdrv;

namespace {

enum class Kind { Workspace, Editor, Maintain, Password, AuditLog, Wizard };

// Closes a modal window the way a user who changed nothing does; a question is answered so
// nothing is kept open.
void closeModal(QWidget *m)
{
    for (int i = 0; i < 5 && m && QApplication::activeModalWidget() == m; ++i) {
        Messages::answerNext(i == 0 ? Messages::Answer::Yes : Messages::Answer::No);
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
        QCoreApplication::processEvents();
    }
    if (QApplication::activeModalWidget() == m)
        m->hide();
    Messages::resetScript();
}

// The workspace whose Edit opens an editor (list workspaces only).
int workspaceOfEditor(const QString &windowClass)
{
    for (Workspace::Code code : Workspace::codes()) {
        const WorkspaceDef *w = WorkspaceDefs::workspace(code);
        if (code < Workspace::Home && w && w->editor == windowClass)
            return code;
    }
    return 0;
}

// Runs trigger, which shows a window modally, and step on that window from within its event loop.
bool withModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &step)
{
    QWidget *before = QApplication::activeModalWidget();
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m != before && !seen) {
            seen = true;
            timer.stop();
            step(m);
        }
    });
    timer.start();
    trigger();
    timer.stop();
    return seen;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void window_data();
    void window();

private:
    // Opens what trigger shows modally, checks it (and the dialogs its buttons open), closes it.
    QStringList checkModal(const QString &name, const std::function<void()> &trigger,
                           const std::function<void(QWidget *, layoutcheck::Checker &)> &more = {});
    QStringList checkWorkspace(const QString &name, int code);
    QStringList checkWizard(const QString &name, const QString &command);

    PrivateHome m_home;
    std::unique_ptr<Program> m_p;
};

void TestLayout::initTestCase()
{
    m_home.enter();
    PrivateHome::reset();
    m_p = std::make_unique<Program>(shelldb::copy(true));
    QVERIFY(m_p->dm.isConnected());
}

void TestLayout::cleanupTestCase() { m_p.reset(); }

void TestLayout::init() { PrivateHome::reset(); }

void TestLayout::window_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("what");

    for (Workspace::Code code : Workspace::codes()) {
        if (code == Workspace::Home)
            QTest::newRow("TFrameHome") << int(Kind::Workspace) << QString::number(code);
        else if (const PanelDef *panel = WorkspaceDefs::panel(code))
            QTest::newRow(qPrintable(panel->className)) << int(Kind::Workspace) << QString::number(code);
        else if (const WorkspaceDef *w = WorkspaceDefs::workspace(code); w && !w->panelClass.isEmpty())
            QTest::newRow(qPrintable(w->panelClass)) << int(Kind::Workspace) << QString::number(code);
    }
    for (const WindowTable::WindowDecl &d : editorWindows()) {
        const Kind kind = d.kind.isEmpty() ? Kind::Maintain : Kind::Editor;
        QTest::newRow(qPrintable(d.windowClass)) << int(kind) << d.windowClass;
    }
    QTest::newRow("TFrmOptions") << int(Kind::Maintain) << QStringLiteral("TFrmOptions");
    QTest::newRow("TFrmRemindersSent") << int(Kind::Maintain) << QStringLiteral("TFrmRemindersSent");
    QTest::newRow("TFrmChangePassword") << int(Kind::Password) << QString();
    QTest::newRow("TFrmAuditLog") << int(Kind::AuditLog) << QString();
    const std::pair<const char *, const char *> wizards[] = {{"TfrmRAWizard", "ActionWizRA"},
                                                             {"TfrmASWizard", "ActionWizDSE"},
                                                             {"TfrmARWizard", "ActionWizAcc"},
                                                             {"TfrmFAWizard", "ActionWizFA"},
                                                             {"TfrmEIWizard", "ActionWizIE"}};
    for (const auto &[name, command] : wizards)
        QTest::newRow(name) << int(Kind::Wizard) << QString::fromLatin1(command);
}

void TestLayout::window()
{
    QFETCH(int, kind);
    QFETCH(QString, what);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    TFrmMain &w = m_p->w;
    Watchdog watchdog;
    QStringList failures;

    switch (Kind(kind)) {
    case Kind::Workspace: failures = checkWorkspace(name, what.toInt()); break;
    case Kind::Editor: {
        const int code = workspaceOfEditor(what);
        QVERIFY2(code > 0, qPrintable(QStringLiteral("no workspace opens ") + what));
        w.SwitchWorkspace(Workspace::fromNumber(code));
        QVERIFY(w.currentList() && w.currentList()->rowCount() > 0);
        failures = checkModal(name, [&] { w.OpenEditor(); });
        break;
    }
    case Kind::Maintain:
        QVERIFY(w.maintainActions.contains(what));
        // A short list in a small window: all of it is in view.
        failures = checkModal(name, [&] { w.maintainActions.value(what)->trigger(); },
                              [&](QWidget *window, layoutcheck::Checker &checker) {
                                  for (QTableView *grid : window->findChildren<QTableView *>())
                                      checker.checkCellsWhole(grid, name);
                              });
        break;
    case Kind::Password:
        // The program offers it only in server mode; the window itself is the same.
        failures = checkModal(name, [&] {
            TFrmChangePassword window(m_p->dm, &w);
            window.exec();
        });
        break;
    case Kind::AuditLog: failures = checkModal(name, [&] { w.RzToolButton4->trigger(); }); break;
    case Kind::Wizard: failures = checkWizard(name, what); break;
    }
    QVERIFY2(failures.isEmpty(), qPrintable(QLatin1Char('\n') + failures.join(QLatin1Char('\n'))));
}

QStringList TestLayout::checkWorkspace(const QString &name, int code)
{
    TFrmMain &w = m_p->w;
    w.SwitchWorkspace(Workspace::fromNumber(code));
    layoutcheck::settle();
    layoutcheck::Checker checker(name);
    checker.checkWindow(&w);
    // At the size the program opens with, a list shows all its columns; free text elides.
    for (DatasetGrid *grid : w.findChildren<DatasetGrid *>())
        checker.checkColumnsInView(grid, name);
    // The narrowest the window can be made: panes wrap or scroll, nothing is squeezed.
    const QSize size = w.size();
    w.resize(w.minimumSizeHint().expandedTo(w.minimumSize()).width(), size.height());
    layoutcheck::settle();
    const QString narrow = name + QStringLiteral(" at its narrowest");
    layoutcheck::Checker::shot(&w, narrow);
    checker.checkTree(&w, narrow);
    w.resize(size);
    layoutcheck::settle();
    if (auto *overview = w.findChild<TFrameOverview *>(); overview && code == Workspace::Overview) {
        // The hazards of each cell of the risk profile, as a click lists them.
        for (int likelihood = 0; likelihood < OverviewFigures::kRatings; ++likelihood)
            for (int severity = 0; severity < OverviewFigures::kRatings; ++severity) {
                overview->showCell({likelihood, severity});
                if (overview->HazardList->topLevelItemCount() == 0) continue;
                layoutcheck::settle();
                checker.checkTree(overview->HazardList,
                                  name + QStringLiteral(" / hazards of cell %1,%2").arg(likelihood).arg(severity));
                layoutcheck::Checker::shot(&w, name + QStringLiteral(" hazards"));
            }
    }
    if (code == Workspace::Home) {
        // The search controls share the toolbar with the commands.
        w.ToggleFind();
        layoutcheck::settle();
        checker.checkTree(w.ToolBar, name + QStringLiteral(" / search controls"));
        layoutcheck::Checker::shot(&w, name + QStringLiteral(" search"));
        w.ToggleFind();
    }
    return checker.failures();
}

QStringList TestLayout::checkModal(const QString &name, const std::function<void()> &trigger,
                                   const std::function<void(QWidget *, layoutcheck::Checker &)> &more)
{
    QStringList failures;
    const bool shown = withModal(trigger, [&](QWidget *m) {
        layoutcheck::Checker checker(name);
        checker.checkWindow(m);
        if (more)
            more(m, checker);
        failures = checker.failures();
        closeModal(m);
    });
    if (!shown)
        failures << name + QStringLiteral(": the window did not open");
    return failures;
}

QStringList TestLayout::checkWizard(const QString &name, const QString &command)
{
    bool actionDialog = false;
    return checkModal(name, [&] { m_p->runWizard(command); }, [&](QWidget *wiz, layoutcheck::Checker &checker) {
        auto *pages = wiz->findChild<QStackedWidget *>(QStringLiteral("pcWizard"));
        if (!pages)
            return;
        // The hazards page shows its rating tabs and action list once a hazard is ticked, and
        // the hazards are read when the first page is left: walk there as a user does.
        if (command == QLatin1String("ActionWizRA")) {
            choose(wiz, "cbRAType", "Task");
            setText(wiz, "edRAName", "Layout check");
            setText(wiz, "mmScope", "Scope");
            chooseIndex(wiz, "cbDepartment", 0);
            chooseIndex(wiz, "cbLocation", 0);
            chooseIndex(wiz, "cbActivityFrequency", 0);
            chooseIndex(wiz, "cbAuthor", 0);
            click(wiz, "btnNext");
            if (auto *hazards = wiz->findChild<QTreeWidget *>(QStringLiteral("lvHazards")); hazards && hazards->topLevelItemCount() > 0)
                tick(hazards, hazards->topLevelItem(0));
            layoutcheck::settle();
        }
        const int first = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            layoutcheck::settle();
            const QString where = name + QStringLiteral(" / page ") + pages->widget(i)->objectName();
            layoutcheck::Checker::shot(wiz, where);
            checker.checkTree(pages->widget(i), where);
            // The action dialog of a page's action list.
            for (auto *b : pages->widget(i)->findChildren<QPushButton *>(QStringLiteral("btnNew"))) {
                if (!QByteArray(b->parent()->metaObject()->className()).contains("Hazard"))
                    continue;
                // Bring its tab to the front.
                for (QWidget *w = b; w && w != pages; w = w->parentWidget()) {
                    if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                        tabs->setCurrentWidget(w);
                }
                layoutcheck::settle();
                if (!b->isVisible() || !b->isEnabled())
                    continue;
                checker.add(checkModal(where + QStringLiteral(" / action dialog"), [b] { b->click(); }));
                actionDialog = true;
            }
        }
        pages->setCurrentIndex(first);
        layoutcheck::settle();
        if (command == QLatin1String("ActionWizRA") && !actionDialog)
            checker.add({name + QStringLiteral(": the hazard's action dialog could not be opened")});
    });
}

int main(int argc, char *argv[])
{
    return testMainOnScreen<TestLayout>(argc, argv, "laptop", 1366, 768);
}

#include "tst_layout.moc"
