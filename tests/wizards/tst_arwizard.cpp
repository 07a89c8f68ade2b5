// The accident report wizard as the program runs it: the main window's "Accident Report" wizard
// command loads the real libCRVW80.so, the test fills the wizard's pages like an H&S officer and
// reads back what reached the database and the wizard's log.
#include "WizardLog.h"
#include "WizardProgram.h"
#include "data/AccidentAnswers.h"
#include "data/Messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QUuid>

using namespace wizdrv;

namespace {

// Drives the accident report wizard end to end with Qt Test. Each test function builds a Program
// from shelldb::copy(true), registers an onNextModal callback that fills and clicks through the
// modal wizard, then calls runWizard and checks what the program showed, wrote to the database and
// logged. The helpers in the anonymous namespace find widgets by object name, read combo box items
// and field labels, and fill the first two pages so a test can start on the persons page.
// Messages::texts holds the message boxes of a run in the order they appeared, so each expected
// list follows the order of clicks inside the callback. Messages::answerNext must be set before
// the click that asks a question. kHelen and kAuthor have to match rows in the copied database,
// internal spaces included.
const QString kHelen = QStringLiteral("Helen   Marsh");
const QString kAuthor = QStringLiteral("Sarah Jane Collins");

// Age in whole years on today's date.
int ageOn(const QDate &dob, const QDate &today)
{
    // Starts from the difference of the years and takes one off when the birthday has not come yet
    // this year. Example: a year difference of 24 with the birthday one day later in the same
    // month gives 23. A person born on 29 February only counts the extra year from 1 March in a
    // non-leap year.
    int age = today.year() - dob.year();
    if (today.month() < dob.month() || (today.month() == dob.month() && today.day() < dob.day()))
        --age;
    return age;
}

// Shown on its page (the page itself may be out of sight).
bool visibleIn(QWidget *wiz, const QString &name)
{
    QWidget *w = child(wiz, name);
    // Visibility is asked relative to the parent widget, not the screen, so a field on a tab or
    // page that is out of sight still counts as shown when its own layout shows it.
    return w->isVisibleTo(w->parentWidget());
}

// Returns the item texts of the named combo box in order. If no such combo box is found, the box
// check stops the loop and the list comes back empty, so a comparison against it fails instead of
// crashing.
QStringList items(QWidget *wiz, const QString &name)
{
    QStringList out;
    auto *box = child<QComboBox>(wiz, name);
    for (int i = 0; box && i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The question asked beside a field.
QLabel *question(QWidget *wiz, const QString &field)
{
    // Takes the first label whose buddy carries the field's object name, searching all descendants
    // of the wizard. A label without a buddy is skipped, and nullptr comes back when no label
    // points at the field.
    for (QLabel *l : wiz->findChildren<QLabel *>()) {
        if (l->buddy() && l->buddy()->objectName() == field) return l;
    }
    return nullptr;
}

QString personTab(QWidget *wiz)
{
    // Gives the object name of the person tab page in front, such as tsAboutPerson or
    // tsAboutInjury, which is what the persons page checks switch to when a field is missing.
    return child<QTabWidget>(wiz, "pcPerson")->currentWidget()->objectName();
}

// The pages as the user sees them, for looking at: set CRV_WIZARD_SHOTS to a folder.
void shoot(QWidget *wiz, const QString &name)
{
    // Screenshots are taken only when the variable names a folder. Otherwise the function does
    // nothing, so normal runs write no files.
    const QString folder = qEnvironmentVariable("CRV_WIZARD_SHOTS");
    if (!folder.isEmpty())
        wiz->grab().save(QDir(folder).filePath(QStringLiteral("ar-") + name + QStringLiteral(".png")));
}

// Fills the first two pages with a valid accident.
void fillFirstPages(QWidget *wiz)
{
    // Expects the wizard to be on its first page. Author, telephone number and department are the
    // fields the first page checks; choosing the author also fills the job title, which is the
    // remaining required field.
    QVERIFY(choose(wiz, "cbAuthor", kAuthor));
    setText(wiz, "edTelNbr", "023 9200 1111");
    QVERIFY(choose(wiz, "cbDepartment", "Workshop - Fabrication Bay"));
    click(wiz, "btnNext");
    QCOMPARE(activePage(wiz), QStringLiteral("tsMore"));
    // What happened and the description are the two required fields of the second page; leaving
    // either empty would stop Next with a message and break the page checks that follow.
    QVERIFY(choose(wiz, "cbWhatHappened", "Fell from a height"));
    setText(wiz, "mmDescribe", "Fell from the second rung of a ladder");
    click(wiz, "btnNext");
    // Leaves the wizard on the persons page with no one ticked and no message shown.
    QCOMPARE(activePage(wiz), QStringLiteral("tsPersons"));
}

// Adds one action in the actions frame. All lookups are relative to the frame, so its own btnNew
// and combo boxes are used. The category is always the first entry and the owner is picked by
// index; the complete-by and status dates are left to the frame's defaults.
void enterAction(QWidget *frame, int owner, const QString &priority, const QString &what)
{
    click(frame, "btnNew");
    chooseIndex(frame, "cbCategory", 0);
    chooseIndex(frame, "cbOwner", owner);
    QVERIFY(choose(frame, "cbStatus", "Not Started"));
    QVERIFY(choose(frame, "cbPriority", priority));
    setText(frame, "mmActionToBeTaken", what);
}

} // namespace

class TestARWizard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the first test function and init before each function
    // and each data row, so m_home is entered once and reset before every run.
    void initTestCase() { m_home.enter(); }
    void init() { PrivateHome::reset(); }

    void accidentWithTwoInjuredPersons();
    void exitCreatesNothing();
    void personChecks();
    void failedPersonSavesNothing_data();
    void failedPersonSavesNothing();

private:
    // Shared by all test functions for the whole test run.
    PrivateHome m_home;
};

// The whole wizard once: the page checks on the way, two injured persons (one from the
// database with a first aid record, one added by name without), two actions; then the accident,
// its persons, the first aid record and the actions in the database and the log.
void TestARWizard::accidentWithTwoInjuredPersons()
{
    // A fresh database per test function, so the counts read below are not changed by the other
    // functions.
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // QUuid::Id128 gives the id as 32 hex digits without braces or dashes; six of them make a
    // visitor name that is new on each run and cannot clash with a person already in the database.
    const QString visitor = QStringLiteral("Visitor ") + QUuid::createUuid().toString(QUuid::Id128).left(6);
    const QDate today = QDate::currentDate();
    // Two days back, so the saved incident date differs from the default date of the page and from
    // the report date, which is today.
    const QDate incidentDay = today.addDays(-2);
    // The date of birth is read from the database so the expected age follows the calendar instead
    // of being fixed in the test.
    const QDate helenDob = sql.scalar("SELECT DOB FROM PERSON WHERE FULL_NAME = '" + kHelen + "'").toDate();
    // Used twice: the persons list must show exactly this many rows, and the PERSON table must
    // still hold this many after saving, because a person added by name goes only into the
    // accident.
    const int personsBefore = sql.scalar("SELECT COUNT(*) FROM PERSON").toInt();
    // Set only on the last line of the callback, so a callback that stops at a failed check leaves
    // it false and the check after runWizard fails.
    bool drove = false;
    QString savedLine;

    // Registered before runWizard opens the wizard; everything done to the wizard happens inside
    // this callback.
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        QCOMPARE(wiz->windowTitle(), QStringLiteral("Accident Report Wizard"));
        QCOMPARE(wiz->parentWidget(), &p.w);
        QVERIFY(wiz->isModal());
        // Manhattan distance of the two centres below 40 pixels means the wizard opens centred on
        // the main window.
        QVERIFY((wiz->geometry().center() - p.w.geometry().center()).manhattanLength() < 40);
        QCOMPARE(activePage(wiz), QStringLiteral("tsDetails"));
        QVERIFY(!child<QPushButton>(wiz, "btnBack")->isEnabled());
        QCOMPARE(wiz->focusWidget()->objectName(), QStringLiteral("cbAuthor"));
        QCOMPARE(child<QDateEdit>(wiz, "dtIncidentDate")->date(), today);
        // The incident date shows with slashes; the report date on the next page shows with dots,
        // as checked further down.
        QCOMPARE(child<QDateEdit>(wiz, "dtIncidentDate")->text(), today.toString("dd/MM/yyyy"));
        QCOMPARE(text(wiz, "cbAtYourAddress"), QStringLiteral("No"));
        QVERIFY(visibleIn(wiz, "cbWhere") && visibleIn(wiz, "mmAddress") && visibleIn(wiz, "edLocalAuthority"));
        QCOMPARE(text(wiz, "lblAddress"), QStringLiteral("Give the name, address and postcode"));
        QCOMPARE(text(wiz, "tsDetailsStep"), QStringLiteral("Step 1 of 6"));
        // The two long questions wrap at the width of their column, and show whole.
        for (const char *field : {"cbDepartment", "edLocalAuthority"}) {
            QLabel *asked = question(wiz, QLatin1String(field));
            QVERIFY(asked);
            // Checks that the label has no hard line breaks and wraps by itself, then that its
            // height is at least what its text needs at its current width, so no line is cut off.
            QVERIFY2(!asked->text().contains(QLatin1Char('\n')) && asked->wordWrap(), field);
            QVERIFY2(asked->height() >= asked->heightForWidth(asked->width()), field);
        }
        // The wizard offers the answers in its own wording (the "Explosure" ones included).
        using AccidentAnswers::Question;
        // Each pair ties a combo box to one question of AccidentAnswers; the box must list that
        // question's answers in the wizard's spelling, in the same order.
        for (const auto &[box, q] :
             {std::pair{"cbWhere", Question::Where}, std::pair{"cbAtYourAddress", Question::AtYourAddress},
              std::pair{"cbWhatHappened", Question::WhatHappened}, std::pair{"cbHowReported", Question::HowReported},
              std::pair{"cbWasThePerson", Question::WasThePerson}, std::pair{"cbWasTheInjury", Question::WasTheInjury}})
            QCOMPARE(items(wiz, QLatin1String(box)), AccidentAnswers::answers(q, AccidentAnswers::Spelling::Wizard));
        QVERIFY(items(wiz, "cbWhatHappened").contains(QStringLiteral("Explosure to fire")));
        shoot(wiz, "1-details");

        // The author's checks in order; choosing the author fills the job title.
        click(wiz, "btnNext");
        QVERIFY(choose(wiz, "cbAuthor", kAuthor));
        QCOMPARE(text(wiz, "edJobTitle"), QStringLiteral("Health and Safety Manager"));
        // Spaces alone count as empty, which gives the second message, about the telephone number.
        setText(wiz, "edTelNbr", "   ");
        click(wiz, "btnNext");
        setText(wiz, "edTelNbr", "023 9200 1111");
        // A single space in the job title gives the third message. The wizard stays on the first
        // page and puts the focus on the field that failed.
        setText(wiz, "edJobTitle", " ");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsDetails"));
        QCOMPARE(wiz->focusWidget()->objectName(), QStringLiteral("edJobTitle"));
        setText(wiz, "edJobTitle", "H&S Manager");
        child<QDateEdit>(wiz, "dtIncidentDate")->setDate(incidentDay);
        child<QTimeEdit>(wiz, "tmIncidentTime")->setTime(QTime(10, 30));
        QVERIFY(choose(wiz, "cbDepartment", "Workshop - Fabrication Bay"));
        // The address label's question changes with the answer to where it happened.
        QVERIFY(choose(wiz, "cbWhere", "in a public place"));
        QCOMPARE(text(wiz, "lblAddress"), QStringLiteral("Give details of where it happened"));
        setText(wiz, "mmAddress", "Pavement outside the yard gate");
        setText(wiz, "edLocalAuthority", "Portsmouth City Council");
        shoot(wiz, "1-details-filled");
        // At the author's address: the where, address and authority go out of sight, and are
        // still saved.
        QVERIFY(choose(wiz, "cbAtYourAddress", "Yes"));
        QVERIFY(!visibleIn(wiz, "cbWhere") && !visibleIn(wiz, "mmAddress") && !visibleIn(wiz, "edLocalAuthority"));
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsMore"));
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isEnabled());
        QCOMPARE(text(wiz, "cbRIDDOR"), QStringLiteral("No"));
        // dtReportDate has a check box and a date editor as children; with the box unticked the
        // editor shows no date.
        QVERIFY(child<QDateEdit>(child(wiz, "dtReportDate"), "date")->text().trimmed().isEmpty());

        // No answer to what happened yet: the fourth message.
        click(wiz, "btnNext");
        QVERIFY(choose(wiz, "cbWhatHappened", "Slipped, tripped or fell on the same level"));
        // Spaces and a line break only: the fifth message, and the page does not change.
        setText(wiz, "mmDescribe", " \n ");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsMore"));
        setText(wiz, "mmDescribe", "Tripped over a hose across the walkway");
        setText(wiz, "edDangerousOccurrence", "DO-7");
        QVERIFY(choose(wiz, "cbRIDDOR", "Yes"));
        QVERIFY(choose(wiz, "cbHowReported", "Email"));
        // Ticking the box fills in today's date, which is saved as REPORT_DATE.
        child<QCheckBox>(child(wiz, "dtReportDate"), "check")->click();
        QCOMPARE(child<QDateEdit>(child(wiz, "dtReportDate"), "date")->text(), today.toString("dd.MM.yyyy"));
        shoot(wiz, "2-more");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsPersons"));

        // Every person of the database, none ticked; a person added by name joins them.
        auto *persons = child<QTreeWidget>(wiz, "lvPersons");
        // One row for each person in the database, read before the wizard opened.
        QCOMPARE(persons->topLevelItemCount(), personsBefore);
        // With no person current, the panel shows the hint instead of the person pages.
        QCOMPARE(child<QStackedWidget>(wiz, "pnlPerson")->currentWidget()->objectName(), QStringLiteral("lblPersonHint"));
        shoot(wiz, "3-persons");
        // The Add new Person dialog is modal too, so its callback has to be registered before the
        // click that opens it.
        onNextModal([&](QWidget *d) {
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Add new Person"));
            setText(d, "edValue", visitor);
            click(d, "btnOK");
        });
        click(wiz, "btnNewPerson");
        // The new person is placed in the list unticked and made the current row.
        QTreeWidgetItem *v = row(persons, visitor);
        QVERIFY(v);
        QCOMPARE(v->checkState(0), Qt::Unchecked);
        QCOMPARE(persons->currentItem(), v);

        // Helen from the database: her details come from her person record.
        QTreeWidgetItem *h = row(persons, kHelen);
        QVERIFY(h);
        // Ticking loads the person's record. The age is worked out from the date of birth as of
        // today, not as of the incident date.
        tick(persons, h);
        QCOMPARE(child<QStackedWidget>(wiz, "pnlPerson")->currentWidget()->objectName(), QStringLiteral("pcPerson"));
        QCOMPARE(text(wiz, "edAge"), QString::number(ageOn(helenDob, today)));
        QCOMPARE(text(wiz, "cbGender"), QStringLiteral("Female"));
        QCOMPARE(text(wiz, "edEmpNbr"), QStringLiteral("E1005"));
        QCOMPARE(text(wiz, "edPersonJobTitle"), QStringLiteral("Welder Fabricator"));
        QCOMPARE(text(wiz, "edPersonDepartment"), QStringLiteral("Workshop"));
        // The details box stays hidden until an answer that asks for details is chosen, and the
        // treatment field stays disabled until a first aid record is asked for.
        QVERIFY(!visibleIn(wiz, "mmWasThePersonDetails"));
        QVERIFY(!child(wiz, "mmTreatment")->isEnabled());
        setText(wiz, "mmHomeAddress", "7 Mill Lane, Fareham, PO16 4IJ");
        setText(wiz, "edHomeTel", "023 9200 5555");
        QVERIFY(choose(wiz, "cbWasThePerson", "employed by someone else"));
        QVERIFY(visibleIn(wiz, "mmWasThePersonDetails"));
        setText(wiz, "mmWasThePersonDetails", "Agency welder from Solent Staffing");
        shoot(wiz, "3-person-about");
        setText(wiz, "edInjury", "Sprain");
        setText(wiz, "edPartOfBody", "Left ankle");
        // Picked by index; index 2 is saved as the text about more than 3 days off normal work,
        // which the person rows below compare.
        chooseIndex(wiz, "cbWasTheInjury", 2);
        // The 24 hour hospital flag is the third letter group of Helen's flags, giving "NoNoYes".
        child<QCheckBox>(wiz, "chkHospital24")->click();
        // Tab changes here are only for the screenshots; the fields are filled the same way on any
        // tab.
        child<QTabWidget>(wiz, "pcPerson")->setCurrentIndex(1);
        shoot(wiz, "3-person-injury");
        // Asking for a first aid record enables the treatment fields; the first aid date and time
        // below are saved in the first aid row, separately from the accident time.
        child<QCheckBox>(wiz, "chkCreateFA")->click();
        QVERIFY(child(wiz, "mmTreatment")->isEnabled());
        child<QDateEdit>(wiz, "dtFADate")->setDate(incidentDay);
        child<QTimeEdit>(wiz, "tmFATime")->setTime(QTime(10, 45));
        child<QTabWidget>(wiz, "pcPerson")->setCurrentIndex(2);
        shoot(wiz, "3-person-incident");
        setText(wiz, "mmTreatment", "Cold compress and support bandage");
        QVERIFY(choose(wiz, "cbCareProvider", "David   Hughes"));
        // The hospital field appears only once an ambulance is answered Yes.
        QVERIFY(!visibleIn(wiz, "mmHospital"));
        QVERIFY(choose(wiz, "cbAmbulance", "Yes"));
        QVERIFY(visibleIn(wiz, "mmHospital"));
        setText(wiz, "mmHospital", "Queen Alexandra Hospital, Cosham");
        child<QTabWidget>(wiz, "pcPerson")->setCurrentIndex(3);
        shoot(wiz, "3-person-treatment");
        setText(wiz, "mmFAInformation", "Sent home after treatment");

        // The visitor added by name: no age (saved as "0"), no first aid.
        tick(persons, v);
        QCOMPARE(text(wiz, "edAge"), QString());
        QCOMPARE(text(wiz, "cbGender"), QStringLiteral("Male"));
        QVERIFY(child<QPlainTextEdit>(wiz, "mmHomeAddress")->toPlainText().isEmpty());
        QVERIFY(!child<QCheckBox>(wiz, "chkCreateFA")->isChecked());
        setText(wiz, "mmHomeAddress", "2 Beach Road, Southsea");
        setText(wiz, "edHomeTel", "07700 900777");
        QVERIFY(choose(wiz, "cbWasThePerson", "a member of the public"));
        setText(wiz, "edInjury", "Bruise");
        setText(wiz, "edPartOfBody", "Right knee");
        chooseIndex(wiz, "cbWasTheInjury", 4);
        // Unconscious makes the visitor's flags "YesNoNo".
        child<QCheckBox>(wiz, "chkUnconscious")->click();

        // Back on Helen her own details come back.
        persons->setCurrentItem(h);
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmWasThePersonDetails")->toPlainText(),
                 QStringLiteral("Agency welder from Solent Staffing"));
        QCOMPARE(text(wiz, "edInjury"), QStringLiteral("Sprain"));
        QVERIFY(child<QCheckBox>(wiz, "chkCreateFA")->isChecked());
        QVERIFY(!child<QCheckBox>(wiz, "chkUnconscious")->isChecked());
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tshActions"));

        // The actions page is an embedded frame; its widgets are found through the frame so its
        // names do not clash with the wizard's.
        QWidget *frame = child(wiz, "TframeActions");
        QCOMPARE(text(frame, "lblCaption"), QStringLiteral("Create Actions for Accident Report"));
        // The action query further down sorts by priority as text, and "High" comes before "Low"
        // there.
        enterAction(frame, 0, "High", "Route hoses overhead");
        enterAction(frame, 1, "Low", "Toolbox talk on housekeeping");
        shoot(wiz, "4-actions");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsInfo"));
        // The button keeps its Next caption on the last entry page, although Next there saves the
        // report.
        QCOMPARE(child<QPushButton>(wiz, "btnNext")->text(), QStringLiteral("&Next >"));
        setText(wiz, "mmInfo", "Walkway re-marked the same day");
        shoot(wiz, "5-info");
        // This Next runs the save, which the log shows as SaveAccidentReport starting from the
        // tsInfo step.
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        QCOMPARE(text(wiz, "lblResult"), QStringLiteral("Accident Report sucessfully added"));
        // After a successful save there is no going back and nothing further to do except Exit.
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isHidden());
        QVERIFY(!child<QPushButton>(wiz, "btnNext")->isEnabled());
        QCOMPARE(text(wiz, "tsResultStep"), QStringLiteral("Step 6 of 6"));
        // Kept until the accident number is known after runWizard.
        savedLine = text(wiz, "lblSaved");
        shoot(wiz, "6-result");
        // Exit on the result page asks no question; no "Are you sure?" appears among the messages.
        click(wiz, "btnExit");
        drove = !wiz->isVisible();
    });
    // The wizard is started through the main window's command of this name.
    p.runWizard(QStringLiteral("ActionWizAcc"));
    QVERIFY(drove);

    // The new accident is taken to be the one with the highest number; the same number appears in
    // the GenARNBR log line.
    const int n = sql.scalar("SELECT MAX(ACCIDENT_NBR) FROM ACCIDENT").toInt();
    const QString nbr = QString::number(n);
    // The five field messages come from the failed Next clicks on the first two pages, in click
    // order; the last is the program's message after saving.
    QCOMPARE(Messages::texts(), QStringList({"Field 'Author' must have a value!", "Field 'Tel. No.' must have a value!",
                                             "Field 'Job Title' must have a value!",
                                             "Field 'What happened' must have a value!",
                                             "Field 'Describe what happened' must have a value!",
                                             "Accident Report No. " + nbr + " was successfully created"}));
    // The result page counts both injured persons, the single first aid record and both actions.
    QCOMPARE(savedLine, QStringLiteral("Accident No. %1\nSaved: 1 accident report, 2 injured persons, 1 first aid "
                                       "record, 2 actions")
                            .arg(n));
    // The new report is the current row of the accident reports.
    QCOMPARE(p.w.currentWorkspace(), Workspace::AccidentReports);
    // The accident reports data set has the new accident as its current record.
    QCOMPARE(p.dm.pFIBDataSetAR->value(QStringLiteral("ACCIDENT_NBR")).toInt(), n);

    // Reads a single value as text.
    auto one = [&](const QString &select) { return sql.scalar(select).toString(); };
    // Concatenating with || gives NULL as soon as one part is NULL, so the whole string only
    // compares equal when every column is set; the empty part expected for HEIGHT_OF_FALL is an
    // empty string, not NULL. The blob text columns are cast to VARCHAR so they can be joined.
    QCOMPARE(one("SELECT AUTHOR_NAME || '|' || AUTHOR_JOB_TITLE || '|' || AUTHOR_TEL_NBR || '|' || INCIDENT_DATE || "
                 "'|' || INCIDENT_TIME || '|' || DID_INCIDENT_HAPPEN_AT_ORG_ADDR || '|' || WHERE_DID_INCIDENT_HAPPEN || "
                 "'|' || CAST(INCIDENT_ADDR AS VARCHAR(100)) || '|' || LOCAL_AUTHORITY || '|' || WHICH_DEPARTMENT || "
                 "'|' || WHAT_HAPPENED || '|' || DANGEROUS_OCCURRENCE_NBR || '|' || HEIGHT_OF_FALL || '|' || "
                 "CAST(DESCRIBE_WHAT_HAPPENED AS VARCHAR(100)) || '|' || RIDDOR_REPORTABLE || '|' || REPORT_DATE || "
                 "'|' || RIDDOR_HOW_REPORTED || '|' || CAST(ADDITIONAL_INFORMATION AS VARCHAR(100)) || '|' || "
                 "NAME_OF_ORG FROM ACCIDENT WHERE ACCIDENT_NBR = " + nbr),
             QStringList({kAuthor, "H&S Manager", "023 9200 1111", incidentDay.toString(Qt::ISODate), "10:30:00.0000",
                          "Yes", "in a public place", "Pavement outside the yard gate", "Portsmouth City Council",
                          "Workshop - Fabrication Bay", "Slipped, tripped or fell on the same level", "DO-7", "",
                          "Tripped over a hose across the walkway", "Yes", today.toString(Qt::ISODate), "Email",
                          "Walkway re-marked the same day",
                          one("SELECT ORG_NAME FROM ORGANISATION")})
                 .join(QLatin1Char('|')));

    // COALESCE turns a NULL column into "-"; the visitor's empty employee number, job title,
    // department and details are expected as empty parts, so they are saved as empty strings. The
    // inner ORDER BY puts Helen's row before the visitor's in the list.
    const QString people = one(
        "SELECT LIST(PERSON_NAME || '|' || COALESCE(EMP_NBR, '-') || '|' || CAST(PERSON_ADDR AS VARCHAR(100)) || '|' || "
        "TEL_NBR || '|' || AGE || '|' || GENDER || '|' || COALESCE(JOB_TITLE, '-') || '|' || "
        "COALESCE(DEPARTMENT_NAME, '-') || '|' || WAS_THE_PERSON || '|' || "
        "COALESCE(CAST(WAS_THE_PERSON_DETAILS AS VARCHAR(100)), '-') || '|' || INJURY || '|' || PART_OF_BODY || '|' || "
        "WAS_THE_INJURY || '|' || UNCONSIOUS || NEED_RESUSCITATION || HOSPITAL_24HR, ';') FROM "
        "(SELECT * FROM ACCIDENT_INJURED_PERSON WHERE ACCIDENT_NBR = " + nbr + " ORDER BY PERSON_NAME)");
    // The last group is the unconscious, resuscitation and 24 hour flags written together without
    // separators.
    QCOMPARE(people,
             QStringList({kHelen + "|E1005|7 Mill Lane, Fareham, PO16 4IJ|023 9200 5555|" +
                              QString::number(ageOn(helenDob, today)) +
                              "|Female|Welder Fabricator|Workshop|employed by someone else|Agency welder from Solent "
                              "Staffing|Sprain|Left ankle|An injury to an employee or self-employed person wich "
                              "prevented them doing their normal work for more than 3 days|NoNoYes",
                          visitor + "||2 Beach Road, Southsea|07700 900777|0|Male|||a member of the public||Bruise|"
                                    "Right knee|No serious - Not Reportable.|YesNoNo"})
                 .join(QLatin1Char(';')));

    // One first aid record, Helen's, tied to the accident.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM FIRST_AID_TREATMENT WHERE CRV_ACCIDENT_NBR = " + nbr).toInt(), 1);
    // INJURY_OR_CONDITION is the injury and the part of the body joined by a space, "Sprain Left
    // ankle"; the time is the first aid time, 10:45, not the incident time.
    QCOMPARE(one("SELECT PERSON_NAME || '|' || INCIDENT_DATE || '|' || INCIDENT_TIME || '|' || EMP_NBR || '|' || "
                 "CAST(PERSON_ADDR AS VARCHAR(100)) || '|' || TEL_NBR || '|' || AGE || '|' || GENDER || '|' || "
                 "JOB_TITLE || '|' || DEPARTMENT_NAME || '|' || CAST(INJURY_OR_CONDITION AS VARCHAR(100)) || '|' || "
                 "CAST(TREATMENT AS VARCHAR(100)) || '|' || NAME_OF_CARE_PROVIDER || '|' || AMBULANCE_REQUIRED || '|' || "
                 "CAST(NAME_AND_ADDR_OF_HOSPITAL AS VARCHAR(100)) || '|' || CAST(ANY_OTHER_INFORMATION AS VARCHAR(100)) "
                 "FROM FIRST_AID_TREATMENT WHERE CRV_ACCIDENT_NBR = " + nbr),
             QStringList({kHelen, incidentDay.toString(Qt::ISODate), "10:45:00.0000", "E1005",
                          "7 Mill Lane, Fareham, PO16 4IJ", "023 9200 5555", QString::number(ageOn(helenDob, today)),
                          "Female", "Welder Fabricator", "Workshop", "Sprain Left ankle",
                          "Cold compress and support bandage", "David   Hughes", "Yes",
                          "Queen Alexandra Hospital, Cosham", "Sent home after treatment"})
                 .join(QLatin1Char('|')));
    // The person added by name is only in the accident.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM PERSON").toInt(), personsBefore);

    // The two actions belong to the accident.
    QCOMPARE(one("SELECT LIST(ACTION_DESCRIPTION || '|' || ASSOCIATED_RECORD_TYPE || '|' || ACCIDENT_NBR || '|' || "
                 "PRIORITY || '|' || STATUS || '|' || COMPLETE_BY_DATE || '|' || STATUS_DATE || '|' || "
                 "CAST(ACTION_TO_BE_TAKEN AS VARCHAR(100)) || '|' || COALESCE(COD_NBR, DSE_ASSESSMENT_NBR, "
                 "EQUIPMENT_TEST_NBR, FA_NBR, RA_HAZ_RA_NBR, RA_NBR, 0) || COALESCE(EQUIPMENT_ID, LOCATION_NAME, "
                 "PERSON_FULL_NAME, RA_HAZ_HAZ_DESCRIPTION, '-'), ';') FROM (SELECT * FROM ACTION_LIST WHERE "
                 "ACCIDENT_NBR = " + nbr + " ORDER BY PRIORITY)"),
             QStringList({QStringLiteral("AR: Accident No. %1|AR|%1|High|Not Started|%2|%3|Route hoses overhead|0-"),
                          QStringLiteral("AR: Accident No. %1|AR|%1|Low|Not Started|%2|%3|Toolbox talk on "
                                         "housekeeping|0-")})
                 .join(QLatin1Char(';'))
                 .arg(nbr, today.addDays(1).toString(Qt::ISODate), today.toString(Qt::ISODate)));

    // The first and last three lines show the logger, data module and form being created and
    // destroyed around the run.
    const QStringList log = wizlog::entries();
    QCOMPARE(log.mid(0, 3), QStringList({"D [TLogger] Logger start", "D [TdmDM] DataModule created",
                                         "D [TfrmARWizard] Form created"}));
    QCOMPARE(log.mid(log.size() - 3), QStringList({"D [TfrmARWizard] Form destroyed",
                                                   "D [TdmDM] DataModule destroyed", "D [TLogger] Logger stop"}));
    // containsInOrder checks these lines as a sequence inside the log, with other lines allowed
    // between them. A single first aid save sits between the two person saves, and both actions
    // are saved after the persons.
    QVERIFY(containsInOrder(
        log, {"D [TframeActions] [LoadCategories] Start", "D [TfrmARWizard] [LoadRec] Start",
              "D [TfrmARWizard] [LoadRec] Finish", "D [TfrmARWizard] [NextAction] Start (ActiveTab: tsDetails)",
              "D [TfrmARWizard] Process event [Sender : cbAuthor]",
              "D [TfrmARWizard] Process event [Sender : cbAtYourAddress]",
              "D [TfrmARWizard] [NextAction] Start (ActiveTab: tsMore)", "D [TfrmARWizard] [LoadPersons] Start",
              "D [TfrmARWizard] [LoadPersons] Finish", "D [TfrmNewValue] Process event [Sender : btnOK]",
              "D [TfrmARWizard] [LoadPersonDetails] Start", "D [TfrmARWizard] [SavePersonDetails] Start",
              "D [TfrmARWizard] Process event [Sender : cbWasThePerson]",
              "D [TfrmARWizard] [NextAction] Start (ActiveTab: tsPersons)",
              "D [TframeActions] [ProcessEvents] [Sender: btnNew)",
              "D [TfrmARWizard] [NextAction] Start (ActiveTab: tsInfo)", "D [TfrmARWizard] [SaveAccidentReport] Start",
              "D [TdmDM] [GenARNBR] Successful... " + nbr, "D [TdmDM] [AccidentSave] Start",
              "D [TdmDM] [AccidentSave] Successfully", "D [TdmDM] [AccidentIPSave] Start",
              "D [TdmDM] [AccidentIPSave] Successfully", "D [TdmDM] [FirstAidSave] Start",
              "D [TdmDM] [FirstAidSave] Successfully", "D [TdmDM] [AccidentIPSave] Start",
              "D [TdmDM] [AccidentIPSave] Successfully", "D [TframeActions] [SaveARActions] Start (ANBR: " + nbr + ")",
              "D [TdmDM] [ActionSave] Successfully", "D [TdmDM] [ActionSave] Successfully",
              "D [TframeActions] [SaveARActions] Finish", "D [TfrmARWizard] [SaveAccidentReport] Finish"}));
    // Two persons were saved, but only the one with first aid asked for has a first aid save.
    QCOMPARE(log.count(QStringLiteral("D [TdmDM] [FirstAidSave] Start")), 1);
    // This wizard logs its drop-downs, not its buttons.
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("[Sender : btnNext]")));
    // Every line is at the D level, so nothing was logged as an error during this run.
    for (const QString &line : log)
        QVERIFY2(line.startsWith(QLatin1String("D [")), qPrintable(line));
}

// Exit before the end asks first; leaving writes nothing and the program says so.
void TestARWizard::exitCreatesNothing()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // All five counts come from the database's one-row system table in a single string, so one
    // comparison covers every table the wizard could write to.
    const QString counts = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM ACCIDENT) || '/' || (SELECT COUNT(*) FROM ACCIDENT_INJURED_PERSON) || '/' || "
        "(SELECT COUNT(*) FROM FIRST_AID_TREATMENT) || '/' || (SELECT COUNT(*) FROM ACTION_LIST) || '/' || "
        "(SELECT COUNT(*) FROM PERSON) FROM RDB$DATABASE");
    const QString before = sql.scalar(counts).toString();
    bool stayed = false, left = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        fillFirstPages(wiz);
        auto *persons = child<QTreeWidget>(wiz, "lvPersons");
        // A ticked person with an entry gives the wizard unsaved data on the persons page when
        // Exit is clicked.
        tick(persons, persons->topLevelItem(0));
        setText(wiz, "mmHomeAddress", "Somewhere");
        // The answer has to be queued before the click, because the question is modal; No keeps
        // the wizard open.
        Messages::answerNext(Messages::Answer::No);
        click(wiz, "btnExit");
        stayed = wiz->isVisible();
        // Yes closes the wizard without saving.
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
        left = !wiz->isVisible();
    });
    p.runWizard(QStringLiteral("ActionWizAcc"));
    QVERIFY(stayed);
    QVERIFY(left);
    // Both exits asked, and the closing message has no number because no number was generated.
    QCOMPARE(Messages::texts(), QStringList({"Are you sure?", "Are you sure?", "Accident Report No. was NOT created"}));
    // The main window stays on the home workspace because nothing was created.
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    QCOMPARE(sql.scalar(counts).toString(), before);
    const QString log = wizlog::entries().join(QLatin1Char('\n'));
    // No accident number was asked for, so leaving took nothing from the number generator.
    QVERIFY(!log.contains(QLatin1String("[GenARNBR]")));
    QVERIFY(log.endsWith(QLatin1String("D [TLogger] Logger stop")));

    // The types the wizard used work on in the program.
    QCOMPARE(QVariant::fromValue(Qt::Checked).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
}

// The persons page checks each ticked person, in list order, one field at a time: the message
// names the field and the person's page with it comes up. First aid fields count only when a
// first aid record is asked for; hiding the details of "Was the injured person" empties them.
void TestARWizard::personChecks()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    // One row of the check table: fill a field, click Next, then compare the page, the tab and the
    // message with what the row expects.
    struct Step
    {
        const char *field; // what to fill before the next Next (empty: nothing)
        const char *value;
        const char *message; // expected, or empty when Next goes on
        const char *tab;     // the person page shown
    };
    // Each step supplies the field the previous step was stopped on; the message then names the
    // next missing field. Spaces in the home address still count as missing. The answer "on a
    // training scheme" requires its details, and the missing injury fields bring up the injury
    // tab. The last step has no message, so Next moves on to the actions page.
    const QList<Step> steps = {
        {"", "", "Field 'Their Home Address' must have a value!", "tsAboutPerson"},
        {"mmHomeAddress", "  ", "Field 'Their Home Address' must have a value!", "tsAboutPerson"},
        {"mmHomeAddress", "1 High Street", "Field 'Their Home Telephone No.' must have a value!", "tsAboutPerson"},
        {"edHomeTel", "0123", "Field 'Was the injured person' must have a value!", "tsAboutPerson"},
        {"cbWasThePerson", "on a training scheme", "Field 'Was the injured person (details)' must have a value!",
         "tsAboutPerson"},
        {"mmWasThePersonDetails", "YTS", "Field 'What was the injury' must have a value!", "tsAboutInjury"},
        {"edInjury", "Cut", "Field 'Part of body injured' must have a value!", "tsAboutInjury"},
        {"edPartOfBody", "Hand", "Field 'Was the injury' must have a value!", "tsAboutInjury"},
        {"cbWasTheInjury", "A fatality", "", "tsAboutInjury"},
    };
    QStringList pages, tabs;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        fillFirstPages(wiz);
        auto *persons = child<QTreeWidget>(wiz, "lvPersons");
        QTreeWidgetItem *first = persons->topLevelItem(0);
        QTreeWidgetItem *second = persons->topLevelItem(1);
        // No one ticked: the page passes.
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tshActions"));
        click(wiz, "btnBack");
        // The second person is filled completely, without first aid, so the checks below fail only
        // on the first person, who comes earlier in the list.
        tick(persons, second);
        setText(wiz, "mmHomeAddress", "2 Low Street");
        setText(wiz, "edHomeTel", "0456");
        QVERIFY(choose(wiz, "cbWasThePerson", "one of your employees"));
        setText(wiz, "edInjury", "Burn");
        setText(wiz, "edPartOfBody", "Arm");
        chooseIndex(wiz, "cbWasTheInjury", 1);
        tick(persons, first);
        // Starting on another tab shows that each failed check brings the right person tab to the
        // front.
        child<QTabWidget>(wiz, "pcPerson")->setCurrentIndex(4);
        for (const Step &s : steps) {
            // An empty field name means nothing is filled before Next. A combo box is set by its
            // text, any other widget by setText.
            if (*s.field) {
                if (wiz->findChild<QComboBox *>(QLatin1String(s.field)))
                    QVERIFY(choose(wiz, s.field, s.value));
                else
                    setText(wiz, s.field, s.value);
            }
            click(wiz, "btnNext");
            pages << activePage(wiz);
            // The person tab counts only while the persons page is showing; otherwise the expected
            // tab is recorded so both lists stay the same length.
            if (activePage(wiz) == QLatin1String("tsPersons")) {
                QCOMPARE(persons->currentItem(), first);
                tabs << personTab(wiz);
            } else {
                tabs << QLatin1String(s.tab);
            }
        }
        // The last step ended on the actions page; Back returns to the persons page.
        click(wiz, "btnBack");
        // A first aid record asked for needs its treatment and care provider.
        persons->setCurrentItem(second);
        // Asking for first aid makes treatment and care provider required for the second person;
        // the first person is complete by now.
        child<QCheckBox>(wiz, "chkCreateFA")->click();
        click(wiz, "btnNext");
        // The failing person becomes current and their treatment tab comes up.
        QCOMPARE(persons->currentItem(), second);
        QCOMPARE(personTab(wiz), QStringLiteral("tsAboutTreatment"));
        setText(wiz, "mmTreatment", "Cooled under water");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsPersons"));
        // The care provider message puts the focus on its combo box.
        QCOMPARE(wiz->focusWidget()->objectName(), QStringLiteral("cbCareProvider"));
        // Changing the answer hides and empties the details.
        persons->setCurrentItem(first);
        // An answer without details hides the details box and clears it, so choosing an answer
        // with details again shows it empty.
        QVERIFY(choose(wiz, "cbWasThePerson", "on work experience"));
        QVERIFY(child<QPlainTextEdit>(wiz, "mmWasThePersonDetails")->toPlainText().isEmpty());
        QVERIFY(choose(wiz, "cbWasThePerson", "on a training scheme"));
        QVERIFY(child<QPlainTextEdit>(wiz, "mmWasThePersonDetails")->toPlainText().isEmpty());
        // Back to the second page and forward again keeps the ticks and what was entered.
        click(wiz, "btnBack");
        click(wiz, "btnNext");
        QCOMPARE(first->checkState(0), Qt::Checked);
        QCOMPARE(second->checkState(0), Qt::Checked);
        persons->setCurrentItem(second);
        QCOMPARE(child<QStackedWidget>(wiz, "pnlPerson")->currentWidget()->objectName(), QStringLiteral("pcPerson"));
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmHomeAddress")->toPlainText(), QStringLiteral("2 Low Street"));
        QCOMPARE(text(wiz, "edInjury"), QStringLiteral("Burn"));
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmTreatment")->toPlainText(), QStringLiteral("Cooled under water"));
        // Exit before the end asks; Yes leaves without saving.
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
    });
    p.runWizard(QStringLiteral("ActionWizAcc"));
    QStringList expectedPages, expectedTabs, expectedMessages;
    for (const Step &s : steps) {
        // A step with a message stays on the persons page; the step without one reaches the
        // actions page.
        expectedPages << QLatin1String(*s.message ? "tsPersons" : "tshActions");
        expectedTabs << QLatin1String(s.tab);
        if (*s.message)
            expectedMessages << QLatin1String(s.message);
    }
    QCOMPARE(pages, expectedPages);
    QCOMPARE(tabs, expectedTabs);
    // After the table's messages come the two first aid messages, the exit question and the
    // closing message.
    QCOMPARE(Messages::texts(), expectedMessages + QStringList({"Field 'Treatment' must have a value!",
                                                                "Field 'Name of Care Provider' must have a value!",
                                                                "Are you sure?", "Accident Report No. was NOT created"}));
}

// A person the database refuses leaves nothing of the accident: not the accident, not the
// first aid record of that person. The result page says why and Back leads to the entries; the
// user corrects them and finishes, or leaves and is told that nothing was created.
void TestARWizard::failedPersonSavesNothing_data()
{
    // Runs the test twice: once fixing the refused entry and finishing, once leaving after the
    // failure.
    QTest::addColumn<bool>("correct");
    QTest::newRow("corrected and finished again") << true;
    QTest::newRow("left") << false;
}

void TestARWizard::failedPersonSavesNothing()
{
    QFETCH(bool, correct);
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // The constraint is added only to this run's database copy; the injured person row with the
    // injury "Refused" is rejected by the database, while the accident and first aid saves are not
    // affected by it.
    sql.exec(QStringLiteral("ALTER TABLE ACCIDENT_INJURED_PERSON ADD CONSTRAINT CHK_TEST_INJURY CHECK (INJURY <> "
                            "'Refused')"));
    // Only the accident and first aid counts are compared; these are the rows the failed save must
    // not leave behind.
    const QString counts = QStringLiteral("SELECT (SELECT COUNT(*) FROM ACCIDENT) || '/' || (SELECT COUNT(*) FROM "
                                          "FIRST_AID_TREATMENT) FROM RDB$DATABASE");
    const QString before = sql.scalar(counts).toString();
    QString result;
    bool backShown = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        fillFirstPages(wiz);
        auto *persons = child<QTreeWidget>(wiz, "lvPersons");
        tick(persons, row(persons, kHelen));
        setText(wiz, "mmHomeAddress", "7 Mill Lane");
        setText(wiz, "edHomeTel", "0123");
        // Index choices fill the required answers without relying on their wording.
        chooseIndex(wiz, "cbWasThePerson", 0);
        setText(wiz, "edInjury", "Refused");
        setText(wiz, "edPartOfBody", "Hand");
        chooseIndex(wiz, "cbWasTheInjury", 1);
        child<QCheckBox>(wiz, "chkCreateFA")->click();
        setText(wiz, "mmTreatment", "Plaster");
        chooseIndex(wiz, "cbCareProvider", 0);
        // Three Nexts go from persons through actions and info to the save.
        click(wiz, "btnNext");
        click(wiz, "btnNext");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        result = text(wiz, "lblResult");
        // Unlike after a successful save, Back stays visible so the entries can be corrected.
        backShown = child<QPushButton>(wiz, "btnBack")->isVisible();
        if (correct) {
            // Three Backs lead from the result page through info and actions back to persons.
            for (int i = 0; i < 3; ++i)
                click(wiz, "btnBack");
            QCOMPARE(activePage(wiz), QStringLiteral("tsPersons"));
            persons->setCurrentItem(row(persons, kHelen));
            // The refused entry is still there after the failure, so only the one field has to be
            // changed.
            QCOMPARE(text(wiz, "edInjury"), QStringLiteral("Refused"));
            setText(wiz, "edInjury", "Cut");
            for (int i = 0; i < 3; ++i)
                click(wiz, "btnNext");
            QCOMPARE(text(wiz, "lblResult"), QStringLiteral("Accident Report sucessfully added"));
            click(wiz, "btnExit");
        } else {
            Messages::answerNext(Messages::Answer::Yes);
            click(wiz, "btnExit");
        }
    });
    p.runWizard(QStringLiteral("ActionWizAcc"));
    // The message names the person that failed, in brackets, before its first line break.
    QVERIFY(result.startsWith(QStringLiteral("One of Persons has not been saved! (") + kHelen + ")\n"));
    QVERIFY(result.contains(QLatin1String("Nothing has been saved.")));
    QVERIFY(backShown);
    // Every operation of the failed Finish kept its log line.
    const QStringList log = wizlog::entries();
    // The log keeps the successful accident and first aid saves of the failed attempt, even though
    // no such rows remain in the database afterwards.
    QVERIFY(containsInOrder(log, {"D [TdmDM] [AccidentSave] Successfully", "D [TdmDM] [AccidentIPSave] Start",
                                  "D [TdmDM] [FirstAidSave] Successfully"}));
    // Exactly one error line in both rows: the corrected second Finish logs no error.
    QCOMPARE(log.filter(QStringLiteral("E [TdmDM] [AccidentIPSave] Error: ")).size(), 1);
    if (!correct) {
        // The closing message has no number because nothing was created.
        QCOMPARE(Messages::texts(), QStringList({"Are you sure?", "Accident Report No. was NOT created"}));
        QCOMPARE(sql.scalar(counts).toString(), before);
        return;
    }
    // The number is the highest one after the second Finish; only the success message appears,
    // because Exit on the result page asks nothing.
    const QString nbr = sql.scalar("SELECT MAX(ACCIDENT_NBR) FROM ACCIDENT").toString();
    QCOMPARE(Messages::texts(), QStringList({"Accident Report No. " + nbr + " was successfully created"}));
    // Each count must be up by exactly one, for example 12/30 before becoming 13/31, so the failed
    // attempt left no accident or first aid row behind.
    const QStringList was = before.split(QLatin1Char('/'));
    QCOMPARE(sql.scalar(counts).toString(),
             QStringLiteral("%1/%2").arg(was.at(0).toInt() + 1).arg(was.at(1).toInt() + 1));
    // The saved injury is the corrected value, not the refused one.
    QCOMPARE(sql.scalar("SELECT CAST(INJURY AS VARCHAR(40)) FROM ACCIDENT_INJURED_PERSON WHERE ACCIDENT_NBR = " + nbr)
                 .toString(),
             QStringLiteral("Cut"));
    // The first aid text is the injury and the part of the body joined by a space.
    QCOMPARE(sql.scalar("SELECT CAST(INJURY_OR_CONDITION AS VARCHAR(40)) FROM FIRST_AID_TREATMENT WHERE "
                        "CRV_ACCIDENT_NBR = " + nbr).toString(),
             QStringLiteral("Cut Hand"));
}

int main(int argc, char *argv[])
{
    // Hands the test class to the shared test entry point of the wizard driver.
    return wizdrv::wizardTestMain<TestARWizard>(argc, argv);
}
#include "tst_arwizard.moc"
