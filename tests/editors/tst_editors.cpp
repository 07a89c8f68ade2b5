// The common editor and the action editor on a real database, driven offscreen; every
// question is answered through the message service.
#include "DmFixture.h"
#include "TestEditor.h"
#include "data/Messages.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/DetailToolBar.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/TFrmAction.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/DatasetStateText.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using Messages::Answer;

// One database serves the whole test case and is built in initTestCase. Rows written in one test
// are seen by the next, so tests that add actions delete them again and tag their records.
class TstEditors : public QObject
{
    Q_OBJECT
    std::unique_ptr<DmFixture> db;
    // The values addPerson returned for the three people. They are used wherever a person's name
    // is stored, such as OWNER_NAME or the author.
    QString ann, bob, cy;
    TDMod &dm() { return *db->dm; }

    // Runs check on the next modal window (an editor an editor opened), then leaves the loop.
    template <typename F> void onNextModal(F check)
    {
        // A zero-length timer fires once the next event loop runs, which is the modal window's own
        // loop, so activeModalWidget is the new editor. A failing QVERIFY returns from this lambda
        // only.
        QTimer::singleShot(0, this, [check] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            check(w);
        });
    }

private slots:
    // Ann turns 30 today, and Bob's 40th birthday is tomorrow, so he is 39. Bob's street is empty
    // and Cy has no details at all. The Depot gets five actions, two of them Complete, and the
    // Yard gets one Complete action.
    void initTestCase()
    {
        db = std::make_unique<DmFixture>();
        const QDate today = QDate::currentDate();
        ann = db->addPerson("Ann", "Lee",
                            {{"STREET", "1 High St"}, {"POSTAL_TOWN", "Leeds"}, {"POSTAL_CODE", "LS1 1AA"},
                             {"TEL_NBR", "0113 1"}, {"GENDER", "Female"}, {"APPOINTMENT", "Fitter"},
                             {"EMP_NBR", "E1"}, {"DOB", today.addYears(-30)}});
        bob = db->addPerson("Bob", "Lyle", {{"DOB", today.addYears(-40).addDays(1)}, {"STREET", ""}, {"APPOINTMENT", "Clerk"}});
        cy = db->addPerson("Cy", "Moss", {});
        db->exec("INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Safety')");
        db->exec("INSERT INTO LOCATION (LOCATION_NAME) VALUES ('Depot')");
        db->exec("INSERT INTO LOCATION (LOCATION_NAME) VALUES ('Yard')");
        // These five statuses give the Depot filter counts checked later: All 5, Outstanding 3,
        // Complete 2, and 1 each for Not Started, In Progress and On Hold.
        const char *statuses[] = {"Not Started", "In Progress", "Complete", "On Hold", "Complete"};
        for (const char *s : statuses)
            db->exec("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, OWNER_NAME, STATUS, "
                     "PRIORITY, ASSOCIATED_RECORD_TYPE, LOCATION_NAME) VALUES ('Safety', 'Depot task', 'Do it', :O, :S, "
                     "'Low', 'LOC', 'Depot')",
                     {{"O", ann}, {"S", QString::fromLatin1(s)}});
        db->exec("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, OWNER_NAME, STATUS, "
                 "PRIORITY, ASSOCIATED_RECORD_TYPE, LOCATION_NAME) VALUES ('Safety', 'Yard task', 'Do it', :O, "
                 "'Complete', 'Low', 'LOC', 'Yard')",
                 {{"O", ann}});
        // The tests that replace a declaration call this again to put the real editors back.
        declareEditorWindows();
    }
    void init()
    {
        // Both the message log and the scripted answers are reset, so each test sees only the
        // messages it caused.
        Messages::clearLog();
        Messages::resetScript();
        // Datasets left open or editing by a previous test would change which records and commands
        // the next one sees.
        QVERIFY(dm().closeAllDataSets());
        // Department, Location, LocRAView, Action, ActionCat, Person
        dm().OpenWorkspaceDataSets(Workspace::Locations);
        dm().pFIBDataSetHaz->open();
        dm().pFIBDataSetPermit->open();
    }
    void cleanup()
    {
        // Closing fails while a dataset still has unsaved changes, so a test that leaves one
        // behind fails here.
        QVERIFY(dm().closeAllDataSets());
        QCOMPARE(WindowTable::openWindows(WindowTable::Action), 0);
    }
    void cleanupTestCase() { db.reset(); }

    // OK, Cancel and each answer of the save prompt, over one and over two datasets.
    void closing_data()
    {
        // Each row sets how many datasets the editor owns, how the window is closed, the scripted
        // answer to the save prompt, and whether the window stays open and the rows are saved.
        QTest::addColumn<int>("datasets");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer"); // the save prompt's answer, -1: no prompt expected
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("saved");
        for (int n : {1, 2}) {
            const QByteArray tag = n == 1 ? "one dataset, " : "two datasets, ";
            QTest::newRow(tag + "OK") << n << "ok" << -1 << false << true;
            QTest::newRow(tag + "Cancel") << n << "cancel" << -1 << false << false;
            QTest::newRow(tag + "close, Yes") << n << "close" << int(Answer::Yes) << false << true;
            QTest::newRow(tag + "close, No") << n << "close" << int(Answer::No) << false << false;
            QTest::newRow(tag + "close, Cancel") << n << "close" << int(Answer::Cancel) << true << false;
            QTest::newRow(tag + "File Close, Yes") << n << "menu" << int(Answer::Yes) << false << true;
            // Escape is closing the window, never a silent Cancel of the new record.
            QTest::newRow(tag + "Escape, Cancel") << n << "escape" << int(Answer::Cancel) << true << false;
            QTest::newRow(tag + "Escape, Yes") << n << "escape" << int(Answer::Yes) << false << true;
        }
    }
    // Both datasets get a new record in every row. With one dataset, the permit is outside the
    // editor and must be neither saved nor cancelled by it.
    void closing()
    {
        QFETCH(int, datasets);
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QFETCH(bool, saved);
        Dataset *haz = dm().pFIBDataSetHaz, *permit = dm().pFIBDataSetPermit;
        QList<Dataset *> order{haz};
        if (datasets == 2)
            order << permit;
        // The data tag makes each row's descriptions unique. Because the database is shared across
        // rows, counting by description keeps the rows apart.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').replace(',', '_');
        TestEditor e(dm(), haz, order);
        e.show();
        haz->insert();
        haz->setValue("HAZARD_DESCRIPTION", "H " + tag);
        permit->insert();
        permit->setValue("PERMIT_DESCRIPTION", "P " + tag);
        if (answer >= 0)
            Messages::answerNext(Answer(answer));
        if (how == "ok")
            e.okButton()->click();
        else if (how == "cancel")
            e.cancelButton()->click();
        else if (how == "close")
            e.close();
        else if (how == "escape")
            QTest::keyClick(&e, Qt::Key_Escape);
        else
            e.closeAction()->trigger();

        // The save prompt is shown exactly once for the ways that close the window, and never for
        // OK or Cancel.
        QCOMPARE(Messages::texts(), answer >= 0 ? QStringList{"Do you want to Save changes?"} : QStringList{});
        QCOMPARE(e.isVisible(), stays);
        if (!stays)
            QCOMPARE(e.result(), how == "ok" ? WindowTable::kModalOk : WindowTable::kModalCancel);
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = '" + ("H " + tag) + "'"), saved ? 1 : 0);
        // The second dataset is saved or discarded only when it is one of the editor's.
        QCOMPARE(db->count("PERMIT", "PERMIT_DESCRIPTION = '" + ("P " + tag) + "'"), saved && datasets == 2 ? 1 : 0);
        // The permit is still editing when the window stays open, or when the permit was never one
        // of the editor's datasets.
        QCOMPARE(permit->isEditing(), stays || datasets == 1);
        if (stays) {
            QCOMPARE(haz->state(), Dataset::State::Insert);
            QCOMPARE(haz->value("HAZARD_DESCRIPTION").toString(), "H " + tag);
        }
        // Cancelling both lets cleanup close all datasets.
        haz->cancel();
        permit->cancel();
    }

    // Closing with no pending change must neither ask nor log anything.
    void closingUnchangedAsksNothing()
    {
        TestEditor e(dm(), dm().pFIBDataSetHaz, {dm().pFIBDataSetHaz, dm().pFIBDataSetPermit});
        e.show();
        e.close();
        QVERIFY(!e.isVisible());
        QVERIFY(Messages::texts().isEmpty());
    }

    // The hazard is valid but the permit lacks its description. The whole save fails, and the
    // hazard that was written first is taken back and left as a pending new record.
    void failedSaveKeepsTheWindowOpen()
    {
        Dataset *haz = dm().pFIBDataSetHaz, *permit = dm().pFIBDataSetPermit;
        TestEditor e(dm(), haz, {haz, permit});
        e.show();
        haz->insert();
        haz->setValue("HAZARD_DESCRIPTION", "Dust");
        permit->insert(); // a permit needs its description
        QVERIFY(!e.saveAndClose());
        QVERIFY(e.isVisible());
        QCOMPARE(Messages::texts(), QStringList{"Field 'Permit' must have a value"});
        // One save: the hazard written before the failure is taken back and stays pending.
        QCOMPARE(haz->state(), Dataset::State::Insert);
        QCOMPARE(haz->value("HAZARD_DESCRIPTION").toString(), QString("Dust"));
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = 'Dust'"), 0);
        QCOMPARE(permit->state(), Dataset::State::Insert);

        // The prompt's Yes fails the same way and keeps the window.
        Messages::answerNext(Answer::Yes);
        // The scripted Yes makes close try the same save, which fails again.
        e.close();
        QVERIFY(e.isVisible());
        // Cancel then discards both pending records, so nothing reaches the HAZARD table.
        e.cancelButton()->click();
        QVERIFY(!e.isVisible());
        QVERIFY(!permit->isEditing());
        QVERIFY(!haz->isEditing());
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = 'Dust'"), 0);
    }

    // The states are listed in the order New, Edit, Save, Delete. Browse offers everything but
    // Save; editing disables Edit and enables Save; a closed dataset offers nothing.
    void recordCommands()
    {
        Dataset *loc = dm().pFIBDataSetLocation;
        TestEditor e(dm(), loc, {loc});
        auto enabled = [&] {
            return QList<bool>{e.newAction()->isEnabled(), e.editAction()->isEnabled(), e.saveAction()->isEnabled(),
                               e.deleteAction()->isEnabled()};
        };
        QCOMPARE(enabled(), (QList<bool>{true, true, false, true}));
        loc->edit();
        QCOMPARE(enabled(), (QList<bool>{true, false, true, true}));
        e.saveAction()->trigger();
        QCOMPARE(loc->state(), Dataset::State::Browse);
        e.newAction()->trigger();
        QCOMPARE(loc->state(), Dataset::State::Insert);
        QCOMPARE(enabled(), (QList<bool>{true, false, true, true}));
        loc->cancel();
        loc->close();
        QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));

        // An empty list: nothing to delete.
        db->exec("DELETE FROM PEOPLE_AT_RISK");
        dm().pFIBDataSetPAR->open();
        TestEditor empty(dm(), dm().pFIBDataSetPAR, {dm().pFIBDataSetPAR});
        QCOMPARE(QList<bool>({empty.newAction()->isEnabled(), empty.deleteAction()->isEnabled()}),
                 (QList<bool>{true, false}));

        // A list that cannot be changed offers no record command.
        dm().pFIBDataSetOutActions->open();
        // The outstanding-actions list is one the user cannot change.
        TestEditor view(dm(), dm().pFIBDataSetOutActions, {dm().pFIBDataSetOutActions});
        QCOMPARE(QList<bool>({view.newAction()->isEnabled(), view.editAction()->isEnabled(),
                              view.deleteAction()->isEnabled()}),
                 (QList<bool>{false, false, false}));
    }

    // The commands under a detail list follow its rows as the record commands follow the record.
    void detailCommands_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("deleteWaits");
        QTest::addColumn<bool>("insertAllowed");
        QTest::addColumn<QList<bool>>("enabled"); // Insert, Delete, Save, Cancel
        const QString rows = "pFIBDataSetLocation";
        QTest::newRow("closed") << rows << "closed" << false << true << QList<bool>{false, false, false, false};
        QTest::newRow("rows browsed") << rows << "browse" << false << true << QList<bool>{true, true, false, false};
        QTest::newRow("no rows") << "pFIBDataSetPAR" << "browse" << false << true
                                 << QList<bool>{true, false, false, false};
        QTest::newRow("a row inserted") << rows << "insert" << false << true << QList<bool>{true, true, true, true};
        QTest::newRow("a row inserted, delete waits for it")
            << rows << "insert" << true << true << QList<bool>{true, false, true, true};
        QTest::newRow("no record to add rows to") << rows << "browse" << false << false
                                                  << QList<bool>{false, true, false, false};
        QTest::newRow("rows that cannot change") << "pFIBDataSetOutActions" << "browse" << false << true
                                                 << QList<bool>{false, false, false, false};
    }
    // The bar is built before the dataset is closed, opened or inserted into. The states checked
    // are therefore ones the bar tracked as they changed.
    void detailCommands()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, state);
        QFETCH(bool, deleteWaits);
        QFETCH(bool, insertAllowed);
        QFETCH(QList<bool>, enabled);
        // The empty table behind the "no rows" case.
        db->exec("DELETE FROM PEOPLE_AT_RISK");
        Dataset *ds = dm().dataset(dataset);
        DetailToolBar bar(ds, DetailToolBar::kAll, {});
        bar.setDeleteWaitsForSave(deleteWaits);
        bar.setInsertCondition([insertAllowed] { return insertAllowed; });
        ds->close();
        if (state != "closed")
            ds->open();
        if (state == "insert")
            ds->insert();
        QCOMPARE((QList<bool>{bar.insertAction()->isEnabled(), bar.deleteAction()->isEnabled(),
                              bar.saveAction()->isEnabled(), bar.cancelAction()->isEnabled()}),
                 enabled);
        if (ds->isEditing())
            ds->cancel();
    }

    // Insert emits inserted once and shows "Insert" in the state label. An empty row is refused
    // with the rule's message and stays in insert state; Delete with Yes removes the saved row.
    void detailCommandsActOnTheRows()
    {
        Dataset *haz = dm().pFIBDataSetHaz;
        DetailToolBar bar(haz, DetailToolBar::kAll, {});
        int inserted = 0;
        connect(&bar, &DetailToolBar::inserted, this, [&] { ++inserted; });
        bar.insertAction()->trigger();
        QCOMPARE(inserted, 1);
        QCOMPARE(bar.stateLabel()->text(), QString("Insert"));
        haz->setValue("HAZARD_DESCRIPTION", "Vibration");
        bar.saveAction()->trigger();
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = 'Vibration'"), 1);

        // A row the rules refuse stays as typed, with the reason shown.
        bar.insertAction()->trigger();
        bar.saveAction()->trigger();
        QCOMPARE(Messages::texts(), QStringList{"Field 'Hazard' must have a value"});
        QCOMPARE(haz->state(), Dataset::State::Insert);
        bar.cancelAction()->trigger();
        QCOMPARE(haz->state(), Dataset::State::Browse);

        QVERIFY(haz->locate("HAZARD_DESCRIPTION", "Vibration"));
        Messages::answerNext(Answer::Yes);
        bar.deleteAction()->trigger();
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = 'Vibration'"), 0);
    }

    // The delete question names the record. No keeps the row and Yes deletes it.
    void deleteAsksTheRecordRules()
    {
        db->exec("INSERT INTO LOCATION (LOCATION_NAME) VALUES ('Shed')");
        // A requery is needed so the dataset sees the row inserted directly into the table.
        dm().pFIBDataSetLocation->requery();
        QVERIFY(dm().pFIBDataSetLocation->locate("LOCATION_NAME", "Shed"));
        TestEditor e(dm(), dm().pFIBDataSetLocation, {dm().pFIBDataSetLocation});
        Messages::answerNext(Answer::No);
        e.deleteAction()->trigger();
        QCOMPARE(Messages::texts(), QStringList{"Are you sure you want to delete Shed ?"});
        QCOMPARE(db->count("LOCATION", "LOCATION_NAME = 'Shed'"), 1);
        Messages::answerNext(Answer::Yes);
        e.deleteAction()->trigger();
        QCOMPARE(db->count("LOCATION", "LOCATION_NAME = 'Shed'"), 0);
    }

    // Another user deletes the record while it is open. Reloading it (Yes) must not leave the
    // window on whatever record is current now: it says why and closes, unsaved.
    void recordDeletedMeanwhileClosesTheEditor()
    {
        // The location is deleted in the database while the editor holds a pending change to it.
        db->exec("INSERT INTO LOCATION (LOCATION_NAME) VALUES ('Annexe')");
        Dataset *loc = dm().pFIBDataSetLocation;
        loc->requery();
        QVERIFY(loc->locate("LOCATION_NAME", "Annexe"));
        TestEditor e(dm(), loc, {loc});
        e.show();
        loc->setValue("TEL_NBR", "01234 567890");
        db->exec("DELETE FROM LOCATION WHERE LOCATION_NAME = 'Annexe'");
        // Yes answers the changed-by-others question, which asks to reload; the reload finds the
        // record gone.
        Messages::answerNext(Answer::Yes);
        e.okButton()->click();
        // The window closes asynchronously, so QTRY_VERIFY polls until it is hidden.
        QTRY_VERIFY(!e.isVisible());
        QCOMPARE(Messages::texts(),
                 (QStringList{Dataset::changedByOthersText(false),
                              "This record no longer exists: another user has deleted it or changed its number. "
                              "The window will close."}));
        QCOMPARE(e.result(), WindowTable::kModalCancel);
        QCOMPARE(loc->state(), Dataset::State::Browse);
        QVERIFY(!loc->locate("LOCATION_NAME", "Annexe"));
        QCOMPARE(db->count("LOCATION", "LOCATION_NAME = 'Annexe'"), 0);
    }

    // A Yes answer keeps the chosen date; a No answer puts the date back to today. A date on the
    // side the check does not watch asks nothing. The two future questions differ in spacing and
    // are compared literally.
    void dateChecks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("resultDays");
        const QString future = "Date is in the future!  is this correct?";
        const QString futureAR = "Date is in the future! is this correct?";
        const QString past = "Date is earlier than today, is this correct?";
        QTest::newRow("future: today") << "future" << 0 << -1 << QString() << 0;
        QTest::newRow("future: tomorrow, Yes") << "future" << 1 << int(Answer::Yes) << future << 1;
        QTest::newRow("future: tomorrow, No") << "future" << 1 << int(Answer::No) << future << 0;
        QTest::newRow("future, accident wording") << "futureAR" << 1 << int(Answer::No) << futureAR << 0;
        QTest::newRow("future: yesterday") << "future" << -1 << -1 << QString() << -1;
        QTest::newRow("past: today") << "past" << 0 << -1 << QString() << 0;
        QTest::newRow("past: yesterday, No") << "past" << -1 << int(Answer::No) << past << 0;
        QTest::newRow("past: yesterday, Yes") << "past" << -1 << int(Answer::Yes) << past << -1;
        QTest::newRow("past: tomorrow") << "past" << 1 << -1 << QString() << 1;
    }
    void dateChecks()
    {
        QFETCH(QString, check);
        QFETCH(int, days);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, resultDays);
        Dataset *action = dm().pFIBDataSetAction;
        TestEditor e(dm(), action, {action});
        // The date control is bound to the action dataset's COMPLETE_BY_DATE. The check under test
        // is then attached to it.
        auto *date = new DBDateEdit(&e);
        date->bind(action, "COMPLETE_BY_DATE");
        if (check == "past")
            e.addPastCheck(date);
        else
            e.addFutureCheck(date, check == "futureAR");
        if (answer >= 0)
            Messages::answerNext(Answer(answer));
        const QDate today = QDate::currentDate();
        date->chooseDate(today.addDays(days));
        QCOMPARE(Messages::texts(), question.isEmpty() ? QStringList{} : QStringList{question});
        // The question is logged as an Information message, not as a warning.
        if (!question.isEmpty())
            QCOMPARE(Messages::log().first().kind, Messages::Kind::Information);
        // Both the dataset field and the control's own date must show the outcome.
        QCOMPARE(action->value("COMPLETE_BY_DATE").toDate(), today.addDays(resultDays));
        QCOMPARE(date->chosenDate(), today.addDays(resultDays));
        action->cancel();
    }

    // The name is matched without regard to case: "ann" and "ANN" both find Ann. A name that
    // matches nobody leaves the earlier values in place.
    void personDetailsAreCopied()
    {
        dm().pFIBDataSetFA->open();
        Dataset *fa = dm().pFIBDataSetFA;
        TestEditor e(dm(), fa, {fa});
        fa->insert();
        // The false argument selects the first-aid field set: address, age, telephone, gender, job
        // title and employee number.
        e.people->copyPersonDetails("ann", fa, false);
        QCOMPARE(fa->value("PERSON_ADDR").toString(), QString("1 High St, Leeds, LS1 1AA"));
        QCOMPARE(fa->value("AGE").toString(), QString("30")); // birthday today counts
        QCOMPARE(fa->value("TEL_NBR").toString(), QString("0113 1"));
        QCOMPARE(fa->value("GENDER").toString(), QString("Female"));
        QCOMPARE(fa->value("JOB_TITLE").toString(), QString("Fitter"));
        QCOMPARE(fa->value("EMP_NBR").toString(), QString("E1"));

        e.people->copyPersonDetails("Zed", fa, false); // nobody: the details stay
        QCOMPARE(fa->value("AGE").toString(), QString("30"));
        QCOMPARE(fa->value("JOB_TITLE").toString(), QString("Fitter"));

        // Bob's only address part is an empty street, so the joined address is empty. His birthday
        // is tomorrow, so his age is 39, not 40.
        e.people->copyPersonDetails("b", fa, false);
        QCOMPARE(fa->value("AGE").toString(), QString("39")); // birthday tomorrow does not
        QCOMPARE(fa->value("PERSON_ADDR").toString(), QString()); // an empty street is no part
        QCOMPARE(fa->value("JOB_TITLE").toString(), QString("Clerk"));

        e.people->copyPersonDetails("cy", fa, false);
        QVERIFY(fa->value("AGE").isNull()); // no date of birth, no age
        fa->cancel();

        // The case-of-disease variant copies the date of birth, gender and job title only.
        dm().pFIBDataSetCOD->open();
        Dataset *cod = dm().pFIBDataSetCOD;
        cod->insert();
        // The true argument selects the case-of-disease set, which stores the date of birth itself
        // rather than an age.
        e.people->copyPersonDetails("ANN", cod, true);
        QCOMPARE(cod->value("DOB").toDate(), QDate::currentDate().addYears(-30));
        QCOMPARE(cod->value("GENDER").toString(), QString("Female"));
        QCOMPARE(cod->value("JOB_TITLE").toString(), QString("Fitter"));
        cod->cancel();
        QVERIFY(Messages::texts().isEmpty());
    }

    void authorDetailsAreCopied()
    {
        dm().pFIBDataSetCOD->open();
        Dataset *cod = dm().pFIBDataSetCOD;
        TestEditor e(dm(), cod, {cod});
        cod->insert();
        // The author is passed as the stored name, and that name is written to AUTHOR_NAME
        // unchanged.
        e.people->copyAuthorDetails(ann, cod);
        QCOMPARE(cod->value("AUTHOR_NAME").toString(), ann);
        QCOMPARE(cod->value("AUTHOR_JOB_TITLE").toString(), QString("Fitter"));
        QCOMPARE(cod->value("AUTHOR_TEL_NBR").toString(), QString("0113 1"));
        cod->cancel();
    }

    // The filter counts over the Depot's five actions are 5, 3, 2, 1, 1 and 1. The statement shows
    // that the chosen item is inserted between the location condition and the newest-first ORDER
    // BY.
    void actionListFilterAndPrint()
    {
        Dataset *loc = dm().pFIBDataSetLocation;
        QVERIFY(loc->locate("LOCATION_NAME", "Depot"));
        std::unique_ptr<TestEditor> e(TestEditor::location(dm()));
        e->show();
        Dataset *list = e->actions->list();
        e->actions->refresh();
        QCOMPARE(list->rowCount(), 5);
        const int counts[] = {5, 3, 2, 1, 1, 1};
        for (int item = 0; item < 6; ++item) {
            e->actions->filter()->clickItem(item);
            QCOMPARE(list->rowCount(), counts[item]);
        }
        e->actions->filter()->clickItem(2);
        QCOMPARE(list->selectSql().split('\n'),
                 (QStringList{"SELECT ACTION_NBR, ACTION_CATEGORY, ACTION_DESCRIPTION, PRIORITY, COMPLETE_BY_DATE, "
                              "OWNER_NAME, STATUS, LOCATION_NAME FROM ACTION_LIST WHERE LOCATION_NAME = :LOCATION_NAME ",
                              "and STATUS = 'Complete'", " ORDER BY ACTION_NBR DESC;"}));
        // Newest first.
        QVERIFY(list->valueAt(0, list->fieldIndex("ACTION_NBR")).toInt() >
                list->valueAt(1, list->fieldIndex("ACTION_NBR")).toInt());

        // Each run records the report, the destination, the filter's title and the row count at
        // run time.
        QStringList runs;
        WindowTable::setReportRunner([&](QWidget *, const QString &r, const QString &d) {
            runs << r + "/" + d + "/" + e->actions->filter()->title() + QString::number(list->rowCount());
        });
        // Printing resets the filter to All, so 5 rows are present. Preview does the same even
        // after Outstanding was chosen.
        e->print();
        QCOMPARE(e->actions->filter()->itemIndex(), 0);
        QCOMPARE(runs, QStringList{"ppReportLoc/Printer/Filter by5"});
        e->actions->filter()->clickItem(1);
        e->preview();
        QCOMPARE(runs.last(), QString("ppReportLoc/Screen/Filter by5"));
        // The runner is removed so later tests run reports normally.
        WindowTable::setReportRunner({});

        // Bringing the Actions tab to the front re-reads the list.
        db->exec("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, OWNER_NAME, STATUS, "
                 "ASSOCIATED_RECORD_TYPE, LOCATION_NAME) VALUES ('Safety', 'Late', 'x', :O, 'On Hold', 'LOC', 'Depot')",
                 {{"O", ann}});
        // Switching away from the tab and back re-reads the list, which picks up the directly
        // inserted On Hold row: 5 plus 1 gives 6.
        e->tabs()->setCurrentIndex(1);
        e->tabs()->setCurrentIndex(0);
        QCOMPARE(list->rowCount(), 6);
        // The extra row is deleted because the database is shared with later tests.
        db->exec("DELETE FROM ACTION_LIST WHERE ACTION_DESCRIPTION = 'Late'");
    }

    // The Yard has no Not Started action, so the list starts empty. A pending change to the
    // location is saved before the action editor opens.
    void createActionPresetsTheRecord()
    {
        Dataset *loc = dm().pFIBDataSetLocation;
        QVERIFY(loc->locate("LOCATION_NAME", "Yard"));
        std::unique_ptr<TestEditor> e(TestEditor::location(dm()));
        e->show();
        e->actions->filter()->clickItem(3); // "Not Started": the Yard has none yet
        QCOMPARE(e->actions->list()->rowCount(), 0);
        loc->edit(); // a pending change is saved first
        loc->setValue("TEL_NBR", "0200");
        QVERIFY(e->actions->command()->isEnabled());

        QStringList seen;
        // Inside the modal, the new action must already be preset from the location, and the
        // open-record button must be disabled because a location editor lies below. The required
        // fields are filled in before OK.
        onNextModal([&](QWidget *w) {
            auto *a = qobject_cast<TFrmAction *>(w);
            QVERIFY(a);
            Dataset *action = dm().pFIBDataSetAction;
            QCOMPARE(action->state(), Dataset::State::Insert);
            seen << action->value("STATUS").toString() << action->value("PRIORITY").toString()
                 << action->value("ASSOCIATED_RECORD_TYPE").toString() << action->value("LOCATION_NAME").toString()
                 << action->value("ACTION_DESCRIPTION").toString() << a->recordIdentifier()->text();
            QVERIFY(WindowTable::actionEditorOpen());
            QVERIFY(!a->openRecordButton()->isEnabled()); // a location editor is open below
            action->setValue("ACTION_CATEGORY", "Safety");
            action->setValue("ACTION_TO_BE_TAKEN", "Sweep");
            action->setValue("OWNER_NAME", ann);
            a->okButton()->click();
        });
        e->actions->createAction();
        QCOMPARE(seen, (QStringList{"Not Started", "High", "LOC", "Yard", "LOC: Yard", "Yard"}));
        QCOMPARE(db->count("LOCATION", "LOCATION_NAME = 'Yard' AND TEL_NBR = '0200'"), 1);
        QCOMPARE(db->count("ACTION_LIST", "LOCATION_NAME = 'Yard' AND ACTION_DESCRIPTION = 'LOC: Yard' AND STATUS = "
                                          "'Not Started' AND PRIORITY = 'High' AND ASSOCIATED_RECORD_TYPE = 'LOC'"),
                 1);
        // The list is read again under the Not Started filter and now holds the new action.
        QCOMPARE(e->actions->list()->rowCount(), 1); // refreshed with the filter in force
        QVERIFY(!WindowTable::actionEditorOpen());

        // Opening it from the list: the action editor on that action.
        QString opened;
        onNextModal([&](QWidget *w) {
            opened = dm().pFIBDataSetAction->value("ACTION_DESCRIPTION").toString();
            qobject_cast<TFrmAction *>(w)->cancelButton()->click();
        });
        // The action in the list's current row opens in the action editor, and Cancel closes it.
        e->actions->openActionFromList();
        QCOMPARE(opened, QString("LOC: Yard"));
        // The Actions workspace's status filter hides it: said, as the main window says it.
        Dataset *all = dm().pFIBDataSetAction;
        // Once the Actions workspace filter hides the new action, opening it must report that it
        // is hidden rather than show another record.
        all->setFilter("STATUS = 'Complete'");
        all->setFiltered(true);
        Messages::clearLog();
        e->actions->openActionFromList();
        all->setFiltered(false);
        all->setFilter(QString());
        QCOMPARE(Messages::texts(), QStringList{kRecordHiddenMessage});
        db->exec("DELETE FROM ACTION_LIST WHERE ACTION_DESCRIPTION = 'LOC: Yard'");
    }

    // An editor opened over an action editor (its "...") offers no second Create Action.
    void createActionDisabledWhileAnActionEditorIsOpen()
    {
        {
            // The action editor is shown without being made modal, so the location editor can open
            // alongside it.
            TFrmAction action(dm());
            action.show();
            std::unique_ptr<TestEditor> e(TestEditor::location(dm()));
            e->show();
            QVERIFY(!e->actions->command()->isEnabled());
            QVERIFY(!e->actions->createButton()->isEnabled());
            // Clicking the disabled button changes nothing, and the action dataset stays in browse
            // state.
            e->actions->createButton()->click();
            QCOMPARE(dm().pFIBDataSetAction->state(), Dataset::State::Browse);
            action.close();
        } // the open-editor state is cleared when the window is destroyed
        // Once the action editor is destroyed, Create Action is offered again.
        std::unique_ptr<TestEditor> e(TestEditor::location(dm()));
        e->show();
        QVERIFY(e->actions->command()->isEnabled());
        QVERIFY(e->actions->createButton()->isEnabled());
    }

    // The action editor's identifier text and "..." by associated-record type.
    void actionEditorIdentifier_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("button");
        QTest::newRow("AR") << "AR" << QVariantMap{{"ACCIDENT_NBR", 31}} << "31" << true;
        QTest::newRow("RAH") << "RAH" << QVariantMap{{"RA_HAZ_RA_NBR", 12}, {"RA_HAZ_HAZ_DESCRIPTION", "Noise"}}
                             << "12 Noise" << true;
        QTest::newRow("PER") << "PER" << QVariantMap{{"PERSON_FULL_NAME", "Ann Lee"}} << "Ann Lee" << true;
        QTest::newRow("EQP") << "EQP" << QVariantMap{{"EQUIPMENT_ID", "PC-01"}} << "PC-01" << true;
        QTest::newRow("ET") << "ET" << QVariantMap{{"EQUIPMENT_TEST_NBR", 9}} << "9" << true;
        QTest::newRow("empty type") << "" << QVariantMap{{"ACCIDENT_NBR", 31}} << "" << false;
        QTest::newRow("unknown type") << "ZZ" << QVariantMap{} << "" << true;
    }
    // The action is inserted before the editor is built, so the editor finds a new record. It
    // presets Not Started and High, and Cancel discards the record.
    void actionEditorIdentifier()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, keys);
        QFETCH(QString, identifier);
        QFETCH(bool, button);
        Dataset *action = dm().pFIBDataSetAction;
        action->insert();
        action->setValue("ASSOCIATED_RECORD_TYPE", type);
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            action->setValue(it.key(), it.value());
        TFrmAction a(dm());
        a.show();
        QCOMPARE(action->value("STATUS").toString(), QString("Not Started"));
        QCOMPARE(action->value("PRIORITY").toString(), QString("High"));
        QCOMPARE(a.recordIdentifier()->text(), identifier);
        QCOMPARE(a.openRecordButton()->isEnabled(), button);
        QCOMPARE(a.windowTitle(), QString("Action"));
        a.cancelButton()->click();
        QVERIFY(!action->isEditing());
    }

    // Opening on an existing action keeps its stored status, with no presets. Its identifier comes
    // from its location, and closing without a change asks nothing.
    void browsedActionKeepsItsValues()
    {
        Dataset *action = dm().pFIBDataSetAction;
        QVERIFY(action->locate("STATUS", "On Hold"));
        TFrmAction a(dm());
        a.show();
        QCOMPARE(action->state(), Dataset::State::Browse);
        QCOMPARE(action->value("STATUS").toString(), QString("On Hold"));
        QCOMPARE(a.recordIdentifier()->text(), QString("Depot"));
        a.close();
        QVERIFY(Messages::texts().isEmpty());
    }

    // The action editor's own date control carries the past check. No sets the date back to today.
    void completionDateAsksThePastCheck()
    {
        Dataset *action = dm().pFIBDataSetAction;
        QVERIFY(action->locate("STATUS", "On Hold"));
        TFrmAction a(dm());
        a.show();
        Messages::answerNext(Answer::No);
        a.completeByDate()->chooseDate(QDate::currentDate().addDays(-1));
        QCOMPARE(Messages::texts(), QStringList{"Date is earlier than today, is this correct?"});
        QCOMPARE(action->value("COMPLETE_BY_DATE").toDate(), QDate::currentDate());
        a.cancelButton()->click();
    }

    // The location editor is replaced by a stub that records the current location and the options
    // it received. The location list is closed first, so the button itself has to find the record.
    void openAssociatedRecord()
    {
        QString located;
        QVariantMap options;
        WindowTable::declare({"TFrmLoc", WindowTable::Location, "pFIBDataSetLocation", {}, [&](TDMod &m, QWidget *, const QVariantMap &o) {
            located = m.pFIBDataSetLocation->value("LOCATION_NAME").toString();
            options = o;
            return WindowTable::kModalOk;
        }});
        Dataset *action = dm().pFIBDataSetAction;
        dm().pFIBDataSetLocation->close(); // the actions workspace has not opened it
        QVERIFY(action->locate("ACTION_DESCRIPTION", "Yard task"));
        TFrmAction a(dm());
        a.show();
        QVERIFY(a.openRecordButton()->isEnabled());
        a.openRecordButton()->click();
        QCOMPARE(located, QString("Yard"));

        // A record that is gone opens nothing rather than the wrong record.
        located.clear();
        // Pointing the action at a location that does not exist must open nothing. The action
        // keeps its unsaved change.
        action->edit();
        action->setValue("LOCATION_NAME", "Nowhere");
        a.openRecordButton()->click();
        QVERIFY(located.isEmpty());
        QCOMPARE(Messages::texts(), QStringList{"The record this action belongs to no longer exists."});
        QCOMPARE(action->state(), Dataset::State::Edit); // the action keeps its pending change
        a.cancelButton()->click();
        // Restores the real editor declarations for the tests that follow.
        declareEditorWindows();
    }

    void createPersonOpensThePersonEditorOnANewRecord()
    {
        Dataset *action = dm().pFIBDataSetAction;
        QVERIFY(action->locate("STATUS", "On Hold"));
        TFrmAction a(dm());
        a.show();
        // The button is found by its object name.
        auto *button = a.findChild<QToolButton *>("CreatePerson");
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QString("Create Person"));
        // Without a person editor nothing is started that nobody would finish.
        WindowTable::remove("TFrmPer");
        button->click();
        QCOMPARE(dm().pFIBDataSetPerson->state(), Dataset::State::Browse);

        Dataset::State seen = Dataset::State::Closed;
        // The stub sees the person dataset already in insert state and cancels it.
        WindowTable::declare({"TFrmPer", WindowTable::Person, "pFIBDataSetPerson", {}, [&](TDMod &m, QWidget *, const QVariantMap &) {
            seen = m.pFIBDataSetPerson->state();
            m.pFIBDataSetPerson->cancel();
            return WindowTable::kModalCancel;
        }});
        button->click();
        QCOMPARE(seen, Dataset::State::Insert);
        // Restores the real editor declarations for the tests that follow.
        declareEditorWindows();
        a.cancelButton()->click();
    }

    // The editors must be declared in exactly this order, 22 of them, with the action editor
    // registered under the Action kind.
    void windowsByName()
    {
        QStringList names;
        for (const WindowTable::WindowDecl &w : editorWindows())
            names << w.windowClass;
        QCOMPARE(names, (QStringList{"TFrmAction", "TFrmOrg", "TFrmDep", "TFrmLoc", "TFrmPer", "TFrmRA", "TFrmAR",
                                     "TFrmFA", "TFrmCOD", "TFrmEqpt", "TFrmEqptTest", "TFrmDSEAss", "TFrmSkill",
                                     "TFrmPAR", "TFrmPPE", "TFrmPermit", "TFrmHazard",
                                     "TFrmActCat", "TFrmEqptList", "TFrmDSEQuestions", "TFrmSkillReq",
                                     "TFrmTaskSkill"}));
        QVERIFY(WindowTable::hasEditor(WindowTable::Action));
        QCOMPARE(WindowTable::byKind(WindowTable::Action)->windowClass, QString("TFrmAction"));
    }

    // An empty new action is refused on OK. Only the first missing field, the category, is
    // reported, and the window stays open until Cancel.
    void requiredActionFieldsRefuseTheSave()
    {
        Dataset *action = dm().pFIBDataSetAction;
        action->insert();
        TFrmAction a(dm());
        a.show();
        a.okButton()->click();
        QVERIFY(a.isVisible());
        QCOMPARE(Messages::texts(), QStringList{"Field 'Category' must have a value"});
        a.cancelButton()->click();
        QVERIFY(!a.isVisible());
    }
};

// Creates the application object and runs every private slot as a test function.
QTEST_MAIN(TstEditors)
#include "tst_editors.moc"
