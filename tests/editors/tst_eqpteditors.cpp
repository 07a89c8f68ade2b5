// The equipment, equipment test and DSE assessment editors on copies of the sample database,
// driven offscreen; every question is answered through the message service. The DSE assessment's
// own pages are tst_dseeditor.
#include "EditorTestKit.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/TFrmAction.h"
#include "ui/editors/dse/TFrmDSEAss.h"
#include "ui/editors/eqpt/EquipmentItemBox.h"
#include "ui/editors/eqpt/TFrmEqpt.h"
#include "ui/editors/eqpt/TFrmEqptTest.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/shell/TDModOther.h"
#include "ui/widgets/DatasetGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using editortest::doubleClickRow;
using Messages::Answer;

namespace {

// The warning the test editor gives when a failed result is saved with empty Fail Details.
// failedTestThenPassSeenInTheEquipmentEditor expects it as the only message after such a save.
const QString kFailWarning = QStringLiteral("Fail Details must be completed");

// Collects the captions of the visible tabs only, in tab order. A hidden tab, such as DSE
// Assessments on an item that is not display screen equipment, drops out of the list that shape
// compares.
QStringList tabTitles(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) out << tabs->tabText(i);
    return out;
}

// Formats a date as two-digit day, two-digit month and four-digit year, separated by slashes. The
// expected next-test dates and the delete question are built in this form.
QString dmy(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Each test function gets its own copy of the sample database in init. cleanup first requires that
// no equipment, test, DSE or action window is still open, and only then drops the copy, so one
// test's changes never reach the next.
class TstEqptEditors : public QObject
{
    Q_OBJECT
    std::unique_ptr<editortest::SampleDatabase> m_sample;
    // Replaced in every init and reset in cleanup. The accessors below dereference it, so they are
    // only usable inside a test function.
    std::unique_ptr<DmFixture> db;

    TDMod &dm() { return *db->dm; }
    // The equipment, equipment test and DSE assessment datasets that the editors edit. Locating a
    // row in one of them makes that row the record an editor opens on.
    Dataset *eqpt() { return dm().pFIBDataSetEqpt; }
    Dataset *tests() { return dm().pFIBDataSetEqptTest; }
    Dataset *ass() { return dm().pFIBDataSetDSEAss; }

    // The check is given the next modal window. It must close that window itself, or the call that
    // opened the window never returns.
    template <typename F> void onNextModal(F check) { editortest::onNextModal(this, check); }

    // Returns the highest test number among the item's tests with this result, which the tests
    // treat as the latest such test. If nothing matches, MAX gives NULL and toInt gives 0, so a
    // later locate on it fails its QVERIFY.
    int testOf(const QString &id, const QString &result)
    {
        return db
            ->scalar(QString("SELECT MAX(EQUIPMENT_TEST_NBR) FROM EQUIPMENT_TEST WHERE EQUIPMENT_ID = '%1' AND "
                             "TEST_RESULT = '%2'")
                         .arg(id, result))
            .toInt();
    }

    // A new test of an item through the test editor, saved by OK.
    int addTest(const QString &id, const QString &result, const QString &failDetails)
    {
        // The row is put into insert state before the editor is built, so the editor works on a
        // new, empty test rather than on the current one.
        tests()->insert();
        TFrmEqptTest e(dm());
        e.show();
        e.item()->equipmentBox()->chooseText(id);
        e.test().control<DBComboBox>("TESTER_NAME")->chooseText("David   Hughes");
        e.test().control<DBComboBox>("TEST_RESULT")->chooseText(result);
        if (!failDetails.isEmpty()) e.test().control<DBMemo>("FAIL_DETAILS")->setPlainText(failDetails);
        // OK closes the window only when the save succeeds, so a window still visible means the
        // save was refused. qFatal is used because QVERIFY cannot return a value from this int
        // helper.
        e.okButton()->click();
        if (e.isVisible()) qFatal("the test was not saved");
        // After the save, the saved test is the dataset's current row, so its number is read back
        // from there.
        return tests()->value("EQUIPMENT_TEST_NBR").toInt();
    }

    // What the equipment editor shows of an item: status, next test date, tests listed.
    QStringList equipmentEditorOn(const QString &id)
    {
        // Making the item current is what points the editor at it. A missing item aborts the run,
        // because this helper returns a list.
        if (!eqpt()->locate("EQUIPMENT_ID", id)) qFatal("no item %s", qPrintable(id));
        TFrmEqpt e(dm());
        e.show();
        e.tabs()->setCurrentIndex(TFrmEqpt::TestsTab);
        // The order is status text, next test date text, then the number of rows in the tests grid
        // as a string. Callers compare the whole list at once.
        const QStringList seen{e.details().control<DBComboBox>("STATUS")->currentText(),
                               e.details().control<DBText>("NEXT_TEST_DATE")->text(),
                               QString::number(e.testsGrid()->model()->rowCount())};
        e.close();
        return seen;
    }

private slots:
    // The sample is built once per run. Only the cheap copy is made per test.
    void initTestCase() { m_sample = std::make_unique<editortest::SampleDatabase>(); }
    void init() { db = m_sample->copy(); }
    void cleanup()
    {
        // Drops any report runner a test installed. Those runners capture the test's locals by
        // reference, so a later Print must not reach them.
        WindowTable::setReportRunner({});
        // Every editor a test opens must be closed by that test. A leftover window of any of the
        // four kinds fails here.
        for (const QString &kind :
             {WindowTable::Equipment, WindowTable::EquipmentTest, WindowTable::DSEAssessment, WindowTable::Action})
            QCOMPARE(WindowTable::openWindows(kind), 0);
        db.reset();
    }
    void cleanupTestCase() { m_sample.reset(); }

    // Each editor's declaration, caption and tabs in the positions the rules refer to.
    void shape_data()
    {
        // One row per editor kind: its window table declaration (class, dataset, report), its
        // caption, and the titles of its visible tabs in order.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tabs");
        // All seven tabs are expected because the item opened is PC-001, which is display screen
        // equipment, so the DSE Assessments tab is visible.
        QTest::newRow("equipment") << WindowTable::Equipment << "TFrmEqpt"
                                   << "pFIBDataSetEqpt"
                                   << "ppReportEqpt"
                                   << "Equipment"
                                   << QStringList{"Equipment Details", "DSE Assessments", "Equipment Tests",
                                                  "Actions",           "Notes",           "Attachments",
                                                  "Properties"};
        QTest::newRow("test") << WindowTable::EquipmentTest << "TFrmEqptTest"
                              << "pFIBDataSetEqptTest"
                              << "ppReportET"
                              << "Equipment Test" << QStringList{"Equipment Test:", "Notes", "Attachments", "Properties"};
        QTest::newRow("DSE") << WindowTable::DSEAssessment << "TFrmDSEAss"
                             << "pFIBDataSetDSEAss"
                             << "ppReportDSEAss"
                             << "Display Screen Equipment Assessment"
                             << QStringList{"Assessment Details:", "Assessment Questions", "Notes", "Attachments", "Properties"};
    }
    void shape()
    {
        QFETCH(QString, kind);
        QFETCH(QString, windowClass);
        QFETCH(QString, dataset);
        QFETCH(QString, report);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabs);
        // The declaration is checked without any window. The rest opens the editor through the
        // window table, the same way the application opens it.
        const WindowTable::WindowDecl *decl = WindowTable::byKind(kind);
        QVERIFY(decl);
        QCOMPARE(decl->windowClass, windowClass);
        QCOMPARE(decl->dataset, dataset);
        QCOMPARE(decl->report, report);

        // Opens the workspace that owns the kind's datasets. Any kind other than equipment or
        // equipment test falls through to DSE assessments, and requiredFieldsKeepTheWindowOpen and
        // printAndPreview repeat this choice.
        dm().OpenWorkspaceDataSets(kind == WindowTable::Equipment       ? Workspace::Equipment
                                   : kind == WindowTable::EquipmentTest ? Workspace::EquipmentTests
                                                                        : Workspace::DSEAssessments);
        QVERIFY(eqpt()->locate("EQUIPMENT_ID", "PC-001")); // display screen equipment: every tab
        QString opened;
        // The check runs while the modal window is open. Closing it there without OK lets openKind
        // return, reporting a cancel.
        onNextModal([&](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            auto *e = qobject_cast<TFrmEditorBase *>(w);
            QVERIFY(e);
            QCOMPARE(e->windowTitle(), caption);
            QCOMPARE(tabTitles(e->tabs()), tabs);
            QCOMPARE(e->mainDataset(), dm().dataset(dataset));
            e->close();
        });
        QCOMPARE(WindowTable::openKind(kind, dm(), nullptr), WindowTable::kModalCancel);
        QCOMPARE(opened, windowClass);
        // Opening and closing an editor must raise no message at all.
        QVERIFY(Messages::texts().isEmpty());
    }

    // The database works out the item's status and next test date from its tests; the equipment
    // editor shows them after each test saved or deleted.
    void failedTestThenPassSeenInTheEquipmentEditor()
    {
        dm().OpenWorkspaceDataSets(Workspace::EquipmentTests);
        // In the sample, PD-02's only test is a pass 100 days ago and the next test falls due 365
        // days after it. Today minus 100 plus 365 is 265 days from today.
        const QString lastTest = dmy(QDate::currentDate().addDays(-100 + 365));
        QCOMPARE(equipmentEditorOn("PD-02"), (QStringList{"In Use", lastTest, "1"}));

        // A failure without details: warned, saved all the same.
        const int failed = addTest("PD-02", "Fail", {});
        QCOMPARE(Messages::texts(), QStringList{kFailWarning});
        // A count of 1 proves the failure reached the table with NULL details, even though the
        // warning was shown.
        QCOMPARE(db->count("EQUIPMENT_TEST", QString("EQUIPMENT_TEST_NBR = %1 AND TEST_RESULT = 'Fail' AND "
                                                     "FAIL_DETAILS IS NULL")
                                                 .arg(failed)),
                 1);
        // Both new tests are dated today, so the next test date becomes today plus 365, after the
        // failure and again after the pass.
        const QString nextYear = dmy(QDate::currentDate().addDays(365));
        QCOMPARE(equipmentEditorOn("PD-02"), (QStringList{"Failed Test", nextYear, "2"}));
        // The outstanding equipment list has it too.
        QVERIFY(dm().pFIBDataSetOutEqpt->locate("EQUIPMENT_ID", "PD-02"));

        // Clears the log so the pass can be shown to raise no warning.
        Messages::clearLog();
        addTest("PD-02", "Pass", {});
        QVERIFY(Messages::texts().isEmpty());
        // The pass brings the status back to In Use. The date stays at today plus 365, and the
        // grid now lists three tests.
        QCOMPARE(equipmentEditorOn("PD-02"), (QStringList{"In Use", nextYear, "3"}));
        // Checks the stored status, not only what the editor shows.
        QCOMPARE(db->count("EQUIPMENT", "EQUIPMENT_ID = 'PD-02' AND STATUS = 'In Use'"), 1);
    }

    // Deleting asks first; No keeps the test. Without its latest failure the welding set is back in use.
    void deleteTestWithItsConfirmation()
    {
        dm().OpenWorkspaceDataSets(Workspace::EquipmentTests);
        // The sample leaves WS-04 failed: its latest test, five days ago, is a failure.
        QCOMPARE(equipmentEditorOn("WS-04").first(), QString("Failed Test"));
        const int failed = testOf("WS-04", "Fail");
        QVERIFY(tests()->locate("EQUIPMENT_TEST_NBR", failed));
        const QString date = dmy(QDate::currentDate().addDays(-5));
        // The question quotes the test number and the test's date. For example, if failed were 7
        // it would read "Are you sure you want to delete Equipment Test 7 of " followed by the
        // date and " ?".
        const QString question =
            QString("Are you sure you want to delete Equipment Test %1 of %2 ?").arg(failed).arg(date);

        TFrmEqptTest e(dm());
        e.show();
        QVERIFY(e.deleteAction()->isEnabled());
        // answerNext queues the reply for the next question, so it is set before the delete is
        // triggered.
        Messages::answerNext(Answer::No);
        e.deleteAction()->trigger();
        QCOMPARE(Messages::texts(), QStringList{question});
        // Answering No leaves the row in the table and leaves it as the current row.
        QCOMPARE(db->count("EQUIPMENT_TEST", QString("EQUIPMENT_TEST_NBR = %1").arg(failed)), 1);
        QCOMPARE(tests()->value("EQUIPMENT_TEST_NBR").toInt(), failed);

        Messages::clearLog();
        // The same question is asked again, and Yes deletes the row.
        Messages::answerNext(Answer::Yes);
        e.deleteAction()->trigger();
        QCOMPARE(Messages::texts(), QStringList{question});
        QCOMPARE(db->count("EQUIPMENT_TEST", QString("EQUIPMENT_TEST_NBR = %1").arg(failed)), 0);
        // With the row gone, the dataset's current row has moved to another test.
        QVERIFY(tests()->value("EQUIPMENT_TEST_NBR").toInt() != failed);
        e.close();
        // What is left is a pass from 370 days ago, due 365 days later: -370 + 365 = -5. The next
        // test date is therefore five days ago, the status is In Use, and one test is listed.
        const QString fromPass = dmy(QDate::currentDate().addDays(-370 + 365));
        QCOMPARE(equipmentEditorOn("WS-04"), (QStringList{"In Use", fromPass, "1"}));
    }

    // "Fail Details:" hides until a failure shows, and stays once shown.
    void failDetailsFollowTheResult_data()
    {
        QTest::addColumn<QString>("item"); // the test opened: the item's latest test with this result
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("choices"); // results chosen in turn
        QTest::addColumn<QList<bool>>("shown");   // at opening, then after each choice
        // Opening a pass hides the memo, choosing Fail shows it, and choosing Pass again keeps it
        // shown. An opened failure shows it from the start.
        QTest::newRow("pass, fail, pass") << "PD-02"
                                          << "Pass" << QStringList{"Fail", "Pass"} << QList<bool>{false, true, true};
        QTest::newRow("pass stays hidden") << "PD-02"
                                           << "Pass" << QStringList{"Pass"} << QList<bool>{false, false};
        QTest::newRow("a failed test") << "WS-04"
                                       << "Fail" << QStringList{"Pass"} << QList<bool>{true, true};
    }
    void failDetailsFollowTheResult()
    {
        QFETCH(QString, item);
        QFETCH(QString, result);
        QFETCH(QStringList, choices);
        QFETCH(QList<bool>, shown);
        dm().OpenWorkspaceDataSets(Workspace::EquipmentTests);
        // Opens the item's latest test with the row's result.
        QVERIFY(tests()->locate("EQUIPMENT_TEST_NBR", testOf(item, result)));
        TFrmEqptTest e(dm());
        e.show();
        // After each choice, the memo's caption must be visible exactly when the memo is.
        QWidget *memo = e.test().control("FAIL_DETAILS");
        QList<bool> seen{memo->isVisible()};
        for (const QString &c : choices) {
            e.test().control<DBComboBox>("TEST_RESULT")->chooseText(c);
            seen << memo->isVisible();
            QCOMPARE(e.test().caption("FAIL_DETAILS")->isVisible(), memo->isVisible());
        }
        QCOMPARE(seen, shown);
        // The editor's own flag agrees with the memo's final visibility.
        QCOMPARE(e.failDetailsShown(), shown.last());
        // Cancel discards the results chosen. Changing the result alone raises no message.
        e.cancelButton()->click();
        QVERIFY(Messages::texts().isEmpty());
    }

    // The dates an officer enters are checked against today.
    void pastDatesAsk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("column");
        QTest::newRow("test date") << WindowTable::EquipmentTest << "TEST_DATE";
        QTest::newRow("assessment date") << WindowTable::DSEAssessment << "ASSESSMENT_DATE";
        QTest::newRow("training date") << WindowTable::DSEAssessment << "TRG_DATE";
    }
    void pastDatesAsk()
    {
        QFETCH(QString, kind);
        QFETCH(QString, column);
        // The test editor opens on the current test. The DSE editor is first pointed at assessment
        // 1.
        const bool test = kind == WindowTable::EquipmentTest;
        dm().OpenWorkspaceDataSets(test ? Workspace::EquipmentTests : Workspace::DSEAssessments);
        // The editor type is chosen at run time, so it is built with new and owned through its
        // base class.
        std::unique_ptr<TFrmEditorBase> e;
        DBDateEdit *date = nullptr;
        if (test) {
            auto *t = new TFrmEqptTest(dm());
            date = t->test().control<DBDateEdit>(column);
            e.reset(t);
        } else {
            QVERIFY(ass()->locate("DSE_ASSESSMENT_NBR", 1));
            auto *d = new TFrmDSEAss(dm());
            date = d->details().control<DBDateEdit>(column);
            e.reset(d);
        }
        e->show();
        // No is queued for the question that a past date raises.
        Messages::answerNext(Answer::No);
        date->chooseDate(QDate::currentDate().addDays(-1));
        QCOMPARE(Messages::texts(), QStringList{"Date is earlier than today, is this correct?"});
        // After No, the column holds today rather than yesterday.
        QCOMPARE(e->mainDataset()->value(column).toDate(), QDate::currentDate());
        Messages::clearLog();
        // Today itself passes without any question.
        date->chooseDate(QDate::currentDate());
        QVERIFY(Messages::texts().isEmpty());
        e->cancelButton()->click();
    }

    // Saving without a required value is refused before the database and keeps the window open.
    void requiredFieldsKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // The message names the field's caption, not its column.
        QTest::newRow("equipment") << WindowTable::Equipment << "Field 'Description' must have a value";
        QTest::newRow("test") << WindowTable::EquipmentTest << "Field 'Tester's Name' must have a value";
        QTest::newRow("DSE") << WindowTable::DSEAssessment << "Field 'Assessor Name' must have a value";
    }
    void requiredFieldsKeepTheWindowOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        dm().OpenWorkspaceDataSets(kind == WindowTable::Equipment       ? Workspace::Equipment
                                   : kind == WindowTable::EquipmentTest ? Workspace::EquipmentTests
                                                                        : Workspace::DSEAssessments);
        // The kind's dataset is looked up by the name in its window table declaration.
        Dataset *ds = dm().dataset(WindowTable::byKind(kind)->dataset);
        ds->insert();
        // Set for every kind, so the test and DSE rows belong to PC-001. For equipment it is
        // overwritten with a new id just below.
        ds->setValue("EQUIPMENT_ID", "PC-001");
        // Each branch fills other columns but leaves out the one its message names: description
        // for equipment, tester's name for a test, assessor name for an assessment.
        if (kind == WindowTable::Equipment) {
            ds->setValue("EQUIPMENT_ID", "NEW-01");
            ds->setValue("STATUS", "In Use");
            ds->setValue("LOCATION_NAME", "Main Office");
            ds->setValue("DEPARTMENT_NAME", "Office");
        } else if (kind == WindowTable::EquipmentTest) {
            ds->setValue("TEST_RESULT", "Pass");
        } else {
            ds->setValue("DSE_USER_NAME", "Priya   Patel");
            ds->setValue("RISK_STATUS", "Low");
        }
        onNextModal([&](QWidget *w) {
            auto *e = qobject_cast<TFrmEditorBase *>(w);
            // saveAndClose returns false, the window stays open, and the row is still being
            // inserted.
            QVERIFY(!e->saveAndClose());
            QVERIFY(e->isVisible());
            QCOMPARE(Messages::texts(), QStringList{message});
            QCOMPARE(ds->state(), Dataset::State::Insert);
            e->cancelButton()->click();
        });
        // Cancel ends the modal window, so openKind reports a cancel and the insert is abandoned,
        // returning the dataset to browse.
        QCOMPARE(WindowTable::openKind(kind, dm(), nullptr), WindowTable::kModalCancel);
        QCOMPARE(ds->state(), Dataset::State::Browse);
    }

    // The "DSE Assessments" tab is there exactly while the item is display screen equipment.
    void dseTabFollowsTheIndicator()
    {
        dm().OpenWorkspaceDataSets(Workspace::Equipment);
        // FLT-01 is not display screen equipment, so its DSE tab starts hidden. The tests tab
        // shows either way.
        QVERIFY(eqpt()->locate("EQUIPMENT_ID", "FLT-01"));
        TFrmEqpt e(dm());
        e.show();
        QVERIFY(!e.dseTabShown());
        QVERIFY(e.tabs()->isTabVisible(TFrmEqpt::TestsTab));
        auto *box = e.details().control<DBCheckBox>("DSE_IND");
        // Each click writes Yes or No straight into DSE_IND, and the tab follows the new value at
        // once.
        box->click();
        QCOMPARE(eqpt()->value("DSE_IND").toString(), QString("Yes"));
        QVERIFY(e.dseTabShown());
        box->click();
        QCOMPARE(eqpt()->value("DSE_IND").toString(), QString("No"));
        QVERIFY(!e.dseTabShown());
        QVERIFY(e.tabs()->isTabVisible(TFrmEqpt::TestsTab));
        e.cancelButton()->click();

        // An item with an assessment lists it.
        QVERIFY(eqpt()->locate("EQUIPMENT_ID", "PC-001"));
        TFrmEqpt pc(dm());
        pc.show();
        QVERIFY(pc.dseTabShown());
        pc.tabs()->setCurrentIndex(TFrmEqpt::DSETab);
        // PC-001 has one assessment. It is the current row of the view behind the grid, so its
        // user can be read there.
        QCOMPARE(pc.assessmentsGrid()->model()->rowCount(), 1);
        QCOMPARE(dm().pFIBDataSetEqptDSEView->value("DSE_USER_NAME").toString(), QString("Priya   Patel"));
        pc.close();
    }

    // A new item typed in and saved; its location list is its department's.
    void newItemSaved()
    {
        dm().OpenWorkspaceDataSets(Workspace::Equipment);
        // Row count before the save; exactly one row must be added.
        const int before = db->count("EQUIPMENT");
        eqpt()->insert();
        TFrmEqpt e(dm());
        e.show();
        auto *id = e.findChild<DBEdit *>("EQUIPMENT_ID");
        id->setText("PC-009");
        // setText does not emit textEdited, which Qt emits only for user edits. Emitting it by
        // hand runs whatever a typed id would trigger.
        emit id->textEdited("PC-009");
        e.location().control<DBComboBox>("DEPARTMENT_NAME")->chooseText("Workshop");
        QStringList offered;
        // Refreshed after the department is chosen. Workshop offers exactly these two locations,
        // in this order.
        e.locationBox()->refreshItems();
        for (int i = 0; i < e.locationBox()->count(); ++i)
            offered << e.locationBox()->itemText(i);
        QCOMPARE(offered, (QStringList{"Fabrication Bay", "Paint Shop"}));
        e.locationBox()->chooseText("Paint Shop");
        e.details().control<DBComboBox>("EQUIPMENT_DESCRIPTION")->chooseText("Desktop Computer");
        e.details().control<DBComboBox>("STATUS")->chooseText("Temp. Withdrawn");
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        QCOMPARE(db->count("EQUIPMENT"), before + 1);
        QCOMPARE(db->count("EQUIPMENT",
                           "EQUIPMENT_ID = 'PC-009' AND LOCATION_NAME = 'Paint Shop' AND DEPARTMENT_NAME = "
                           "'Workshop' AND STATUS = 'Temp. Withdrawn' AND DSE_IND = 'No '"),
                 1);
        QVERIFY(Messages::texts().isEmpty());

        // Deleted again after its question; an item with tests stays.
        TFrmEqpt again(dm());
        again.show();
        QCOMPARE(eqpt()->value("EQUIPMENT_ID").toString(), QString("PC-009"));
        Messages::answerNext(Answer::Yes);
        again.deleteAction()->trigger();
        // The question names the item's id and description.
        QCOMPARE(Messages::texts(),
                 QStringList{"Are you sure you want to delete Equipment Id PC-009 Desktop Computer ?"});
        QCOMPARE(db->count("EQUIPMENT", "EQUIPMENT_ID = 'PC-009'"), 0);
        Messages::clearLog();
        // WS-04 has tests, so deleting it is refused. The refusal is the last message, after the
        // question answered Yes, and both the row and the current record stay.
        QVERIFY(eqpt()->locate("EQUIPMENT_ID", "WS-04"));
        Messages::answerNext(Answer::Yes);
        again.deleteAction()->trigger();
        QCOMPARE(
            Messages::texts().last(),
            QString("Master Record must be saved or if attempting deletion Record is in use - Deletion not possible"));
        QCOMPARE(db->count("EQUIPMENT", "EQUIPMENT_ID = 'WS-04'"), 1);
        QCOMPARE(eqpt()->value("EQUIPMENT_ID").toString(), QString("WS-04"));
        again.close();
    }

    // The test's equipment button opens the equipment editor on a new item; the item saved there is offered.
    void createEquipmentFromATest()
    {
        dm().OpenWorkspaceDataSets(Workspace::EquipmentTests);
        // The test is in insert state before the editor opens. The equipment button must then
        // leave the test's insert in place.
        tests()->insert();
        TFrmEqptTest e(dm());
        e.show();
        auto *create = e.findChild<QToolButton *>("CreateEquipment");
        QCOMPARE(create->toolTip(), QString("Create Equipment"));
        QString seen;
        onNextModal([&](QWidget *w) {
            auto *eq = qobject_cast<TFrmEqpt *>(w);
            QVERIFY(eq);
            // The equipment dataset's state is captured inside the modal window, so that after it
            // closes the test can check it was Insert.
            seen = QString::number(int(eqpt()->state()));
            auto *id = eq->findChild<DBEdit *>("EQUIPMENT_ID");
            id->setText("DR-11");
            emit id->textEdited("DR-11");
            eq->location().control<DBComboBox>("DEPARTMENT_NAME")->chooseText("Workshop");
            eq->locationBox()->chooseText("Fabrication Bay");
            eq->details().control<DBComboBox>("EQUIPMENT_DESCRIPTION")->chooseText("Pillar Drill");
            eq->details().control<DBComboBox>("STATUS")->chooseText("In Use");
            eq->okButton()->click();
        });
        create->click();
        QCOMPARE(seen, QString::number(int(Dataset::State::Insert)));
        QCOMPARE(db->count("EQUIPMENT", "EQUIPMENT_ID = 'DR-11'"), 1);
        // The test is still being entered, and can be of the new item.
        QCOMPARE(tests()->state(), Dataset::State::Insert);
        e.item()->equipmentBox()->chooseText("DR-11");
        // Choosing the new item fills the location lookup from it.
        QCOMPARE(e.item()->lookup("LkupEqptLoc")->text(), QString("Fabrication Bay"));
        e.test().control<DBComboBox>("TESTER_NAME")->chooseText("David   Hughes");
        e.test().control<DBComboBox>("TEST_RESULT")->chooseText("Pass");
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        // A pass saved today sets the item's next test date to today plus 365 in the table.
        QCOMPARE(db->count("EQUIPMENT", "EQUIPMENT_ID = 'DR-11' AND NEXT_TEST_DATE = CURRENT_DATE + 365"), 1);
        QVERIFY(Messages::texts().isEmpty());
    }

    // Actions raised from the three editors carry their record's presets.
    void createAction_data()
    {
        QTest::addColumn<QString>("from");
        // The description of the test row holds %1, which is filled with WS-04's failed test
        // number after the fetch.
        QTest::addColumn<QStringList>("expected"); // type, EQUIPMENT_ID, PERSON_FULL_NAME, test number, description
        QTest::newRow("equipment") << "equipment"
                                   << QStringList{"EQP", "PC-001", "", "",
                                                  "EQPT: Equipment Id. PC-001 Desktop Computer"};
        QTest::newRow("test") << "test"
                              << QStringList{"EQP", "WS-04", "", "",
                                             "EQPT: Equipment Id. WS-04 Welding Set Test No. %1"};
        QTest::newRow("DSE, equipment") << "dse equipment"
                                        << QStringList{"EQP", "PC-001", "", "",
                                                       "EQPT: Equipment Id. PC-001 Desktop Computer"};
        QTest::newRow("DSE, person") << "dse person"
                                     << QStringList{"PER", "", "Priya   Patel", "", "PER: Priya   Patel"};
    }
    void createAction()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, expected);
        std::unique_ptr<TFrmEditorBase> e;
        QAction *command = nullptr;
        // Looked up before any workspace opens. It is needed to locate the test and to fill the
        // expected description.
        const int failed = testOf("WS-04", "Fail");
        if (from == "equipment") {
            dm().OpenWorkspaceDataSets(Workspace::Equipment);
            QVERIFY(eqpt()->locate("EQUIPMENT_ID", "PC-001"));
            auto *w = new TFrmEqpt(dm());
            command = w->actions()->command();
            QCOMPARE(command->toolTip(), QString("Create Action against Equipment"));
            e.reset(w);
        } else if (from == "test") {
            dm().OpenWorkspaceDataSets(Workspace::EquipmentTests);
            QVERIFY(tests()->locate("EQUIPMENT_TEST_NBR", failed));
            auto *w = new TFrmEqptTest(dm());
            command = w->actions()->command();
            e.reset(w);
        } else {
            dm().OpenWorkspaceDataSets(Workspace::DSEAssessments);
            QVERIFY(ass()->locate("DSE_ASSESSMENT_NBR", 1));
            auto *w = new TFrmDSEAss(dm());
            QCOMPARE(w->createActionButton()->toolTip(), QString("Create Action against Equipment or Person"));
            // The DSE editor's button carries a menu with two entries, for equipment and for
            // person. The command used must be one of them.
            QCOMPARE(w->createActionButton()->menu()->actions().size(), 2);
            command = (from == "dse person" ? w->personAction() : w->equipmentAction())->command();
            QVERIFY(w->createActionButton()->menu()->actions().contains(command));
            e.reset(w);
        }
        e->show();
        // No action editor is open below, so creating an action is allowed.
        QVERIFY(command->isEnabled());
        QStringList seen;
        onNextModal([&](QWidget *w) {
            auto *a = qobject_cast<TFrmAction *>(w);
            QVERIFY(a);
            Dataset *action = dm().pFIBDataSetAction;
            seen << action->value("ASSOCIATED_RECORD_TYPE").toString() << action->value("EQUIPMENT_ID").toString()
                 << action->value("PERSON_FULL_NAME").toString() << action->value("EQUIPMENT_TEST_NBR").toString()
                 << action->value("ACTION_DESCRIPTION").toString();
            a->cancelButton()->click();
        });
        command->trigger();
        // Rows without %1 pass through unchanged.
        expected[4] = expected[4].arg(failed);
        QCOMPARE(seen, expected);
        e->close();
        QVERIFY(Messages::texts().isEmpty());
    }

    // Print and Preview name each editor's report; the equipment report prints all the item's actions.
    void printAndPreview_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("report");
        QTest::newRow("equipment") << WindowTable::Equipment << "ppReportEqpt";
        QTest::newRow("test") << WindowTable::EquipmentTest << "ppReportET";
        QTest::newRow("DSE") << WindowTable::DSEAssessment << "ppReportDSEAss";
    }
    void printAndPreview()
    {
        QFETCH(QString, kind);
        QFETCH(QString, report);
        dm().OpenWorkspaceDataSets(kind == WindowTable::Equipment       ? Workspace::Equipment
                                   : kind == WindowTable::EquipmentTest ? Workspace::EquipmentTests
                                                                        : Workspace::DSEAssessments);
        // WS-04 is made current for every kind, since the window table opens editors on current
        // records.
        QVERIFY(eqpt()->locate("EQUIPMENT_ID", "WS-04"));
        QVERIFY(tests()->isOpen() || kind != WindowTable::EquipmentTest);
        QStringList runs;
        onNextModal([&](QWidget *w) {
            auto *e = qobject_cast<TFrmEditorBase *>(w);
            if (auto *eq = qobject_cast<TFrmEqpt *>(w)) {
                eq->tabs()->setCurrentIndex(TFrmEqpt::ActionsTab);
                // With this filter the equipment editor's actions list shows none of WS-04's
                // actions.
                eq->actions()->filter()->clickItem(2); // "Complete": none of the welding set's
                QCOMPARE(dm().pFIBDataSetEqptActions->rowCount(), 0);
            }
            // Installed inside the modal window so the report's parent can be compared with the
            // editor.
            WindowTable::setReportRunner([&](QWidget *parent, const QString &name, const QString &device) {
                QCOMPARE(parent, w);
                runs << name + "/" + device;
                // For equipment, the actions row count is recorded at the moment each report runs:
                // 1 each time even though the filter showed none. After both runs the filter is
                // back at its first entry.
                if (kind == WindowTable::Equipment) runs << QString::number(dm().pFIBDataSetEqptActions->rowCount());
            });
            e->printAction()->trigger();
            e->previewAction()->trigger();
            if (auto *eq = qobject_cast<TFrmEqpt *>(w)) QCOMPARE(eq->actions()->filter()->itemIndex(), 0);
            e->close();
        });
        WindowTable::openKind(kind, dm(), nullptr);
        QStringList expected{report + "/Printer", report + "/Screen"};
        // For equipment, each run is followed by its action count.
        if (kind == WindowTable::Equipment) expected = QStringList{report + "/Printer", "1", report + "/Screen", "1"};
        QCOMPARE(runs, expected);
    }

    // The action editor's "..." opens these editors on the action's record.
    void dotsOpenTheRecord_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("windowClass");
        // Each associated record type maps to the editor that the action's "..." must open.
        QTest::newRow("EQP") << "EQP"
                             << "TFrmEqpt";
        QTest::newRow("DSE") << "DSE"
                             << "TFrmDSEAss";
        QTest::newRow("ET") << "ET"
                            << "TFrmEqptTest";
    }
    void dotsOpenTheRecord()
    {
        QFETCH(QString, type);
        QFETCH(QString, windowClass);
        const int failed = testOf("WS-04", "Fail");
        // An ET action on WS-04's failed test is inserted, so the ET row has an action to find.
        db->exec(
            QString("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, OWNER_NAME, "
                    "STATUS, ASSOCIATED_RECORD_TYPE, EQUIPMENT_TEST_NBR) VALUES ('Training', 'Retest the set', "
                    "'Retest', 'David   Hughes', 'Not Started', 'ET', %1)")
                .arg(failed));
        // As from the actions workspace.
        for (Workspace::Code code :
             {Workspace::Actions, Workspace::Locations, Workspace::Personnel, Workspace::Equipment,
              Workspace::RiskAssessments, Workspace::DSEAssessments, Workspace::EquipmentTests,
              Workspace::AccidentReports, Workspace::FirstAidReports, Workspace::DiseaseReports})
            dm().OpenWorkspaceDataSets(code);
        // Makes the first action of the row's type current. That action is the one the action
        // editor opens on.
        Dataset *actions = dm().pFIBDataSetAction;
        QVERIFY(actions->locate("ASSOCIATED_RECORD_TYPE", type));
        // For each type, the dataset whose current row must follow the action, and the key column
        // read from both the action and that dataset.
        const auto [ds, key] = type == "EQP"   ? std::pair{eqpt(), QString("EQUIPMENT_ID")}
                               : type == "DSE" ? std::pair{ass(), QString("DSE_ASSESSMENT_NBR")}
                                               : std::pair{tests(), QString("EQUIPMENT_TEST_NBR")};
        // The action's own key is what its record identifier shows and what the opened editor must
        // be on.
        const QString wanted = actions->value(key).toString();
        TFrmAction a(dm());
        a.show();
        QCOMPARE(a.recordIdentifier()->text(), wanted);
        QVERIFY(a.openRecordButton()->isEnabled());
        QStringList seen;
        onNextModal([&](QWidget *w) {
            seen << QString::fromLatin1(w->metaObject()->className()) << ds->value(key).toString();
            // An action editor is open below: no further action from here.
            for (QAction *c : w->findChildren<QAction *>("ActionCreateAction"))
                QVERIFY(!c->isEnabled());
            w->close();
        });
        a.openRecordButton()->click();
        // The right editor opened, on the action's record.
        QCOMPARE(seen, (QStringList{windowClass, wanted}));
        a.close();
        QVERIFY(Messages::texts().isEmpty());
    }

    // The main window's Edit, double-click and Insert in the equipment, DSE and test workspaces
    // and the outstanding DSE and equipment lists.
    void fromTheMainWindow_data()
    {
        QTest::addColumn<Workspace::Code>("code");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("key");
        QTest::newRow("equipment (5)") << Workspace::Equipment << "TFrmEqpt"
                                       << "pFIBDataSetEqpt"
                                       << "EQUIPMENT_ID";
        QTest::newRow("DSE assessments (11)") << Workspace::DSEAssessments << "TFrmDSEAss"
                                              << "pFIBDataSetDSEAss"
                                              << "DSE_ASSESSMENT_NBR";
        QTest::newRow("equipment tests (12)") << Workspace::EquipmentTests << "TFrmEqptTest"
                                              << "pFIBDataSetEqptTest"
                                              << "EQUIPMENT_TEST_NBR";
        QTest::newRow("outstanding DSE (23)") << Workspace::OutDSE << "TFrmDSEAss"
                                              << "pFIBDataSetDSEAss"
                                              << "DSE_ASSESSMENT_NBR";
        QTest::newRow("outstanding equipment (24)") << Workspace::OutEqpt << "TFrmEqpt"
                                                    << "pFIBDataSetEqpt"
                                                    << "EQUIPMENT_ID";
    }
    void fromTheMainWindow()
    {
        QFETCH(Workspace::Code, code);
        QFETCH(QString, windowClass);
        QFETCH(QString, base);
        QFETCH(QString, key);
        editortest::MainWindow main(dm());
        TFrmMain &w = main.w;
        // Waits until the main window has settled on Home before switching workspace.
        QTRY_COMPARE(w.currentWorkspace(), Workspace::Home);
        w.SwitchWorkspace(code);
        QCoreApplication::processEvents(); // the new panel is laid out before it is clicked
        Dataset *list = w.currentList();
        Dataset *record = dm().dataset(base);
        QVERIFY(list->rowCount() >= 1);
        // The last row is used for Edit, so that it differs from row 0, which the double-click
        // uses.
        const int row = list->rowCount() - 1;

        struct Seen
        {
            QString cls, key;
            Dataset::State state = Dataset::State::Closed;
        } seen;
        // Registers the handler for the next modal window. With cancel, it clicks Cancel so an
        // inserted record is abandoned; otherwise it just closes the window.
        auto closeNext = [&](bool cancel) {
            onNextModal([&, cancel](QWidget *m) {
                seen = Seen{QString::fromLatin1(m->metaObject()->className()), record->value(key).toString(),
                            record->state()};
                if (cancel)
                    qobject_cast<TFrmEditorBase *>(m)->cancelButton()->click();
                else
                    m->close();
            });
        };

        // Edit opens the list's current row, in browse state.
        list->setCurrentRow(row);
        const QString wanted = list->value(key).toString();
        closeNext(false);
        w.RzToolButtonEdit->trigger();
        QCOMPARE(seen.cls, windowClass);
        QCOMPARE(seen.key, wanted);
        QCOMPARE(seen.state, Dataset::State::Browse);

        seen = {};
        closeNext(false);
        // Double-clicking row 0 opens that row, whatever the current row was.
        doubleClickRow(w.panel(code)->grid(), 0);
        QCOMPARE(seen.cls, windowClass);
        QCOMPARE(seen.key, list->valueAt(0, list->fieldIndex(key)).toString());

        seen = {};
        closeNext(true);
        // Insert opens the editor on a new row. Cancel leaves the dataset back in browse.
        w.RzToolButtonInsert->trigger();
        QCOMPARE(seen.cls, windowClass);
        QCOMPARE(seen.state, Dataset::State::Insert);
        QCOMPARE(record->state(), Dataset::State::Browse);
        QVERIFY(Messages::texts().isEmpty());
    }

    // In the equipment tests workspace Print prints the current test, Preview lists them all.
    void testsWorkspacePrintAndPreview()
    {
        editortest::MainWindow main(dm());
        TFrmMain &w = main.w;
        QTRY_COMPARE(w.currentWorkspace(), Workspace::Home);
        w.SwitchWorkspace(Workspace::EquipmentTests);
        Dataset *list = tests();
        QCOMPARE(w.currentList(), list);
        // Row 2 is made current. Both reports must run with this test still current.
        list->setCurrentRow(2);
        const QString current = list->value("EQUIPMENT_TEST_NBR").toString();
        QStringList runs;
        WindowTable::setReportRunner([&](QWidget *, const QString &report, const QString &device) {
            runs << report + "/" + device + "/" + list->value("EQUIPMENT_TEST_NBR").toString();
        });
        w.Print();
        w.Preview();
        // Print runs the single-test report and Preview runs the list report, with the same
        // current test.
        QCOMPARE(runs, (QStringList{"ppReportET/Printer/" + current, "ppReportETList/Screen/" + current}));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstEqptEditors)
#include "tst_eqpteditors.moc"
