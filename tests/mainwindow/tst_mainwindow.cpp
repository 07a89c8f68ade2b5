// The main window on real databases: start-up, workspaces, search and sort, filters, editors,
// the home page and the reminder.
#include "TestProgram.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "ui/widgets/WindowTable.h"
#include "ui/main/TFrameHome.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/TFrmEditorBase.h"
#include "ui/widgets/DatasetGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each search keystroke that matches no row adds exactly this text to the message log. The search
// tests compare Messages::texts() with a one-item list holding it.
const QString kNoRecord = QStringLiteral("No Record Found");

// Empties this run's settings store and writes the given paths as the recent-databases list, the
// first path under MRU1. An empty list leaves no recent entry, so start opens nothing.
void seedRecent(const QStringList &paths)
{
    QSettings s(QStringLiteral("Velmora"), QStringLiteral("CRV"));
    // clear() removes every key, not only the MRU ones, so each test starts from the same store
    // whatever an earlier test wrote.
    s.clear();
    // Keys count from 1. For example, {a, b} gives MRU1 = a and MRU2 = b.
    for (int i = 0; i < paths.size(); ++i)
        s.setValue(QStringLiteral("MRU%1").arg(i + 1), paths.at(i));
}

// Reads the recent list back in stored order. It stops at the first missing number, so a gap hides
// any entry after it.
QStringList storedRecent()
{
    QSettings s(QStringLiteral("Velmora"), QStringLiteral("CRV"));
    QStringList out;
    // For example, with MRU1 to MRU4 present and no MRU5, the loop reads four values and ends.
    for (int i = 1; s.contains(QStringLiteral("MRU%1").arg(i)); ++i)
        out << s.value(QStringLiteral("MRU%1").arg(i)).toString();
    return out;
}

// Collects one field's display text for every row, in the dataset's present order. The tests use
// it to compare sort and filter results row by row.
QStringList column(Dataset *ds, const QString &field)
{
    QStringList out;
    const int f = ds->fieldIndex(field);
    for (int r = 0; r < ds->rowCount(); ++r)
        out << ds->displayText(r, f);
    return out;
}

using testprog::Program;

// Buttons that show a picture or a sign ("...", "+") instead of words, and whose hint names no
// command either; Qt's own arrows (tab and toolbar scrolling) aside.
QStringList unnamedButtons(QWidget *window)
{
    // A text counts as words only if it holds at least one ASCII letter, so "...", "+" or "-"
    // alone do not count.
    const auto hasWords = [](const QString &t) { return t.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))); };
    QStringList out;
    // findChildren searches the whole widget tree, so buttons inside nested frames and toolbars
    // are included.
    for (QToolButton *b : window->findChildren<QToolButton *>()) {
        // Skips buttons hidden within the window, buttons whose object name starts with "qt_", and
        // buttons parented to a tab bar (its scroll arrows).
        if (!b->isVisibleTo(window) || b->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QTabBar *>(b->parentWidget()))
            continue;
        // Text counts only when the button's style draws it. An icon-only button with letters in
        // its text still needs a worded tooltip.
        const bool wordsShown = b->toolButtonStyle() != Qt::ToolButtonIconOnly && hasWords(b->text());
        // Each entry has the form "window|button|text", so a failed comparison shows where the
        // button is.
        if (!wordsShown && !hasWords(b->toolTip()))
            out << window->objectName() + QLatin1Char('|') + b->objectName() + QLatin1Char('|') + b->text();
    }
    return out;
}

} // namespace

// Qt Test runs every private slot as a test. It calls initTestCase once, then init before each
// test, and runs a _data slot first to give its test its rows.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Settings of this run only: other test programs may run at the same time.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    // Runs before each test. It resets the scripted answers and the message log, and empties the
    // settings store, so no recent list or pending answer carries over from the test before.
    void init()
    {
        Messages::resetScript();
        seedRecent({});
    }

    void startWithoutRecentStaysNotConnected();
    void startWithMissingRecentFile();
    void serverModeOpensNothingAtStart();
    void startOpensRecentAndShowsHome();
    void oneOutstandingItemSingularBalloon();
    void switchRereadsAndKeepsFilter();
    void searchRules();
    void sortAndSwitchBack();
    void organisationInsertDisabledEditOpens();
    void outstandingEditorAndInsert();
    void riddorListOpensTheAccident();
    void recentDatabasesMenu();
    void findAndAuditLog();
    void wiredEditorAndPreview();
    void closingWithChangesThatCannotBeSaved();
    void switchingDatabasesKeepsPendingChanges_data();
    void switchingDatabasesKeepsPendingChanges();
    void buttonsWithoutWordsNameTheirCommand();
    void untouchedPendingRowsGoQuietly();
    void olderDatabaseWithoutItsRiddorList();

private:
    QTemporaryDir m_config;
};

// With no recent database, start stays unconnected. It shows the background and its link, and
// leaves only the commands that open a database enabled.
void TestMainWindow::startWithoutRecentStaysNotConnected()
{
    Program p;
    p.start();
    QVERIFY(!p.dm.isConnected());
    QCOMPARE(p.w.windowTitle(), QStringLiteral("Corvane 2008"));
    QVERIFY(p.w.isShowingBackground());
    QCOMPARE(p.w.LabelOpenDatabase->text(), QStringLiteral("Open Database to continue"));
    QCOMPARE(p.w.StatusDatabase->text(), QStringLiteral("No Database Connected"));
    QVERIFY(!p.w.ToolBar->isEnabled());
    QVERIFY(!p.w.GroupBar->isEnabled());
    // Every menu that works on an open database is disabled. Open and the recent menu stay enabled
    // so the user can still connect.
    for (QMenu *m : {p.w.MenuEdit, p.w.MenuView, p.w.MenuMaintain, p.w.MenuWizards})
        QVERIFY(!m->menuAction()->isEnabled());
    QVERIFY(p.w.ActionOpenDatabase->isEnabled());
    QVERIFY(p.w.MenuRecent->menuAction()->isEnabled());
    QVERIFY(!p.w.ActionPrint->isEnabled());
    // An empty start must not greet the user with any message.
    QVERIFY(Messages::texts().isEmpty());

    // The link asks for a file; cancelling it does nothing.
    Messages::answerNextFile(QString());
    p.w.LabelOpenDatabase->clicked();
    // The click asked for exactly one file, with the title and filter checked below. Since no path
    // came back, nothing was opened.
    QCOMPARE(Messages::fileLog().size(), 1);
    QCOMPARE(Messages::fileLog().first().title, QStringLiteral("Open Database"));
    QCOMPARE(Messages::fileLog().first().filter, QStringLiteral("Firebird Database|*.FDB"));
    QVERIFY(!p.dm.isConnected());
}

void TestMainWindow::startWithMissingRecentFile()
{
    // The recent entry names a database path but no file is created, so opening it at start must
    // fail.
    seedRecent({testenv::newDatabasePath(QStringLiteral("gone"))});
    Program p;
    p.start();
    QVERIFY(!p.dm.isConnected());
    QVERIFY(p.w.isVisible());
    const QStringList texts = Messages::texts();
    // Opening the missing file gives two messages. Only the last one is checked here.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.last(), QStringLiteral("Database could not be opened."));
    QCOMPARE(p.w.StatusDatabase->text(), QStringLiteral("No Database Connected"));
}

void TestMainWindow::serverModeOpensNothingAtStart()
{
    seedRecent({shelldb::copy(true)});
    Program p(ConnectionMode::Server);
    // Counts calls to the login window. The lambda returns false whatever it gets, so any call
    // would be refused.
    int logins = 0;
    p.dm.showLogin = [&](ConnectionSettings &s) {
        ++logins;
        return s.databasePath.isEmpty() && false;
    };
    p.start();
    // Zero calls shows that server mode did not try the recent database at start.
    QCOMPARE(logins, 0);
    QVERIFY(!p.dm.isConnected());
    // Open Database goes to the login window with the Database field empty.
    QString asked = QStringLiteral("not asked");
    // Records the database path that Open Database passes to the login window, then refuses the
    // login.
    p.dm.showLogin = [&](ConnectionSettings &s) {
        asked = s.databasePath;
        return false;
    };
    p.w.ActionOpenDatabase->trigger();
    // A null result means the field came empty. The empty file log shows that no file dialog was
    // used in server mode.
    QCOMPARE(asked, QString());
    QVERIFY(Messages::fileLog().isEmpty());
}

void TestMainWindow::startOpensRecentAndShowsHome()
{
    const QString db = shelldb::copy(true);
    seedRecent({db});
    Program p;
    // The spy exists before start(), so it catches the reminder that start itself sends.
    QSignalSpy reminders(&p.w, &TFrmMain::reminderShown);
    p.start();
    QVERIFY(p.dm.isConnected());
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    QVERIFY(p.w.homePanel() && p.w.homePanel()->isVisible());
    QCOMPARE(p.w.StatusDatabase->text(), QStringLiteral("Database: ") + db);

    // Home: the dataset commands, Find, Print and Preview are off; Insert and Edit do nothing.
    for (QAction *a : {p.w.ActionFind, p.w.ActionPrint, p.w.ActionPreview, p.w.ActionInsertNew, p.w.ActionEditRecord})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    QVERIFY(p.w.MenuView->menuAction()->isEnabled());
    // On Home these buttons must neither change workspace nor put any dataset into edit or insert.
    p.w.RzToolButtonInsert->trigger();
    p.w.RzToolButtonEdit->trigger();
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    for (Dataset *ds : p.dm.datasets())
        QVERIFY(!ds->isEditing());

    // The counts are the outstanding views' rows, and the balloon says their total.
    int total = 0;
    {
        // Counts each outstanding view's rows over a separate SQL connection to the same file. The
        // counts are then compared with the home links and the balloon.
        shelldb::Sql sql(db);
        const char *views[] = {"OUTSTANDING_ACTIONS", "OUTSTANDING_RISK_ASSESSMENTS", "OUTSTANDING_DSE",
                               "OUTSTANDING_EQPT",    "OUTSTANDING_SKILLS",           "OUTSTANDING_RIDDOR"};
        // Ties the length of the view list to the number of home links at compile time. Adding a
        // link without a view, or a view without a link, fails to build.
        static_assert(std::size(views) == TFrameHome::kOutstandingCount);
        for (int i = 0; i < TFrameHome::kOutstandingCount; ++i) {
            // Each link is its prefix, the count and a closing bracket. For example, one
            // outstanding action gives "Actions (1)", as the next test shows.
            const int n = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(views[i]))).toInt();
            total += n;
            QCOMPARE(p.w.homePanel()->outstandingLink(i)->text(),
                     QLatin1String(TFrameHome::kOutstandingPrefixes[i]) + QString::number(n) + QLatin1Char(')'));
        }
    }
    // A total above one makes the balloon use the plural wording. The singular wording is tested
    // separately.
    QVERIFY(total > 1);
    QCOMPARE(reminders.count(), 1);
    QCOMPARE(reminders.first().first().toString(),
             QStringLiteral("There are %1 Outstanding Items awaiting Action.").arg(total));

    // A home link goes to its outstanding list.
    p.w.homePanel()->outstandingLink(3)->clicked();
    QCOMPARE(p.w.currentWorkspace(), Workspace::OutEqpt);
    QCOMPARE(p.w.currentList(), p.dm.pFIBDataSetOutEqpt);
}

void TestMainWindow::oneOutstandingItemSingularBalloon()
{
    const QString db = shelldb::copy(false, QStringLiteral("single"));
    {
        shelldb::Sql sql(db);
        // Inserts one action before the program opens the file. The test expects it to be the only
        // outstanding item, with every other link at 0.
        sql.exec(QStringLiteral("INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_DESCRIPTION, COMPLETE_BY_DATE, STATUS) "
                                "VALUES (1, 'Fix the guard rail', DATE '2001-01-01', 'Not Started')"));
    }
    Program p;
    QSignalSpy reminders(&p.w, &TFrmMain::reminderShown);
    p.start();
    // No recent entry was seeded, so the database is opened through the scripted file answer
    // instead.
    Messages::answerNextFile(db);
    p.w.ActionOpenDatabase->trigger();
    QVERIFY(p.dm.isConnected());
    QCOMPARE(reminders.count(), 1);
    // With a total of 1, the text switches to "is" and "Item".
    QCOMPARE(reminders.first().first().toString(), QStringLiteral("There is 1 Outstanding Item awaiting Action."));
    QCOMPARE(p.w.homePanel()->outstandingLink(0)->text(), QStringLiteral("Actions (1)"));
    QCOMPARE(p.w.homePanel()->outstandingLink(1)->text(), QStringLiteral("Risk Assessments (0)"));

    // Toggled off, the timer stops; "Show Outstanding Items" still reminds; nothing to say, no balloon.
    p.w.ActionToggleInfo->trigger();
    QVERIFY(!p.w.reminderTimerActive());
    // Show Outstanding sends the reminder even while the timer is off, which raises the spy count
    // to 2.
    p.w.ActionShowOutstanding->trigger();
    QCOMPARE(reminders.count(), 2);
    p.w.ActionToggleInfo->trigger();
    QVERIFY(p.w.reminderTimerActive());
    QCOMPARE(TFrmMain::reminderText(0), QString());
}

void TestMainWindow::switchRereadsAndKeepsFilter()
{
    const QString db = shelldb::copy(true);
    seedRecent({db});
    Program p;
    p.start();
    p.w.SwitchWorkspace(Workspace::Equipment);
    TFramePanel *panel = p.w.panel(Workspace::Equipment);
    QVERIFY(panel);
    Dataset *eqpt = p.dm.pFIBDataSetEqpt;
    const int all = eqpt->rowCount();
    // More than two rows are needed so that the Disposed filter visibly narrows the list.
    QVERIFY(all > 2);

    // In the filter group, button id 5 is Disposed and id 0 shows every row (it brings back all of
    // them further down).
    QAbstractButton *disposed = panel->filterGroup()->button(5);
    QCOMPARE(disposed->text(), QStringLiteral("Disposed"));
    disposed->click();
    const int before = eqpt->rowCount();
    for (const QString &s : column(eqpt, QStringLiteral("STATUS")))
        QCOMPARE(s, QStringLiteral("Disposed"));
    // The grid shows the filtered dataset's rows, not the full table.
    QCOMPARE(panel->grid()->model()->rowCount(), before);

    // Another change to the database shows after the next switch, still filtered.
    {
        shelldb::Sql sql(db);
        // Marks one more item as disposed from outside the program. MIN picks a single row, and IS
        // DISTINCT FROM also matches a NULL status.
        sql.exec(QStringLiteral("UPDATE EQUIPMENT SET STATUS = 'Disposed' WHERE EQUIPMENT_ID = (SELECT MIN(EQUIPMENT_ID) "
                                "FROM EQUIPMENT WHERE STATUS IS DISTINCT FROM 'Disposed')"));
    }
    // Switching to the workspace already shown rereads its list, and the filter button stays
    // checked.
    p.w.SwitchWorkspace(Workspace::Equipment);
    QVERIFY(disposed->isChecked());
    // Exactly one more row shows that the reread happened and that the filter still applies.
    QCOMPARE(eqpt->rowCount(), before + 1);
    panel->filterGroup()->button(0)->click();
    QCOMPARE(eqpt->rowCount(), all);
}

void TestMainWindow::searchRules()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    // Shows the search controls, which start hidden (see findAndAuditLog).
    p.w.BtnFind->trigger();
    p.w.SwitchWorkspace(Workspace::Personnel);
    Dataset *per = p.dm.pFIBDataSetPerson;
    const QStringList labels = p.w.searchFieldLabels();
    // Two fields share the label "NOK Name", and both are offered. The Notes field is not offered
    // for search.
    QCOMPARE(labels.count(QStringLiteral("NOK Name")), 2);
    QVERIFY(!labels.contains(QStringLiteral("Notes")));

    p.w.chooseSearchField(QStringLiteral("NOK Name"));
    // Choosing the repeated label selects NOK2_NAME, the field listed under it last.
    QCOMPARE(per->fields().at(p.w.searchField()).name, QStringLiteral("NOK2_NAME"));

    p.w.chooseSearchField(QStringLiteral("Name"));
    const QString nameField = per->fields().at(p.w.searchField()).name;
    const QStringList names = column(per, nameField);
    QVERIFY(names.size() > 2);
    // Takes the first two letters of the last row's name, lower-cased. For example, "Smith" gives
    // "sm", so the match must ignore case.
    const QString target = names.at(names.size() - 1);
    const QString typed = target.left(2).toLower();
    QTest::keyClicks(p.w.RzEditSearch, typed);
    QVERIFY(Messages::texts().isEmpty());
    int expected = -1;
    // The search lands on the first row in the present order whose name starts with the typed
    // letters. That row need not be the one the letters came from.
    for (int r = 0; r < names.size() && expected < 0; ++r) {
        if (names.at(r).startsWith(typed, Qt::CaseInsensitive))
            expected = r;
    }
    QCOMPARE(per->currentRow(), expected);

    // Each keystroke that finds nothing says so, and the record stays.
    p.w.RzEditSearch->setText(QStringLiteral("zq"));
    QCOMPARE(Messages::texts(), QStringList{kNoRecord});
    QCOMPARE(per->currentRow(), expected);

    // Dates: nothing happens before the tenth character.
    p.w.SwitchWorkspace(Workspace::RiskAssessments);
    Dataset *ra = p.dm.pFIBDataSetRA;
    const int dateField = ra->fieldIndex(QStringLiteral("NEXT_REVIEW_DATE"));
    // The field is chosen by its display label, the same way the user picks it.
    p.w.chooseSearchField(ra->fields().at(dateField).displayLabel());
    QCOMPARE(p.w.searchField(), dateField);
    const int last = ra->rowCount() - 1;
    const QDate date = ra->valueAt(last, dateField).toDate();
    QVERIFY(date.isValid());
    // Clears the log so that only messages from the date searches are counted.
    Messages::clearLog();
    // "1/2/2008" has eight characters, fewer than ten, so no search runs and nothing is said.
    p.w.RzEditSearch->setText(QStringLiteral("1/2/2008"));
    QVERIFY(Messages::texts().isEmpty());
    // A dd/MM/yyyy date is ten characters long, for example "05/03/2009", so the search runs. The
    // row it reaches has the same date, though it may be an earlier row that shares it.
    p.w.RzEditSearch->setText(date.toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(Messages::texts().isEmpty());
    QCOMPARE(ra->valueAt(ra->currentRow(), dateField).toDate(), date);
    // A complete date that no row holds gives No Record.
    p.w.RzEditSearch->setText(QStringLiteral("01/01/1901"));
    QCOMPARE(Messages::texts(), QStringList{kNoRecord});
}

void TestMainWindow::sortAndSwitchBack()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    p.w.BtnFind->trigger();
    p.w.SwitchWorkspace(Workspace::Locations);
    Dataset *loc = p.dm.pFIBDataSetLocation;
    // The order the query returned, before any sort was applied.
    const QStringList queryOrder = column(loc, QStringLiteral("DEPARTMENT_NAME"));

    p.w.RzCheckBoxSort->setChecked(false);
    // Choosing a search field checks the sort box even though it was just cleared, and sorts by
    // that field.
    p.w.chooseSearchField(loc->field(QStringLiteral("DEPARTMENT_NAME"))->displayLabel());
    QVERIFY(p.w.RzCheckBoxSort->isChecked());
    QStringList ascending = queryOrder;
    // stable_sort on the display texts gives the exact ascending column expected.
    std::stable_sort(ascending.begin(), ascending.end());
    QCOMPARE(column(loc, QStringLiteral("DEPARTMENT_NAME")), ascending);

    // A click flips the sort to descending. Only the first and last rows are compared, because
    // rows with equal names may come in another order.
    p.w.RzCheckBoxSort->click();
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(column(loc, QStringLiteral("DEPARTMENT_NAME")).first(), descending.first());
    QCOMPARE(column(loc, QStringLiteral("DEPARTMENT_NAME")).last(), descending.last());

    p.w.SwitchWorkspace(Workspace::Departments);
    p.w.SwitchWorkspace(Workspace::Locations);
    // Leaving the workspace and coming back restores the query's order.
    QCOMPARE(column(loc, QStringLiteral("DEPARTMENT_NAME")), queryOrder);

    // The organisation list is never sorted.
    p.w.SwitchWorkspace(Workspace::Organisation);
    QCOMPARE(p.w.currentList(), p.dm.pFIBDataSetOrg);
}

void TestMainWindow::organisationInsertDisabledEditOpens()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    QString seen;
    // Declares the TFrmOrg window with an opener that records the organisation name the dataset
    // holds when it is called. The opener creates no window and returns kModalOk.
    WindowTable::declare({"TFrmOrg", WindowTable::Organisation, "pFIBDataSetOrg", {},
                          [&](TDMod &dm, QWidget *, const QVariantMap &) {
                              seen = dm.pFIBDataSetOrg->text(QStringLiteral("ORG_NAME"));
                              return WindowTable::kModalOk;
                          }});
    p.w.SwitchWorkspace(Workspace::Organisation);
    QVERIFY(!p.w.RzToolButtonInsert->isEnabled());
    // The organisation workspace has no grid. It shows a single record's details instead.
    QVERIFY(p.w.panel(Workspace::Organisation)->grid() == nullptr);
    p.w.RzToolButtonEdit->trigger();
    // The declaration is removed once Edit has run, so later tests get the usual table entry.
    WindowTable::remove(QStringLiteral("TFrmOrg"));
    QVERIFY(!seen.isEmpty());
    // The detail panel shows the same organisation the editor was opened on.
    QCOMPARE(p.w.panel(Workspace::Organisation)->detailText(QStringLiteral("ORG_NAME")), seen);
    p.w.SwitchWorkspace(Workspace::Departments);
    // Insert is disabled only in the organisation workspace. Departments enable it again.
    QVERIFY(p.w.RzToolButtonInsert->isEnabled());
}

void TestMainWindow::outstandingEditorAndInsert()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    QString seenId;
    // Starts as Closed, so Browse or Insert seen later proves the opener ran and what state it
    // found.
    Dataset::State seenState = Dataset::State::Closed;
    int opened = 0;
    WindowTable::declare({"TFrmEqpt", WindowTable::Equipment, "pFIBDataSetEqpt", {},
                          [&](TDMod &dm, QWidget *, const QVariantMap &) {
                              ++opened;
                              seenId = dm.pFIBDataSetEqpt->text(QStringLiteral("EQUIPMENT_ID"));
                              seenState = dm.pFIBDataSetEqpt->state();
                              return WindowTable::kModalOk;
                          }});
    p.w.SwitchWorkspace(Workspace::OutEqpt);
    Dataset *out = p.dm.pFIBDataSetOutEqpt;
    QVERIFY(out->rowCount() >= 1);
    // The last row is chosen so that reaching the right record is not a matter of being first.
    const int row = out->rowCount() - 1;
    out->setCurrentRow(row);
    const QString wanted = out->text(QStringLiteral("EQUIPMENT_ID"));
    DatasetGrid *grid = p.w.panel(Workspace::OutEqpt)->grid();
    // A double-click on the row's first cell opens the editor. The equipment dataset must already
    // sit on the same id and be in Browse.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    QCOMPARE(seenId, wanted);
    QCOMPARE(seenState, Dataset::State::Browse);

    // A record the equipment list's filter hides is not opened: the editor would show another one.
    Messages::clearLog();
    Dataset *eqpt = p.dm.pFIBDataSetEqpt;
    // This filter hides the wanted item from the equipment list. Edit is then refused: the opener
    // count stays at 1, and one kRecordHiddenMessage is shown.
    eqpt->setFilter(QStringLiteral("EQUIPMENT_ID <> '%1'").arg(wanted));
    eqpt->setFiltered(true);
    out->setCurrentRow(row);
    p.w.RzToolButtonEdit->trigger();
    QCOMPARE(opened, 1);
    QCOMPARE(Messages::texts(), QStringList{kRecordHiddenMessage});
    // Turns the filter off so the Insert below sees the whole list.
    eqpt->setFiltered(false);

    // Insert starts a new equipment record and opens the equipment editor on it.
    p.w.RzToolButtonInsert->trigger();
    // Removed after Insert ran, so the Insert at the end of the test finds no equipment editor
    // declared.
    WindowTable::remove(QStringLiteral("TFrmEqpt"));
    // The opener saw a new record, and the current list moved from the outstanding list to the
    // equipment list.
    QCOMPARE(seenState, Dataset::State::Insert);
    QCOMPARE(p.w.currentList(), p.dm.pFIBDataSetEqpt);
    // Cancels the new record before switching back, so nothing is left pending.
    p.dm.pFIBDataSetEqpt->cancel();
    p.w.SwitchWorkspace(Workspace::OutEqpt);
    QCOMPARE(p.w.currentList(), p.dm.pFIBDataSetOutEqpt);

    // Without an editor, Insert starts nothing that would later ask for required fields.
    p.w.RzToolButtonInsert->trigger();
    // Without a declared editor, the equipment dataset stays in Browse and the opener is not
    // called, so the count stays at 2.
    QCOMPARE(p.dm.pFIBDataSetEqpt->state(), Dataset::State::Browse);
    QCOMPARE(opened, 2);
}

// The RIDDOR list is reached like the other outstanding lists, shows overdue accidents in red
// and opens the accident editor on the accident.
void TestMainWindow::riddorListOpensTheAccident()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    // Link index 5 is the RIDDOR list. The sample database holds one reportable accident.
    QCOMPARE(p.w.homePanel()->outstandingLink(5)->text(), QStringLiteral("RIDDOR Reports (1)"));
    p.w.homePanel()->outstandingLink(5)->clicked();
    QCOMPARE(p.w.currentWorkspace(), Workspace::OutRIDDOR);
    QCOMPARE(p.w.currentList(), p.dm.pFIBDataSetOutRIDDOR);
    QStringList menu;
    for (QAction *a : p.w.MenuOutstanding->actions())
        menu << a->text();
    // The RIDDOR entry comes last in the Outstanding menu.
    QCOMPARE(menu.last(), QStringLiteral("R&IDDOR Reports"));

    // The sample accident is two days past its deadline.
    DatasetGrid *grid = p.w.panel(Workspace::OutRIDDOR)->grid();
    // Columns 2, 3 and 5 hold the injury class, the deadline rule and the days left. A negative
    // value such as -2 makes the first column red.
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("Specified (major) injury"));
    QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("Without delay"));
    QCOMPARE(grid->model()->index(0, 5).data().toString(), QStringLiteral("-2"));
    QCOMPARE(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    int seen = 0;
    // The TFrmAR opener records the number of the accident the dataset holds when it is called.
    WindowTable::declare({"TFrmAR", WindowTable::Accident, "pFIBDataSetAR", {},
                          [&](TDMod &dm, QWidget *, const QVariantMap &) {
                              seen = dm.pFIBDataSetAR->value(QStringLiteral("ACCIDENT_NBR")).toInt();
                              return WindowTable::kModalOk;
                          }});
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    WindowTable::remove(QStringLiteral("TFrmAR"));
    // The double-click opened the editor on accident 1, the sample's only reportable accident.
    QCOMPARE(seen, 1);
}

void TestMainWindow::recentDatabasesMenu()
{
    QStringList dbs;
    for (int i = 0; i < 5; ++i)
        dbs << shelldb::copy(true, i == 2 ? QStringLiteral("R&D") : QStringLiteral("recent%1").arg(i));
    {
        Program p;
        p.start();
        // Each file is opened in turn through the scripted file answer, and each one lands on
        // Home.
        for (const QString &db : dbs) {
            Messages::answerNextFile(db);
            p.w.ActionOpenDatabase->trigger();
            QVERIFY(p.dm.isConnected());
            QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
        }
        const QList<QAction *> items = p.w.MenuRecent->actions();
        QCOMPARE(items.size(), 4);
        // The menu doubles the ampersand so that "R&D" is shown as written and not taken as a
        // shortcut letter. The menu's first entry is the database opened before the current one.
        QCOMPARE(items.at(1)->text(), QString(dbs.at(2)).replace(QStringLiteral("&"), QStringLiteral("&&")));
        QCOMPARE(items.first()->text(), dbs.at(3));
        // The stored list is read only after the window has closed and the program object is gone.
        p.w.close();
    }
    // The fifth database pushed the first out; the one open at the end is first.
    QCOMPARE(storedRecent(), (QStringList{dbs.at(4), dbs.at(3), dbs.at(2), dbs.at(1)}));
}

void TestMainWindow::findAndAuditLog()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    // The search controls start hidden. Each BtnFind trigger toggles them, so two triggers hide
    // them again.
    for (QAction *a : std::as_const(p.w.searchControls))
        QVERIFY(!a->isVisible());
    p.w.BtnFind->trigger();
    for (QAction *a : std::as_const(p.w.searchControls))
        QVERIFY(a->isVisible());
    p.w.BtnFind->trigger();
    QVERIFY(!p.w.searchControls.first()->isVisible());

    // View Audit Log shows the viewer over the main window on the open database, and leaves the
    // connection open.
    QString shown;
    // A zero timer fires inside the viewer's modal loop. It records the modal window's object name
    // and closes it, which lets trigger() return.
    QTimer::singleShot(0, [&shown] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            shown = m->objectName();
            m->close();
        }
    });
    p.w.RzToolButton4->trigger();
    QCOMPARE(shown, QString("TFrmAuditLog"));
    QVERIFY(Messages::texts().isEmpty());
    QVERIFY(p.dm.isConnected());
}

// File, a recent database: a pending row is saved first; one that cannot be saved keeps the
// open database unless the user agrees to lose it.
void TestMainWindow::switchingDatabasesKeepsPendingChanges_data()
{
    // A valid typed value can be posted. An invalid QVariant empties a required field, so the save
    // fails and the lose-it answer decides the switch.
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<bool>("loseIt");
    QTest::addColumn<bool>("switched");
    QTest::newRow("saved first") << QVariant(QStringLiteral("Saved before the switch")) << false << true;
    QTest::newRow("cannot be saved, kept") << QVariant() << false << false;
    QTest::newRow("cannot be saved, let go") << QVariant() << true << true;
}

void TestMainWindow::switchingDatabasesKeepsPendingChanges()
{
    QFETCH(QVariant, typed);
    QFETCH(bool, loseIt);
    QFETCH(bool, switched);
    // Two copies. The first is opened at start because it is MRU1.
    const QString first = shelldb::copy(true);
    const QString other = shelldb::copy(true);
    seedRecent({first, other});
    QString before;
    {
        Program p;
        p.start();
        QCOMPARE(p.dm.connectionSettings.databasePath, first);
        Dataset *action = p.dm.pFIBDataSetAction;
        if (!action->isOpen())
            action->open();
        // Moves to action 1 and keeps its stored description, which is the expected result when
        // the change is lost.
        QVERIFY(action->locate(QStringLiteral("ACTION_NBR"), 1));
        before = action->value(QStringLiteral("ACTION_DESCRIPTION")).toString();
        // Setting a value starts an edit. It stays pending until the switch tries to save it.
        action->setValue(QStringLiteral("ACTION_DESCRIPTION"), typed); // required

        QAction *recent = nullptr;
        // Finds the recent menu entry whose text is the other database's path.
        for (QAction *a : p.w.MenuRecent->actions())
            if (a->text() == other)
                recent = a;
        QVERIFY(recent);
        // Only when the save fails are two answers scripted: Ok for the error message, then Yes or
        // No to losing the change.
        if (!typed.isValid()) {
            Messages::answerNext(Messages::Answer::Ok);
            Messages::answerNext(loseIt ? Messages::Answer::Yes : Messages::Answer::No);
        }
        recent->trigger();
        // A database stays connected in every case: the new one after a switch, or the first one
        // when the switch is refused.
        QCOMPARE(p.dm.isConnected(), true);
        QCOMPARE(p.dm.connectionSettings.databasePath, switched ? other : first);
        QCOMPARE(p.w.StatusDatabase->text(), QStringLiteral("Database: ") + (switched ? other : first));
        if (typed.isValid()) {
            QCOMPARE(Messages::texts(), QStringList());
        } else {
            // The failed save gives two messages: the error, then the question that ends in
            // switchLossText().
            QCOMPARE(Messages::texts().size(), 2);
            QCOMPARE(Messages::texts().last(), TDMod::switchLossText());
        }
        if (!switched) {
            // A refused switch keeps the edit pending with the emptied value, on the first
            // database's lists.
            QCOMPARE(action->state(), Dataset::State::Edit);
            QCOMPARE(action->value(QStringLiteral("ACTION_DESCRIPTION")), QVariant());
            // Still the open database's lists, and it can still be saved there.
            action->setValue(QStringLiteral("ACTION_DESCRIPTION"), QStringLiteral("Saved after all"));
            QVERIFY(runCommand([&] { action->post(); }));
        }
    }
    // Read after the program has gone. The three rows give, in order: the typed text, the original
    // text (the change was let go), and "Saved after all" (the change was kept and saved).
    shelldb::Sql sql(first);
    const QString stored = sql.scalar(QStringLiteral("SELECT ACTION_DESCRIPTION FROM ACTION_LIST WHERE ACTION_NBR = 1"))
                               .toString();
    QCOMPARE(stored, typed.isValid() ? typed.toString() : switched ? before : QStringLiteral("Saved after all"));
}

// File > Insert New Record, then a switch of workspace: a new row nobody typed in goes
// quietly; one that holds changes is still saved or the switch refused, never dropped. File >
// Edit Record, then the editor's close box: nothing was changed, so nothing is asked.
void TestMainWindow::untouchedPendingRowsGoQuietly()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    p.w.SwitchWorkspace(Workspace::Departments);
    Dataset *dep = p.dm.pFIBDataSetDepartment;
    QCOMPARE(p.w.currentList(), dep);
    // Counts every DEPARTMENT row, because "1=1" matches them all.
    const int stored = p.count(QStringLiteral("DEPARTMENT"), QStringLiteral("1=1"));
    Messages::clearLog();
    // A new row with nothing typed is dropped on switching away, with no message and no question.
    p.w.ActionInsertNew->trigger();
    QCOMPARE(dep->state(), Dataset::State::Insert);
    p.w.SwitchWorkspace(Workspace::Home);
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    QCOMPARE(Messages::texts(), QStringList());

    p.w.SwitchWorkspace(Workspace::Departments);
    p.w.ActionInsertNew->trigger();
    // Once the row holds a phone number, it must be saved before the switch. The save fails on a
    // required field, so the switch is refused and the row and its value stay.
    QVERIFY(runCommand([dep] { dep->setValue(QStringLiteral("TEL_NBR1"), QStringLiteral("0200 1")); }));
    p.w.SwitchWorkspace(Workspace::Home);
    QCOMPARE(p.w.currentWorkspace(), Workspace::Departments);
    QCOMPARE(dep->state(), Dataset::State::Insert);
    QCOMPARE(dep->value(QStringLiteral("TEL_NBR1")).toString(), QStringLiteral("0200 1"));
    QCOMPARE(Messages::texts().size(), 1);
    QVERIFY2(Messages::texts().first().contains(QStringLiteral("must have a value")),
             qPrintable(Messages::texts().first()));
    // Cancelling drops the row. The unchanged row count shows that nothing was written.
    QVERIFY(runCommand([dep] { dep->cancel(); }));
    QCOMPARE(p.count(QStringLiteral("DEPARTMENT"), QStringLiteral("1=1")), stored);

    Messages::clearLog();
    // Edit Record puts the department in Edit. The timer then closes the editor that the Edit
    // button opens, using its close box.
    p.w.ActionEditRecord->trigger();
    QCOMPARE(dep->state(), Dataset::State::Edit);
    QString closed;
    QTimer::singleShot(0, [&closed] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            closed = QString::fromLatin1(m->metaObject()->className());
            m->close();
        }
    });
    p.w.RzToolButtonEdit->trigger();
    QCOMPARE(closed, QStringLiteral("TFrmDep"));
    // Nothing was changed, so closing asks nothing and leaves the dataset in Browse.
    QCOMPARE(Messages::texts(), QStringList());
    QCOMPARE(dep->state(), Dataset::State::Browse);
}

// A database an earlier release made, its upgrade declined: Home, the outstanding lists, the
// reminder, the accidents and their editor work as before; the RIDDOR list says once that the
// database needs upgrading, and nothing raises an error.
void TestMainWindow::olderDatabaseWithoutItsRiddorList()
{
    // Builds a database with an older schema and adds one person and one reportable accident dated
    // today.
    const QString path = shelldb::olderSchema(5, QStringLiteral("older-main"));
    {
        shelldb::Sql sql(path);
        sql.exec(QStringLiteral("INSERT INTO PERSON (FORENAME, SURNAME) VALUES ('Ann', 'Lee')"));
        sql.exec(QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, AUTHOR_NAME, AUTHOR_JOB_TITLE, AUTHOR_TEL_NBR, "
                                "NAME_OF_ORG, WHAT_DOES_ORG_DO, INCIDENT_DATE, INCIDENT_TIME, "
                                "DID_INCIDENT_HAPPEN_AT_ORG_ADDR, WHAT_HAPPENED, DESCRIBE_WHAT_HAPPENED, "
                                "RIDDOR_REPORTABLE) VALUES (1, 'Ann  Lee', 'Fitter', '0100', 'Harbour Ltd', 'Welding', "
                                "CURRENT_DATE, TIME '07:45:00', 'Yes', 'Hit by a moving vehicle', 'Reversed.', 'Yes')"));
    }
    seedRecent({path});
    // Scripted before the program is built, because the upgrade is offered while the recent
    // database opens.
    Messages::answerNext(Messages::Answer::No); // the upgrade offered at open
    Program p;
    p.start();
    QVERIFY(p.dm.isConnected());
    // The upgrade question, then the new database's defaults.
    const int atOpen = int(Messages::texts().size());
    QVERIFY2(Messages::texts().first().contains(QStringLiteral("Upgrade it to version")),
             qPrintable(Messages::texts().join('|')));
    QVERIFY(!p.dm.hasRiddorList());
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    QCOMPARE(p.w.homePanel()->outstandingLink(5)->text(), QStringLiteral("RIDDOR Reports (needs upgrade)"));
    QVERIFY(p.w.homePanel()->outstandingLink(0)->text().startsWith(QStringLiteral("Actions (")));

    // Visits the RIDDOR list, another outstanding list, Home and the reminder twice. Only one new
    // message may appear in all, so the upgrade notice is given once.
    for (int twice = 0; twice < 2; ++twice) {
        p.w.SwitchWorkspace(Workspace::OutRIDDOR);
        QCOMPARE(p.w.currentWorkspace(), Workspace::OutRIDDOR);
        p.w.SwitchWorkspace(Workspace::OutActions);
        p.w.SwitchWorkspace(Workspace::Home);
        p.w.RemindOutstanding();
    }
    QCOMPARE(Messages::texts().size(), atOpen + 1);
    QVERIFY2(Messages::texts().last().contains(QStringLiteral("crvadmin upgrade")),
             qPrintable(Messages::texts().last()));
    // The notice is informational, not an error.
    QCOMPARE(Messages::log().last().kind, Messages::Kind::Information);

    // The accidents list and a save there, as before.
    p.w.SwitchWorkspace(Workspace::AccidentReports);
    Dataset *ar = p.dm.pFIBDataSetAR;
    QVERIFY(ar->isOpen());
    QVERIFY(ar->locate(QStringLiteral("ACCIDENT_NBR"), 1));
    // A change to the accident posts on the older schema, and exactly one row then holds the new
    // number.
    QVERIFY(runCommand([ar] {
        ar->setValue(QStringLiteral("AUTHOR_TEL_NBR"), QStringLiteral("0200"));
        ar->post();
    }));
    QCOMPARE(p.count(QStringLiteral("ACCIDENT"), QStringLiteral("AUTHOR_TEL_NBR = '0200'")), 1);
    p.w.SwitchWorkspace(Workspace::Overview);
    // Opening the overview adds no message.
    QCOMPARE(Messages::texts().size(), atOpen + 1);
}

// QTEST_MAIN supplies main(), creates the application and runs every test slot. The .moc include
// is needed because a class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// The program's wiring: Edit in the actions workspace opens the action editor on the current
// action, and Preview shows the workspace's list report.
void TestMainWindow::wiredEditorAndPreview()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    p.w.SwitchWorkspace(Workspace::Actions);
    const QString action = p.dm.pFIBDataSetAction->text(QStringLiteral("ACTION_DESCRIPTION"));
    QVERIFY(!action.isEmpty());
    QStringList modals;
    // Each call arms one zero timer that records the next modal window's class and title, then
    // closes it. An empty entry means no modal window appeared, so modals.size() counts the
    // attempts.
    auto closeNextModal = [&modals] {
        QTimer::singleShot(0, [&modals] {
            QWidget *m = QApplication::activeModalWidget();
            modals << (m ? QString::fromLatin1(m->metaObject()->className()) + QLatin1Char('|') + m->windowTitle() : QString());
            if (m)
                m->close();
        });
    };
    // Armed before the trigger, so the timer fires inside the editor's modal loop.
    closeNextModal();
    p.w.RzToolButtonEdit->trigger();
    QCOMPARE(modals.size(), 1);
    QVERIFY2(modals.first().startsWith(QStringLiteral("TFrmAction|")), qPrintable(modals.first()));
    // Closing the editor leaves the current action unchanged.
    QCOMPARE(p.dm.pFIBDataSetAction->text(QStringLiteral("ACTION_DESCRIPTION")), action);
    closeNextModal();
    p.w.ActionPreview->trigger();
    QCOMPARE(modals.size(), 2);
    // Preview opens the report preview modally. No message may appear.
    QVERIFY2(modals.last().startsWith(QStringLiteral("reports::ReportPreview|")), qPrintable(modals.last()));
    QCOMPARE(Messages::texts(), QStringList());
}

// A pending row that cannot be written is said once, and the program closes only when the
// user agrees to lose it.
void TestMainWindow::closingWithChangesThatCannotBeSaved()
{
    seedRecent({shelldb::copy(true)});
    Program p;
    p.start();
    Dataset *action = p.dm.pFIBDataSetAction;
    if (!action->isOpen())
        action->open();
    QVERIFY(action->rowCount() > 0);
    // Emptying a required field makes every save attempt fail.
    action->setValue(QStringLiteral("ACTION_DESCRIPTION"), QVariant()); // required

    // Ok dismisses the save error. No refuses to close anyway.
    Messages::answerNext(Messages::Answer::Ok);
    Messages::answerNext(Messages::Answer::No);
    p.w.close();
    // The refused close leaves the window shown, the database connected and the edit pending.
    QVERIFY(p.w.isVisible());
    QVERIFY(p.dm.isConnected());
    QCOMPARE(action->state(), Dataset::State::Edit);
    QCOMPARE(Messages::texts().size(), 2);
    QVERIFY2(Messages::texts().last().contains(QStringLiteral("Close the program anyway")),
             qPrintable(Messages::texts().join('|')));

    Messages::answerNext(Messages::Answer::Ok);
    // This time Yes lets the change go, so the window closes and the connection ends.
    Messages::answerNext(Messages::Answer::Yes);
    p.w.close();
    QVERIFY(!p.w.isVisible());
    QVERIFY(!p.dm.isConnected());
    QCOMPARE(Messages::texts().size(), 4); // the same two again, nothing more
}

// The main window's buttons and those of every window of the table, each opened on a sample
// record as its opener leaves it.
void TestMainWindow::buttonsWithoutWordsNameTheirCommand()
{
    // Built with a path, this Program is already connected once constructed.
    Program p(shelldb::copy(true));
    QVERIFY(p.dm.isConnected());
    QStringList unnamed = unnamedButtons(&p.w);
    QStringList windows;
    // Covers every editor window the table declares, plus the options window.
    for (const WindowTable::WindowDecl &d : editorWindows())
        windows << d.windowClass;
    windows << QStringLiteral("TFrmOptions");
    for (const QString &windowClass : windows) {
        const WindowTable::WindowDecl *d = WindowTable::byClass(windowClass);
        QVERIFY2(d, qPrintable(windowClass));
        // When the window's dataset exists, it is opened if needed and moved to its first row, as
        // its opener would leave it.
        if (Dataset *ds = p.dm.dataset(d->dataset))
            QVERIFY2(runCommand([ds] {
                         if (!ds->isOpen()) ds->open();
                         ds->first();
                     }),
                     qPrintable(windowClass));
        bool seen = false;
        // Fires inside the window's modal loop and checks its buttons at 1366 by 768. Editors are
        // left through Cancel so that nothing is saved; other windows are simply closed.
        QTimer::singleShot(0, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m) return;
            seen = true;
            m->resize(1366, 768);
            unnamed << unnamedButtons(m);
            if (auto *e = qobject_cast<TFrmEditorBase *>(m))
                e->cancelButton()->click();
            else
                m->close();
        });
        WindowTable::open(windowClass, p.dm, &p.w);
        // seen shows that a modal window actually opened for this class.
        QVERIFY2(seen, qPrintable(windowClass));
    }
    // Compared with an empty list, so a failure prints every button found without words.
    QCOMPARE(unnamed, QStringList());
    QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join(QLatin1Char('|'))));
}
