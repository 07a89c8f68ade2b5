// The eight lookup list editors on a real database: search, typing a new row at once, the
// save prompt, delete confirmation, and the Maintain command's open and close of the list.
#include "DmFixture.h"
#include "ui/controls/EditableGrid.h"
#include "ui/widgets/WindowTable.h"
#include "ui/editors/LookupEditors.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Messages::Answer;

// Test class holding one DmFixture for the whole run. The hazards are seeded once, and every
// dataset is closed after each test.
class TstLookupEditors : public QObject
{
    Q_OBJECT
    std::unique_ptr<DmFixture> db;
    TDMod &dm() { return *db->dm; }

private slots:
    void initTestCase()
    {
        db = std::make_unique<DmFixture>();
        // Six hazards are inserted once per run. maintainCommandClosesTheList expects exactly six,
        // so tests that add hazards delete them again.
        for (const char *h : {"Asbestos", "Noise", "SCAFFOLD TOWER", "Scaffolding", "Screens", "Sharp edges"})
            db->exec("INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES (:H)", {{"H", QString::fromLatin1(h)}});
    }
    void init()
    {
        // Each test starts with an empty message log and no scripted answers, so it sees only its
        // own prompts.
        Messages::clearLog();
        Messages::resetScript();
    }
    // Fails the test if any dataset cannot be closed, for example one left in Insert.
    void cleanup() { QVERIFY(dm().closeAllDataSets()); }
    void cleanupTestCase() { db.reset(); }

    // prints is whether the print and preview actions are visible. saveCaption differs for skills,
    // which carries an & accelerator.
    void windows_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("prints");
        QTest::addColumn<QString>("saveCaption");
        QTest::newRow("skills") << "TFrmSkill" << "Maintain Skills and Qualifications" << "SKILL" << "SKILL_DESCRIPTION"
                                << false << "&Save Record";
        QTest::newRow("people at risk") << "TFrmPAR" << "Maintain People at Risk" << "PEOPLE_AT_RISK"
                                        << "PAR_DESCRIPTION" << false << "Save Record";
        QTest::newRow("PPE") << "TFrmPPE" << "Maintain Personal Protection and Safety Equipment" << "PPE"
                             << "PPE_DESCRIPTION" << false << "Save Record";
        QTest::newRow("permits") << "TFrmPermit" << "Maintain Permits" << "PERMIT" << "PERMIT_DESCRIPTION" << false
                                 << "Save Record";
        QTest::newRow("hazards") << "TFrmHazard" << "Maintain Hazards" << "HAZARD" << "HAZARD_DESCRIPTION" << true
                                 << "Save Record";
        QTest::newRow("action categories") << "TFrmActCat" << "Maintain Action Categories" << "ACTION_CATEGORY"
                                           << "ACTION_CATEGORY" << false << "Save Record";
        QTest::newRow("equipment list") << "TFrmEqptList" << "Maintain Equipment List" << "EQUIPMENT_LIST"
                                        << "EQUIPMENT_DESCRIPTION" << true << "Save Record";
        QTest::newRow("DSE questions") << "TFrmDSEQuestions" << "Maintain DSE Questions"
                                       << "DSE_ASSESSMENT_QUESTION_LIST" << "REF_ID" << true << "Save Record";
    }
    // Each window: its caption and menu, New puts the cursor into the new row, what is typed
    // there is saved by OK, and Delete asks before removing.
    void windows()
    {
        QFETCH(QString, windowClass);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, prints);
        QFETCH(QString, saveCaption);
        // The list definition is looked up by window class. Its dataset is opened before the
        // window is built.
        const LookupListDef *def = lookupListDef(windowClass);
        QVERIFY(def);
        Dataset *ds = dm().dataset(def->dataset);
        ds->open();
        TFrmLookupList w(dm(), *def);
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.saveAction()->text(), saveCaption);
        QCOMPARE(w.printAction()->isVisible(), prints);
        QCOMPARE(w.previewAction()->isVisible(), prints);
        w.show();
        // The window is made active so the new cell editor can take focus.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // New must put the dataset into Insert and open an editor on the new row's cell.
        w.newAction()->trigger();
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCoreApplication::processEvents();
        QVERIFY(w.grid()->isEditingCell());
        QWidget *cell = QApplication::focusWidget();
        QVERIFY(cell && w.grid()->isAncestorOf(cell));
        QTest::keyClicks(cell, "Q1 typed");
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents(); // the cell commits on the next turn of the loop
        QCOMPARE(ds->value(column).toString(), QString("Q1 typed"));
        // DSE question rows also get a QUESTION value before OK.
        if (windowClass == "TFrmDSEQuestions")
            ds->setValue("QUESTION", "Is the chair adjustable?");
        w.okButton()->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), WindowTable::kModalOk);
        const QString where = column + " = 'Q1 typed'";
        QCOMPARE(db->count(table, where), 1);

        TFrmLookupList again(dm(), *def);
        again.show();
        QVERIFY(ds->locate(column, "Q1 typed"));
        // The first delete is refused with "No" and the row stays; the second, answered "Yes",
        // removes it.
        Messages::answerNext(Answer::No);
        again.deleteAction()->trigger();
        // For DSE questions the prompt also includes the question text after the reference.
        const QString question = windowClass == "TFrmDSEQuestions"
                                     ? "Are you sure you want to delete Q1 typed Is the chair adjustable? ?"
                                     : "Are you sure you want to delete Q1 typed ?";
        QCOMPARE(Messages::texts(), QStringList{question});
        QCOMPARE(db->count(table, where), 1);
        Messages::answerNext(Answer::Yes);
        again.deleteAction()->trigger();
        QCOMPARE(db->count(table, where), 0);
        again.close();
    }

    void searchMovesToTheFirstMatch()
    {
        Dataset *haz = dm().pFIBDataSetHaz;
        haz->open();
        TFrmHazard w(dm());
        w.show();
        // Reads the description of the dataset's current row.
        auto current = [haz] { return haz->value("HAZARD_DESCRIPTION").toString(); };
        QTest::keyClicks(w.searchBox(), "s");
        // Matching is by prefix in any case, so "s" lands on "SCAFFOLD TOWER" before
        // "Scaffolding". "sc" stays there, and "scr" moves to "Screens".
        QCOMPARE(current(), QString("SCAFFOLD TOWER"));
        QTest::keyClicks(w.searchBox(), "c");
        QCOMPARE(current(), QString("SCAFFOLD TOWER"));
        QTest::keyClicks(w.searchBox(), "r");
        QCOMPARE(current(), QString("Screens"));
        // The grid's current row follows the dataset's current row.
        QCOMPARE(w.grid()->currentIndex().row(), haz->currentRow());
        QTest::keyClicks(w.searchBox(), "x"); // nothing begins with "scrx"
        QCOMPARE(current(), QString("Screens"));
        w.searchBox()->clear();
        QTest::keyClicks(w.searchBox(), "NOI");
        QCOMPARE(current(), QString("Noise"));
    }

    void closingWithATypedRowAsks()
    {
        Dataset *haz = dm().pFIBDataSetHaz;
        haz->open();
        TFrmHazard w(dm());
        w.show();
        w.newAction()->trigger();
        haz->setValue("HAZARD_DESCRIPTION", "Vibration");
        // Cancel on the save prompt keeps the window open and the typed row in Insert.
        Messages::answerNext(Answer::Cancel);
        w.close();
        QCOMPARE(Messages::texts(), QStringList{"Do you want to Save changes?"});
        QVERIFY(w.isVisible());
        QCOMPARE(haz->state(), Dataset::State::Insert);
        QCOMPARE(haz->value("HAZARD_DESCRIPTION").toString(), QString("Vibration"));

        Messages::answerNext(Answer::No);
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(haz->state(), Dataset::State::Browse);
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = 'Vibration'"), 0);

        // Cancel drops the row without asking.
        TFrmHazard w2(dm());
        w2.show();
        w2.newAction()->trigger();
        haz->setValue("HAZARD_DESCRIPTION", "Vibration");
        // The log is cleared so the empty check covers only the Cancel click.
        Messages::clearLog();
        w2.cancelButton()->click();
        QVERIFY(Messages::texts().isEmpty());
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = 'Vibration'"), 0);
    }

    // Text still in the cell when OK is pressed is what the user meant to save.
    void okTakesTheTextStillBeingTyped()
    {
        Dataset *haz = dm().pFIBDataSetHaz;
        haz->open();
        TFrmHazard w(dm());
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.newAction()->trigger();
        // Lets the new cell editor take focus. The text is then typed without pressing Return, so
        // OK must commit it itself.
        QCoreApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), "Dust");
        w.okButton()->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = 'Dust'"), 1);
        // Removes the row so the hazard count stays six for later tests.
        db->exec("DELETE FROM HAZARD WHERE HAZARD_DESCRIPTION = 'Dust'");
    }

    void printingTheList()
    {
        QStringList runs;
        // The runner records each report name and destination instead of running it.
        WindowTable::setReportRunner([&](QWidget *, const QString &r, const QString &d) { runs << r + "/" + d; });
        dm().pFIBDataSetHaz->open();
        TFrmHazard w(dm());
        w.printAction()->trigger();
        w.previewAction()->trigger();
        QCOMPARE(runs, (QStringList{"ppReportHazardList/Printer", "ppReportHazardList/Screen"}));
        WindowTable::setReportRunner({});
    }

    // The main window's Maintain command opens the list, shows the window and closes the list.
    void maintainCommandClosesTheList()
    {
        Dataset *haz = dm().pFIBDataSetHaz;
        QVERIFY(!haz->isOpen());
        // -1 shows whether the timer callback ever ran.
        int rowsSeen = -1;
        // A zero-delay timer fires inside the modal loop that runMaintainCommand starts. It checks
        // the active modal window, counts the rows and presses OK.
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<TFrmLookupList *>(QApplication::activeModalWidget());
            QVERIFY(w);
            QCOMPARE(w->objectName(), QString("TFrmHazard"));
            rowsSeen = haz->rowCount();
            w->okButton()->click();
        });
        QCOMPARE(runMaintainCommand(dm(), "TFrmHazard", nullptr), WindowTable::kModalOk);
        // The six seeded hazards, which shows the list was open while the window showed.
        QCOMPARE(rowsSeen, 6);
        QVERIFY(!haz->isOpen());
    }
};

// Creates the application and runs every test slot in TstLookupEditors.
QTEST_MAIN(TstLookupEditors)
#include "tst_lookupeditors.moc"
