// The accident editor's RIDDOR notice on a real database, driven offscreen: what it says for the
// answers stored, that it follows answers as they are typed, and that its button marks the
// accident reportable the way the user's own answer does, saving nothing by itself.
#include "AccidentDb.h"

#include "data/ChoicePrompt.h"
#include "data/ErrorHandler.h"

#include "ui/controls/DBChoiceControls.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/TFrmAR.h"
#include "ui/editors/ar/ARIncidentPage.h"
#include "ui/editors/ar/RiddorNotice.h"
#include "ui/widgets/WindowTable.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Answers stored in the injured person's WAS_THE_INJURY. The rows below show that kMajor is
// classed as a specified injury, and that kMinor alone gives no notice unless the accident is
// marked reportable.
const QString kMajor = QStringLiteral("A major injury or condition");
const QString kMinor = QStringLiteral("Not serious - Not Reportable.");
// This answer is classed as an over-seven-day incapacity. It gets a longer deadline than the
// others: in the "over three days" row, an incident one day ago is due by day(14).
const QString kOverThree = QStringLiteral("An injury to an employee or self-employed person which prevented them doing "
                                          "their normal work for more than 3 days");
// Text added after the deadline when an answer makes the accident only possibly reportable, as
// when HOSPITAL_24HR is "Yes" on a minor injury.
const QString kPossibleNote = QStringLiteral("Possible: unconsciousness is reportable when caused by a head injury or "
                                             "asphyxia; resuscitation or more than 24 hours in hospital when after "
                                             "work in an enclosed space.");

// Formats a date relative to today in the dd/MM/yyyy form the notice prints. day(-2) is two days
// ago, so expected texts stay right whatever day the test runs.
QString day(int fromToday)
{
    return QDate::currentDate().addDays(fromToday).toString(QStringLiteral("dd/MM/yyyy"));
}

// Compares the label's WindowText colour with pure red. The rows expect this only when a deadline
// has passed and no report date is stored.
bool isRed(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

} // namespace

// Each test adds an accident and its injured people to the database, makes it current, and opens a
// TFrmAR on it. It then reads the RiddorNotice and checks the accident dataset and the tables.
class TstRiddorNotice : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccidentDb> db;
    TDMod &dm() { return *db->dm; }
    // The accident dataset. Its state shows whether the editor has started an edit, and its values
    // show what the notice's buttons wrote.
    Dataset *ar() { return dm().pFIBDataSetAR; }

    // Makes the accident current so that a TFrmAR built next opens on it.
    void current(int accident) { QVERIFY(db->makeCurrent(accident)); }

private slots:
    // One AccidentDb serves the whole run. The editor windows are declared once, before any TFrmAR
    // is built.
    void initTestCase()
    {
        db = std::make_unique<AccidentDb>();
        declareEditorWindows();
    }
    // Clears the message log and scripted answers so that each test's Messages::texts() checks see
    // only its own messages. The workspace is opened again for every test.
    void init()
    {
        Messages::clearLog();
        Messages::resetScript();
        db->openWorkspace();
    }
    // Fails the test if any dataset cannot be closed.
    void cleanup() { QVERIFY(dm().closeAllDataSets()); }
    void cleanupTestCase() { db.reset(); }

    // Each row gives the incident day relative to today, the extra accident fields to store, and
    // the injury answer. It also gives the notice text expected (empty means hidden), whether it
    // is red, and whether the mark button shows. Most deadlines are ten days after the incident:
    // an incident three days ago is due by day(7).
    void saysWhereTheAccidentStands_data()
    {
        QTest::addColumn<int>("incident"); // days from today
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("injury");
        QTest::addColumn<QString>("text"); // empty: no notice
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("button");
        // Only the incident date is stored, so the accident is not marked reportable and the mark
        // button is offered.
        QTest::newRow("classified, marked No")
            << -3 << QVariantMap{} << kMajor
            << "Reportable under RIDDOR: a specified injury. Notify without delay. Report by " + day(7) + "." << false
            << true;
        // -12 + 10 = -2: the deadline was two days ago, so "Overdue by 2 days." is added and the
        // text turns red.
        QTest::newRow("classified, marked No, overdue")
            << -12 << QVariantMap{} << kMajor
            << "Reportable under RIDDOR: a specified injury. Notify without delay. Report by " + day(-2) +
                   ". Overdue by 2 days."
            << true << true;
        // An incident one day ago is due fifteen days after it, by day(14). The text stays
        // conditional on the incapacity lasting more than 7 days.
        QTest::newRow("over three days")
            << -1 << QVariantMap{}
            << "An injury to an employee or self-employed person which prevented them doing their normal work for "
               "more than 3 days"
            << "Reportable under RIDDOR if the incapacity lasts more than 7 days: an over-seven-day incapacity. "
               "Report by " +
                   day(14) + ". Record it in any case."
            << false << true;
        // Once marked, the wording changes to "To be reported… by" and the button goes. -9 + 10
        // leaves 1 day.
        QTest::newRow("marked, days left")
            << -9 << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"}} << kMajor
            << "To be reported under RIDDOR (a specified injury) by " + day(1) + ": 1 day left. Notify without delay."
            << false << false;
        // -10 + 10 = 0 gives "due today". This is not yet overdue, so the text is not red.
        QTest::newRow("marked, due today")
            << -10 << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"}} << kMajor
            << "To be reported under RIDDOR (a specified injury) by " + day(0) + ": due today. Notify without delay."
            << false << false;
        // -20 + 10 = -10: overdue by 10 days, in red.
        QTest::newRow("marked, overdue") << -20 << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"}} << kMajor
                                         << "To be reported under RIDDOR (a specified injury) by " + day(-10) +
                                                ": overdue by 10 days. Notify without delay."
                                         << true << false;
        // Marked by hand with a minor answer: no category in brackets and no "Notify without
        // delay". -2 + 10 leaves 8 days.
        QTest::newRow("marked, no category")
            << -2 << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"}} << kMinor
            << "To be reported under RIDDOR by " + day(8) + ": 8 days left." << false << false;
        // Deadline day(-10), reported day(-7): three days late. This is shown but not red.
        QTest::newRow("reported late") << -20
                                       << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"},
                                                      {"REPORT_DATE", QDate::currentDate().addDays(-7)}}
                                       << kMajor << "Reported 3 days late." << false << false;
        // A report date on the deadline itself hides the notice.
        QTest::newRow("reported in time")
            << -20 << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"}, {"REPORT_DATE", QDate::currentDate().addDays(-10)}}
            << kMajor << QString() << false << false;
        // A minor answer on an unmarked accident shows no notice.
        QTest::newRow("not reportable") << -3 << QVariantMap{} << kMinor << QString() << false << false;
        // __WAS is not an accident field. The test moves it into the injured person's
        // WAS_THE_PERSON. A major injury to someone not at work is only possibly reportable; -1 +
        // 10 gives day(9).
        QTest::newRow("member of the public, major injury")
            << -1 << QVariantMap{{"__WAS", "a member of the public"}} << kMajor
            << "Possibly reportable under RIDDOR: a person not at work taken to hospital. If so, notify without "
               "delay. Report by " +
                   day(9) +
                   ". Possible: a person not at work is reportable when taken from the scene to hospital for "
                   "treatment."
            << false << true;
    }
    // Builds an accident from the row, opens the editor on it, and checks the notice against the
    // row. Colour and button are checked only when the notice shows.
    void saysWhereTheAccidentStands()
    {
        QFETCH(int, incident);
        QFETCH(QVariantMap, stored);
        QFETCH(QString, injury);
        QFETCH(QString, text);
        QFETCH(bool, red);
        QFETCH(bool, button);
        // The date is set here, from the row's offset, so the rows stay relative to today.
        stored.insert("INCIDENT_DATE", QDate::currentDate().addDays(incident));
        // take() removes __WAS so that it is not written as an accident column.
        const QVariant was = stored.take("__WAS");
        const int nbr = db->addAccident(stored);
        QVariantMap person{{"WAS_THE_INJURY", injury}};
        if (was.isValid()) person.insert("WAS_THE_PERSON", was);
        db->addInjured(nbr, "Ann Lee", person);
        current(nbr);
        TFrmAR e(dm());
        e.show();
        RiddorNotice *n = e.riddorNotice();
        // isVisibleTo(&e) checks the notice's own visibility within the editor, whatever the
        // window's state on screen.
        QCOMPARE(n->isVisibleTo(&e), !text.isEmpty());
        if (!text.isEmpty()) {
            QCOMPARE(n->message()->text(), text);
            QCOMPARE(isRed(n->message()), red);
            QCOMPARE(n->markButton()->isVisibleTo(&e), button);
        }
        QCOMPARE(ar()->state(), Dataset::State::Browse); // looking changes nothing
        // Closes the editor without saving.
        e.cancelButton()->click();
    }

    // The button answers "Yes" as the user would: the record is being edited, the reporting
    // questions show, the notice turns to the deadline; only OK saves it.
    void buttonMarksReportable()
    {
        // Incident four days ago with a specified injury: the deadline is six days ahead once
        // marked.
        const int nbr = db->addAccident({{"INCIDENT_DATE", QDate::currentDate().addDays(-4)}});
        db->addInjured(nbr, "Ann Lee", {{"WAS_THE_INJURY", kMajor}});
        current(nbr);
        TFrmAR e(dm());
        // A fixed window size, so the layout checks below run at a known width.
        e.resize(1366, 768);
        e.show();
        RiddorNotice *n = e.riddorNotice();
        QVERIFY(n->isVisibleTo(&e));
        // Above the tabs, whole.
        QVERIFY(n->mapTo(&e, QPoint(0, n->height())).y() <= e.tabs()->mapTo(&e, QPoint(0, 0)).y());
        QLabel *m = n->message();
        // A word-wrapped label at least as tall as heightForWidth shows its whole text.
        QVERIFY(m->height() >= m->heightForWidth(m->width()));
        // The screenshot is saved only when CRV_SHOT_DIR is set.
        if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
            e.grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath("riddor-notice.png"));

        // Clicking the button must put the accident into Edit, set RIDDOR_REPORTABLE to "Yes", and
        // show "Yes" in the page's combo box, as if the user had picked it.
        QTest::mouseClick(n->markButton(), Qt::LeftButton);
        QCOMPARE(ar()->state(), Dataset::State::Edit);
        QCOMPARE(ar()->value("RIDDOR_REPORTABLE").toString(), QString("Yes"));
        ARIncidentPage *p = e.incidentPage();
        QCOMPARE(p->control<DBComboBox>("RIDDOR_REPORTABLE")->currentText(), QString("Yes"));
        // The reporting questions appear once the accident is marked, just as they do after the
        // user's own answer.
        for (const char *c : {"RIDDOR_HOW_REPORTED", "REPORT_DATE"})
            QVERIFY2(p->control(c)->isVisibleTo(&e), c);
        // -4 + 10 leaves 6 days.
        QCOMPARE(n->message()->text(), "To be reported under RIDDOR (a specified injury) by " + day(6) +
                                           ": 6 days left. Notify without delay.");
        QVERIFY(!n->markButton()->isVisibleTo(&e));
        // The table still holds 'No': the click changed only the record being edited.
        QCOMPARE(db->count("ACCIDENT", QStringLiteral("ACCIDENT_NBR = %1 AND RIDDOR_REPORTABLE = 'No'").arg(nbr)), 1);
        if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
            e.grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath("riddor-notice-marked.png"));

        // A report date given: the notice goes.
        runCommand([this] { ar()->setValue("REPORT_DATE", QDate::currentDate()); });
        // A report date within the deadline hides the notice, as in the "reported in time" row.
        QVERIFY(!n->isVisibleTo(&e));
        // OK posts the edit; only now does the table hold 'Yes'.
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        QCOMPARE(db->count("ACCIDENT", QStringLiteral("ACCIDENT_NBR = %1 AND RIDDOR_REPORTABLE = 'Yes'").arg(nbr)), 1);
        // No message box was raised at any point in the test.
        QVERIFY(Messages::texts().isEmpty());
    }

    // An injured person's answer, still being typed, already counts.
    void followsInjuredPersonsAnswers()
    {
        // Two injured people, both with minor answers, on an accident from yesterday: no notice at
        // first.
        const int nbr = db->addAccident({{"INCIDENT_DATE", QDate::currentDate().addDays(-1)}});
        db->addInjured(nbr, "Ann Lee", {{"WAS_THE_INJURY", kMinor}});
        db->addInjured(nbr, "Bob Lyle", {{"WAS_THE_INJURY", kMinor}});
        current(nbr);
        TFrmAR e(dm());
        e.show();
        RiddorNotice *n = e.riddorNotice();
        QVERIFY(!n->isVisibleTo(&e));
        Dataset *people = dm().pFIBDataSetAccPer;
        // Moves the people dataset to the second injured person.
        QVERIFY(people->locate("PERSON_NAME", "Bob Lyle"));
        // The edit is not posted. The notice must react to the unposted value.
        QVERIFY(runCommand([&] {
            people->edit();
            people->setValue("HOSPITAL_24HR", "Yes");
        }));
        QVERIFY(n->isVisibleTo(&e));
        // A 24-hour hospital stay on a minor answer makes the accident possibly a specified
        // injury: -1 + 10 gives day(9), followed by kPossibleNote.
        QCOMPARE(n->message()->text(), "Possibly reportable under RIDDOR: a specified injury. If so, notify without "
                                       "delay. Report by " +
                                           day(9) + ". " + kPossibleNote);
        // A fatality replaces the possible case with a certain one: "a death", with the same
        // deadline and no note.
        QVERIFY(runCommand([&] { people->setValue("WAS_THE_INJURY", "A fatality"); }));
        QCOMPARE(n->message()->text(),
                 "Reportable under RIDDOR: a death. Notify without delay. Report by " + day(9) + ".");
        e.cancelButton()->click();
        // isVisibleTo ignores the editor itself being hidden. So this shows that the notice went
        // back to the stored minor answers once the edits were cancelled.
        QVERIFY(!n->isVisibleTo(&e));
    }

    // "Not reportable…" records the reason with the category it answers; OK saves it with the
    // database's who and when, and the accident leaves the list. Answers that make another
    // category apply bring the flag back; "Undo decision" takes the decision away.
    void decisionClearsTheFlagItAnswered()
    {
        // Incident five days ago with an over-seven-day answer: the accident starts in
        // OUTSTANDING_RIDDOR.
        const int nbr = db->addAccident({{"INCIDENT_DATE", QDate::currentDate().addDays(-5)}});
        db->addInjured(nbr, "Ann Lee", {{"WAS_THE_INJURY", kOverThree}});
        const QString listed = QStringLiteral("ACCIDENT_NBR = %1").arg(nbr);
        QCOMPARE(db->count("OUTSTANDING_RIDDOR", listed), 1);
        const QString reason = QStringLiteral("Incapacity did not last more than 7 days");
        {
            current(nbr);
            TFrmAR e(dm());
            e.show();
            RiddorNotice *n = e.riddorNotice();
            // Before any decision, only "Not reportable…" is offered, not "Undo decision".
            QVERIFY(n->decideButton()->isVisibleTo(&e));
            QVERIFY(!n->undoButton()->isVisibleTo(&e));
            // Cancelled: nothing changes.
            Messages::resetChoices();
            // Scripts the next choice prompt to be cancelled. The click must then leave the
            // accident in Browse.
            Messages::answerNextChoice(std::nullopt);
            QTest::mouseClick(n->decideButton(), Qt::LeftButton);
            QCOMPARE(ar()->state(), Dataset::State::Browse);

            // The reason is given with spaces around it. The message and the stored value both
            // show it trimmed.
            Messages::answerNextChoice("  " + reason + "  ");
            QTest::mouseClick(n->decideButton(), Qt::LeftButton);
            // The prompt offers exactly RiddorNotice::decisionReasons().
            QCOMPARE(Messages::choiceLog().last().choices, RiddorNotice::decisionReasons());
            QCOMPARE(ar()->state(), Dataset::State::Edit);
            // The message names the category that the decision answers.
            QCOMPARE(n->message()->text(),
                     "Decided not reportable under RIDDOR (an over-seven-day incapacity): " + reason + ".");
            QVERIFY(n->undoButton()->isVisibleTo(&e));
            // While decided, neither decide nor mark is offered; only undo is.
            QVERIFY(!n->decideButton()->isVisibleTo(&e) && !n->markButton()->isVisibleTo(&e));
            if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
                e.grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath("riddor-decided.png"));
            e.okButton()->click();
            QVERIFY(!e.isVisible());
        }
        // After OK the row holds the trimmed reason and the category as stored text. Who decided
        // is the database's CURRENT_USER, and when decided is filled in.
        QCOMPARE(db->count("ACCIDENT", listed + QStringLiteral(" AND RIDDOR_DECISION_REASON = '%1' AND "
                                                               "RIDDOR_DECIDED_CATEGORY = 'Over-seven-day incapacity' "
                                                               "AND RIDDOR_DECIDED_BY = CURRENT_USER AND "
                                                               "RIDDOR_DECIDED_ON IS NOT NULL")
                                                    .arg(reason)),
                 1);
        // A decided accident leaves the outstanding list.
        QCOMPARE(db->count("OUTSTANDING_RIDDOR", listed), 0);
        {
            current(nbr);
            TFrmAR e(dm());
            e.show();
            RiddorNotice *n = e.riddorNotice();
            // Reopened, the message adds today's date and who decided. Only fragments are checked,
            // since the user name depends on the connection.
            QVERIFY2(n->message()->text().contains(" on " + day(0) + ": " + reason + "."),
                     qPrintable(n->message()->text()));
            QVERIFY2(n->message()->text().contains(") by "), qPrintable(n->message()->text()));
            // Another answer, another category: the decision no longer counts.
            Dataset *people = dm().pFIBDataSetAccPer;
            // A specified-injury answer brings in a category that the decision did not cover, so
            // the flag and the decide button come back.
            QVERIFY(runCommand([&] {
                people->edit();
                people->setValue("WAS_THE_INJURY", kMajor);
            }));
            QVERIFY(n->message()->text().startsWith("Reportable under RIDDOR: a specified injury."));
            QVERIFY(n->decideButton()->isVisibleTo(&e));
            // Cancelling the person's edit restores the over-seven-day answer, and the stored
            // decision applies again.
            QVERIFY(runCommand([&] { people->cancel(); }));
            QVERIFY(n->undoButton()->isVisibleTo(&e));
            // Undo clears the decision in the record being edited, and the notice returns to its
            // conditional over-seven-day text.
            QTest::mouseClick(n->undoButton(), Qt::LeftButton);
            QVERIFY(
                n->message()->text().startsWith("Reportable under RIDDOR if the incapacity lasts more than 7 days"));
            e.okButton()->click();
        }
        // Saved with OK, the reason and decider are null again, and the accident is outstanding
        // once more.
        QCOMPARE(db->count("ACCIDENT", listed + QStringLiteral(" AND RIDDOR_DECISION_REASON IS NULL AND "
                                                               "RIDDOR_DECIDED_BY IS NULL")),
                 1);
        QCOMPARE(db->count("OUTSTANDING_RIDDOR", listed), 1);
        QVERIFY(Messages::texts().isEmpty());
    }

    // A reported accident whose injured person's injury is changed to a fatality: the notice
    // says so at once; saved, the accident is listed again until the death's report date is in.
    void deathAfterReportIsNotifiedAgain()
    {
        // Marked and reported two days after an incident a month ago: nothing is outstanding and
        // no notice shows.
        const int nbr = db->addAccident({{"INCIDENT_DATE", QDate::currentDate().addDays(-30)},
                                         {"RIDDOR_REPORTABLE", "Yes"},
                                         {"REPORT_DATE", QDate::currentDate().addDays(-28)}});
        db->addInjured(nbr, "Ann Lee", {{"WAS_THE_INJURY", kMajor}});
        const QString text = QStringLiteral("A death within one year of a reported accident must be notified without "
                                            "delay.");
        const QString listed = QStringLiteral("ACCIDENT_NBR = %1").arg(nbr);
        {
            current(nbr);
            TFrmAR e(dm());
            e.show();
            RiddorNotice *n = e.riddorNotice();
            QVERIFY(!n->isVisibleTo(&e));
            Dataset *people = dm().pFIBDataSetAccPer;
            // Changing the injured person's answer to a fatality, unposted, shows the death notice
            // at once.
            QVERIFY(runCommand([&] {
                people->edit();
                people->setValue("WAS_THE_INJURY", "A fatality");
            }));
            QVERIFY(n->isVisibleTo(&e));
            QCOMPARE(n->message()->text(), text);
            e.okButton()->click();
            QVERIFY(!e.isVisible());
        }
        // After OK, the accident is listed again with no days left and an immediate notification.
        QCOMPARE(db->count("OUTSTANDING_RIDDOR", listed + " AND DAYS_LEFT = 0 AND NOTIFY = 'Without delay'"), 1);
        {
            current(nbr);
            TFrmAR e(dm());
            e.show();
            // Reopened, the same text comes from the saved answers.
            QCOMPARE(e.riddorNotice()->message()->text(), text);
            // A death report date ends it: the notice hides, and after OK the accident leaves the
            // list.
            QVERIFY(runCommand([this] { ar()->setValue("DEATH_REPORT_DATE", QDate::currentDate()); }));
            QVERIFY(!e.riddorNotice()->isVisibleTo(&e));
            e.okButton()->click();
        }
        QCOMPARE(db->count("OUTSTANDING_RIDDOR", listed), 0);
        QVERIFY(Messages::texts().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication the editors need before running the slots.
QTEST_MAIN(TstRiddorNotice)
#include "tst_riddornotice.moc"
