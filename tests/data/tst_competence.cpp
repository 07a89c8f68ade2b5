/*
 * Checks how a skill's state comes from its qualification and re-qualification dates against a
 * reminder period. It also checks how the competence matrix orders, counts and lists those states,
 * how skill and department renames and deletes behave in the schema, and which task notices are
 * produced. Each test builds a fresh SchemaDb and seeds it with fill(). It adds people through
 * addPerson() and their held skills through addSkill(), then reads a CompetenceMatrix or a
 * TaskQualification notice as of kToday. Dates are day offsets from kToday, so every expectation
 * stays fixed whatever the real date.
 */
#include "SchemaDb.h"
#include "data/CompetenceMatrix.h"
#include "data/TaskQualification.h"

#include <QTest>

using CompetenceRule::State;
using CompetenceRule::Task;

// Lets the two enums be used as QTest data columns and fetched with QFETCH in the data-driven
// tests below.
Q_DECLARE_METATYPE(CompetenceRule::State)
Q_DECLARE_METATYPE(CompetenceRule::Task)

namespace {

// With the 30-day period from fill(), a re-qualification date up to 2026-07-15 falls inside the
// reminder window and 2026-07-16 does not.
const QDate kToday(2026, 6, 15);

// Electricians must hold PAT Testing in every department and Working at Height in Works only;
// the reminder period is 30 days.
void fill(SchemaDb &db)
{
    // The PAT Testing requirement leaves DEPARTMENT_NAME out, which makes it apply in every
    // department. Abrasive Wheels has no requirement at all and serves as the skill that can be
    // held without being required.
    for (const char *sql : {
             "INSERT INTO OPTIONS (SKILL_QUAL_REMINDER_PERIOD, LOG) VALUES (30, 'No')",
             "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Works')",
             "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Office')",
             "INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('PAT Testing')",
             "INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Working at Height')",
             "INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Abrasive Wheels')",
             "INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) VALUES ('Electrician', 'PAT Testing')",
             "INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, DEPARTMENT_NAME, SKILL_DESCRIPTION) "
             "VALUES ('Electrician', 'Works', 'Working at Height')",
         })
        db.exec(QLatin1String(sql));
}

// Inserts a person with fixed title, forename and gender and returns the FULL_NAME the database
// stored, which is the name PERSON_SKILL rows and matrix lookups use. The read-back is by surname,
// so people in one test need distinct surnames.
QString addPerson(SchemaDb &db, const QString &surname, const QString &appointment, const QString &department)
{
    db.exec(QStringLiteral("INSERT INTO PERSON (TITLE, FORENAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME) "
                           "VALUES ('Mr', 'Al', :S, 'Male', :A, :D)"),
            {{"S", surname}, {"A", appointment}, {"D", department}});
    return db.scalar(QStringLiteral("SELECT FULL_NAME FROM PERSON WHERE SURNAME = :S"), {{"S", surname}}).toString();
}

// An invalid QDate becomes a null QVariant, so day(kNone) writes NULL into either date column.
void addSkill(SchemaDb &db, const QString &person, const QString &skill, const QDate &qualified, const QDate &by)
{
    db.exec(QStringLiteral("INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, QUALIFICATION_DATE, "
                           "REQUALIFICATION_DATE) VALUES (:P, :S, :Q, :R)"),
            {{"P", person},
             {"S", skill},
             {"Q", qualified.isValid() ? QVariant(qualified) : QVariant()},
             {"R", by.isValid() ? QVariant(by) : QVariant()}});
}

// Resolves the person row and skill column separately and returns that cell. A missing row or
// column stops the run with qFatal, since a reference has nothing valid to return.
const CompetenceMatrix::Cell &cellOf(const CompetenceMatrix &m, const QString &person, const QString &skill)
{
    const int p = m.personIndex(person);
    const int s = int(m.skills.indexOf(skill));
    if (p < 0 || s < 0) qFatal("no cell for %s / %s", qPrintable(person), qPrintable(skill));
    return m.cell(p, s);
}

// Offsets from today; kNone leaves the date empty.
constexpr int kNone = 9999;
// For example, day(-400) is 2025-05-11, day(0) is kToday, and day(kNone) is an invalid date rather
// than a day 9999 ahead.
QDate day(int offset)
{
    return offset == kNone ? QDate() : kToday.addDays(offset);
}

} // namespace

class TestCompetence : public QObject
{
    Q_OBJECT

private slots:
    void states_data();
    void states();
    void columnsAndCounts();
    void renamesFollow();
    void requirementsAreUnique();
    void notice_data();
    void notice();
};

// Reading the rows with the 30-day period: a re-qualification date 31 days ahead is Valid, 30 down
// to 1 day ahead is Expiring, and today or earlier is Expired. So a qualification due on the day
// already counts as lapsed.
void TestCompetence::states_data()
{
    QTest::addColumn<QString>("appointment");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("skill");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("qualified");
    QTest::addColumn<int>("requalify");
    QTest::addColumn<bool>("required");
    QTest::addColumn<State>("state");

    const QString e = QStringLiteral("Electrician"), works = QStringLiteral("Works"), office = QStringLiteral("Office");
    const QString pat = QStringLiteral("PAT Testing"), height = QStringLiteral("Working at Height");
    // clang-format off
    QTest::newRow("no re-qualification date")    << e << works << pat << true << -400 << kNone << true << State::Valid;
    QTest::newRow("a day past the period")       << e << works << pat << true << -400 << 31 << true << State::Valid;
    QTest::newRow("last day of the period")      << e << works << pat << true << -400 << 30 << true << State::Expiring;
    QTest::newRow("due tomorrow")                << e << works << pat << true << -400 << 1 << true << State::Expiring;
    QTest::newRow("due today")                   << e << works << pat << true << -400 << 0 << true << State::Expired;
    QTest::newRow("due yesterday")               << e << works << pat << true << -400 << -1 << true << State::Expired;
    QTest::newRow("no qualification date")       << e << works << pat << true << kNone << 100 << true << State::Valid;
    QTest::newRow("qualified today")             << e << works << pat << true << 0 << 100 << true << State::Valid;
    // A qualification date still in the future makes the held skill Missing, even with a distant
    // re-qualification date.
    QTest::newRow("qualifies tomorrow")          << e << works << pat << true << 1 << 400 << true << State::Missing;
    QTest::newRow("not held, every department")  << e << office << pat << false << 0 << 0 << true << State::Missing;
    QTest::newRow("not held, its department")    << e << works << height << false << 0 << 0 << true << State::Missing;
    // Working at Height is required only in Works, so for an Office electrician who lacks it the
    // state is NotRequired.
    QTest::newRow("not held, other department")  << e << office << height << false << 0 << 0 << false << State::NotRequired;
    QTest::newRow("other appointment")           << "Clerk" << works << pat << false << 0 << 0 << false << State::NotRequired;
    // A held skill keeps its own state when not required: the Clerk's lapsed PAT Testing shows
    // Expired, not NotRequired.
    QTest::newRow("held, not required, expired") << "Clerk" << works << pat << true << -400 << -1 << false << State::Expired;
    QTest::newRow("held, not required, valid")   << e << office << height << true << -400 << kNone << false << State::Valid;
    // clang-format on
}

// Checks each row twice, through a full matrix read from the database and through
// CompetenceRule::state on the same dates, so the matrix and the bare rule must agree.
void TestCompetence::states()
{
    QFETCH(QString, appointment);
    QFETCH(QString, department);
    QFETCH(QString, skill);
    QFETCH(bool, held);
    QFETCH(int, qualified);
    QFETCH(int, requalify);
    QFETCH(bool, required);
    QFETCH(State, state);

    SchemaDb db;
    fill(db);
    const QString person = addPerson(db, QStringLiteral("Case"), appointment, department);
    // Rows with held false add no PERSON_SKILL row, so their date columns only reach the direct
    // rule call, where they are ignored behind the null pointer.
    if (held) addSkill(db, person, skill, day(qualified), day(requalify));
    // The empty filter reads every person; the reminder period read here comes from the OPTIONS
    // row written by fill().
    const CompetenceMatrix m = CompetenceMatrix::read(db.attachment(), {}, kToday);
    QCOMPARE(m.reminderDays, 30);
    const CompetenceMatrix::Cell &c = cellOf(m, person, skill);
    QCOMPARE(c.required, required);
    QCOMPARE(CompetenceRule::name(c.state), CompetenceRule::name(state));
    // The rule itself gives the same on its own.
    const CompetenceRule::Held dates{day(qualified), day(requalify)};
    // A null pointer stands for a skill not held; the period is passed as 30 directly instead of
    // being read from OPTIONS.
    QCOMPARE(CompetenceRule::state(held ? &dates : nullptr, required, kToday, 30), state);
}

// Required columns lead; the filter narrows the people and with them what counts as required;
// the headline counts each person once.
void TestCompetence::columnsAndCounts()
{
    SchemaDb db;
    fill(db);
    const QString ann = addPerson(db, QStringLiteral("Ann"), QStringLiteral("Electrician"), QStringLiteral("Works"));
    const QString bob = addPerson(db, QStringLiteral("Bob"), QStringLiteral("Electrician"), QStringLiteral("Office"));
    const QString cy = addPerson(db, QStringLiteral("Cy"), QStringLiteral("Clerk"), QStringLiteral("Office"));
    addSkill(db, ann, QStringLiteral("PAT Testing"), day(-400), day(10));       // expiring
    addSkill(db, ann, QStringLiteral("Working at Height"), day(-400), day(-5)); // expired
    addSkill(db, bob, QStringLiteral("PAT Testing"), day(-400), day(200));      // valid: fully qualified
    addSkill(db, cy, QStringLiteral("Abrasive Wheels"), day(-400), day(-5));    // not required

    // Across all people both required skills lead and the unrequired Abrasive Wheels comes last;
    // departments come back in name order.
    const CompetenceMatrix all = CompetenceMatrix::read(db.attachment(), {}, kToday);
    QCOMPARE(all.skills, (QStringList{"PAT Testing", "Working at Height", "Abrasive Wheels"}));
    QCOMPARE(all.requiredSkills, 2);
    QCOMPARE(all.departments(), (QStringList{"Office", "Works"}));
    // Ann falls in both expiring and expired. Cy's expired Abrasive Wheels is not required, so it
    // counts in neither and Cy counts as fully qualified.
    const CompetenceMatrix::Counts n = all.counts();
    QCOMPARE(n.people, 3);
    QCOMPARE(n.fullyQualified, 2); // Bob, and Cy of whom nothing is required
    QCOMPARE(n.expiring, 1);
    QCOMPARE(n.expired, 1);
    QCOMPARE(n.missing, 0);

    // The filter is given as department then appointment. Office keeps Bob and Cy, for whom only
    // PAT Testing is required, so Working at Height drops behind Abrasive Wheels and
    // requiredSkills falls to 1.
    const CompetenceMatrix office = CompetenceMatrix::read(db.attachment(), {QStringLiteral("Office"), {}}, kToday);
    QCOMPARE(office.people.size(), 2);
    QCOMPARE(office.skills, (QStringList{"PAT Testing", "Abrasive Wheels", "Working at Height"}));
    QCOMPARE(office.requiredSkills, 1);
    // Clerks have no requirements at all, so no column leads.
    const CompetenceMatrix clerks = CompetenceMatrix::read(db.attachment(), {{}, QStringLiteral("Clerk")}, kToday);
    QCOMPARE(clerks.people.size(), 1);
    QCOMPARE(clerks.requiredSkills, 0);

    // The listing has a line for what is required or held, nothing for the rest.
    const QList<QStringList> rows = all.csvRows();
    // Four lines: Ann's two skills, Bob's PAT Testing and Cy's Abrasive Wheels. Bob's Working at
    // Height is neither required in Office nor held.
    QCOMPARE(rows.size(), 4);
    // Each line is full name, appointment, department, skill, required as yes or no, state, then
    // both dates in ISO form.
    QVERIFY(rows.contains(QStringList{cy, "Clerk", "Office", "Abrasive Wheels", "no", "expired",
                                      day(-400).toString(Qt::ISODate), day(-5).toString(Qt::ISODate)}));
}

// Renaming a skill or a department carries its requirements and task skills with it.
void TestCompetence::renamesFollow()
{
    SchemaDb db;
    fill(db);
    // This task rule names the old skill, so the count further down shows TASK_SKILL followed the
    // rename.
    db.exec(
        QStringLiteral("INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('Equipment test', 'PAT Testing')"));
    const QString ann = addPerson(db, QStringLiteral("Ann"), QStringLiteral("Electrician"), QStringLiteral("Works"));
    addSkill(db, ann, QStringLiteral("PAT Testing"), day(-400), day(-1));

    // Both renames happen after Ann holds PAT Testing and is placed in Works, so her held row, her
    // department and the department requirement all have to move.
    db.exec(QStringLiteral("UPDATE SKILL SET SKILL_DESCRIPTION = 'Portable Appliance Testing' "
                           "WHERE SKILL_DESCRIPTION = 'PAT Testing'"));
    db.exec(QStringLiteral("UPDATE DEPARTMENT SET DEPARTMENT_NAME = 'Workshop' WHERE DEPARTMENT_NAME = 'Works'"));
    const CompetenceMatrix m = CompetenceMatrix::read(db.attachment(), {}, kToday);
    QCOMPARE(m.skills, (QStringList{"Portable Appliance Testing", "Working at Height", "Abrasive Wheels"}));
    // Ann's held row is found under the new skill name, and Working at Height is still required of
    // her as Missing. That holds only if both her department and the requirement moved to
    // Workshop.
    QCOMPARE(cellOf(m, ann, QStringLiteral("Portable Appliance Testing")).state, State::Expired);
    QCOMPARE(cellOf(m, ann, QStringLiteral("Working at Height")).state, State::Missing);
    QCOMPARE(db.count(QStringLiteral("TASK_SKILL WHERE SKILL_DESCRIPTION = 'Portable Appliance Testing'")), 1);
    // The requirement's key followed the department: the same requirement again is a duplicate.
    QCOMPARE(db.failure(QStringLiteral("INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, DEPARTMENT_NAME, "
                                       "SKILL_DESCRIPTION) VALUES ('Electrician', 'Workshop', 'Working at Height')")),
             fb::codes::uniqueKey);
    // A skill or department still required is not deleted from under its requirements.
    QCOMPARE(db.failure(QStringLiteral("DELETE FROM SKILL WHERE SKILL_DESCRIPTION = 'Working at Height'")),
             fb::codes::foreignKey);
    QCOMPARE(db.failure(QStringLiteral("DELETE FROM DEPARTMENT WHERE DEPARTMENT_NAME = 'Workshop'")),
             fb::codes::foreignKey);
}

// A requirement for every department is unique too, also between two attachments, and an
// empty department is stored as every department. Only the four tasks are taken.
void TestCompetence::requirementsAreUnique()
{
    SchemaDb db;
    fill(db);
    // This attachment writes and commits independently of db's own connection.
    fb::Attachment other;
    other.attach(db.path(), testenv::sysdba());
    {
        fb::Transaction tx(other);
        // Written with an empty DEPARTMENT_NAME; the count below finds it under IS NULL.
        other.executeImmediate(tx, QStringLiteral("INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, DEPARTMENT_NAME, "
                                                  "SKILL_DESCRIPTION) VALUES ('Clerk', '', 'Abrasive Wheels')"));
        tx.commit();
    }
    // Detached before db looks, so only the committed row is seen.
    other.detach();
    QCOMPARE(db.count(QStringLiteral("SKILL_REQUIREMENT WHERE APPOINTMENT = 'Clerk' AND DEPARTMENT_NAME IS NULL")), 1);
    // The same requirement without a department collides with the row just written, showing NULL
    // departments take part in the unique key.
    QCOMPARE(db.failure(QStringLiteral("INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) "
                                       "VALUES ('Clerk', 'Abrasive Wheels')")),
             fb::codes::uniqueKey);
    // A task name outside the accepted set is refused; the failure is checked by its raw code.
    QCOMPARE(db.failure(QStringLiteral("INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) "
                                       "VALUES ('Driving', 'Abrasive Wheels')")),
             335544558L);
}

void TestCompetence::notice_data()
{
    QTest::addColumn<Task>("task");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("skill"); // the one skill held
    QTest::addColumn<int>("qualified");
    QTest::addColumn<int>("requalify");
    QTest::addColumn<QString>("expected"); // %1 the person, %2 the day

    const QString pat = QStringLiteral("PAT Testing");
    // clang-format off
    QTest::newRow("expired before the day") << Task::EquipmentTest << "Tester" << pat << -400 << -31
        << "Tester %1 held no valid qualification for equipment tests on %2 (PAT Testing expired 15/05/2026).";
    // A qualification lapsing on the task day still gives a notice dated that day.
    QTest::newRow("expires on the day") << Task::EquipmentTest << "Tester" << pat << -400 << 0
        << "Tester %1 held no valid qualification for equipment tests on %2 (PAT Testing expired 15/06/2026).";
    // Due the next day is still valid on the day itself, so no notice; an empty expectation stands
    // for a null QString.
    QTest::newRow("expiring is still valid") << Task::EquipmentTest << "Tester" << pat << -400 << 1 << "";
    // day(3) qualifies on 18/06/2026, after the task day, and the notice quotes that qualification
    // date.
    QTest::newRow("qualified after the day") << Task::DseAssessment << "Assessor" << "DSE Assessor" << 3 << kNone
        << "Assessor %1 held no valid qualification for DSE assessments on %2 (DSE Assessor qualified 18/06/2026).";
    // The author holds only PAT Testing while risk assessments need DSE Assessor, so the notice
    // quotes no date.
    QTest::newRow("holds another skill") << Task::RiskAssessment << "Author" << pat << -400 << kNone
        << "Author %1 held no valid qualification for risk assessments on %2.";
    // First aid lists two skills, and holding either one, here qualified ten days before, is
    // enough.
    QTest::newRow("one of two qualifying skills") << Task::FirstAid << "Care provider" << "Emergency First Aid"
        << -10 << kNone << "";
    // With no TASK_SKILL row for equipment tests there is nothing to check against, so even an
    // expired skill gives no notice.
    QTest::newRow("no skill set for the task") << Task::EquipmentTest << "Tester" << "Abrasive Wheels" << -400 << -31
        << "";
    // clang-format on
}

// Each row seeds the task rules, gives Smith one held skill and compares the notice produced for
// kToday; the role text opens the expected notice.
void TestCompetence::notice()
{
    QFETCH(Task, task);
    QFETCH(QString, role);
    QFETCH(QString, skill);
    QFETCH(int, qualified);
    QFETCH(int, requalify);
    QFETCH(QString, expected);

    SchemaDb db;
    fill(db);
    for (const char *sql :
         {"INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('DSE Assessor')",
          "INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('First Aid at Work')",
          "INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Emergency First Aid')",
          "INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('DSE assessment', 'DSE Assessor')",
          "INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('Risk assessment', 'DSE Assessor')",
          "INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('First aid', 'First Aid at Work')",
          "INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('First aid', 'Emergency First Aid')"})
        db.exec(QLatin1String(sql));
    // Equipment tests are qualified by PAT Testing, except in the last row, which has no such rule.
    if (QByteArray(QTest::currentDataTag()) != "no skill set for the task")
        db.exec(QStringLiteral(
            "INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('Equipment test', 'PAT Testing')"));
    // Smith's appointment and department play no part here; only the held skill and the task rules
    // decide the notice.
    const QString person =
        addPerson(db, QStringLiteral("Smith"), QStringLiteral("Electrician"), QStringLiteral("Works"));
    addSkill(db, person, skill, day(qualified), day(requalify));

    // The notice is built from the database's task rules, the person's held skills and the given
    // day.
    const QString text = TaskQualification::notice(db.attachment(), task, role, person, kToday);
    // The stored full name is simplified before substitution to match how the notice writes it,
    // and the day appears as dd/MM/yyyy.
    QCOMPARE(text, expected.isEmpty() ? QString() : expected.arg(person.simplified(), QStringLiteral("15/06/2026")));
    // A name typed freely, or no name or date, gives no notice.
    QCOMPARE(TaskQualification::notice(db.attachment(), task, role, QStringLiteral("A Visitor"), kToday), QString());
    QCOMPARE(TaskQualification::notice(db.attachment(), task, role, person, QDate()), QString());
}

// Runs the tests without a GUI application object; the moc include supplies the Q_OBJECT code for
// the class defined in this file.
QTEST_GUILESS_MAIN(TestCompetence)
#include "tst_competence.moc"
