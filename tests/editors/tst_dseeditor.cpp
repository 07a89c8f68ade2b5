// The DSE assessment editor's pages on copies of the sample database, driven offscreen: the
// answers and their saving, the question check, the fields that follow their boxes. What it
// shares with the equipment editors (opening, actions, printing) is in tst_eqpteditors.
#include "EditorTestKit.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/dse/DSEQuestionList.h"
#include "ui/editors/dse/TFrmDSEAss.h"
#include "ui/editors/eqpt/EquipmentItemBox.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using Messages::Answer;

namespace {
// Compared character for character with the message shown when no standard questions exist.
const QString kNoQuestions = QStringLiteral(
    "There are no DSE Questions in the database, these must be created before an assessent can be created");
} // namespace

// One sample database is built per run; each test works on a fresh copy made in init and dropped
// in cleanup, so no test sees another's changes.
class TstDSEEditor : public QObject
{
    Q_OBJECT
    std::unique_ptr<editortest::SampleDatabase> m_sample;
    // Replaced in init and reset in cleanup, so it holds the current test's copy only.
    std::unique_ptr<DmFixture> db;

    TDMod &dm() { return *db->dm; }
    // ass is the assessments dataset; answers holds the question rows of the current assessment.
    Dataset *ass() { return dm().pFIBDataSetDSEAss; }
    Dataset *answers() { return dm().pFIBDataSetDSEAssQ; }

private slots:
    void initTestCase() { m_sample = std::make_unique<editortest::SampleDatabase>(); }
    void init()
    {
        db = m_sample->copy();
        // Opens the DSE workspace's datasets before any editor is built on them.
        dm().OpenWorkspaceDataSets(Workspace::DSEAssessments);
    }
    void cleanup()
    {
        // A test that leaves an assessment editor open fails here, before its database copy is
        // dropped.
        QCOMPARE(WindowTable::openWindows(WindowTable::DSEAssessment), 0);
        db.reset();
    }
    void cleanupTestCase() { m_sample.reset(); }

    // The answers typed survive whichever way the assessment is saved with them.
    void dseAnswersKeptThroughTheSave_data()
    {
        // how is the way of saving: OK, closing and answering Yes to the save prompt, switching
        // tabs, or the answers' own Save action; assessmentChanged says whether RISK_STATUS is
        // changed as well.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("assessmentChanged");
        QTest::newRow("OK") << "OK" << true;
        QTest::newRow("save prompt Yes") << "prompt" << true;
        QTest::newRow("another tab") << "tab" << true;
        QTest::newRow("save prompt Yes, answers only") << "prompt" << false;
        QTest::newRow("Save of the answers") << "save" << false;
    }
    void dseAnswersKeptThroughTheSave()
    {
        QFETCH(QString, how);
        QFETCH(bool, assessmentChanged);
        // In the sample, assessment 1 has five answers: the first Yes, the last unticked with
        // comments.
        QVERIFY(ass()->locate("DSE_ASSESSMENT_NBR", 1));
        TFrmDSEAss e(dm());
        e.show();
        e.tabs()->setCurrentIndex(TFrmDSEAss::QuestionsTab);
        DSEQuestionList *list = e.questions();
        QCOMPARE(list->panelCount(), 5);
        QCOMPARE(list->question(2)->toPlainText(),
                 QString("Is the chair stable, with an adjustable seat height and back rest?"));
        QVERIFY(list->answer(0)->isChecked());
        QVERIFY(!list->answer(4)->isChecked());
        QCOMPARE(list->comments(4)->toPlainText(), QString("Blinds to be fitted"));

        // The first answer changed, then the last one's comments: moving on saves the first.
        list->answer(0)->click();
        // Unticking stores "No " with its trailing space, as the database row check below expects.
        QCOMPARE(answers()->value("ANSWER").toString(), QString("No "));
        // Editing the last panel's comments moves the answers' cursor to DSE05, and the first
        // answer is posted on the way, as the count shows, while DSE05 stays in Edit.
        list->comments(4)->setPlainText("Blinds fitted in March");
        QCOMPARE(db->count("DSE_ASSESSMENT_QUESTION", "DSE_ASSESSMENT_NBR = 1 AND REF_ID = 'DSE01' AND ANSWER = 'No '"),
                 1);
        QCOMPARE(answers()->state(), Dataset::State::Edit);
        QCOMPARE(answers()->value("REF_ID").toString(), QString("DSE05"));
        QVERIFY(list->saveAction()->isEnabled());

        e.tabs()->setCurrentIndex(TFrmDSEAss::DetailsTab);
        if (assessmentChanged) {
            e.details().control<DBComboBox>("RISK_STATUS")->chooseText("Medium");
            QCOMPARE(ass()->state(), Dataset::State::Edit);
        }
        QCOMPARE(answers()->state(), Dataset::State::Edit);
        if (how == "OK") {
            e.okButton()->click();
            QVERIFY(!e.isVisible());
        } else if (how == "prompt") {
            // Queued before close, so the save prompt that close raises is answered Yes.
            Messages::answerNext(Answer::Yes);
            e.close();
            QVERIFY(!e.isVisible());
            QCOMPARE(Messages::texts(), QStringList{"Do you want to Save changes?"});
            Messages::clearLog();
        } else if (how == "tab") {
            // The tab switch alone saves, and the window stays open.
            e.tabs()->setCurrentIndex(TFrmDSEAss::NotesTab);
            QCOMPARE(e.tabs()->currentIndex(), int(TFrmDSEAss::NotesTab));
        } else {
            e.tabs()->setCurrentIndex(TFrmDSEAss::QuestionsTab);
            list->saveAction()->trigger();
            // After saving, Save is disabled until the answers change again.
            QVERIFY(!list->saveAction()->isEnabled());
        }
        QVERIFY(Messages::texts().isEmpty());
        QCOMPARE(answers()->state(), Dataset::State::Browse);
        // Only the first answer was unticked, so of the five answers three are Yes.
        QCOMPARE(db->count("DSE_ASSESSMENT_QUESTION", "DSE_ASSESSMENT_NBR = 1 AND ANSWER = 'Yes'"), 3);
        QCOMPARE(db->count("DSE_ASSESSMENT_QUESTION",
                           "DSE_ASSESSMENT_NBR = 1 AND REF_ID = 'DSE05' AND COMMENTS = 'Blinds fitted in March'"),
                 1);
        // RISK_STATUS is stored only in the rows where it was changed.
        QCOMPARE(db->count("DSE_ASSESSMENT", "DSE_ASSESSMENT_NBR = 1 AND RISK_STATUS = 'Medium'"),
                 assessmentChanged ? 1 : 0);
        // The panels show what was saved.
        QVERIFY(!list->answer(0)->isChecked());
        QCOMPARE(list->comments(4)->toPlainText(), QString("Blinds fitted in March"));
        // The tab and Save paths leave the window open, so it is closed here for cleanup's check.
        if (e.isVisible()) e.close();
    }

    // A new assessment is stored when another tab shows, and then lists one row per standard question.
    void newAssessmentGetsItsQuestions()
    {
        const int before = db->count("DSE_ASSESSMENT");
        // The insert comes before the editor is built, so the editor opens on the new record.
        ass()->insert();
        TFrmDSEAss e(dm());
        e.show();
        QCOMPARE(ass()->value("ASSESSMENT_DATE").toDate(), QDate::currentDate());
        // No panels exist until the assessment is stored.
        QCOMPARE(e.questions()->panelCount(), 0);
        e.item()->equipmentBox()->chooseText("LT-002");
        QCOMPARE(e.item()->lookup("LkupEqptDescription")->text(), QString("Laptop Computer"));
        QCOMPARE(e.item()->lookup("LkupEqptSubLoc")->text(), QString("Manager's office"));
        e.findChild<DBComboBox *>("DSE_USER_NAME")->chooseText("Priya   Patel");
        e.details().control<DBComboBox>("ASSESSOR_NAME")->chooseText("Sarah Jane Collins");
        e.details().control<DBComboBox>("RISK_STATUS")->chooseText("Low");

        // Showing the questions tab stores the assessment, leaving it in Browse with a number; it
        // must exceed 2, the sample holding 1 and 2.
        e.tabs()->setCurrentIndex(TFrmDSEAss::QuestionsTab);
        QCOMPARE(e.tabs()->currentIndex(), int(TFrmDSEAss::QuestionsTab));
        QCOMPARE(ass()->state(), Dataset::State::Browse);
        const int nbr = ass()->value("DSE_ASSESSMENT_NBR").toInt();
        QVERIFY(nbr > 2);
        QCOMPARE(e.details().control<DBText>("DSE_ASSESSMENT_NBR")->text(), QString::number(nbr));
        DSEQuestionList *list = e.questions();
        QCOMPARE(list->panelCount(), 5);
        for (int r = 0; r < 5; ++r) {
            QVERIFY(!list->answer(r)->isChecked());
            // One row per standard question in REF_ID order: r = 0 gives DSE01, r = 4 DSE05.
            QCOMPARE(answers()->valueAt(r, answers()->fieldIndex("REF_ID")).toString(), QString("DSE0%1").arg(r + 1));
        }
        // Ticks panels 1 and 3, that is DSE02 and DSE04.
        list->answer(1)->click();
        list->answer(3)->click();
        list->comments(3)->setPlainText("Footrest ordered");
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        QCOMPARE(db->count("DSE_ASSESSMENT"), before + 1);
        const QString of = QString("DSE_ASSESSMENT_NBR = %1").arg(nbr);
        QCOMPARE(db->count("DSE_ASSESSMENT_QUESTION", of), 5);
        QCOMPARE(db->count("DSE_ASSESSMENT_QUESTION", of + " AND ANSWER = 'Yes' AND REF_ID IN ('DSE02', 'DSE04')"), 2);
        QCOMPARE(db->count("DSE_ASSESSMENT_QUESTION", of + " AND REF_ID = 'DSE04' AND COMMENTS = 'Footrest ordered'"),
                 1);
        // The next assessment date is set 365 days after today's assessment date.
        QCOMPARE(db->count("DSE_ASSESSMENT", of + " AND NEXT_DSE_ASSESSMENT_DATE = CURRENT_DATE + 365"), 1);
        QVERIFY(Messages::texts().isEmpty());

        // Deleted with its answers; the list then shows the assessment that became current.
        TFrmDSEAss again(dm());
        // The new editor opens on the current record, still assessment nbr.
        again.show();
        QCOMPARE(ass()->value("DSE_ASSESSMENT_NBR").toInt(), nbr);
        Messages::answerNext(Answer::Yes);
        again.deleteAction()->trigger();
        QCOMPARE(Messages::texts(),
                 QStringList{QString("Are you sure you want to delete DSE Assessment %1 ?").arg(nbr)});
        QCOMPARE(db->count("DSE_ASSESSMENT", of), 0);
        QCOMPARE(db->count("DSE_ASSESSMENT_QUESTION", of), 0);
        // After the delete the cursor moves to another assessment and the answers follow it,
        // showing that one's five panels.
        QVERIFY(ass()->value("DSE_ASSESSMENT_NBR").toInt() != nbr);
        QCOMPARE(answers()->value("DSE_ASSESSMENT_NBR"), ass()->value("DSE_ASSESSMENT_NBR"));
        QCOMPARE(again.questions()->panelCount(), 5);
        again.close();
    }

    // Without standard questions an assessment cannot be stored; the tab stays. One question is enough.
    void noQuestionsNoAssessment()
    {
        db->exec("DELETE FROM DSE_ASSESSMENT_QUESTION_LIST");
        // Requery lets the dataset see that every standard question is gone.
        dm().pFIBDataSetDSEQuestions->requery();
        ass()->insert();
        TFrmDSEAss e(dm());
        e.show();
        e.item()->equipmentBox()->chooseText("PC-001");
        e.findChild<DBComboBox *>("DSE_USER_NAME")->chooseText("Priya   Patel");
        e.details().control<DBComboBox>("ASSESSOR_NAME")->chooseText("Sarah Jane Collins");
        e.details().control<DBComboBox>("RISK_STATUS")->chooseText("High");
        e.tabs()->setCurrentIndex(TFrmDSEAss::QuestionsTab);
        // The switch is refused with the message and the details tab returns; the record stays
        // unstored, so OK fails and the window stays.
        QCOMPARE(Messages::texts(), QStringList{kNoQuestions});
        QCOMPARE(e.tabs()->currentIndex(), int(TFrmDSEAss::DetailsTab));
        QCOMPARE(ass()->state(), Dataset::State::Insert);
        QVERIFY(!e.saveAndClose());
        QVERIFY(e.isVisible());

        Messages::clearLog();
        Dataset *questions = dm().pFIBDataSetDSEQuestions;
        // Adding a single question through the dataset is enough for the tab to open with one
        // panel.
        questions->insert();
        questions->setValue("REF_ID", "Q1");
        questions->setValue("QUESTION", "Is the keyboard separate from the screen?");
        questions->post();
        e.tabs()->setCurrentIndex(TFrmDSEAss::QuestionsTab);
        QCOMPARE(e.tabs()->currentIndex(), int(TFrmDSEAss::QuestionsTab));
        QCOMPARE(e.questions()->panelCount(), 1);
        QCOMPARE(e.questions()->question(0)->toPlainText(), QString("Is the keyboard separate from the screen?"));
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        QVERIFY(Messages::texts().isEmpty());
    }

    // "Training Date:" and "Problem Details:" show exactly while their boxes are ticked.
    void trainingAndProblemsFollowTheirBoxes()
    {
        QVERIFY(ass()->locate("DSE_ASSESSMENT_NBR", 1)); // training and problems ticked
        TFrmDSEAss e(dm());
        e.show();
        QWidget *date = e.details().control("TRG_DATE"), *problems = e.details().control("PROBLEM_DETAILS");
        QVERIFY(date->isVisible());
        QVERIFY(problems->isVisible());
        // In the sample copy the training date is 380 days before today.
        QCOMPARE(e.details().control<DBDateEdit>("TRG_DATE")->chosenDate(), QDate::currentDate().addDays(-380));
        // Unticking stores "No" and hides both the date and its caption.
        e.details().control<DBCheckBox>("ATTENDED_TRG")->click();
        QCOMPARE(ass()->value("ATTENDED_TRG").toString(), QString("No"));
        QVERIFY(!date->isVisible());
        QVERIFY(!e.details().caption("TRG_DATE")->isVisible());
        e.details().control<DBCheckBox>("OUTSTANDING_PROBLEMS")->click();
        QVERIFY(!problems->isVisible());
        // Ticking again shows the date once more.
        e.details().control<DBCheckBox>("ATTENDED_TRG")->click();
        QVERIFY(date->isVisible());
        // Cancel drops these clicks before the second record is shown.
        e.cancelButton()->click();
        // Another record with other values: the fields follow it.
        QVERIFY(ass()->locate("DSE_ASSESSMENT_NBR", 2)); // training, no problems
        TFrmDSEAss second(dm());
        second.show();
        QVERIFY(second.details().control("TRG_DATE")->isVisible());
        QVERIFY(!second.details().control("PROBLEM_DETAILS")->isVisible());
        second.close();
        QVERIFY(Messages::texts().isEmpty());
    }
};

QTEST_MAIN(TstDSEEditor)
#include "tst_dseeditor.moc"
