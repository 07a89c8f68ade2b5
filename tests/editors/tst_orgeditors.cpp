// The organisation, department, location and person editors on copies of the demo database,
// opened the ways an officer opens them: the main window's Edit, Insert and double-click, the
// create buttons of other editors and the action editor's "...". Every question is answered
// through the message service.
#include "TestProgram.h"
#include "data/Messages.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/TFrmAction.h"
#include "ui/editors/TFrmDep.h"
#include "ui/editors/TFrmLoc.h"
#include "ui/editors/TFrmOrg.h"
#include "ui/editors/TFrmPer.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using Messages::Answer;

namespace {

// The second message expected after a refused delete. It is compared word for word with the
// message log, so it must match the program's text exactly.
const QString kInUse =
    QStringLiteral("Master Record must be saved or if attempting deletion Record is in use - Deletion not possible");

using testprog::Program;

// Runs f on the next modal window once the event loop shows it. A window f left open (a failed
// check returns early) is closed, so that the test goes on to report the failure.
void onNextModal(std::function<void(QWidget *)> f)
{
    // The single-shot timer with zero delay only runs once control is back in an event loop. In
    // practice that is the modal loop of the window that the next trigger or click opens, so
    // onNextModal must be called before that trigger. A call made inside f arms the window that
    // will be stacked over the current one.
    QTimer::singleShot(0, [f] {
        // Held in a QPointer so that if f destroys the window, the visibility check below sees
        // null instead of a deleted widget. f itself gets null when no modal window is active.
        QPointer<QWidget> w = QApplication::activeModalWidget();
        f(w);
        // Only a QDialog still showing is ended, with WindowTable::kModalCancel as its result.
        // Windows f already closed with OK or Cancel are left alone.
        if (auto *d = qobject_cast<QDialog *>(w.data()); d && d->isVisible()) d->done(WindowTable::kModalCancel);
    });
}

// Finds a control by object name, which these tests match against the database column it shows.
// When none exists, the warning names the column and the result is null.
template <typename T> T *control(QWidget *w, const QString &column)
{
    T *c = w->findChild<T *>(column);
    if (!c) qWarning("no control %s", qPrintable(column));
    return c;
}

// What an officer does in a text field: select what is there and type over it.
void typeInto(QWidget *w, const QString &column, const QString &text)
{
    // selectAll followed by typing replaces the whole field, as a user typing over it would. Empty
    // text needs the Delete key, because typing an empty string would leave the old selection in
    // place.
    auto *e = control<QLineEdit>(w, column);
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, text);
}

// Lists every entry of a drop-down in order, so a test can ask whether a name is offered.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Each test builds its own Program on a fresh copy of the demo database. A change made by one test
// is therefore never seen by another.
class TstOrgEditors : public QObject
{
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    // Points XDG_CONFIG_HOME at the temporary directory, so settings stored through Qt on
    // platforms that follow that variable land there rather than in the user's own configuration.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    // Clears scripted answers and the message log before each test, so Messages::texts() holds
    // only what that test caused.
    void init()
    {
        Messages::resetScript();
        Messages::clearLog();
    }
    // Every test must leave no action window open. An editor a test left behind fails here, after
    // the test's own checks.
    void cleanup() { QCOMPARE(WindowTable::openWindows(WindowTable::Action), 0); }

    // Each _data slot fills the table that the slot of the same name reads row by row through
    // QFETCH.
    void mainWindowOpensTheEditors_data();
    void mainWindowOpensTheEditors();
    void renameFollowsIntoOpenRecords_data();
    void renameFollowsIntoOpenRecords();
    void renameReachesAPendingRiskAssessment();
    void deletingANameInUseIsRefused_data();
    void deletingANameInUseIsRefused();
    void skillsDueShowInTheOutstandingList();
    void leftOnIsSavedWithThePerson();
    void everySkillsMaintainButtonOpensTheSkillList();
    void renamedPersonKeepsPendingSkillChanges_data();
    void renamedPersonKeepsPendingSkillChanges();
    void personCreatedFromTheActionEditorBecomesOwner();
    void createDepartmentOffersTheNewName();
    void associatedRecordOpensLocationAndPerson_data();
    void associatedRecordOpensLocationAndPerson();
    void closingWithNoDropsPersonAndSkill();
    void copyCommands();
    void printAndPreviewNameTheReport_data();
    void printAndPreviewNameTheReport();
    void createActionFromAPerson();
};

// Edit, Insert and double-click in the organisation workspaces and the outstanding skills list.
void TstOrgEditors::mainWindowOpensTheEditors_data()
{
    QTest::addColumn<Workspace::Code>("code");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("firstField");
    // One line per workspace: the editor class expected, its window title and the name of its
    // first field.
    const struct
    {
        Workspace::Code code;
        const char *window, *caption, *first;
    } spaces[] = {{Workspace::Organisation, "TFrmOrg", "Organisation", "ORG_NAME"},
                  {Workspace::Departments, "TFrmDep", "Departments", "DEPARTMENT_NAME"},
                  {Workspace::Locations, "TFrmLoc", "Location", "LOCATION_NAME"},
                  {Workspace::Personnel, "TFrmPer", "Person", "TITLE"},
                  {Workspace::OutSkills, "TFrmPer", "Person", "TITLE"}};
    // Three ways of opening for each workspace, except the organisation, which only has Edit. That
    // gives 1 + 4 × 3 = 13 rows.
    for (const auto &s : spaces) {
        for (const char *how : {"edit", "insert", "double-click"}) {
            // The one organisation is never inserted, and its panel has no grid.
            if (s.code == Workspace::Organisation && QByteArray(how) != "edit") continue;
            // Rows are named by the workspace's numeric code and the way of opening, for example
            // "<code> insert". The inserting column is true only for Insert.
            QTest::newRow(QByteArray::number(s.code) + " " + how)
                << s.code << how << s.window << s.caption << (QByteArray(how) == "insert") << s.first;
        }
    }
}

void TstOrgEditors::mainWindowOpensTheEditors()
{
    QFETCH(Workspace::Code, code);
    QFETCH(QString, how);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(bool, inserting);
    QFETCH(QString, firstField);
    // All editing here goes to this throwaway copy, so saving or cancelling never touches the
    // shared demo database.
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(code);
    Dataset *list = p.w.currentList();
    // The window declaration names the dataset the editor works on. The test reads its state and
    // key from that dataset, not from the list.
    const WindowTable::WindowDecl *decl = WindowTable::byClass(window);
    QVERIFY(decl);
    Dataset *edited = p.dm.dataset(decl->dataset);
    // The last row, so that landing on the first row by accident shows.
    if (list->rowCount() > 1) list->setCurrentRow(list->rowCount() - 1);
    // Personnel and OutSkills both fall through to FULL_NAME, because both open the person editor.
    const QString keyField = code == Workspace::Organisation  ? QStringLiteral("ORG_NAME")
                             : code == Workspace::Departments ? QStringLiteral("DEPARTMENT_NAME")
                             : code == Workspace::Locations   ? QStringLiteral("LOCATION_NAME")
                                                              : QStringLiteral("FULL_NAME");
    // Read before the editor opens, from the row chosen above, so a window that moved the cursor
    // shows up as a mismatch.
    const QString wanted = list->text(keyField);

    QString seenClass, seenTitle, seenKey, focused;
    // Starts as Closed, so a callback that never ran fails the state comparison instead of passing
    // by chance.
    Dataset::State seenState = Dataset::State::Closed;
    bool buttonsLast = false;
    // Captures by reference stay valid because the trigger below only returns once the modal
    // window has closed. That is also when the checks read these values.
    onNextModal([&](QWidget *w) {
        // A failed QVERIFY returns only from this lambda. onNextModal then closes the window, and
        // the checks below report the failure.
        QVERIFY(w);
        auto *e = qobject_cast<TFrmEditorBase *>(w);
        seenClass = QString::fromLatin1(w->metaObject()->className());
        seenTitle = w->windowTitle();
        seenState = edited->state();
        seenKey = edited->text(keyField);
        // The window opens in its first field; OK and Cancel end the tab order.
        focused = e->focusWidget() ? e->focusWidget()->objectName() : QString();
        QWidget *afterCancel = e->cancelButton()->nextInFocusChain();
        buttonsLast = e->okButton()->nextInFocusChain() == e->cancelButton() &&
                      (afterCancel == e || !e->isAncestorOf(afterCancel));
        e->cancelButton()->click();
    });
    if (how == "edit") {
        p.w.RzToolButtonEdit->trigger();
    } else if (how == "insert") {
        p.w.RzToolButtonInsert->trigger();
    } else {
        // A double-click lands on column 0 of the current row. scrollTo brings the last row into
        // view first, so its visual rectangle is inside the viewport.
        DatasetGrid *grid = p.w.panel(code)->grid();
        const QModelIndex cell = grid->model()->index(list->currentRow(), 0);
        grid->scrollTo(cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }
    // The window class, title, dataset state and key are all compared only after the window has
    // closed, from what the callback recorded.
    QCOMPARE(seenClass, window);
    QCOMPARE(seenTitle, caption);
    // Insert puts the dataset into Insert state. Edit and double-click open in Browse, with no
    // change started until a field is edited.
    QCOMPARE(seenState, inserting ? Dataset::State::Insert : Dataset::State::Browse);
    if (!inserting) QCOMPARE(seenKey, wanted);
    QVERIFY(!edited->isEditing()); // Cancel dropped the new record
    // Cancelling an untouched record asks nothing, so no question reaches the message service.
    QVERIFY(Messages::texts().isEmpty());
}

// A department, location or person renamed in its editor: the database carries the new name into
// the records naming it, and the open risk assessment list shows it at once and after a re-read.
void TstOrgEditors::renameFollowsIntoOpenRecords_data()
{
    // For a person, the surname is typed but the key is FULL_NAME. Typing "Hewitt" over "Hughes"
    // turns "David   Hughes" into "David   Hewitt". Risk assessments name the person in AUTHOR.
    QTest::addColumn<Workspace::Code>("code");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("typedInto");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("raColumn");
    QTest::newRow("department") << Workspace::Departments << "DEPARTMENT_NAME"
                                << "Warehouse"
                                << "DEPARTMENT_NAME"
                                << "Stores"
                                << "Stores"
                                << "DEPARTMENT_NAME";
    QTest::newRow("location") << Workspace::Locations << "LOCATION_NAME"
                              << "Loading Dock"
                              << "LOCATION_NAME"
                              << "Goods Inward"
                              << "Goods Inward"
                              << "LOCATION_NAME";
    QTest::newRow("person") << Workspace::Personnel << "FULL_NAME"
                            << "David   Hughes"
                            << "SURNAME"
                            << "Hewitt"
                            << "David   Hewitt"
                            << "AUTHOR";
}

void TstOrgEditors::renameFollowsIntoOpenRecords()
{
    QFETCH(Workspace::Code, code);
    QFETCH(QString, keyField);
    QFETCH(QString, oldName);
    QFETCH(QString, typedInto);
    QFETCH(QString, typed);
    QFETCH(QString, newName);
    QFETCH(QString, raColumn);
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(code);
    // The risk assessments are open beside the list, as they are behind an action editor.
    p.dm.OpenWorkspaceDataSets(Workspace::RiskAssessments);
    Dataset *ra = p.dm.pFIBDataSetRA;
    // Risk assessment 2 of the demo copy names each of the old names used in the rows. The
    // comparison just below confirms this before anything is renamed.
    QVERIFY(ra->locate(QStringLiteral("RA_NBR"), 2));
    QCOMPARE(ra->text(raColumn), oldName);
    Dataset *list = p.w.currentList();
    QVERIFY(list->locate(keyField, oldName));

    onNextModal([&](QWidget *w) {
        typeInto(w, typedInto, typed);
        qobject_cast<TFrmEditorBase *>(w)->okButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    // On failure, the joined message texts show which question or error came up.
    QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join('|')));
    QCOMPARE(list->text(keyField), newName);
    // p.count counts the rows of a table that meet a WHERE clause, with named parameters bound
    // from the list. Exactly one row has the new name, and none keeps the old one.
    QCOMPARE(p.count(QStringLiteral("RISK_ASSESSMENT"), raColumn + QStringLiteral(" = :N"), {{"N", newName}}), 1);
    QCOMPARE(p.count(QStringLiteral("RISK_ASSESSMENT"), raColumn + QStringLiteral(" = :N"), {{"N", oldName}}), 0);
    // The open list shows it on the row it was on, and a re-read agrees.
    QCOMPARE(ra->value(QStringLiteral("RA_NBR")).toInt(), 2);
    QCOMPARE(ra->text(raColumn), newName);
    // requery reads the dataset again from the database. After locating record 2 once more, it
    // must still show the new name.
    ra->requery();
    QVERIFY(ra->locate(QStringLiteral("RA_NBR"), 2));
    QCOMPARE(ra->text(raColumn), newName);

    // The list behind the window still shows it after the next visit.
    p.w.SwitchWorkspace(code);
    // Switching to the same workspace again re-opens its list, and the renamed row must be
    // findable under its new name.
    QVERIFY(p.w.currentList()->locate(keyField, newName));
}

// A risk assessment being changed in its editor while its location is renamed in an editor
// stacked over it (as an action's "..." opens one): the pending record takes the new name and
// saves, instead of naming a location that is gone.
void TstOrgEditors::renameReachesAPendingRiskAssessment()
{
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::RiskAssessments);
    QVERIFY(p.dm.pFIBDataSetRA->locate(QStringLiteral("RA_NBR"), 2));
    QString shown;
    onNextModal([&](QWidget *w) {
        auto *ra = qobject_cast<TFrmEditorBase *>(w);
        QVERIFY(ra);
        // Typing the name puts the risk assessment into a pending edit before the location editor
        // is opened over it.
        typeInto(ra, "RA_NAME", "Forklift Operations");
        // Armed before openKind, so this callback handles the location editor stacked over the
        // risk-assessment editor.
        onNextModal([&](QWidget *nested) {
            QVERIFY(qobject_cast<TFrmLoc *>(nested));
            typeInto(nested, "LOCATION_NAME", "Goods Inward");
            qobject_cast<TFrmEditorBase *>(nested)->okButton()->click();
        });
        Dataset *loc = p.dm.pFIBDataSetLocation;
        // openKind opens the location dataset's current record, so the cursor is placed on the
        // location that the risk assessment names.
        QVERIFY(loc->locate(QStringLiteral("LOCATION_NAME"), QStringLiteral("Loading Dock")));
        // Returns only after the nested editor has closed. By then the location is saved as "Goods
        // Inward".
        WindowTable::openKind(WindowTable::Location, p.dm, ra);
        // The risk assessment's edit survives the nested save. Its pending name and the new
        // location are saved together by the OK below.
        QCOMPARE(ra->mainDataset()->state(), Dataset::State::Edit);
        shown = control<QComboBox>(ra, "LOCATION_NAME")->currentText();
        ra->okButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join('|')));
    QCOMPARE(shown, QString("Goods Inward"));
    // One row shows that both the typed name and the renamed location reached the database in the
    // same record.
    QCOMPARE(
        p.count("RISK_ASSESSMENT", "RA_NBR = 2 AND RA_NAME = 'Forklift Operations' AND LOCATION_NAME = 'Goods Inward'"),
        1);
}

// A name other records still use cannot be deleted; the database says so and the row stays.
void TstOrgEditors::deletingANameInUseIsRefused_data()
{
    QTest::addColumn<Workspace::Code>("code");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("question");
    QTest::newRow("department") << Workspace::Departments << "DEPARTMENT_NAME"
                                << "Workshop"
                                << "Are you sure you want to delete Workshop ?";
    QTest::newRow("location") << Workspace::Locations << "LOCATION_NAME"
                              << "Main Office"
                              << "Are you sure you want to delete Main Office ?";
    // The question names the person by title, forename and surname ("Mrs Sarah Collins"), not by
    // the FULL_NAME key used to find the row.
    QTest::newRow("person") << Workspace::Personnel << "FULL_NAME"
                            << "Sarah Jane Collins"
                            << "Are you sure you want to delete Mrs Sarah Collins ?";
}

void TstOrgEditors::deletingANameInUseIsRefused()
{
    QFETCH(Workspace::Code, code);
    QFETCH(QString, keyField);
    QFETCH(QString, name);
    QFETCH(QString, question);
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(code);
    Dataset *list = p.w.currentList();
    QVERIFY(list->locate(keyField, name));
    // The row count is kept to prove the refused delete took no row out of the list.
    const int rows = list->rowCount();
    QString stillShown;
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmEditorBase *>(w);
        // The scripted Yes answers the delete question. The refusal that follows is the second
        // entry in the log.
        Messages::answerNext(Answer::Yes);
        e->deleteAction()->trigger();
        // Read before Cancel: the editor must still be on the same record after the refusal.
        stillShown = e->mainDataset()->text(keyField);
        e->cancelButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    // The exact order: first the delete question, then the refusal. Any extra message fails the
    // comparison.
    QCOMPARE(Messages::texts(), (QStringList{question, kInUse}));
    QCOMPARE(stillShown, name);
    QCOMPARE(list->rowCount(), rows);
    // The table is chosen from the workspace. Every workspace other than Departments and Locations
    // maps to PERSON.
    const QString table = code == Workspace::Departments ? "DEPARTMENT"
                          : code == Workspace::Locations ? "LOCATION"
                                                         : "PERSON";
    // The name is still in its table exactly once.
    QCOMPARE(p.count(table, keyField + QStringLiteral(" = :N"), {{"N", name}}), 1);
}

// The day a person left, from which their retention runs, is entered on the details tab.
void TstOrgEditors::leftOnIsSavedWithThePerson()
{
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::Personnel);
    QVERIFY(p.dm.pFIBDataSetPerson->locate(QStringLiteral("FULL_NAME"), QStringLiteral("Tom   Baker")));
    // Two months before today, so the date stays valid whenever the test runs.
    const QDate left = QDate::currentDate().addMonths(-2);
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmPer *>(w);
        QVERIFY(e);
        auto *date = control<DBDateEdit>(e, "LEFT_ON");
        // isVisibleTo is false for a control on a tab page that is not shown, so this checks the
        // field is on the page the editor opens on.
        QVERIFY(date && date->isVisibleTo(e));
        date->chooseDate(left);
        // Setting CRV_SHOT_DIR saves a picture of the editor to that directory; otherwise nothing
        // is written.
        if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
            e->grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath("person-details.png"));
        e->okButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join('|')));
    // The date is bound as parameter D and compared with the stored LEFT_ON of Tom Baker's row.
    QCOMPARE(p.count("PERSON", "FULL_NAME = 'Tom   Baker' AND LEFT_ON = :D", {{"D", left}}), 1);
}

// The skills tab's three Maintain buttons (its toolbar, beside the list, beside the box) each open
// the skill list, and say so in their hint.
void TstOrgEditors::everySkillsMaintainButtonOpensTheSkillList()
{
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::Personnel);
    QStringList opened;
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmPer *>(w);
        QVERIFY(e);
        // Index 2 is the skills tab, whose caption is checked in
        // skillsDueShowInTheOutstandingList.
        e->tabs()->setCurrentIndex(2);
        QWidget *tab = e->tabs()->currentWidget();
        if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
            e->grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath("person-skills.png"));
        QStringList names;
        // Searches only the skills tab, and keeps only the buttons whose hint names the skill
        // list.
        for (QToolButton *b : tab->findChildren<QToolButton *>()) {
            if (b->toolTip() != QStringLiteral("Maintain Skills and Qualifications")) continue;
            names << b->objectName();
            QVERIFY2(b->isVisibleTo(e), qPrintable(b->objectName()));
            // Armed before each click, so each skill list opened is recorded by its title. It
            // records "nothing" if no modal window is active when the callback runs.
            onNextModal([&](QWidget *list) { opened << (list ? list->windowTitle() : QStringLiteral("nothing")); });
            b->click();
        }
        // Sorted, so the comparison does not depend on the order findChildren returns.
        names.sort();
        QCOMPARE(names, (QStringList{"MaintainSkills", "MaintainSkillsBox", "MaintainSkillsList"}));
        e->cancelButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    // Three titles, one per button, all the skill list's.
    QCOMPARE(opened, QStringList(3, QStringLiteral("Maintain Skills and Qualifications")));
    QVERIFY(Messages::texts().isEmpty());
}

// A skill due for re-qualification, entered on the person's skills tab, is listed as outstanding.
void TstOrgEditors::skillsDueShowInTheOutstandingList()
{
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::OutSkills);
    // Counts the outstanding list before any change. The final checks expect exactly one more row.
    const int before = p.dm.pFIBDataSetOutPer->rowCount();
    p.w.SwitchWorkspace(Workspace::Personnel);
    QVERIFY(p.dm.pFIBDataSetPerson->locate(QStringLiteral("FULL_NAME"), QStringLiteral("Tom   Baker")));
    // Due five days from now, so the skill counts as outstanding whenever the test runs.
    const QDate due = QDate::currentDate().addDays(5);
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmPer *>(w);
        QVERIFY(e);
        e->tabs()->setCurrentIndex(2);
        QCOMPARE(e->tabs()->tabText(2), QString("Skills and Qualifications"));
        // With no new row pending, the skill drop-down is disabled.
        QVERIFY(!e->skillBox()->isEnabled());
        // A skill added to the list on the way is offered at once.
        onNextModal([&](QWidget *list) {
            // Adds a skill inside the nested skill list editor. The person editor must then offer
            // it without being reopened.
            p.dm.pFIBDataSetSkill->insert();
            p.dm.pFIBDataSetSkill->setValue("SKILL_DESCRIPTION", "Asbestos Awareness");
            qobject_cast<TFrmEditorBase *>(list)->okButton()->click();
        });
        e->findChild<QToolButton *>("MaintainSkills")->click();
        // Inserts a person-skill row, which enables the drop-down and gives it focus.
        e->skillInsert()->trigger();
        // A new row's skill is chosen at once; a stored row's cannot be changed.
        QVERIFY(e->skillBox()->isEnabled());
        QCOMPARE(e->focusWidget(), e->skillBox());
        // Typing "Asb" must pick the skill just added, shown by the value that reaches the
        // person-skill dataset.
        QTest::keyClicks(e->skillBox(), "Asb");
        QCOMPARE(p.dm.pFIBDataSetPersonSkill->text("SKILL_DESCRIPTION"), QString("Asbestos Awareness"));
        // Qualified three years ago less five days, to go with a re-qualification date five days
        // ahead.
        control<DBDateEdit>(e, "QUALIFICATION_DATE")->chooseDate(QDate::currentDate().addYears(-3).addDays(5));
        control<DBDateEdit>(e, "REQUALIFICATION_DATE")->chooseDate(due);
        // Saving the row returns the dataset to Browse and disables the drop-down again.
        e->skillSave()->trigger();
        QCOMPARE(p.dm.pFIBDataSetPersonSkill->state(), Dataset::State::Browse);
        QVERIFY(!e->skillBox()->isEnabled());
        // Tom Baker's grid holds just the new row.
        QCOMPARE(e->skillsGrid()->model()->rowCount(), 1);
        e->okButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join('|')));
    QCOMPARE(p.count("PERSON_SKILL",
                     "FULL_NAME = 'Tom   Baker' AND SKILL_DESCRIPTION = 'Asbestos Awareness' AND "
                     "REQUALIFICATION_DATE = :D",
                     {{"D", due}}),
             1);

    p.w.SwitchWorkspace(Workspace::OutSkills);
    Dataset *out = p.dm.pFIBDataSetOutPer;
    // Both the dataset and the grid of the outstanding list gain exactly one row.
    QCOMPARE(out->rowCount(), before + 1);
    QVERIFY(out->locate(QStringLiteral("FULL_NAME"), QStringLiteral("Tom   Baker")));
    QCOMPARE(out->text(QStringLiteral("SKILL_DESCRIPTION")), QString("Asbestos Awareness"));
    QCOMPARE(p.w.panel(Workspace::OutSkills)->grid()->model()->rowCount(), before + 1);
}

// A skill row still pending while the person's surname changes is saved under the new name.
void TstOrgEditors::renamedPersonKeepsPendingSkillChanges_data()
{
    // The rows cover a changed existing skill and an added one, each with or without a first save
    // that fails.
    QTest::addColumn<bool>("newRow");
    QTest::addColumn<bool>("failsFirst");
    QTest::newRow("changed dates") << false << false;
    QTest::newRow("new skill") << true << false;
    // The skill row fails: the rename is taken back with it, and the second OK saves both.
    QTest::newRow("changed dates, first save fails") << false << true;
    QTest::newRow("new skill, first save fails") << true << true;
}

void TstOrgEditors::renamedPersonKeepsPendingSkillChanges()
{
    QFETCH(bool, newRow);
    QFETCH(bool, failsFirst);
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::Personnel);
    QVERIFY(p.dm.pFIBDataSetPerson->locate(QStringLiteral("FULL_NAME"), QStringLiteral("Mark Anthony Reid")));
    const QDate renewed = QDate::currentDate().addYears(3);
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmPer *>(w);
        e->tabs()->setCurrentIndex(2);
        // Mark Anthony Reid starts with one skill row, "Counterbalance Forklift".
        QCOMPARE(e->skillsGrid()->model()->rowCount(), 1);
        // For a new row, the date below is set on the added skill. Otherwise it changes the
        // existing one.
        if (newRow) {
            e->skillInsert()->trigger();
            e->skillBox()->chooseText("First Aid at Work");
        }
        control<DBDateEdit>(e, "REQUALIFICATION_DATE")->chooseDate(renewed);
        // Back to the details tab, where the surname field is.
        e->tabs()->setCurrentIndex(0);
        typeInto(e, "SURNAME", "Reade");
        if (failsFirst) {
            Dataset *skills = p.dm.pFIBDataSetPersonSkill;
            const QVariant skill = skills->value(QStringLiteral("SKILL_DESCRIPTION"));
            // Blanking the skill makes the skill row's save fail. The message is answered with Ok.
            skills->setValue(QStringLiteral("SKILL_DESCRIPTION"), QVariant());
            Messages::answerNext(Messages::Answer::Ok);
            e->okButton()->click();
            // After the failure, the editor stays open. The person is still stored under the old
            // name, and no skill row has the new one.
            QCOMPARE(Messages::texts(), QStringList{"Field 'Skill' must have a value"});
            QVERIFY(e->isVisible());
            QCOMPARE(p.count("PERSON", "FULL_NAME = 'Mark Anthony Reid'"), 1);
            QCOMPARE(p.count("PERSON_SKILL", "FULL_NAME = 'Mark Anthony Reade'"), 0);
            // Clears any script left unused before the skill is put back, so the second OK runs
            // with no scripted answers.
            Messages::resetScript();
            skills->setValue(QStringLiteral("SKILL_DESCRIPTION"), skill);
        }
        e->okButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join('|')));
    // No skill row is left under the old name, so the existing row moved with the rename.
    QCOMPARE(p.count("PERSON_SKILL", "FULL_NAME = 'Mark Anthony Reid'"), 0);
    const QString skill = newRow ? "First Aid at Work" : "Counterbalance Forklift";
    QCOMPARE(p.count("PERSON_SKILL",
                     "FULL_NAME = 'Mark Anthony Reade' AND SKILL_DESCRIPTION = :S AND "
                     "REQUALIFICATION_DATE = :D",
                     {{"S", skill}, {"D", renewed}}),
             1);
    // The dataset holds two rows when one was added, and one otherwise.
    QCOMPARE(p.dm.pFIBDataSetPersonSkill->rowCount(), newRow ? 2 : 1);
}

// "Create Person" in the action editor: the new person is offered as owner at once and saved
// with the blank middle name stored as one space.
void TstOrgEditors::personCreatedFromTheActionEditorBecomesOwner()
{
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::Actions);
    QString header, ownerItemsAfter;
    bool offered = false;
    onNextModal([&](QWidget *w) {
        auto *action = qobject_cast<TFrmAction *>(w);
        QVERIFY(action);
        // The new person must not be offered before they exist.
        auto *owner = control<DBComboBox>(action, "OWNER_NAME");
        QVERIFY(!items(owner).contains("Zoe   Hart"));
        onNextModal([&](QWidget *nested) {
            auto *per = qobject_cast<TFrmPer *>(nested);
            QVERIFY(per);
            // The nested person editor opens on a new record.
            QCOMPARE(p.dm.pFIBDataSetPerson->state(), Dataset::State::Insert);
            // The title drop-down is editable, so "Dr." is typed into its line edit.
            QTest::keyClicks(per->titleBox()->lineEdit(), "Dr.");
            typeInto(per, "FORENAME", "Zoe");
            typeInto(per, "SURNAME", "Hart");
            typeInto(per, "APPOINTMENT", "Nurse");
            control<DBComboBox>(per, "DEPARTMENT_NAME")->chooseText("Office");
            // Item 1 of the gender group is what the final check expects to be stored as 'Female'.
            control<DBRadioGroup>(per, "GENDER")->clickItem(1);
            // Saves without closing, so the FULL_NAME field can be read as stored: forename, the
            // one-space middle name and surname, with three spaces between.
            per->saveAction()->trigger();
            header = control<QLineEdit>(per, "FULL_NAME")->text();
            // Saved once: Create Action is not offered over the action editor that opened it.
            QVERIFY(!per->actions()->command()->isEnabled());
            per->okButton()->click();
        });
        // This click returns only after the nested person editor has closed. The owner list is
        // read after that.
        action->findChild<QToolButton *>("CreatePerson")->click();
        offered = items(owner).contains("Zoe   Hart");
        owner->chooseText("Zoe   Hart");
        control<DBComboBox>(action, "ACTION_CATEGORY")->chooseText("Training");
        action->mainDataset()->setValue("ACTION_DESCRIPTION", "Induction");
        action->mainDataset()->setValue("ACTION_TO_BE_TAKEN", "Show the new nurse round");
        action->okButton()->click();
    });
    // Insert in the Actions workspace opens the action editor on a new action. Everything above
    // runs inside it.
    p.w.RzToolButtonInsert->trigger();
    QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join('|')));
    QCOMPARE(header, QString("Zoe   Hart"));
    QVERIFY(offered);
    // A blank middle name is stored as one space. This is why the full name has three spaces.
    QCOMPARE(p.count("PERSON", "FULL_NAME = 'Zoe   Hart' AND MIDDLE_NAME = ' ' AND TITLE = 'Dr.' AND GENDER = 'Female' "
                               "AND DEPARTMENT_NAME = 'Office'"),
             1);
    QCOMPARE(p.count("ACTION_LIST", "ACTION_DESCRIPTION = 'Induction' AND OWNER_NAME = 'Zoe   Hart'"), 1);
}

// A department made with the location editor's create button is in the drop-down once the
// nested editor closes, for the keys of the closed box too.
void TstOrgEditors::createDepartmentOffersTheNewName()
{
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::Locations);
    QVERIFY(p.dm.pFIBDataSetLocation->locate(QStringLiteral("LOCATION_NAME"), QStringLiteral("Paint Shop")));
    QStringList offered;
    onNextModal([&](QWidget *w) {
        auto *loc = qobject_cast<TFrmLoc *>(w);
        auto *department = control<DBComboBox>(loc, "DEPARTMENT_NAME");
        // The nested department editor saves "Finishing" before the location editor continues.
        onNextModal([&](QWidget *nested) {
            auto *dep = qobject_cast<TFrmDep *>(nested);
            QVERIFY(dep);
            typeInto(dep, "DEPARTMENT_NAME", "Finishing");
            dep->okButton()->click();
        });
        loc->findChild<QToolButton *>("CreateDepartment")->click();
        // Read straight after the nested editor closes, before anything else refreshes the
        // drop-down.
        offered = items(department);
        department->chooseText("Finishing");
        loc->okButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join('|')));
    QVERIFY(offered.contains("Finishing"));
    // The location is saved with the new department.
    QCOMPARE(p.count("LOCATION", "LOCATION_NAME = 'Paint Shop' AND DEPARTMENT_NAME = 'Finishing'"), 1);
}

// The action editor's "..." opens the location or person the action belongs to; that editor
// offers no second action editor.
void TstOrgEditors::associatedRecordOpensLocationAndPerson_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("name");
    QTest::newRow("LOC") << "LOC"
                         << "TFrmLoc"
                         << "LOCATION_NAME"
                         << "Paint Shop";
    QTest::newRow("PER") << "PER"
                         << "TFrmPer"
                         << "FULL_NAME"
                         << "Mark Anthony Reid";
}

void TstOrgEditors::associatedRecordOpensLocationAndPerson()
{
    QFETCH(QString, type);
    QFETCH(QString, window);
    QFETCH(QString, keyField);
    QFETCH(QString, name);
    Program p(shelldb::copy(true));
    // A location link is stored in LOCATION_NAME and a person link in PERSON_FULL_NAME.
    const QString column = type == "LOC" ? "LOCATION_NAME" : "PERSON_FULL_NAME";
    // Inserts an action linked to the row's record. %1 is the link column, %2 the record type and
    // %3 the name, all fixed values from the data table.
    p.exec(
        QStringLiteral("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, OWNER_NAME, "
                       "STATUS, ASSOCIATED_RECORD_TYPE, %1) VALUES ('Training', 'Linked', 'x', 'Tom   Baker', "
                       "'Not Started', '%2', '%3')")
            .arg(column, type, name));
    p.w.SwitchWorkspace(Workspace::Actions);
    QVERIFY(p.dm.pFIBDataSetAction->locate(QStringLiteral("ACTION_DESCRIPTION"), QStringLiteral("Linked")));
    QString seenClass, seenKey;
    // Starts true, so a nested callback that never ran fails the final check.
    bool createActionOffered = true;
    onNextModal([&](QWidget *w) {
        auto *action = qobject_cast<TFrmAction *>(w);
        onNextModal([&](QWidget *nested) {
            seenClass = QString::fromLatin1(nested->metaObject()->className());
            auto *e = qobject_cast<TFrmEditorBase *>(nested);
            seenKey = e->mainDataset()->text(keyField);
            // The nested editor's Create Action command, found by object name, must be disabled
            // when opened over an action editor.
            createActionOffered = e->findChild<QAction *>("ActionCreateAction")->isEnabled();
            e->cancelButton()->click();
        });
        // The "..." button opens the linked record. The click returns once that editor has closed.
        action->openRecordButton()->click();
        action->cancelButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    QCOMPARE(seenClass, window);
    QCOMPARE(seenKey, name);
    QVERIFY(!createActionOffered);
}

// Closing the person editor with a pending skill row and answering No drops the row and the
// person's pending change.
void TstOrgEditors::closingWithNoDropsPersonAndSkill()
{
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::Personnel);
    QVERIFY(p.dm.pFIBDataSetPerson->locate(QStringLiteral("FULL_NAME"), QStringLiteral("Helen   Marsh")));
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmPer *>(w);
        // A pending skill row and a pending person change exist together when the window is
        // closed.
        e->skillInsert()->trigger();
        e->skillBox()->chooseText("First Aid at Work");
        typeInto(e, "APPOINTMENT", "Lead Welder");
        // No is the answer to the single save question that closing raises.
        Messages::answerNext(Answer::No);
        e->close();
    });
    p.w.RzToolButtonEdit->trigger();
    QCOMPARE(Messages::texts(), QStringList{"Do you want to Save changes?"});
    QVERIFY(!p.dm.pFIBDataSetPerson->isEditing());
    QVERIFY(!p.dm.pFIBDataSetPersonSkill->isEditing());
    // Helen Marsh keeps only her stored skill, so the new row was dropped.
    QCOMPARE(p.count("PERSON_SKILL", "FULL_NAME = 'Helen   Marsh'"), 1);
    // The appointment is unchanged both in the database and in the dataset.
    QCOMPARE(p.count("PERSON", "APPOINTMENT = 'Welder Fabricator'"), 1);
    QCOMPARE(p.dm.pFIBDataSetPerson->text("APPOINTMENT"), QString("Welder Fabricator"));
}

// "Copy to all" and the department's copies of the organisation's address and numbers start
// editing, so closing asks to save; an empty organisation field empties the department's.
void TstOrgEditors::copyCommands()
{
    Program p(shelldb::copy(true));
    // Emptying these organisation fields shows that copying also carries blanks, which must clear
    // the department's own values.
    p.exec("UPDATE ORGANISATION SET LOCALITY = NULL, TEL_NBR2 = NULL");
    p.w.SwitchWorkspace(Workspace::Organisation);
    onNextModal([&](QWidget *w) {
        auto *org = qobject_cast<TFrmOrg *>(w);
        // There is only one organisation, so its editor hides New and Delete.
        QVERIFY(!org->newAction()->isVisible());
        QVERIFY(!org->deleteAction()->isVisible());
        typeInto(org, "POLICE_TEL_NBR", "112");
        // The police number typed is copied into every emergency number. Security's field shows it
        // at once, and ambulance and fire are checked in the database.
        org->copyToAllButton()->click();
        QCOMPARE(control<QLineEdit>(org, "SECURITY_TEL_NBR")->text(), QString("112"));
        org->okButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    QCOMPARE(p.count("ORGANISATION", "AMBULANCE_TEL_NBR = '112' AND FIRE_TEL_NBR = '112' AND SECURITY_TEL_NBR = '112'"),
             1);

    p.w.SwitchWorkspace(Workspace::Departments);
    QVERIFY(p.dm.pFIBDataSetDepartment->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Warehouse")));
    // Gives the department a locality of its own, which the organisation's empty LOCALITY must
    // then clear.
    p.exec("UPDATE DEPARTMENT SET LOCALITY = 'Dockside' WHERE DEPARTMENT_NAME = 'Warehouse'");
    // Changed behind the list's back: the list shows it once the row is read again.
    QVERIFY(runCommand([&] { p.dm.pFIBDataSetDepartment->reloadCurrent(); }));
    onNextModal([&](QWidget *w) {
        auto *dep = qobject_cast<TFrmDep *>(w);
        QCOMPARE(dep->mainDataset()->state(), Dataset::State::Browse);
        dep->copyAddressButton()->click();
        dep->copyTelephoneButton()->click();
        // The copy buttons alone start editing, so closing raises the save question.
        QCOMPARE(dep->mainDataset()->state(), Dataset::State::Edit);
        Messages::answerNext(Answer::Yes);
        dep->close();
    });
    p.w.RzToolButtonEdit->trigger();
    QCOMPARE(Messages::texts(), QStringList{"Do you want to Save changes?"});
    // The department now has the organisation's address and numbers, with the locality and second
    // number empty.
    QCOMPARE(p.count("DEPARTMENT", "DEPARTMENT_NAME = 'Warehouse' AND STREET = 'Quayside Road' AND LOCALITY IS NULL "
                                   "AND POSTAL_CODE = 'PO3 5TR' AND PROPERTY_REFERENCE = 'Unit 4' AND TEL_NBR1 = "
                                   "'023 9281 4400' AND TEL_NBR2 IS NULL AND FAX_NBR = '023 9281 4401'"),
             1);
}

// Print and Preview run the editor's report; the action lists show all actions first.
void TstOrgEditors::printAndPreviewNameTheReport_data()
{
    QTest::addColumn<Workspace::Code>("code");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("report");
    QTest::newRow("organisation") << Workspace::Organisation << "TFrmOrg"
                                  << "ppReportOrg";
    QTest::newRow("department") << Workspace::Departments << "TFrmDep"
                                << "ppReportDep";
    QTest::newRow("location") << Workspace::Locations << "TFrmLoc"
                              << "ppReportLoc";
    QTest::newRow("person") << Workspace::Personnel << "TFrmPer"
                            << "ppReportPer";
}

void TstOrgEditors::printAndPreviewNameTheReport()
{
    QFETCH(Workspace::Code, code);
    QFETCH(QString, window);
    QFETCH(QString, report);
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(code);
    QStringList runs;
    // Replaces the report runner with a recorder of report name, device and the class of the
    // calling window. No report is produced.
    WindowTable::setReportRunner([&](QWidget *parent, const QString &r, const QString &device) {
        runs << r + "/" + device + "/" + QString::fromLatin1(parent->metaObject()->className());
    });
    // Starts at -1, so a row without an action list never sets it.
    int filterWhilePrinting = -1;
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmEditorBase *>(w);
        ActionListPart *actions = e->findChild<ActionListPart *>();
        // Item 2 of the action filter is chosen before Print, so Print must switch it back.
        if (actions) actions->filter()->clickItem(2);
        e->printAction()->trigger();
        // Read after Print, so it shows which filter the report was run with.
        if (actions) filterWhilePrinting = actions->filter()->itemIndex();
        e->previewAction()->trigger();
        e->cancelButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    // Print runs on "Printer" and Preview on "Screen", both with the editor as parent, in that
    // order.
    QCOMPARE(runs, (QStringList{report + "/Printer/" + window, report + "/Screen/" + window}));
    QCOMPARE(WindowTable::byClass(window)->report, report);
    // Only rows whose code is at least Workspace::Locations check that the filter was back at item
    // 0 while printing.
    if (code >= Workspace::Locations) QCOMPARE(filterWhilePrinting, 0);
}

// Create Action on a person saves the person and a pending skill row first, then presets the
// action with the person.
void TstOrgEditors::createActionFromAPerson()
{
    Program p(shelldb::copy(true));
    p.w.SwitchWorkspace(Workspace::Personnel);
    QVERIFY(p.dm.pFIBDataSetPerson->locate(QStringLiteral("FULL_NAME"), QStringLiteral("Priya   Patel")));
    QStringList preset;
    onNextModal([&](QWidget *w) {
        auto *per = qobject_cast<TFrmPer *>(w);
        QCOMPARE(per->actions()->command()->toolTip(), QString("Create an Action against this Person"));
        // A pending change to the person and a pending skill row must both be saved before the
        // action editor opens.
        typeInto(per, "MOBILE_NBR", "07700 900555");
        per->skillInsert()->trigger();
        per->skillBox()->chooseText("Fire Warden");
        // The counts are taken while the nested action editor is open, which shows that the saves
        // happened before it opened.
        onNextModal([&](QWidget *nested) {
            Dataset *action = p.dm.pFIBDataSetAction;
            preset << action->text("ASSOCIATED_RECORD_TYPE") << action->text("PERSON_FULL_NAME")
                   << action->text("ACTION_DESCRIPTION")
                   << QString::number(p.count("PERSON_SKILL", "FULL_NAME = 'Priya   Patel'"))
                   << QString::number(p.count("PERSON", "MOBILE_NBR = '07700 900555'"));
            qobject_cast<TFrmEditorBase *>(nested)->cancelButton()->click();
        });
        per->actions()->command()->trigger();
        per->okButton()->click();
    });
    p.w.RzToolButtonEdit->trigger();
    // Type "PER", the person's name, a description of "PER: " followed by the name, one skill row
    // for her, and one person with the new mobile number.
    QCOMPARE(preset, (QStringList{"PER", "Priya   Patel", "PER: Priya   Patel", "1", "1"}));
}

// Creates the application and runs every private slot. For each test slot, the _data slot comes
// first, then init and cleanup around each row.
QTEST_MAIN(TstOrgEditors)
#include "tst_orgeditors.moc"
