// The accident report editor on real databases, driven offscreen: the questions and the
// follow-ups their answers open, the injured persons, the first aid link, the organisation copy,
// the date checks, the actions, printing, and the ways the program opens it.
#include "AccidentDb.h"
#include "PdfText.h"
#include "ShellTestDb.h"

#include "reports/TRMod.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/FollowUpRules.h"
#include "ui/editors/TFrmAR.h"
#include "ui/editors/TFrmAction.h"
#include "ui/editors/ar/ARIncidentPage.h"
#include "ui/editors/ar/ARInjuredPage.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/shell/TDModOther.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/DatasetStateText.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Messages::Answer;

namespace {

// Column of the "did it happen at your address" question, used by many tests below.
const QString kDID = QStringLiteral("DID_INCIDENT_HAPPEN_AT_ORG_ADDR");

// What the user does in a drop-down list: picks the row, which the box reports as activated.
void choose(QComboBox *box, const QString &text)
{
    // A text that is missing fails the test and returns from this helper before any index is set.
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted here
    // to make the box act as if picked by hand.
    emit box->activated(i);
}

QString pdfText(const QString &pdf)
{
    // The PDF's lines are joined with newlines, so a single contains() can search the whole
    // document.
    return pdftext::lines(pdf).join(u'\n');
}

} // namespace

// A single AccidentDb serves every test in the run. The per-test hooks reset the messages and the
// workspace, and the temporary directory holds rendered PDFs.
class TstAREditor : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccidentDb> db;
    QString ann, bob;
    QTemporaryDir m_dir;
    TDMod &dm() { return *db->dm; }
    Dataset *ar() { return dm().pFIBDataSetAR; }
    Dataset *people() { return dm().pFIBDataSetAccPer; }

    // The check runs on a zero timer, which fires inside the modal loop of whatever window the
    // next call opens. A failed QVERIFY in the lambda returns from the lambda only.
    template <typename F> void onNextModal(F check)
    {
        QTimer::singleShot(0, this, [check] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            check(w);
        });
    }

    // Makes the given accident the current row; the test fails if it cannot be found.
    void current(int accident) { QVERIFY(db->makeCurrent(accident)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        db = std::make_unique<AccidentDb>();
        ann = db->ann;
        bob = db->bob;
        // The editor openers are registered once, so buttons that open other editors can find
        // them.
        declareEditorWindows();
    }
    void init()
    {
        Messages::clearLog();
        Messages::resetScript();
        // Each test starts from a freshly opened workspace with an empty message log and no
        // scripted answers.
        db->openWorkspace();
    }
    void cleanup()
    {
        // The real report runner comes back and the test's first aid opener is dropped, so neither
        // is carried into the next test.
        WindowTable::setReportRunner({});
        WindowTable::remove("TFrmFA");
        QVERIFY(dm().closeAllDataSets());
        // Every accident editor must have closed by the end of a test.
        QCOMPARE(WindowTable::openWindows(WindowTable::Accident), 0);
    }
    void cleanupTestCase() { db.reset(); }

    void newReportShowsItsQuestions()
    {
        // A new record starts with the address answer Yes and RIDDOR No, which decides what is
        // shown below.
        ar()->insert();
        TFrmAR e(dm());
        e.show();
        QCOMPARE(e.windowTitle(), QString("Accident Report (F2508 Report for RIDDOR)"));
        // Focus only settles in an active window; QTRY waits until the author box has it.
        QApplication::setActiveWindow(&e);
        QTRY_COMPARE(QApplication::focusWidget(), e.incidentPage()->authorBox());
        QCOMPARE(ar()->value(kDID).toString(), QString("Yes"));
        QCOMPARE(ar()->value("RIDDOR_REPORTABLE").toString(), QString("No"));
        ARIncidentPage *p = e.incidentPage();
        auto shown = [&](const QString &c) { return p->control(c)->isVisibleTo(&e); };
        QVERIFY(shown("WHICH_DEPARTMENT"));
        QVERIFY(p->caption("WHICH_DEPARTMENT")->isVisibleTo(&e));
        // With the address answer Yes, RIDDOR No and no fall chosen, none of these follow-ups or
        // their captions is shown.
        for (const char *c : {"WHERE_DID_INCIDENT_HAPPEN", "INCIDENT_ADDR", "LOCAL_AUTHORITY", "RIDDOR_HOW_REPORTED",
                              "REPORT_DATE", "HEIGHT_OF_FALL"}) {
            QVERIFY2(!shown(c), c);
            QVERIFY2(!p->caption(c)->isVisibleTo(&e), c);
        }
        QVERIFY(!p->whereFrame()->isVisibleTo(&e));

        QStringList tabs;
        for (int i = 0; i < e.tabs()->count(); ++i)
            tabs << e.tabs()->tabText(i);
        QCOMPARE(tabs, (QStringList{"Incident Details", "Injured Persons", "Additional Information", "Actions",
                                    "Attachments", "Properties"}));
        QCOMPARE(e.newAction()->text(), QString("&Insert Record"));
        QCOMPARE(e.actions()->command()->toolTip(), QString("Create Action against Accident Record"));
        // Both menus list the same two reports in this order. Other tests rely on index 0 being
        // the accident report and index 1 the F2508 form.
        for (QMenu *m : {e.printMenu(), e.previewMenu()}) {
            QStringList items;
            for (QAction *a : m->actions())
                items << a->text();
            QCOMPARE(items, (QStringList{"Accident Report", "RIDDOR F2508 Report"}));
        }
        // The department box lists each location with its department.
        QCOMPARE(p->departmentItems(), (QStringList{"Workshop - Bay 1", "Workshop - Bay 2"}));
        // Cancel drops the new record and takes the dataset back to Browse.
        e.cancelButton()->click();
        QCOMPARE(ar()->state(), Dataset::State::Browse);
        QVERIFY(Messages::texts().isEmpty());
    }

    // An answer shows or hides its follow-up questions; hidden boxes of a record being edited
    // are emptied, and the other answers stay as they were.
    void followUps_data()
    {
        // stored seeds the accident. question and answer are what is chosen. emptied must hold a
        // value first and be null after. kept must keep its seeded value. shownAfter and
        // hiddenAfter give the visibility after the choice.
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("shownAfter");
        QTest::addColumn<QStringList>("hiddenAfter");
        const QStringList where{"WHERE_DID_INCIDENT_HAPPEN", "INCIDENT_ADDR", "LOCAL_AUTHORITY"};
        // Answering Yes empties the three "where" fields and hides them. HEIGHT_OF_FALL was never
        // seeded and must stay null.
        QTest::newRow("at your address: No, then Yes")
            << QVariantMap{{kDID, "No"},
                           {"WHERE_DID_INCIDENT_HAPPEN", "in a public place"},
                           {"INCIDENT_ADDR", "Market Sq"},
                           {"LOCAL_AUTHORITY", "Poole BC"}}
            << kDID << "Yes" << where << QStringList{"HEIGHT_OF_FALL"} << QStringList{"WHICH_DEPARTMENT"} << where;
        QTest::newRow("at your address: Yes, then No")
            << QVariantMap{{kDID, "Yes"}, {"WHICH_DEPARTMENT", "Workshop - Bay 1"}} << kDID << "No"
            << QStringList{"WHICH_DEPARTMENT"} << QStringList{} << where << QStringList{"WHICH_DEPARTMENT"};
        // Moving off "Fell from a height" empties the height. The local authority stays because
        // the address answer is still No.
        QTest::newRow("fell from a height, then slipped")
            << QVariantMap{{kDID, "No"},
                           {"WHAT_HAPPENED", "Fell from a height"},
                           {"HEIGHT_OF_FALL", "3"},
                           {"LOCAL_AUTHORITY", "Poole BC"}}
            << "WHAT_HAPPENED"
            << "Slipped, tripped or fell on the same level" << QStringList{"HEIGHT_OF_FALL"}
            << QStringList{"LOCAL_AUTHORITY"} << QStringList{"LOCAL_AUTHORITY"} << QStringList{"HEIGHT_OF_FALL"};
        // Nothing was stored, so nothing is emptied; only the height question appears.
        QTest::newRow("hit by a vehicle, then fell")
            << QVariantMap{} << "WHAT_HAPPENED"
            << "Fell from a height" << QStringList{} << QStringList{} << QStringList{"HEIGHT_OF_FALL"} << QStringList{};
        // Making the accident not reportable empties and hides how it was reported and the report
        // date.
        QTest::newRow("reportable, then not")
            << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"},
                           {"RIDDOR_HOW_REPORTED", "Email"},
                           {"REPORT_DATE", QDate(2024, 3, 6)}}
            << "RIDDOR_REPORTABLE"
            << "No" << QStringList{"RIDDOR_HOW_REPORTED", "REPORT_DATE"} << QStringList{} << QStringList{}
            << QStringList{"RIDDOR_HOW_REPORTED", "REPORT_DATE"};
        QTest::newRow("not reportable, then reportable")
            << QVariantMap{} << "RIDDOR_REPORTABLE"
            << "Yes" << QStringList{} << QStringList{} << QStringList{"RIDDOR_HOW_REPORTED", "REPORT_DATE"}
            << QStringList{};
    }
    void followUps()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QStringList, emptied);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, shownAfter);
        QFETCH(QStringList, hiddenAfter);
        // addAccident returns the new accident's key, which is used in the check at the end.
        const int nbr = db->addAccident(stored);
        current(nbr);
        TFrmAR e(dm());
        e.show();
        ARIncidentPage *p = e.incidentPage();
        // Shown on a browsed record, the rules empty nothing.
        for (const QString &c : emptied)
            QVERIFY2(!ar()->isNull(c), qPrintable(c));
        QCOMPARE(ar()->state(), Dataset::State::Browse);

        choose(p->control<QComboBox>(question), answer);
        // Choosing an answer puts the record into Edit.
        QCOMPARE(ar()->state(), Dataset::State::Edit);
        for (const QString &c : emptied)
            QVERIFY2(ar()->isNull(c), qPrintable(c));
        for (const QString &c : kept)
            QCOMPARE(ar()->value(c), QVariant(stored.value(c)));
        for (const QString &c : shownAfter)
            QVERIFY2(p->control(c)->isVisibleTo(&e) && p->caption(c)->isVisibleTo(&e), qPrintable(c));
        for (const QString &c : hiddenAfter)
            QVERIFY2(!p->control(c)->isVisibleTo(&e) && !p->caption(c)->isVisibleTo(&e), qPrintable(c));
        // OK saves, and the emptied columns must be null in the stored row, not just on screen.
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        for (const QString &c : emptied)
            QCOMPARE(db->count("ACCIDENT", QStringLiteral("ACCIDENT_NBR = %1 AND %2 IS NULL").arg(nbr).arg(c)), 1);
    }

    // The columns' default "No " (trailing blank) is the lists' "No", and its rule applies.
    void storedNoWithTrailingBlank()
    {
        current(db->addAccident({{kDID, "No "}, {"RIDDOR_REPORTABLE", "No "}}));
        TFrmAR e(dm());
        e.show();
        ARIncidentPage *p = e.incidentPage();
        QCOMPARE(p->control<QComboBox>("RIDDOR_REPORTABLE")->currentText(), QString("No"));
        QCOMPARE(p->control<QComboBox>(kDID)->currentText(), QString("No"));
        // A stored "No " counts as No for both rules: the report date is hidden and the where
        // frame is shown.
        QVERIFY(!p->control("REPORT_DATE")->isVisibleTo(&e));
        QVERIFY(p->whereFrame()->isVisibleTo(&e));
        QVERIFY(!p->control("WHICH_DEPARTMENT")->isVisibleTo(&e));
        // Matching the blank-padded value to the list item did not edit the record.
        QCOMPARE(ar()->state(), Dataset::State::Browse);
        e.close();
        QVERIFY(Messages::texts().isEmpty());
    }

    void addressCaptionFollowsWhereItHappened()
    {
        current(db->addAccident({{kDID, "No"}, {"WHERE_DID_INCIDENT_HAPPEN", "elsewhere in your organisation"}}));
        TFrmAR e(dm());
        e.show();
        ARIncidentPage *p = e.incidentPage();
        auto *where = p->control<QComboBox>("WHERE_DID_INCIDENT_HAPPEN");
        choose(where, "in a public place");
        // The caption above the address follows the answer to where it happened.
        QCOMPARE(p->addressCaption()->text(), QString("Give details of where it happened:"));
        choose(where, "at someone else's premises");
        QCOMPARE(p->addressCaption()->text(), QString("Give the name,\naddress and postcode:"));
        e.cancelButton()->click();
    }

    // The injured person's details are asked of trainees and of people employed by someone else;
    // hiding them keeps what was stored.
    void detailsOfTheInjuredPerson()
    {
        const int nbr = db->addAccident();
        db->addInjured(nbr, ann,
                       {{"WAS_THE_PERSON", "on a training scheme"}, {"WAS_THE_PERSON_DETAILS", "Apprentice, year 2"}});
        current(nbr);
        TFrmAR e(dm());
        e.show();
        // Index 1 is the Injured Persons tab.
        e.tabs()->setCurrentIndex(1);
        ARInjuredPage *p = e.injuredPage();
        QWidget *details = p->control("WAS_THE_PERSON_DETAILS");
        QVERIFY(details->isVisibleTo(&e));
        choose(p->control<QComboBox>("WAS_THE_PERSON"), "one of your employees");
        QVERIFY(!details->isVisibleTo(&e));
        QVERIFY(!p->caption("WAS_THE_PERSON_DETAILS")->isVisibleTo(&e));
        choose(p->control<QComboBox>("WAS_THE_PERSON"), "employed by someone else");
        QVERIFY(details->isVisibleTo(&e));
        // "a member of the public" hides the details again, yet the stored details are kept on
        // save.
        choose(p->control<QComboBox>("WAS_THE_PERSON"), "a member of the public");
        e.okButton()->click();
        QCOMPARE(db->count("ACCIDENT_INJURED_PERSON",
                           QStringLiteral("ACCIDENT_NBR = %1 AND WAS_THE_PERSON = 'a member of the public' AND "
                                          "WAS_THE_PERSON_DETAILS = 'Apprentice, year 2'")
                               .arg(nbr)),
                 1);
    }

    // The injured person's answer to sharing with safety representatives: not asked until chosen,
    // then stored as chosen, and back to not asked.
    void consentOfTheInjuredPerson_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Yes") << "Yes";
        QTest::newRow("No") << "No";
    }
    void consentOfTheInjuredPerson()
    {
        QFETCH(QString, answer);
        const int nbr = db->addAccident();
        db->addInjured(nbr, ann);
        current(nbr);
        TFrmAR e(dm());
        e.show();
        e.tabs()->setCurrentIndex(1);
        auto *box = e.injuredPage()->control<QComboBox>("CONSENT_SAFETY_REPS");
        QVERIFY(box && box->isVisibleTo(&e));
        // The question starts with no answer on an injured person stored without one.
        QCOMPARE(box->currentText(), QString());
        choose(box, answer);
        if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
            e.grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath("injured-consent.png"));
        e.okButton()->click();
        const QString where = QStringLiteral("ACCIDENT_NBR = %1 AND CONSENT_SAFETY_REPS = '%2'").arg(nbr).arg(answer);
        QCOMPARE(db->count("ACCIDENT_INJURED_PERSON", where), 1);
    }

    void dateChecks_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("days");   // from today; 999 for an emptied box
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("resultDays");
        const QString future = "Date is in the future! is this correct?";
        const QString past = "Date is earlier than today, is this correct?";
        QTest::newRow("incident today") << "INCIDENT_DATE" << 0 << -1 << QString() << 0;
        QTest::newRow("incident yesterday") << "INCIDENT_DATE" << -1 << -1 << QString() << -1;
        QTest::newRow("incident tomorrow, Yes") << "INCIDENT_DATE" << 1 << int(Answer::Yes) << future << 1;
        // Answering No to the future date puts today in place of the chosen date.
        QTest::newRow("incident tomorrow, No") << "INCIDENT_DATE" << 1 << int(Answer::No) << future << 0;
        QTest::newRow("report today") << "REPORT_DATE" << 0 << -1 << QString() << 0;
        QTest::newRow("report tomorrow") << "REPORT_DATE" << 1 << -1 << QString() << 1;
        QTest::newRow("report yesterday, Yes") << "REPORT_DATE" << -1 << int(Answer::Yes) << past << -1;
        // Answering No to the earlier report date gives today, not the date stored before.
        QTest::newRow("report yesterday, No") << "REPORT_DATE" << -1 << int(Answer::No) << past << 0;
        // Emptying the report date asks nothing and stores a null date.
        QTest::newRow("report emptied") << "REPORT_DATE" << 999 << -1 << QString() << 999;
    }
    void dateChecks()
    {
        QFETCH(QString, date);
        QFETCH(int, days);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, resultDays);
        // RIDDOR Yes makes the report date visible. The stored date, well in the past, is replaced
        // by each choice.
        current(db->addAccident({{"RIDDOR_REPORTABLE", "Yes"}, {"REPORT_DATE", QDate(2024, 3, 6)}}));
        TFrmAR e(dm());
        e.show();
        auto *box = e.incidentPage()->control<DBDateEdit>(date);
        const QDate today = QDate::currentDate();
        // The answer is scripted before the choice, because the question comes up during
        // chooseDate.
        if (answer >= 0) Messages::answerNext(Answer(answer));
        box->chooseDate(days == 999 ? QDate() : today.addDays(days));
        QCOMPARE(Messages::texts(), question.isEmpty() ? QStringList{} : QStringList{question});
        // The question is logged as an Information message.
        if (!question.isEmpty()) QCOMPARE(Messages::log().first().kind, Messages::Kind::Information);
        QCOMPARE(ar()->value(date).toDate(), resultDays == 999 ? QDate() : today.addDays(resultDays));
        e.cancelButton()->click();
    }

    void clickIntoReportDateSetsToday()
    {
        current(db->addAccident({{"RIDDOR_REPORTABLE", "Yes"}, {"REPORT_DATE", QDate(2024, 3, 6)}}));
        TFrmAR e(dm());
        e.show();
        DBDateEdit *date = e.incidentPage()->reportDate();
        QVERIFY(date->isVisibleTo(&e));
        auto *text = date->findChild<QLineEdit *>();
        // A click near the left of the date's text puts today's date in the box and, being today,
        // asks no question.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(8, text->height() / 2));
        QCOMPARE(ar()->value("REPORT_DATE").toDate(), QDate::currentDate());
        QVERIFY(Messages::texts().isEmpty());
        e.cancelButton()->click();
    }

    // The author box copies the chosen person's job title and telephone number when it closes up.
    void authorDetails()
    {
        current(db->addAccident({{"AUTHOR_NAME", bob}, {"AUTHOR_JOB_TITLE", "Clerk"}, {"AUTHOR_TEL_NBR", "1"}}));
        TFrmAR e(dm());
        e.show();
        DBComboBox *author = e.incidentPage()->authorBox();
        // The popup is opened and closed around the choice, because the author's details are
        // copied when the box closes up.
        author->showPopup();
        choose(author, ann);
        author->hidePopup();
        QCOMPARE(ar()->value("AUTHOR_NAME").toString(), ann);
        QCOMPARE(ar()->value("AUTHOR_JOB_TITLE").toString(), QString("Fitter"));
        QCOMPARE(ar()->value("AUTHOR_TEL_NBR").toString(), QString("0113 1"));
        e.cancelButton()->click();

        // Closing a window whose author box never dropped down changes nothing.
        TFrmAR looked(dm());
        looked.show();
        looked.close();
        QVERIFY(!looked.isVisible());
        QCOMPARE(ar()->state(), Dataset::State::Browse);
        QVERIFY(Messages::texts().isEmpty());
    }

    void injuredPersonsAddedAndRemoved()
    {
        ar()->insert();
        TFrmAR e(dm());
        e.show();
        e.tabs()->setCurrentIndex(1);
        ARInjuredPage *p = e.injuredPage();
        // The person box is disabled while the injured list is only being browsed.
        QVERIFY(!p->personBox()->isEnabled());

        // An injured person belongs to a stored accident: an incomplete one refuses the person.
        p->insertAction()->trigger();
        QCOMPARE(Messages::texts(), QStringList{"Field 'Author' must have a value"});
        QCOMPARE(ar()->state(), Dataset::State::Insert);
        QCOMPARE(people()->state(), Dataset::State::Browse);

        Messages::clearLog();
        DBComboBox *author = e.incidentPage()->authorBox();
        author->showPopup();
        choose(author, ann);
        author->hidePopup();
        // Fills the accident's required fields, so the next insert can save it.
        ar()->setValue("INCIDENT_DATE", QDate(2024, 3, 5));
        ar()->setValue("INCIDENT_TIME", QTime(9, 30));
        choose(e.incidentPage()->control<QComboBox>("WHAT_HAPPENED"), "Injured while handling, lifting or carrying");
        ar()->setValue("DESCRIBE_WHAT_HAPPENED", "Lifted a drum.");
        // Inserting a person now saves the accident first, then starts a person row that carries
        // the accident's key.
        p->insertAction()->trigger();
        QCOMPARE(ar()->state(), Dataset::State::Browse);
        const int nbr = ar()->value("ACCIDENT_NBR").toInt();
        QVERIFY(nbr > 0);
        QCOMPARE(people()->state(), Dataset::State::Insert);
        QCOMPARE(people()->value("ACCIDENT_NBR").toInt(), nbr);
        QVERIFY(p->personBox()->isEnabled());
        QCOMPARE(p->stateLabel()->text(), QString("Insert"));

        // Choosing the person copies the details.
        DBComboBox *name = p->personBox();
        // The names are read again, so the box offers the persons that can be chosen.
        name->refreshItems();
        choose(name, ann);
        QCOMPARE(people()->value("PERSON_ADDR").toString(), QString("1 High St, Leeds, LS1 1AA"));
        QCOMPARE(people()->value("AGE").toString(), QString("30"));
        QCOMPARE(people()->value("JOB_TITLE").toString(), QString("Fitter"));
        QCOMPARE(p->control<QSpinBox>("AGE")->value(), 30);
        // The chosen person's gender is shown as radio item 1.
        QCOMPARE(p->control<DBRadioGroup>("GENDER")->itemIndex(), 1);
        // The save is refused while "Was the person" is empty, and the row stays in Insert.
        p->saveAction()->trigger();
        QCOMPARE(Messages::texts(), QStringList{"Field 'Was the person' must have a value"});
        QCOMPARE(people()->state(), Dataset::State::Insert);
        Messages::clearLog();
        choose(p->control<QComboBox>("WAS_THE_PERSON"), "one of your employees");
        QTest::keyClicks(p->control<QLineEdit>("INJURY"), "Strain");
        QTest::keyClicks(p->control<QLineEdit>("PART_OF_BODY"), "Back");
        choose(p->control<QComboBox>("WAS_THE_INJURY"), "A major injury or condition");
        p->control<QCheckBox>("HOSPITAL_24HR")->click();
        p->saveAction()->trigger();
        QCOMPARE(people()->state(), Dataset::State::Browse);
        QVERIFY(!p->personBox()->isEnabled());
        // The ticked box is stored as 'Yes' and the unticked UNCONSIOUS box as 'No'.
        QCOMPARE(
            db->count("ACCIDENT_INJURED_PERSON",
                      QStringLiteral("ACCIDENT_NBR = %1 AND HOSPITAL_24HR = 'Yes' AND UNCONSIOUS = 'No'").arg(nbr)),
            1);

        // The second person, typed in, is saved by OK after the accident.
        p->insertAction()->trigger();
        choose(p->personBox(), bob);
        QCOMPARE(people()->value("AGE").toString(), QString("39"));
        // The spin box shows the copied age, with any padding trimmed.
        QCOMPARE(p->control<QSpinBox>("AGE")->text().trimmed(), QString("39"));
        p->control<QPlainTextEdit>("PERSON_ADDR")->setPlainText("4 Mill Rd, Poole");
        QTest::keyClicks(p->control<QLineEdit>("TEL_NBR"), "0202");
        p->control<DBRadioGroup>("GENDER")->clickItem(0);
        choose(p->control<QComboBox>("WAS_THE_PERSON"), "a member of the public");
        QTest::keyClicks(p->control<QLineEdit>("INJURY"), "Bruise");
        QTest::keyClicks(p->control<QLineEdit>("PART_OF_BODY"), "Arm");
        choose(p->control<QComboBox>("WAS_THE_INJURY"), "Not serious - Not Reportable.");
        // The accident itself also changes, and OK has to save both the accident and the person.
        ar()->setValue("AUTHOR_TEL_NBR", "0113 9");
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        // The window reports the modal OK result.
        QCOMPARE(e.result(), WindowTable::kModalOk);
        QVERIFY(Messages::texts().isEmpty());
        QCOMPARE(db->count("ACCIDENT_INJURED_PERSON", QStringLiteral("ACCIDENT_NBR = %1").arg(nbr)), 2);
        QCOMPARE(db->count("ACCIDENT", QStringLiteral("ACCIDENT_NBR = %1 AND AUTHOR_TEL_NBR = '0113 9'").arg(nbr)), 1);
        // The person row keeps the address, telephone and gender typed over the copied ones.
        QCOMPARE(db->count("ACCIDENT_INJURED_PERSON",
                           QStringLiteral("ACCIDENT_NBR = %1 AND PERSON_NAME = :P AND GENDER = 'Male' AND AGE = '39'")
                               .arg(nbr)
                               .replace(":P", "'" + bob + "'")),
                 1);

        // Removed again, after the question; No keeps the person.
        current(nbr);
        TFrmAR again(dm());
        again.show();
        ARInjuredPage *q = again.injuredPage();
        QCOMPARE(q->grid()->model()->rowCount(), 2);
        // The second person is made current, so the delete below acts on that row.
        QVERIFY(people()->locate("PERSON_NAME", bob));
        Messages::answerNext(Answer::No);
        q->deleteAction()->trigger();
        // The question names the person about to be removed.
        QCOMPARE(Messages::texts(), QStringList{"Are you sure you want to delete Injured Person " + bob + " ?"});
        QCOMPARE(db->count("ACCIDENT_INJURED_PERSON", QStringLiteral("ACCIDENT_NBR = %1").arg(nbr)), 2);
        Messages::answerNext(Answer::Yes);
        q->deleteAction()->trigger();
        QCOMPARE(db->count("ACCIDENT_INJURED_PERSON", QStringLiteral("ACCIDENT_NBR = %1").arg(nbr)), 1);
        QCOMPARE(q->grid()->model()->rowCount(), 1);

        // A second person of the same name is refused by the database; the typing stays.
        Messages::clearLog();
        q->insertAction()->trigger();
        choose(q->personBox(), ann);
        choose(q->control<QComboBox>("WAS_THE_PERSON"), "one of your employees");
        people()->setValue("INJURY", "Cut");
        people()->setValue("PART_OF_BODY", "Hand");
        people()->setValue("WAS_THE_INJURY", "A fatality");
        q->saveAction()->trigger();
        // The database's refusal comes back as a single message, and the row stays in Insert with
        // its typing.
        QCOMPARE(Messages::texts().size(), 1);
        QCOMPARE(people()->state(), Dataset::State::Insert);
        // Cancel drops the refused row, so the count stays at one.
        q->cancelAction()->trigger();
        QCOMPARE(people()->state(), Dataset::State::Browse);
        QCOMPARE(db->count("ACCIDENT_INJURED_PERSON", QStringLiteral("ACCIDENT_NBR = %1").arg(nbr)), 1);
        again.close();
        QVERIFY(!again.isVisible());
    }

    // Closing with a person being typed asks; Cancel keeps both records' typing.
    void savePromptCoversTheInjuredPerson()
    {
        const int nbr = db->addAccident();
        db->addInjured(nbr, ann);
        current(nbr);
        TFrmAR e(dm());
        e.show();
        // Only the person row is put into Edit; the accident stays as stored.
        people()->edit();
        people()->setValue("INJURY", "Sprain");
        Messages::answerNext(Answer::Cancel);
        e.close();
        // Cancel keeps the window open and the typing in place.
        QVERIFY(e.isVisible());
        QCOMPARE(Messages::texts(), QStringList{"Do you want to Save changes?"});
        QCOMPARE(people()->value("INJURY").toString(), QString("Sprain"));
        // Yes saves the person's change and lets the window close.
        Messages::answerNext(Answer::Yes);
        e.close();
        QVERIFY(!e.isVisible());
        QCOMPARE(
            db->count("ACCIDENT_INJURED_PERSON", QStringLiteral("ACCIDENT_NBR = %1 AND INJURY = 'Sprain'").arg(nbr)),
            1);
    }

    // Each save copies the organisation's details as they are now.
    void organisationCopy_data()
    {
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("address");
        // The copy joins street, town and postcode with ", ", giving "1 Quay, Poole, BH1 1AA".
        QTest::newRow("street, town and postcode") << "1 Quay"
                                                   << "BH1 1AA"
                                                   << "1 Quay, Poole, BH1 1AA";
        // An empty postcode still gets its separator, which leaves "1 Quay, Poole, ".
        QTest::newRow("no postcode") << "1 Quay"
                                     << ""
                                     << "1 Quay, Poole, ";
        QTest::newRow("moved") << "9 New Wharf"
                               << "BH2 2BB"
                               << "9 New Wharf, Poole, BH2 2BB";
    }
    void organisationCopy()
    {
        QFETCH(QString, street);
        QFETCH(QString, postcode);
        QFETCH(QString, address);
        // Changes every organisation row, as there is no WHERE clause.
        db->exec("UPDATE ORGANISATION SET STREET = :S, POSTAL_CODE = :P", {{"S", street}, {"P", postcode}});
        // The organisation dataset is read again, so the save sees the new address.
        dm().pFIBDataSetOrg->requery();
        const int nbr = db->addAccident();
        current(nbr);
        TFrmAR e(dm());
        e.show();
        // A change is typed so that OK has something to save.
        QTest::keyClicks(e.incidentPage()->control<QLineEdit>("DANGEROUS_OCCURRENCE_NBR"), "DO-1");
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        QCOMPARE(db->scalar("SELECT ORG_ADDR FROM ACCIDENT WHERE ACCIDENT_NBR = :N", {{"N", nbr}}).toString(), address);
        QCOMPARE(db->scalar("SELECT NAME_OF_ORG FROM ACCIDENT WHERE ACCIDENT_NBR = :N", {{"N", nbr}}).toString(),
                 QString("Harbour Ltd"));
        QCOMPARE(db->scalar("SELECT WHAT_DOES_ORG_DO FROM ACCIDENT WHERE ACCIDENT_NBR = :N", {{"N", nbr}}).toString(),
                 QString("Welding"));
        // The organisation is put back, because the database is shared by every later test.
        db->exec("UPDATE ORGANISATION SET STREET = '1 Quay', POSTAL_CODE = 'BH1 1AA'");
    }

    void firstAidLink()
    {
        const int nbr = db->addAccident();
        db->addInjured(nbr, ann);
        db->addInjured(nbr, bob);
        // Only the first person gets a first aid record, so the two persons show both cases.
        db->addFirstAid(nbr, ann, "Cold compress applied");
        current(nbr);
        TFrmAR e(dm());
        e.show();
        e.tabs()->setCurrentIndex(1);
        ARInjuredPage *p = e.injuredPage();
        QVERIFY(people()->locate("PERSON_NAME", ann));
        QVERIFY(p->firstAidShown());
        // A person who already has first aid cannot have another created.
        QVERIFY(!p->createFirstAidButton()->isEnabled());
        QCOMPARE(p->control<QPlainTextEdit>("TREATMENT")->toPlainText(), QString("Cold compress applied"));
        QCOMPARE(p->control<QLineEdit>("NAME_OF_CARE_PROVIDER")->text(), QString("Nurse Pat"));
        QVERIFY(people()->locate("PERSON_NAME", bob));
        QVERIFY(!p->firstAidShown());
        QVERIFY(p->createFirstAidButton()->isEnabled());
        // While browsing, the person box stays disabled. It is enabled only for the new row
        // started below.
        QVERIFY(!p->personBox()->isEnabled());
        p->insertAction()->trigger();
        QVERIFY(!p->firstAidShown());
        QVERIFY(p->createFirstAidButton()->isEnabled());
        QVERIFY(p->personBox()->isEnabled());
        p->cancelAction()->trigger();
        QVERIFY(!p->personBox()->isEnabled());
        e.cancelButton()->click();
    }

    // "Create a First Aid Record" saves what is pending, then opens the first aid editor on a new
    // record made from the accident and the injured person.
    void createFirstAidRecord_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("first aid saved") << true;
        QTest::newRow("first aid cancelled") << false;
    }
    void createFirstAidRecord()
    {
        QFETCH(bool, saved);
        // The page pointer is set after the editor is built; the opener lambda reads it only when
        // it runs, by which time it is set.
        ARInjuredPage *page = nullptr;
        const int nbr = db->addAccident({{"INCIDENT_DATE", QDate(2024, 2, 1)}, {"INCIDENT_TIME", QTime(14, 5)}});
        db->addInjured(nbr, ann);
        db->addInjured(nbr, bob, {{"INJURY", "Burn"}, {"PART_OF_BODY", "Left forearm"}, {"EMP_NBR", "E7"}});
        current(nbr);
        QVariantMap seen;
        int opened = 0;
        // Stands in for the first aid editor. It counts how often it is opened and records the
        // first aid row it is given. It then either cancels it or fills it and posts it.
        WindowTable::declare(
            {"TFrmFA", WindowTable::FirstAid, "pFIBDataSetFA", {}, [&](TDMod &m, QWidget *, const QVariantMap &) {
                 ++opened;
                 Dataset *fa = m.pFIBDataSetFA;
                 seen.insert("state", int(fa->state()));
                 for (const char *f : {"CRV_ACCIDENT_NBR", "INCIDENT_DATE", "INCIDENT_TIME", "PERSON_NAME", "EMP_NBR",
                                       "PERSON_ADDR", "TEL_NBR", "AGE", "GENDER", "JOB_TITLE", "INJURY_OR_CONDITION"})
                     seen.insert(f, fa->value(f));
                 // Both states packed into one number: accident state × 10 + person state. Browse
                 // for both gives Browse × 11.
                 seen.insert("pending", int(m.pFIBDataSetAR->state()) * 10 + int(m.pFIBDataSetAccPer->state()));
                 seen.insert("button", page->createFirstAidButton()->isEnabled());
                 if (!saved) {
                     fa->cancel();
                     return WindowTable::kModalCancel;
                 }
                 fa->setValue("TREATMENT", "Cooled with water");
                 fa->setValue("NAME_OF_CARE_PROVIDER", "Nurse Pat");
                 fa->post();
                 return WindowTable::kModalOk;
             }});
        TFrmAR e(dm());
        e.show();
        page = e.injuredPage();
        QVERIFY(people()->locate("PERSON_NAME", bob));
        ar()->edit();
        ar()->setValue("LOCAL_AUTHORITY", "Poole BC");
        people()->edit();
        people()->setValue("TEL_NBR", "0777");
        QVERIFY(page->createFirstAidButton()->isEnabled());
        page->createFirstAidButton()->click();
        QCOMPARE(opened, 1);
        QCOMPARE(seen.value("state").toInt(), int(Dataset::State::Insert));
        QCOMPARE(seen.value("pending").toInt(), int(Dataset::State::Browse) * 11); // both saved first
        QCOMPARE(seen.value("CRV_ACCIDENT_NBR").toInt(), nbr);
        QCOMPARE(seen.value("INCIDENT_DATE").toDate(), QDate(2024, 2, 1));
        QCOMPARE(seen.value("INCIDENT_TIME").toTime(), QTime(14, 5));
        QCOMPARE(seen.value("PERSON_NAME").toString(), bob);
        QCOMPARE(seen.value("EMP_NBR").toString(), QString("E7"));
        QCOMPARE(seen.value("TEL_NBR").toString(), QString("0777"));
        QCOMPARE(seen.value("AGE").toString(), QString("41"));
        // The injury and the part of the body are joined with a space: "Burn" + " " + "Left
        // forearm".
        QCOMPARE(seen.value("INJURY_OR_CONDITION").toString(), QString("Burn Left forearm"));
        QCOMPARE(db->count("ACCIDENT", QStringLiteral("ACCIDENT_NBR = %1 AND LOCAL_AUTHORITY = 'Poole BC'").arg(nbr)),
                 1);

        // The rows are read again: the same person is current and the view shows what was made.
        QCOMPARE(people()->value("PERSON_NAME").toString(), bob);
        QCOMPARE(page->firstAidShown(), saved);
        QCOMPARE(page->createFirstAidButton()->isEnabled(), !saved);
        QCOMPARE(
            db->count("FIRST_AID_TREATMENT",
                      QStringLiteral("CRV_ACCIDENT_NBR = %1 AND INJURY_OR_CONDITION = 'Burn Left forearm'").arg(nbr)),
            saved ? 1 : 0);
        // Once saved, the first aid view shows the treatment the opener stored.
        if (saved) QCOMPARE(page->control<QPlainTextEdit>("TREATMENT")->toPlainText(), QString("Cooled with water"));

        // A person who cannot be saved opens no first aid editor.
        QVERIFY(people()->locate("PERSON_NAME", ann));
        people()->edit();
        // An empty injury makes the person's save fail before any first aid opener is called.
        people()->setValue("INJURY", QVariant());
        page->createFirstAidButton()->click();
        QCOMPARE(opened, 1);
        QCOMPARE(Messages::texts(), QStringList{"Field 'What was the injury' must have a value"});
        QCOMPARE(people()->state(), Dataset::State::Edit);
        // No first aid row was started.
        QCOMPARE(dm().pFIBDataSetFA->state(), Dataset::State::Browse);
        e.cancelButton()->click();
        QCOMPARE(people()->state(), Dataset::State::Browse);

        // Without a first aid editor nothing is started.
        WindowTable::remove("TFrmFA");
        TFrmAR bare(dm());
        bare.show();
        bare.injuredPage()->createFirstAidButton()->click();
        // With no TFrmFA registered, the click starts no first aid row.
        QCOMPARE(dm().pFIBDataSetFA->state(), Dataset::State::Browse);
        bare.cancelButton()->click();
    }

    void createAction()
    {
        const int nbr = db->addAccident();
        db->addInjured(nbr, ann);
        current(nbr);
        TFrmAR e(dm());
        e.show();
        // Index 3 is the Actions tab.
        e.tabs()->setCurrentIndex(3);
        QCOMPARE(e.actions()->list()->rowCount(), 0);
        ar()->setValue("HEIGHT_OF_FALL", "2");
        people()->edit();
        people()->setValue("INJURY", "Graze");
        QStringList seen;
        onNextModal([&](QWidget *w) {
            auto *a = qobject_cast<TFrmAction *>(w);
            QVERIFY(a);
            Dataset *action = dm().pFIBDataSetAction;
            seen << action->value("ASSOCIATED_RECORD_TYPE").toString() << action->value("ACCIDENT_NBR").toString()
                 << action->value("ACTION_DESCRIPTION").toString() << a->recordIdentifier()->text();
            // Only the accident is saved first.
            seen << QString::number(int(ar()->state())) << QString::number(int(people()->state()));
            action->setValue("ACTION_CATEGORY", "Safety");
            action->setValue("ACTION_TO_BE_TAKEN", "Mark the walkway");
            action->setValue("OWNER_NAME", ann);
            a->okButton()->click();
        });
        e.actions()->command()->trigger();
        const QString n = QString::number(nbr);
        // Expected: type "AR", the accident's key, the description "AR: Accident No. n", the
        // identifier n, then the accident in Browse and the person still in Edit.
        QCOMPARE(seen, (QStringList{"AR", n, "AR: Accident No. " + n, n, QString::number(int(Dataset::State::Browse)),
                                    QString::number(int(Dataset::State::Edit))}));
        QCOMPARE(db->count("ACCIDENT", QStringLiteral("ACCIDENT_NBR = %1 AND HEIGHT_OF_FALL = '2'").arg(nbr)), 1);
        QCOMPARE(e.actions()->list()->rowCount(), 1);
        QCOMPARE(
            db->count("ACTION_LIST", QStringLiteral("ACCIDENT_NBR = %1 AND ASSOCIATED_RECORD_TYPE = 'AR'").arg(nbr)),
            1);
        // The person's typing is still pending after the action, and Cancel below discards it.
        QCOMPARE(people()->value("INJURY").toString(), QString("Graze"));
        e.cancelButton()->click();
        QCOMPARE(
            db->count("ACCIDENT_INJURED_PERSON", QStringLiteral("ACCIDENT_NBR = %1 AND INJURY = 'Graze'").arg(nbr)), 0);
    }

    // The action editor's "..." on an accident's action opens this editor on that accident, also
    // from the actions workspace, which opens none of the accident's lists.
    void actionOpensTheAccident()
    {
        const int nbr = db->addAccident();
        db->addInjured(nbr, ann);
        db->addInjured(nbr, bob);
        // A second accident means the editor has to reach the right one by its key, not because it
        // is the only one.
        db->addAccident();
        db->exec(
            "INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, OWNER_NAME, STATUS, "
            "PRIORITY, ASSOCIATED_RECORD_TYPE, ACCIDENT_NBR) VALUES ('Safety', 'Fix the light', 'x', :O, "
            "'Not Started', 'Low', 'AR', :N)",
            {{"O", ann}, {"N", nbr}});
        // Only the Actions workspace's lists are opened, so none of the accident's lists is open
        // when the action editor starts.
        QVERIFY(dm().closeAllDataSets());
        dm().OpenWorkspaceDataSets(Workspace::Actions);
        QVERIFY(dm().pFIBDataSetAction->locate("ACTION_DESCRIPTION", "Fix the light"));
        TFrmAction a(dm());
        a.show();
        QString seen;
        onNextModal([&](QWidget *w) {
            auto *e = qobject_cast<TFrmAR *>(w);
            QVERIFY(e);
            // Records the current accident's key, how many injured persons were read for it, and
            // whether Create Action is enabled.
            seen = ar()->value("ACCIDENT_NBR").toString() + "/" + QString::number(people()->rowCount()) + "/" +
                   QString::number(e->actions()->command()->isEnabled());
            e->close();
        });
        a.openRecordButton()->click();
        QCOMPARE(seen, QString::number(nbr) + "/2/0");
        a.cancelButton()->click();
        // The action is removed from the shared database for later tests.
        db->exec("DELETE FROM ACTION_LIST WHERE ACTION_DESCRIPTION = 'Fix the light'");
    }

    // Print and Preview: the accident report lists every action; the statutory form leaves the
    // list alone. A person being typed is saved first, or nothing prints.
    void printAndPreview()
    {
        const int nbr = db->addAccident();
        db->addInjured(nbr, ann);
        db->addFirstAid(nbr, ann, "Plaster");
        current(nbr);
        TFrmAR e(dm());
        e.show();
        QStringList runs;
        // Each run is logged as report/device/actions filter index/whether the first aid dataset
        // is open/person state.
        WindowTable::setReportRunner([&](QWidget *parent, const QString &r, const QString &d) {
            QCOMPARE(parent, &e);
            runs << QStringList{r, d, QString::number(e.actions()->filter()->itemIndex()),
                                QString::number(dm().pFIBDataSetAccPerFA->isOpen()),
                                QString::number(int(people()->state()))}
                        .join('/');
        });
        e.tabs()->setCurrentIndex(3);
        // The filter is set to item 2 before the statutory form prints.
        e.actions()->filter()->clickItem(2);
        e.printMenu()->actions().at(1)->trigger();
        e.previewMenu()->actions().at(1)->trigger();
        e.printMenu()->actions().at(0)->trigger();
        e.actions()->filter()->clickItem(1);
        e.previewMenu()->actions().at(0)->trigger();
        // print() and preview() with no menu choice run the accident report.
        e.print();
        e.preview();
        const QString browse = QString::number(int(Dataset::State::Browse));
        // The F2508 runs keep filter 2. Each accident report run shows index 0, even after item 1
        // was picked, so that report lists every action.
        QCOMPARE(runs, (QStringList{"ppReportF2508/Printer/2/1/" + browse, "ppReportF2508/Screen/2/1/" + browse,
                                    "ppReportAcc/Printer/0/1/" + browse, "ppReportAcc/Screen/0/1/" + browse,
                                    "ppReportAcc/Printer/0/1/" + browse, "ppReportAcc/Screen/0/1/" + browse}));
        QVERIFY(dm().pFIBDataSetARActions->isOpen());

        runs.clear();
        // A pending change to the person is saved before the form runs, as the Browse state in the
        // run and the stored row show.
        people()->edit();
        people()->setValue("INJURY", "Blister");
        e.printMenu()->actions().at(1)->trigger();
        QCOMPARE(runs, QStringList{"ppReportF2508/Printer/0/1/" + browse});
        QCOMPARE(
            db->count("ACCIDENT_INJURED_PERSON", QStringLiteral("ACCIDENT_NBR = %1 AND INJURY = 'Blister'").arg(nbr)),
            1);

        runs.clear();
        // An empty new person cannot be saved. Nothing runs, and the refusal is the only message.
        people()->insert();
        e.previewMenu()->actions().at(0)->trigger();
        QVERIFY(runs.isEmpty());
        QCOMPARE(Messages::texts(), QStringList{"Field 'Person Name' must have a value"});
        QCOMPARE(people()->state(), Dataset::State::Insert);
        e.cancelButton()->click();
    }

    // The accident report rendered over the editor's own datasets shows each injured person with
    // the first aid given, and leaves the editor on the person it showed.
    void accidentReportRendersTheEditorsRecords()
    {
        const int nbr = db->addAccident({{"DESCRIBE_WHAT_HAPPENED", "Hot swarf struck the welder's arm."}});
        db->addInjured(nbr, ann, {{"INJURY", "Burn"}, {"PART_OF_BODY", "Wrist"}});
        db->addInjured(nbr, bob, {{"INJURY", "Bruise"}, {"PART_OF_BODY", "Shin"}});
        db->addFirstAid(nbr, ann, "Cooled under running water for ten minutes");
        current(nbr);
        TRMod rm(dm());
        TFrmAR e(dm());
        e.show();
        // The second person is current before printing, so the end of the test can show the editor
        // is left on them.
        QVERIFY(people()->locate("PERSON_NAME", bob));
        QStringList pdfs;
        // Each report is rendered to a PDF in the temporary directory; only the ones that render
        // are kept.
        WindowTable::setReportRunner([&](QWidget *, const QString &r, const QString &) {
            const QString pdf = m_dir.filePath(r + ".pdf");
            if (rm.renderPdf(r, pdf)) pdfs << pdf;
        });
        e.printMenu()->actions().at(0)->trigger();
        e.printMenu()->actions().at(1)->trigger();
        QCOMPARE(pdfs.size(), 2);
        QVERIFY(Messages::texts().isEmpty());
        const QString acc = pdfText(pdfs.at(0));
        for (const QString &s :
             {ann.simplified(), bob.simplified(), QString("Cooled under running water for ten minutes"),
              QString("Burn"), QString("Bruise"), QString("Hot swarf struck the welder's arm.")})
            QVERIFY2(acc.contains(s), qPrintable(s + "\n---\n" + acc));
        const QString f2508 = pdfText(pdfs.at(1));
        QVERIFY2(f2508.contains(bob.simplified()), qPrintable(f2508));
        // The statutory form carries no first aid text.
        QVERIFY(!f2508.contains("Cooled under running water"));
        QCOMPARE(people()->value("PERSON_NAME").toString(), bob);
        // The current person has no first aid, so none is shown.
        QVERIFY(!e.injuredPage()->firstAidShown());
        e.cancelButton()->click();
    }

    // The accidents workspace of the main window opens this editor with Edit, Insert and a
    // double-click in either grid.
    void mainWindowOpensTheEditor()
    {
        QTemporaryDir config;
        // The configuration home is pointed at a temporary directory, so the settings written
        // below stay out of the real ones.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        {
            QSettings s(QStringLiteral("Velmora"), QStringLiteral("CRV"));
            s.clear();
            // The first most-recent entry points at a copy of the shell database, which the main
            // window opens at start.
            s.setValue(QStringLiteral("MRU1"), shelldb::copy(true));
        }
        TDMod mdm;
        TDModOther other;
        TFrmMain w(mdm, other, ConnectionMode::Local);
        int splashes = 0;
        // The splash is replaced by a counter that accepts at once, so start-up goes on without a
        // window.
        w.showSplash = [&splashes] {
            ++splashes;
            return true;
        };
        w.show();
        QTRY_COMPARE(splashes, 1);
        QVERIFY(mdm.isConnected());
        w.SwitchWorkspace(Workspace::AccidentReports);
        Dataset *accidents = mdm.pFIBDataSetAR;
        QVERIFY(accidents->rowCount() >= 1);
        QStringList seen;
        auto closeNext = [&](bool cancel) {
            // Records state/key/address answer for the modal accident editor, or "none" when no
            // such window is up. It clicks Cancel only when asked.
            QTimer::singleShot(0, [&seen, &mdm, cancel] {
                auto *e = qobject_cast<TFrmAR *>(QApplication::activeModalWidget());
                seen << (e ? QString::number(int(mdm.pFIBDataSetAR->state())) + "/" +
                                 mdm.pFIBDataSetAR->text("ACCIDENT_NBR") + "/" + mdm.pFIBDataSetAR->text(kDID)
                           : QString("none"));
                if (e && cancel)
                    e->cancelButton()->click();
                else if (e)
                    e->close();
            });
        };
        const QString first = accidents->text("ACCIDENT_NBR");
        const QString did = accidents->text(kDID);
        const QString browse = QString::number(int(Dataset::State::Browse));
        closeNext(false);
        w.RzToolButtonEdit->trigger();
        closeNext(true);
        w.RzToolButtonInsert->trigger();
        QCOMPARE(accidents->state(), Dataset::State::Browse);

        TFramePanel *panel = w.panel(Workspace::AccidentReports);
        // A double-click on row 0 of either grid must open the first accident, just as Edit does.
        for (DatasetGrid *grid : {panel->grid(), panel->secondGrid()}) {
            QVERIFY(grid && grid->model()->rowCount() >= 1);
            closeNext(false);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(grid->model()->index(0, 0)).center());
        }
        // Edit opens the first accident. Insert opens a new record with no key and the address
        // answer Yes. Each grid opens the first accident again.
        QCOMPARE(seen,
                 (QStringList{browse + "/" + first + "/" + did, QString::number(int(Dataset::State::Insert)) + "//Yes",
                              browse + "/" + first + "/" + did, browse + "/" + first + "/" + did}));
        QVERIFY(Messages::texts().isEmpty());
        w.close();
    }
};

// Creates the application that the widget tests need and runs every private slot of the fixture.
QTEST_MAIN(TstAREditor)
#include "tst_areditor.moc"
