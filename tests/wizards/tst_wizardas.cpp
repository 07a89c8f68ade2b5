// The DSE assessment wizard as the program runs it: the Wizards menu's command loads the real
// library, the test drives its pages and reads the assessment back from the database.
#include "WizardProgram.h"

#include "data/Messages.h"
#include "data/UserLocale.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

using namespace wizdrv;

namespace {

// Finds the editor in two steps: first the wizard's child with the given name, then that child's
// own child named "date". Callers therefore pass the outer widget's name, such as
// "dtAssessmentDate", and get the QDateEdit inside it.
QDateEdit *dateBox(QWidget *wiz, const char *name)
{
    return child<QDateEdit>(child(wiz, QLatin1String(name)), "date");
}

// Builds dates with the same UserLocale rules that the expected action descriptions and log lines
// below depend on. The expectations hold only if the wizard formats dates this way too.
QString shortDate(const QDate &d)
{
    return UserLocale::shortDate(d);
}

} // namespace

// Qt Test runs each private slot as a test case. Every case starts the program on a fresh copy of
// the shell database, drives the wizard inside the onNextModal callback and checks the database,
// messages and log once runWizard has returned.
class TestWizardAS : public QObject
{
    Q_OBJECT

private slots:
    // Enters m_home once, before the first test case runs.
    void initTestCase() { m_home.enter(); }
    // Called by Qt Test before every test function, so no case sees the state that
    // PrivateHome::reset() clears from the previous one.
    void init() { PrivateHome::reset(); }

    void assessmentEndToEnd();
    void exitCreatesNothing();
    void noOptionsRow();
    void answerRefused();

private:
    // Entered once in initTestCase and kept for the whole run; init only calls the static reset.
    PrivateHome m_home;
};

// Every page: its checks, the computed next date, every question answered, the problem details
// shown and cleared, two actions and the notes; then the rows and the log.
void TestWizardAS::assessmentEndToEnd()
{
    // The program and the sql connection below open the same file, p.path, so rows the wizard
    // writes can be read back directly.
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // Fixes the period at 365 days, so the next date is predictable. For example, 1 March 2008
    // plus 365 days gives 1 March 2009, because 2008's leap day falls before March.
    sql.exec(QStringLiteral("UPDATE OPTIONS SET DSE_ASSESSMENT_PERIOD = 365"));
    // Names are read from the copy by employee number rather than written into the test, so the
    // expected strings follow the database's FULL_NAME.
    const QString user = sql.scalar("SELECT FULL_NAME FROM PERSON WHERE EMP_NBR = 'E1003'").toString();
    const QString assessor = sql.scalar("SELECT FULL_NAME FROM PERSON WHERE EMP_NBR = 'E1001'").toString();
    // The loop below answers every row but the last, row 1 takes a typed comment, and the last row
    // is left for Next to catch. All of this needs at least three questions.
    const int questions = sql.scalar("SELECT COUNT(*) FROM DSE_ASSESSMENT_QUESTION_LIST").toInt();
    QVERIFY(questions >= 3);
    const QDate today = QDate::currentDate();
    const QDate assessed(2008, 3, 1);
    // pages gets the active page right after each Next that a missing field refuses; refs gets the
    // question references in list order, for the database checks.
    QStringList pages, refs;
    // Set only if Exit hid the wizard; it is checked after runWizard, so a callback that stops
    // early fails the test.
    bool drove = false;

    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        QCOMPARE(wiz->windowTitle(), QStringLiteral("DSE Assessment Wizard"));
        QCOMPARE(wiz->parentWidget(), &p.w);
        QCOMPARE(activePage(wiz), QStringLiteral("tsMain"));
        QVERIFY(!child<QPushButton>(wiz, "btnBack")->isEnabled());
        QCOMPARE(wiz->focusWidget()->objectName(), QStringLiteral("cbDSEUserName"));
        shot(wiz, "dse1-main-empty");
        // Next with no user chosen stays on tsMain and gives the first required-field message in
        // the list checked after the run.
        click(wiz, "btnNext");
        QVERIFY(choose(wiz, "cbDSEUserName", user));
        click(wiz, "btnNext");
        // The user is set but the equipment is not, so Next is refused again with the 'Equipment
        // Id' message and tsMain is recorded.
        pages << activePage(wiz);
        QVERIFY(choose(wiz, "cbEquipmentId", "LT-002"));
        // Choosing the equipment fills the five read-only fields from its record. They are joined
        // with '|' so that one comparison covers them all.
        QCOMPARE(text(wiz, "edSerialNo") + '|' + text(wiz, "edDescription") + '|' + text(wiz, "edDepartment") + '|' +
                     text(wiz, "edLocation") + '|' + text(wiz, "edSubLocation"),
                 QStringLiteral("NB5520-1187|Laptop Computer|Office|Main Office|Manager's office"));
        shot(wiz, "dse1-main");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsDetails"));
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isEnabled());

        // Today's assessment is due again after the period of the options; a new date moves it.
        QCOMPARE(dateBox(wiz, "dtAssessmentDate")->date(), today);
        QCOMPARE(dateBox(wiz, "dtTrainingDate")->date(), today);
        QCOMPARE(dateBox(wiz, "dtNextAssessmentDate")->date(), today.addDays(365));
        // The next date is computed, not typed: the box is disabled and only follows the
        // assessment date.
        QVERIFY(!child(wiz, "dtNextAssessmentDate")->isEnabled());
        for (const char *c : {"cbOnlineAssessment", "cbAttendedTraining", "cbSentInfo"})
            QCOMPARE(text(wiz, c), QStringLiteral("No"));
        dateBox(wiz, "dtAssessmentDate")->setDate(assessed);
        // The shown text follows the new assessment date: 1 March 2008 plus the 365-day period is
        // 1 March 2009, displayed as 01.03.2009.
        QCOMPARE(dateBox(wiz, "dtNextAssessmentDate")->text(), QStringLiteral("01.03.2009"));
        QVERIFY(choose(wiz, "cbOnlineAssessment", "Yes"));
        QVERIFY(choose(wiz, "cbSentInfo", "Yes"));
        shot(wiz, "dse2-details");
        // No assessor is chosen yet, so Next stays on tsDetails with the 'Assessor Name' message
        // and that page is recorded.
        click(wiz, "btnNext");
        pages << activePage(wiz);
        QVERIFY(choose(wiz, "cbAssessorName", assessor));
        // Back to the first page and forward again keeps what was chosen.
        click(wiz, "btnBack");
        QCOMPARE(activePage(wiz), QStringLiteral("tsMain"));
        QVERIFY(!child<QPushButton>(wiz, "btnBack")->isEnabled());
        click(wiz, "btnNext");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsQuestions"));

        // The first row is selected; answering writes the row's Answer column.
        auto *list = child<QTreeWidget>(wiz, "lvQuestions");
        // One row per entry of DSE_ASSESSMENT_QUESTION_LIST.
        QCOMPARE(list->topLevelItemCount(), questions);
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QVERIFY(child(wiz, "pnlQuestion")->isVisible());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            refs << list->topLevelItem(i)->text(0);
        // The rows come sorted by reference. The database comparison later relies on this when it
        // orders the saved answers by REF_ID.
        QVERIFY(std::is_sorted(refs.begin(), refs.end()));
        QCOMPARE(text(wiz, "cbAnswer"), QString());
        // Answers every row except the last (i + 1 < count), alternating Yes on even rows and No
        // on odd ones. For example, three rows give Yes, No and none.
        for (int i = 0; i + 1 < list->topLevelItemCount(); ++i) {
            list->setCurrentItem(list->topLevelItem(i));
            // Selecting a row shows column 1, the question text, in the read-only question box.
            QCOMPARE(child<QPlainTextEdit>(wiz, "mmQuestion")->toPlainText(), list->topLevelItem(i)->text(1));
            QVERIFY(choose(wiz, "cbAnswer", i % 2 ? "No" : "Yes"));
            QCOMPARE(list->topLevelItem(i)->text(2), i % 2 ? QStringLiteral("No") : QStringLiteral("Yes"));
        }
        // Row 1 gets a typed comment. A 90-character text is cut to 80, then the short comment is
        // typed again so that the saved value is known.
        list->setCurrentItem(list->topLevelItem(1));
        setText(wiz, "mmComments", "Brightness knob stiff");
        // The comment column holds 80 characters.
        setText(wiz, "mmComments", QString(90, QLatin1Char('c')));
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmComments")->toPlainText().size(), 80);
        setText(wiz, "mmComments", "Brightness knob stiff");
        list->setCurrentItem(list->topLevelItem(0));
        // Returning to row 0 shows its stored answer, so the combo reads the row, not the last
        // choice.
        QCOMPARE(text(wiz, "cbAnswer"), QStringLiteral("Yes"));
        shot(wiz, "dse3-questions");
        // The last row has no answer: Next selects it and stays.
        click(wiz, "btnNext");
        pages << activePage(wiz);
        QCOMPARE(list->currentItem(), list->topLevelItem(questions - 1));
        // The last row answered No makes the saved answers for three rows Yes, No and No.
        QVERIFY(choose(wiz, "cbAnswer", "No"));
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsRisk"));

        // Defaults on entry to tsRisk: Low risk, and the details box is hidden until problems are
        // marked Yes.
        QCOMPARE(text(wiz, "cbRiskStatus"), QStringLiteral("Low"));
        QVERIFY(child(wiz, "mmProblemDetails")->isHidden());
        QVERIFY(choose(wiz, "cbOutstandingProblems", "Yes"));
        QVERIFY(child(wiz, "mmProblemDetails")->isVisible());
        setText(wiz, "mmProblemDetails", "Typed and withdrawn");
        QVERIFY(choose(wiz, "cbOutstandingProblems", "No"));
        QVERIFY(child(wiz, "mmProblemDetails")->isHidden());
        QVERIFY(choose(wiz, "cbOutstandingProblems", "Yes"));
        // Switching outstanding problems to No clears the details, so the withdrawn text is not
        // saved.
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmProblemDetails")->toPlainText(), QString());
        setText(wiz, "mmProblemDetails", "Glare from the window");
        QVERIFY(choose(wiz, "cbRiskStatus", "High"));
        setText(wiz, "edDocuments", "H&S share, DSE folder");
        shot(wiz, "dse4-risk");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tshActions"));

        QWidget *frame = child(wiz, "TframeActions");
        QCOMPARE(text(frame, "lblCaption"), QStringLiteral("Create Actions for DSE Assessment"));
        // Enters one complete action, then New opens an empty one. Next then fails on its missing
        // category, and tshActions is recorded.
        enterFrameAction(frame, "Not Started", "High", "Fit a blind to the window");
        click(frame, "btnNew");
        click(wiz, "btnNext");
        pages << activePage(wiz);
        // Completes the second action with the first category and the second owner, so that Next
        // can leave the page.
        chooseIndex(frame, "cbCategory", 0);
        chooseIndex(frame, "cbOwner", 1);
        QVERIFY(choose(frame, "cbStatus", "In Progress"));
        QVERIFY(choose(frame, "cbPriority", "Low"));
        setText(frame, "mmActionToBeTaken", "Replace the chair");
        shot(wiz, "dse5-actions");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsNotes"));
        // The caption stays "&Next >" on the last input page, even though this Next saves the
        // assessment.
        QCOMPARE(child<QPushButton>(wiz, "btnNext")->text(), QStringLiteral("&Next >"));
        setText(child(wiz, "tsNotes"), "mmNotes", "Follow up in a month");
        shot(wiz, "dse6-notes");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        QCOMPARE(text(wiz, "lblResult"), QStringLiteral("DSE Assessment sucessfully added"));
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isHidden());
        // After saving, only Exit is of use: Back is hidden and Next is disabled.
        QVERIFY(!child<QPushButton>(wiz, "btnNext")->isEnabled());
        shot(wiz, "dse7-result");
        click(wiz, "btnExit");
        // Exit after a save closes the wizard without asking; this test queues no prompt answer.
        drove = !wiz->isVisible();
    });
    p.runWizard(QStringLiteral("ActionWizDSE"));
    QVERIFY(drove);
    // One entry for each page where Next was refused; the refusals on tsMain and tsQuestions that
    // are not recorded are not listed.
    QCOMPARE(pages, QStringList({"tsMain", "tsDetails", "tsQuestions", "tshActions"}));

    // The largest number is taken as the new assessment, which holds only while nothing else adds
    // rows to the copy.
    const int n = sql.scalar("SELECT MAX(DSE_ASSESSMENT_NBR) FROM DSE_ASSESSMENT").toInt();
    QVERIFY(n > 0);
    // Five required-field messages, in the order the refusals happened, then the success message
    // with the new number.
    QCOMPARE(Messages::texts(),
             QStringList({"Field 'DSE User Name' must have a value!", "Field 'Equipment Id' must have a value!",
                          "Field 'Assessor Name' must have a value!", "Field 'Answer' must have a value!",
                          "Field 'Category' must have a value!",
                          QStringLiteral("DSE Assessment No. %1 was successfully created").arg(n)}));
    QCOMPARE(p.w.currentWorkspace(), Workspace::DSEAssessments);
    // The dataset named pFIBDataSetDSEAss is left on the new assessment's number.
    QCOMPARE(p.dm.dataset(QStringLiteral("pFIBDataSetDSEAss"))->value(QStringLiteral("DSE_ASSESSMENT_NBR")).toInt(), n);

    const QString nbr = QString::number(n);
    // Expected values: cbSentInfo is stored as RECEIVED_INFO (Yes), and attended training keeps
    // its default No.
    QCOMPARE(sql.scalar("SELECT EQUIPMENT_ID || '|' || ASSESSOR_NAME || '|' || DSE_USER_NAME || '|' || "
                        "ONLINE_ASSESSMENT || '|' || DOCUMENTATION_LOCATION || '|' || ATTENDED_TRG || '|' || "
                        "RECEIVED_INFO || '|' || RISK_STATUS || '|' || OUTSTANDING_PROBLEMS || '|' || "
                        "CAST(PROBLEM_DETAILS AS VARCHAR(100)) || '|' || CAST(NOTES AS VARCHAR(100)) "
                        "FROM DSE_ASSESSMENT WHERE DSE_ASSESSMENT_NBR = " +
                        nbr)
                 .toString(),
             QStringLiteral("LT-002|%1|%2|Yes|H&S share, DSE folder|No|Yes|High|Yes|Glare from the window|"
                            "Follow up in a month")
                 .arg(assessor, user));
    // The stored assessment date is the one typed, not today.
    QCOMPARE(sql.scalar("SELECT ASSESSMENT_DATE FROM DSE_ASSESSMENT WHERE DSE_ASSESSMENT_NBR = " + nbr).toDate(),
             assessed);
    // The training date is kept although no training was attended.
    QCOMPARE(sql.scalar("SELECT TRG_DATE FROM DSE_ASSESSMENT WHERE DSE_ASSESSMENT_NBR = " + nbr).toDate(), today);
    // The stored next date matches the 01.03.2009 shown on tsDetails.
    QCOMPARE(
        sql.scalar("SELECT NEXT_DSE_ASSESSMENT_DATE FROM DSE_ASSESSMENT WHERE DSE_ASSESSMENT_NBR = " + nbr).toDate(),
        QDate(2009, 3, 1));

    // One answer per question, in the order of the list, with the question list's comment
    // unless one was typed.
    QStringList answers;
    // Builds the expected rows. Row 1 has the typed comment and every other row has the list's
    // comment. Answers are No on odd rows and on the last row, otherwise Yes, so three rows give
    // Yes, No, No.
    for (int i = 0; i < refs.size(); ++i) {
        const QString comment =
            i == 1 ? QStringLiteral("Brightness knob stiff")
                   : sql.scalar("SELECT COALESCE(COMMENTS, '') FROM DSE_ASSESSMENT_QUESTION_LIST WHERE REF_ID = '" +
                                refs.at(i) + "'")
                         .toString();
        answers << refs.at(i) + '|' + (i + 1 == refs.size() || i % 2 ? "No" : "Yes") + '|' + comment;
    }
    // The answer rows are ordered by REF_ID and joined with ';', so they line up with refs, which
    // the list showed in sorted order.
    QCOMPARE(sql.scalar("SELECT LIST(REF_ID || '|' || TRIM(ANSWER) || '|' || COALESCE(COMMENTS, ''), ';') FROM "
                        "(SELECT * FROM DSE_ASSESSMENT_QUESTION WHERE DSE_ASSESSMENT_NBR = " +
                        nbr + " ORDER BY REF_ID)")
                 .toString(),
             answers.join(QLatin1Char(';')));
    // Each saved answer row also carries the same question text as the list entry it came from.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM DSE_ASSESSMENT_QUESTION q JOIN DSE_ASSESSMENT_QUESTION_LIST l ON "
                        "l.REF_ID = q.REF_ID AND l.QUESTION = q.QUESTION WHERE q.DSE_ASSESSMENT_NBR = " +
                        nbr)
                 .toInt(),
             questions);

    // Actions are described by the user and the assessment date, not by today's date.
    const QString description = QStringLiteral("DSE Ass: ") + user + ' ' + shortDate(assessed);
    // Ordered by PRIORITY, 'High' sorts before 'Low'. The COALESCE of the other record numbers
    // gives 0 only when none is set, so both actions belong to the assessment alone.
    QCOMPARE(sql.scalar("SELECT LIST(ACTION_DESCRIPTION || '|' || ASSOCIATED_RECORD_TYPE || '|' || PRIORITY || '|' || "
                        "STATUS || '|' || CAST(ACTION_TO_BE_TAKEN AS VARCHAR(100)) || '|' || COALESCE(RA_NBR, "
                        "ACCIDENT_NBR, FA_NBR, 0), ';') FROM (SELECT * FROM ACTION_LIST WHERE DSE_ASSESSMENT_NBR = " +
                        nbr + " ORDER BY PRIORITY)")
                 .toString(),
             QStringList({description + "|DSE|High|Not Started|Fit a blind to the window|0",
                          description + "|DSE|Low|In Progress|Replace the chair|0"})
                 .join(QLatin1Char(';')));

    const QStringList log = wizlog::entries();
    // The first and last three entries show that the logger and data module bracket the wizard
    // form's whole lifetime.
    QCOMPARE(log.mid(0, 3), QStringList({"D [TLogger] Logger start", "D [TdmDM] DataModule created",
                                         "D [TfrmASWizard] Form created"}));
    QCOMPARE(log.mid(log.size() - 3), QStringList({"D [TfrmASWizard] Form destroyed", "D [TdmDM] DataModule destroyed",
                                                   "D [TLogger] Logger stop"}));
    // Checks that these lines appear in this order: loading, both navigation moves, the number
    // generated, the assessment and the first answer saved with its text, then the two actions.
    QVERIFY(containsInOrder(
        log,
        {"D [TfrmASWizard] [LoadRec] Start", "D [TfrmASWizard] [LoadPersons] Start",
         "D [TfrmASWizard] [LoadEquipments] Finish", "D [TfrmASWizard] [LoadQuestions] Finish",
         "D [TfrmASWizard] [LoadRec] Finish", "D [TfrmASWizard] [NextAction] Start (ActiveTab: tsMain)",
         "D [TfrmASWizard] [BackAction] Start (ActiveTab: tsDetails)",
         "D [TfrmASWizard] [NextAction] Start (ActiveTab: tsNotes)", "D [TfrmASWizard] [SaveDSEAssessment] Start",
         QStringLiteral("D [TdmDM] [GenASNBR] Successful... %1").arg(n), "D [TdmDM] [DSEAssessmentSave] Start",
         "D [TdmDM] [DSEAssessmentSave] Successfully",
         QStringLiteral("D [TdmDM] [DSEAssessmentQSave] Start (AASNBR: %1, ARefId: %2, AQuestion: %3, AAnswer: "
                        "Yes, AComments: %4)")
             .arg(nbr, refs.at(0),
                  sql.scalar("SELECT QUESTION FROM DSE_ASSESSMENT_QUESTION_LIST WHERE REF_ID = '" + refs.at(0) + "'")
                      .toString(),
                  answers.at(0).section(QLatin1Char('|'), 2)),
         "D [TdmDM] [DSEAssessmentQSave] Successfully",
         QStringLiteral("D [TframeActions] [SaveASActions] Start (ANBR: %1, AUserName: %2, ADate: %3)")
             .arg(nbr, user, shortDate(assessed)),
         "D [TdmDM] [ActionSave] Successfully", "D [TdmDM] [ActionSave] Successfully",
         "D [TframeActions] [SaveASActions] Finish", "D [TfrmASWizard] [SaveDSEAssessment] Finish"}));
    // One successful answer save per question.
    QCOMPARE(log.count("D [TdmDM] [DSEAssessmentQSave] Successfully"), questions);
    // This wizard logs no button presses of its own.
    QVERIFY(!log.join('\n').contains(QLatin1String("[TfrmASWizard] Process event")));
    // Every entry starts with "D [", so none has the "E " prefix that error entries carry in the
    // first aid tests.
    for (const QString &line : log)
        QVERIFY2(line.startsWith(QLatin1String("D [")), qPrintable(line));
}

// Exit part way: "Are you sure?", No stays, Yes leaves having written nothing.
void TestWizardAS::exitCreatesNothing()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // The three table counts are joined into one string, so one comparison before and after covers
    // the assessment, its answers and the actions.
    const QString counts = QStringLiteral("SELECT (SELECT COUNT(*) FROM DSE_ASSESSMENT) || '/' || (SELECT COUNT(*) "
                                          "FROM DSE_ASSESSMENT_QUESTION) || '/' || "
                                          "(SELECT COUNT(*) FROM ACTION_LIST) FROM RDB$DATABASE");
    const QString before = sql.scalar(counts).toString();
    bool stayed = false, left = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        // The first entries of the combos fill every required field, enough to reach tsQuestions.
        chooseIndex(wiz, "cbDSEUserName", 0);
        chooseIndex(wiz, "cbEquipmentId", 0);
        click(wiz, "btnNext");
        chooseIndex(wiz, "cbAssessorName", 0);
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsQuestions"));
        // The answer is queued before the click that raises "Are you sure?". No keeps the wizard
        // open on the same page.
        Messages::answerNext(Messages::Answer::No);
        click(wiz, "btnExit");
        stayed = wiz->isVisible();
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
        left = !wiz->isVisible();
    });
    p.runWizard(QStringLiteral("ActionWizDSE"));
    QVERIFY(stayed);
    QVERIFY(left);
    // One prompt for each Exit, then the notice that nothing was created.
    QCOMPARE(Messages::texts(), QStringList({"Are you sure?", "Are you sure?", "DSE Assessment was NOT created"}));
    // After a cancel the program stays on the Home workspace.
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    QCOMPARE(sql.scalar(counts).toString(), before);
    // No save was started, not even one that failed.
    QVERIFY(!wizlog::entries().join('\n').contains(QLatin1String("[DSEAssessmentSave]")));
}

// Without an options row the period counts as no days.
void TestWizardAS::noOptionsRow()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    // With the options table empty, the wizard has no assessment period to read.
    shelldb::Sql(p.path).exec(QStringLiteral("DELETE FROM OPTIONS"));
    QDate next;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        // The first page already holds the details dates, so the date can be read without
        // navigating.
        next = dateBox(wiz, "dtNextAssessmentDate")->date();
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
    });
    p.runWizard(QStringLiteral("ActionWizDSE"));
    // Today plus no days: the missing period counts as zero.
    QCOMPARE(next, QDate::currentDate());
}

// An answer the database refuses keeps the whole assessment out: the result page names the
// question, and leaving, the program reports that nothing was created.
void TestWizardAS::answerRefused()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // The trigger raises the new exception only for question DSE02 answered Yes. Since every row
    // below is answered Yes, that row is sure to be refused.
    sql.exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused'"));
    sql.exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE FOR DSE_ASSESSMENT_QUESTION BEFORE INSERT OR UPDATE AS BEGIN "
                            "IF (NEW.REF_ID = 'DSE02' AND NEW.ANSWER = 'Yes') THEN EXCEPTION E_TEST_REFUSED; END"));
    // Counts the assessments and answers together, so an assessment row left behind without its
    // answers would show up.
    const QString counts = QStringLiteral("SELECT (SELECT COUNT(*) FROM DSE_ASSESSMENT) || '/' || (SELECT COUNT(*) "
                                          "FROM DSE_ASSESSMENT_QUESTION) FROM RDB$DATABASE");
    const QString before = sql.scalar(counts).toString();
    QString result;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        chooseIndex(wiz, "cbDSEUserName", 0);
        chooseIndex(wiz, "cbEquipmentId", 0);
        click(wiz, "btnNext");
        chooseIndex(wiz, "cbAssessorName", 0);
        click(wiz, "btnNext");
        auto *list = child<QTreeWidget>(wiz, "lvQuestions");
        // Answers every row Yes, the last one included, so that tsQuestions lets Next through.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            list->setCurrentItem(list->topLevelItem(i));
            QVERIFY(choose(wiz, "cbAnswer", "Yes"));
        }
        // Four Nexts from tsQuestions: tsRisk, tshActions, tsNotes, then the save.
        for (int i = 0; i < 4; ++i)
            click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        result = text(wiz, "lblResult");
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
    });
    p.runWizard(QStringLiteral("ActionWizDSE"));
    // Only the start is checked, which names DSE02; the text after the newline is not compared.
    QVERIFY2(result.startsWith(QLatin1String("One of Answers has not been saved! (DSE02)\n")), qPrintable(result));
    // The refusal adds no message of its own: only the exit prompt and the not-created notice
    // appear.
    QCOMPARE(Messages::texts(), QStringList({"Are you sure?", "DSE Assessment was NOT created"}));
    // Neither the assessment nor any of the answers saved before DSE02 remains.
    QCOMPARE(sql.scalar(counts).toString(), before);
}

// wizardTestMain runs the cases of TestWizardAS and returns the result as the exit code.
int main(int argc, char *argv[])
{
    return wizardTestMain<TestWizardAS>(argc, argv);
}
#include "tst_wizardas.moc"
