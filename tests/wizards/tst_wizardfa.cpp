// The first aid record wizard as the program runs it: the Wizards menu's command loads the real
// library, the test drives its pages and reads the record back from the database.
#include "WizardProgram.h"

#include "data/Messages.h"
#include "data/UserLocale.h"

#include <QDateEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

using namespace wizdrv;

namespace {

// Two persons of known birth dates: one whose 40th birthday is tomorrow, one without a date.
void addPersons(shelldb::Sql &sql)
{
    // Forty years back plus one day makes the 40th birthday tomorrow, so today the age in whole
    // years is 39. This tests that an upcoming birthday is not counted early.
    const QDate dob = QDate::currentDate().addYears(-40).addDays(1);
    // Alice has a department and a birth date.
    sql.exec(QStringLiteral("INSERT INTO PERSON (TITLE, FORENAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME, "
                            "EMP_NBR, DOB) VALUES ('Ms', 'Alice', 'Almost', 'Female', 'Storekeeper', 'Warehouse', "
                            "'E9001', DATE '%1')")
                 .arg(dob.toString(Qt::ISODate)));
    // Bob has neither a department nor a birth date, so choosing him gives an empty department and
    // age 0.
    sql.exec(QStringLiteral("INSERT INTO PERSON (TITLE, FORENAME, SURNAME, GENDER, APPOINTMENT, EMP_NBR) VALUES "
                            "('Mr', 'Bob', 'Undated', 'Male', 'Driver', 'E9002')"));
}

// Reads FULL_NAME by employee number. The number goes into the SQL text as given, which is how
// this file's fixed numbers are used.
QString person(shelldb::Sql &sql, const char *empNbr)
{
    return sql.scalar(QStringLiteral("SELECT FULL_NAME FROM PERSON WHERE EMP_NBR = '%1'").arg(QLatin1String(empNbr)))
        .toString();
}

// Joins employee number, job title, department, age and gender with '|'. An empty field shows as
// two bars in a row, for example "E9002|Driver||0|Male".
QString details(QWidget *wiz)
{
    return text(wiz, "edEmpNo") + '|' + text(wiz, "edJobTitle") + '|' + text(wiz, "edDepartment") + '|' +
           QString::number(child<QSpinBox>(wiz, "seAge")->value()) + '|' + text(wiz, "cbGender");
}

// Clears the combo's line edit (select all, then Backspace) and types the text key by key, as a
// user would edit it. The box must be editable, or lineEdit() has nothing to work on.
void typeInto(QComboBox *box, const QString &typed)
{
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(box->lineEdit(), typed);
}

// The details and treatment pages with every required field, left on the treatment page.
void fillBothPages(QWidget *wiz)
{
    // The first listed person, with address, telephone and gender set, passes tsDetails. On
    // tsTreatment the three required fields are filled, but Next is not pressed there.
    chooseIndex(wiz, "cbPersonName", 0);
    setText(wiz, "mmHomeAddress", "Address");
    setText(wiz, "edHomeTel", "123");
    choose(wiz, "cbGender", "Male");
    click(wiz, "btnNext");
    setText(wiz, "mmInjury", "Bruise");
    setText(wiz, "mmTreatment", "Cold compress");
    chooseIndex(wiz, "cbCareProvider", 0);
}

// One row as a '|'-joined string. Because any NULL would make a SQL concatenation NULL, the
// nullable columns are wrapped: no accident gives -1, and a missing job title, department or
// hospital gives "<null>".
const QString kRecord = QStringLiteral(
    "SELECT COALESCE(CRV_ACCIDENT_NBR, -1) || '|' || INCIDENT_DATE || '|' || INCIDENT_TIME || '|' || PERSON_NAME || "
    "'|' "
    "|| EMP_NBR || '|' || CAST(PERSON_ADDR AS VARCHAR(200)) || '|' || TEL_NBR || '|' || AGE || '|' || GENDER || '|' || "
    "COALESCE(JOB_TITLE, '<null>') || '|' || COALESCE(DEPARTMENT_NAME, '<null>') || '|' || "
    "CAST(INJURY_OR_CONDITION AS VARCHAR(200)) || '|' || CAST(TREATMENT AS VARCHAR(200)) || '|' || "
    "NAME_OF_CARE_PROVIDER || '|' || TRIM(AMBULANCE_REQUIRED) || '|' || "
    "COALESCE(CAST(NAME_AND_ADDR_OF_HOSPITAL AS VARCHAR(200)), '<null>') || '|' || "
    "CAST(ANY_OTHER_INFORMATION AS VARCHAR(200)) FROM FIRST_AID_TREATMENT WHERE FA_NBR = %1");

} // namespace

// Each case starts the program on a fresh copy of the shell database, drives the first aid wizard
// in the onNextModal callback, and checks the result after runWizard.
class TestWizardFA : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home.enter(); }
    // Called by Qt Test before every test function, so each case starts from PrivateHome::reset().
    void init() { PrivateHome::reset(); }

    void firstAidEndToEnd();
    void typedPersonSavedAsTyped();
    void exitCreatesNothing();
    void numberGeneratorFails();
    void refusedActionSavesNothing();

private:
    // Entered once in initTestCase for the whole run.
    PrivateHome m_home;
};

// A person chosen from the list, every check of the two input pages, the hospital shown and
// hidden again, two actions; the record stands on its own, with no accident.
void TestWizardFA::firstAidEndToEnd()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    addPersons(sql);
    const QString alice = person(sql, "E9001");
    const QString bob = person(sql, "E9002");
    const QString carer = person(sql, "E1001");
    // Two days ago, so the stored date and the action descriptions cannot match today's default by
    // chance.
    const QDate incident = QDate::currentDate().addDays(-2);
    QStringList pages;
    bool drove = false;

    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        QCOMPARE(wiz->windowTitle(), QStringLiteral("First Aid Record Wizard"));
        QCOMPARE(wiz->parentWidget(), &p.w);
        QCOMPARE(activePage(wiz), QStringLiteral("tsDetails"));
        QCOMPARE(wiz->focusWidget()->objectName(), QStringLiteral("dtIncidentDate"));
        QCOMPARE(child<QDateEdit>(wiz, "dtIncidentDate")->date(), QDate::currentDate());
        QCOMPARE(child<QTimeEdit>(wiz, "tmIncidentTime")->displayFormat(), QStringLiteral("HH:mm"));
        // The time defaults to now. Two minutes of slack allow for a slow start.
        QVERIFY(qAbs(child<QTimeEdit>(wiz, "tmIncidentTime")->time().secsTo(QTime::currentTime())) < 120);
        QCOMPARE(text(wiz, "cbGender"), QString());
        shot(wiz, "fa1-details-empty");
        // Next with no person gives the 'Person Name' message, and tsDetails is recorded.
        click(wiz, "btnNext");
        pages << activePage(wiz);

        child<QDateEdit>(wiz, "dtIncidentDate")->setDate(incident);
        child<QTimeEdit>(wiz, "tmIncidentTime")->setTime(QTime(14, 35));
        // Choosing fills the particulars from the person's record; age in whole years today.
        QVERIFY(choose(wiz, "cbPersonName", bob));
        QCOMPARE(details(wiz), QStringLiteral("E9002|Driver||0|Male"));
        QVERIFY(choose(wiz, "cbPersonName", alice));
        // Alice's age is 39, not 40, because her birthday is still tomorrow.
        QCOMPARE(details(wiz), QStringLiteral("E9001|Storekeeper|Warehouse|39|Female"));
        // Missing address gives one message; a telephone of only spaces counts as empty and gives
        // the next one.
        click(wiz, "btnNext");
        setText(wiz, "mmHomeAddress", "1 Dock Road\nPortsmouth");
        setText(wiz, "edHomeTel", "   ");
        click(wiz, "btnNext");
        setText(wiz, "edHomeTel", "023 9200 9999");
        shot(wiz, "fa1-details");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsTreatment"));
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isEnabled());

        QCOMPARE(text(wiz, "cbAmbulance"), QStringLiteral("No"));
        QVERIFY(child(wiz, "mmHospital")->isHidden() && child(wiz, "lblHospital")->isHidden());
        // An injury of spaces counts as empty. After that, the missing treatment and then the care
        // provider each refuse Next once, and the last refusal is recorded.
        setText(wiz, "mmInjury", "  ");
        click(wiz, "btnNext");
        setText(wiz, "mmInjury", "Cut to the left hand");
        click(wiz, "btnNext");
        setText(wiz, "mmTreatment", "Cleaned and dressed");
        click(wiz, "btnNext");
        pages << activePage(wiz);
        QVERIFY(choose(wiz, "cbCareProvider", carer));
        QVERIFY(choose(wiz, "cbAmbulance", "Yes"));
        QVERIFY(child(wiz, "mmHospital")->isVisible() && child(wiz, "lblHospital")->isVisible());
        setText(wiz, "mmHospital", "Queen Alexandra Hospital");
        shot(wiz, "fa2-treatment");
        // Hidden again, the hospital keeps its text and is saved with it.
        QVERIFY(choose(wiz, "cbAmbulance", "No"));
        QVERIFY(child(wiz, "mmHospital")->isHidden());
        click(wiz, "btnBack");
        QCOMPARE(activePage(wiz), QStringLiteral("tsDetails"));
        QVERIFY(!child<QPushButton>(wiz, "btnBack")->isEnabled());
        // The first Next goes back to tsTreatment with everything kept; the second passes to
        // tshActions.
        click(wiz, "btnNext");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tshActions"));

        QWidget *frame = child(wiz, "TframeActions");
        QCOMPARE(text(frame, "lblCaption"), QStringLiteral("Create Actions for First Aid Record"));
        enterFrameAction(frame, "Not Started", "Medium", "Refill the first aid kit");
        enterFrameAction(frame, "In Progress", "High", "Guard the blade");
        shot(wiz, "fa3-actions");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsInfo"));
        // On the last input page the caption stays "&Next >", even though this Next saves the
        // record.
        QCOMPARE(child<QPushButton>(wiz, "btnNext")->text(), QStringLiteral("&Next >"));
        setText(wiz, "mmInfo", "Returned to work");
        shot(wiz, "fa4-info");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        QCOMPARE(text(wiz, "lblResult"), QStringLiteral("First Aid Record sucessfully added"));
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isHidden());
        shot(wiz, "fa5-result");
        click(wiz, "btnExit");
        drove = !wiz->isVisible();
    });
    p.runWizard(QStringLiteral("ActionWizFA"));
    QVERIFY(drove);
    // The two pages where Next was refused and recorded.
    QCOMPARE(pages, QStringList({"tsDetails", "tsTreatment"}));

    // The largest number is taken as the new record, which holds only while nothing else adds rows
    // to the copy.
    const int n = sql.scalar("SELECT MAX(FA_NBR) FROM FIRST_AID_TREATMENT").toInt();
    QVERIFY(n > 0);
    // Six required-field messages in the order the refusals happened, then the success message
    // with the new number.
    QCOMPARE(Messages::texts(),
             QStringList({"Field 'Person Name' must have a value!", "Field 'Their Home Address' must have a value!",
                          "Field 'Their Home Telephone No.' must have a value!",
                          "Field 'Injury or Condition Treated' must have a value!",
                          "Field 'Treatment' must have a value!", "Field 'Name of Care Provider' must have a value!",
                          QStringLiteral("First Aid Record No. %1 was successfully created").arg(n)}));
    QCOMPARE(p.w.currentWorkspace(), Workspace::FirstAidReports);
    QCOMPARE(p.dm.dataset(QStringLiteral("pFIBDataSetFA"))->value(QStringLiteral("FA_NBR")).toInt(), n);
    // -1 means no accident number. The time was set to 14:35 without seconds, and age and gender
    // are Alice's.
    QCOMPARE(sql.scalar(kRecord.arg(n)).toString(),
             QStringLiteral("-1|%1|14:35:00.0000|%2|E9001|1 Dock Road\nPortsmouth|023 9200 9999|39|Female|Storekeeper|"
                            "Warehouse|Cut to the left hand|Cleaned and dressed|%3|No|Queen Alexandra Hospital|"
                            "Returned to work")
                 .arg(incident.toString(Qt::ISODate), alice, carer));

    // The description uses the record number, the person and the incident date, not today.
    const QString description =
        QStringLiteral("FA: %1 %2 %3").arg(QString::number(n), alice, UserLocale::shortDate(incident));
    // PRIORITY sorts as text, so 'High' comes before 'Medium'. The other record numbers must all
    // be NULL for the COALESCE to give 0.
    QCOMPARE(
        sql.scalar("SELECT LIST(ACTION_DESCRIPTION || '|' || ASSOCIATED_RECORD_TYPE || '|' || PRIORITY || '|' || "
                   "CAST(ACTION_TO_BE_TAKEN AS VARCHAR(100)) || '|' || COALESCE(ACCIDENT_NBR, RA_NBR, "
                   "DSE_ASSESSMENT_NBR, 0), ';') FROM (SELECT * FROM ACTION_LIST WHERE FA_NBR = " +
                   QString::number(n) + " ORDER BY PRIORITY)")
            .toString(),
        QStringList({description + "|FA|High|Guard the blade|0", description + "|FA|Medium|Refill the first aid kit|0"})
            .join(QLatin1Char(';')));

    const QStringList log = wizlog::entries();
    QCOMPARE(log.mid(0, 3), QStringList({"D [TLogger] Logger start", "D [TdmDM] DataModule created",
                                         "D [TfrmFAWizard] Form created"}));
    QCOMPARE(log.mid(log.size() - 3), QStringList({"D [TfrmFAWizard] Form destroyed", "D [TdmDM] DataModule destroyed",
                                                   "D [TLogger] Logger stop"}));
    // Checks that these lines appear in this order: load, navigation both ways, the number
    // generated, the record saved, then the two actions saved.
    QVERIFY(containsInOrder(
        log, {"D [TfrmFAWizard] [LoadRec] Start", "D [TfrmFAWizard] [LoadRec] Finish",
              "D [TfrmFAWizard] [NextAction] Start (ActiveTab: tsDetails)",
              "D [TfrmFAWizard] [BackAction] Start (ActiveTab: tsTreatment)",
              "D [TfrmFAWizard] [NextAction] Start (ActiveTab: tsInfo)", "D [TfrmFAWizard] [SaveFirstAidRecord] Start",
              QStringLiteral("D [TdmDM] [GenFANBR] Successful... %1").arg(n), "D [TdmDM] [FirstAidSave] Start",
              "D [TdmDM] [FirstAidSave] Successfully",
              QStringLiteral("D [TframeActions] [SaveFAActions] Start (ANBR: %1, APersonName: %2, ADate: %3)")
                  .arg(QString::number(n), alice, UserLocale::shortDate(incident)),
              "D [TdmDM] [ActionSave] Successfully", "D [TdmDM] [ActionSave] Successfully",
              "D [TframeActions] [SaveFAActions] Finish", "D [TfrmFAWizard] [SaveFirstAidRecord] Finish"}));
    QVERIFY(!log.join('\n').contains(QLatin1String("[TfrmFAWizard] Process event")));
    // Every entry starts with "D [", so no error entry was logged.
    for (const QString &line : log)
        QVERIFY2(line.startsWith(QLatin1String("D [")), qPrintable(line));
}

// A name not in the list is kept as typed: the particulars are emptied, so Next wants a
// gender; empty job title and department go in as NULL; a blank care provider passes.
void TestWizardFA::typedPersonSavedAsTyped()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    addPersons(sql);
    const QString alice = person(sql, "E9001");
    bool drove = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        auto *name = child<QComboBox>(wiz, "cbPersonName");
        // Choosing Alice first fills the particulars. Typing a new name afterwards must empty them
        // again.
        QVERIFY(choose(wiz, "cbPersonName", alice));
        setText(wiz, "mmHomeAddress", "Visitor's address");
        setText(wiz, "edHomeTel", "07700 900123");
        typeInto(name, QStringLiteral("Vera Visitor"));
        QCOMPARE(name->currentText(), QStringLiteral("Vera Visitor"));
        // All particulars are cleared and age is 0. The telephone typed before is kept, as the
        // next line checks.
        QCOMPARE(details(wiz), QStringLiteral("|||0|"));
        QCOMPARE(text(wiz, "edHomeTel"), QStringLiteral("07700 900123"));
        // Address and telephone are already set, so the emptied gender is the only field that
        // refuses Next.
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsDetails"));
        QVERIFY(choose(wiz, "cbGender", "Female"));
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsTreatment"));
        setText(wiz, "mmInjury", "Faint");
        setText(wiz, "mmTreatment", "Rest and water");
        // A care provider of one space passes, whereas spaces in the injury field were refused.
        // The space is stored as it was typed.
        typeInto(child<QComboBox>(wiz, "cbCareProvider"), QStringLiteral(" "));
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tshActions"));
        // No actions are entered; Next goes from tshActions to tsInfo, then saves with no other
        // information.
        click(wiz, "btnNext");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        click(wiz, "btnExit");
        drove = !wiz->isVisible();
    });
    p.runWizard(QStringLiteral("ActionWizFA"));
    QVERIFY(drove);
    const int n = sql.scalar("SELECT MAX(FA_NBR) FROM FIRST_AID_TREATMENT").toInt();
    QCOMPARE(Messages::texts(),
             QStringList({"Field 'Gender' must have a value!",
                          QStringLiteral("First Aid Record No. %1 was successfully created").arg(n)}));
    const QString row = sql.scalar(kRecord.arg(n)).toString();
    QCOMPARE(row.section('|', 0, 0), QStringLiteral("-1"));
    // From PERSON_NAME on: no employee number, age 0, NULL job title and department. The hospital
    // is stored as an empty string, not NULL, so no "<null>" appears there.
    QCOMPARE(row.section('|', 3), QStringLiteral("Vera Visitor||Visitor's address|07700 900123|0|Female|<null>|<null>|"
                                                 "Faint|Rest and water| |No||"));
    // A record saved with no actions entered gets no ACTION_LIST rows.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM ACTION_LIST WHERE FA_NBR = " + QString::number(n)).toInt(), 0);
}

// Exit on the first page: "Are you sure?", then the program says nothing was created.
void TestWizardFA::exitCreatesNothing()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    const QString counts = QStringLiteral("SELECT (SELECT COUNT(*) FROM FIRST_AID_TREATMENT) || '/' || "
                                          "(SELECT COUNT(*) FROM ACTION_LIST) FROM RDB$DATABASE");
    const QString before = sql.scalar(counts).toString();
    bool left = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        // Choosing a person first means Exit asks even after a change on the first page; one Yes
        // ends the wizard.
        chooseIndex(wiz, "cbPersonName", 0);
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
        left = !wiz->isVisible();
    });
    p.runWizard(QStringLiteral("ActionWizFA"));
    QVERIFY(left);
    QCOMPARE(Messages::texts(), QStringList({"Are you sure?", "First Aid Record was NOT created"}));
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    // The record and action counts are unchanged.
    QCOMPARE(sql.scalar(counts).toString(), before);
}

// Without a first aid number the save fails: the result page says so, the log has the
// errors and the program reports that nothing was created.
void TestWizardFA::numberGeneratorFails()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // Without the procedure, no first aid number can be generated.
    sql.exec(QStringLiteral("DROP PROCEDURE P_GEN_FIRST_AID_NBR"));
    const QString before = sql.scalar("SELECT COUNT(*) FROM FIRST_AID_TREATMENT").toString();
    QString result;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        fillBothPages(wiz);
        // From tsTreatment: tshActions, tsInfo, then the save.
        for (int i = 0; i < 3; ++i)
            click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        result = text(wiz, "lblResult");
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
    });
    p.runWizard(QStringLiteral("ActionWizFA"));
    // Only the first line of the result text is checked; the details after the newline are not
    // compared.
    QVERIFY2(result.startsWith(QLatin1String("First Aid Record has not been saved!\n")), qPrintable(result));
    QCOMPARE(Messages::texts(), QStringList({"Are you sure?", "First Aid Record was NOT created"}));
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM FIRST_AID_TREATMENT").toString(), before);
    // Keeps each error entry's text before " Error: ", so the match does not depend on the
    // database's wording.
    QStringList errors;
    for (const QString &line : wizlog::entries()) {
        if (line.startsWith(QLatin1String("E "))) errors << line.section(QLatin1String(" Error: "), 0, 0);
    }
    // The save is still attempted after the number fails, so exactly two errors follow one
    // another.
    QCOMPARE(errors, QStringList({"E [TdmDM] [GenFANBR]", "E [TdmDM] [FirstAidSave]"}));
}

// An action the database refuses keeps the first aid record out with the other action; the
// result page says which line failed and the program reports nothing created.
void TestWizardFA::refusedActionSavesNothing()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // The check rejects any action whose text is 'Refused', so only the second action below fails.
    sql.exec(QStringLiteral(
        "ALTER TABLE ACTION_LIST ADD CONSTRAINT CHK_TEST_ACTION CHECK (CAST(ACTION_TO_BE_TAKEN AS VARCHAR(100)) <> "
        "'Refused')"));
    const QString counts = QStringLiteral("SELECT (SELECT COUNT(*) FROM FIRST_AID_TREATMENT) || '/' || "
                                          "(SELECT COUNT(*) FROM ACTION_LIST) FROM RDB$DATABASE");
    const QString before = sql.scalar(counts).toString();
    QString result;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        fillBothPages(wiz);
        click(wiz, "btnNext");
        QWidget *frame = child(wiz, "TframeActions");
        enterFrameAction(frame, "Not Started", "Medium", "Refill the first aid kit");
        // The refused action is entered second, after a valid one.
        enterFrameAction(frame, "Not Started", "High", "Refused");
        click(wiz, "btnNext");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        result = text(wiz, "lblResult");
        // Unlike a successful save, Back stays visible on the result page.
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isVisible());
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
    });
    p.runWizard(QStringLiteral("ActionWizFA"));
    QVERIFY2(result.startsWith(QLatin1String("One of Actions has not been saved!\n")), qPrintable(result));
    QCOMPARE(Messages::texts(), QStringList({"Are you sure?", "First Aid Record was NOT created"}));
    // Neither the record nor the first action remains.
    QCOMPARE(sql.scalar(counts).toString(), before);
    // The log shows that the record and the first action were saved. Even so, the counts above
    // match the earlier ones, so both writes were removed together with the refused action.
    QVERIFY(containsInOrder(wizlog::entries(),
                            {"D [TdmDM] [FirstAidSave] Successfully", "D [TdmDM] [ActionSave] Successfully"}));
}

// wizardTestMain runs the cases of TestWizardFA and returns the result as the exit code.
int main(int argc, char *argv[])
{
    return wizardTestMain<TestWizardFA>(argc, argv);
}
#include "tst_wizardfa.moc"
