/*
 * Tests the accident-reporting rules in two ways: the C++ status() function run on accidents built
 * in memory, and the database's OUTSTANDING_RIDDOR view run on the same accidents stored through
 * SchemaDb. One table of fixture cases drives both. accidentOf turns a case into an Accident made
 * of column-keyed values and injured-person hashes. rulesClassify checks status() against each
 * row, and viewAgreesWithTheTable stores each row, reads it back and requires the view and
 * status() to agree. The remaining tests cover database-side behaviour: stamping who made a
 * not-reportable decision, relisting a death noted after a report, the sample database, and schema
 * upgrades that add or rebuild the view.
 */
#include "SchemaDb.h"
#include "data/RiddorRules.h"

#include <QTest>

#include <optional>

using namespace RiddorRules;

namespace {

// Injury answers in the form's own wording. The cases pass them to status() unchanged, so every
// expected classification depends on this exact text.
const QString kFatality = QStringLiteral("A fatality");
const QString kMajor = QStringLiteral("A major injury or condition");
const QString kOverThree = QStringLiteral("An injury to an employee or self-employed person which prevented them "
                                          "doing their normal work for more than 3 days");
// As the accident wizard saves it.
const QString kOverThreeWizard = QStringLiteral("An injury to an employee or self-employed person wich prevented them "
                                                "doing their normal work for more than 3 days");
// The member-of-the-public answer. As the cases show, it only lists an accident when the person is
// answered as a member of the public.
const QString kPublic = QStringLiteral("An injury to a member of the public which meant they had to be taken from "
                                       "the scene of the accident to a hospital for treatment");
// The answer that makes nothing reportable on its own. The first case expects Standing::None for
// it.
const QString kMinor = QStringLiteral("Not serious - Not Reportable.");

// Answers to "Was the injured person". The cases expect a null or all-blank answer to count as a
// worker.
const QString kWorker = QStringLiteral("one of your employees");
const QString kPublicPerson = QStringLiteral("a member of the public");

// One injured person's answers. The three yes/no fields default to "No " with a trailing blank, so
// the rules are always exercised with padded answers.
struct Person
{
    QString injury;
    QString unconscious = QStringLiteral("No ");
    QString resuscitation = QStringLiteral("No ");
    QString hospital = QStringLiteral("No ");
    QString was; // "Was the injured person"; null for no answer
};

// A recorded decision that the accident is not reportable, for the category named.
struct Decision
{
    // Free-text reason stored in RIDDOR_DECISION_REASON.
    QString reason;
    // Name of the one category the decision answers. In "decided, then the answers changed", a
    // decision on over-seven leaves the later specified injury listed. In "decided, then marked
    // Yes", the decision does not clear an accident marked "Yes".
    QString category;
};

// One fixture accident: dates are days from today, reportDay null for none.
struct Case
{
    // Used both as the QTest row name and as the failure message in viewAgreesWithTheTable.
    const char *name;
    // Written both with and without a trailing blank ("No " and "No", "Yes " and "Yes") so both
    // spellings are exercised.
    QString reportable;
    // Dangerous occurrence number. Null means none, and the "blank occurrence number" case expects
    // an all-blank string to count as none too.
    QString dangerousOccurrence;
    // Days from today, so -12 means the accident happened twelve days ago.
    int incidentDay;
    std::optional<int> reportDay;
    QVector<Person> injured;
    Standing standing;
    QString category; // the list's category; empty when not listed
    int daysLeft;     // Due and NotMarked: days to the deadline; ReportedLate: days late
    // Expected withoutDelay flag of the matched category. It is only checked for listed standings.
    bool withoutDelay = false;
    std::optional<Decision> decision = {};
};

// Builds a minor injury with one box answered "Yes": 0 is unconscious, 1 is resuscitation, and any
// other value is hospital over 24 hours. Because the injury itself is minor, only the ticked box
// can make the person count.
Person ticked(int box, const QString &was = {})
{
    // Aggregate initialisation sets only injury, so the other answers keep their "No " defaults.
    Person p{kMinor};
    (box == 0 ? p.unconscious : box == 1 ? p.resuscitation : p.hospital) = QStringLiteral("Yes");
    p.was = was;
    return p;
}

// Builds a person with the given injury and an answer to who they were. The yes/no fields stay at
// their defaults.
Person of(const QString &injury, const QString &was)
{
    Person p{injury};
    p.was = was;
    return p;
}

const QString kDeath = QStringLiteral("Death");
const QString kSpecified = QStringLiteral("Specified (major) injury");
const QString kPossibleSpecified = QStringLiteral("Possible specified injury");
const QString kMemberOfPublic = QStringLiteral("Member of the public taken to hospital");
const QString kPossiblePublic = QStringLiteral("Possible member of the public taken to hospital");
const QString kDangerous = QStringLiteral("Dangerous occurrence");
const QString kOverSeven = QStringLiteral("Over-seven-day incapacity");

// A function-local static, so the table is built once on first call and the data function and the
// tests index the same rows. A row's position i is its identity, and i + 1 becomes its accident
// number in the database tests. Case fields are positional, so the order here must follow the
// struct. The trailing withoutDelay and decision fields may be left out.
const QVector<Case> &cases()
{
    // The deadlines can be read from the rows. "major injury, overdue" happened 12 days ago and is
    // 2 days over, so a specified injury is due 10 days after the incident. "over three days" at
    // -5 with 10 days left gives 15 days. In "over-seven and occurrence", -5 with 5 left shows the
    // occurrence's 10-day deadline winning over the 15-day one. "reported late" was due on day -10
    // and reported on day -7, so it is 3 days late.
    static const QVector<Case> table{
        {"not reportable", "No ", {}, -3, {}, {{kMinor}}, Standing::None, {}, 0},
        {"no injured person", "No ", {}, -3, {}, {}, Standing::None, {}, 0},
        {"death", "No ", {}, -3, {}, {{kFatality}}, Standing::NotMarked, kDeath, 7, true},
        {"death of a member of the public",
         "No ",
         {},
         -3,
         {},
         {of(kFatality, kPublicPerson)},
         Standing::NotMarked,
         kDeath,
         7,
         true},
        {"major injury, overdue", "No ", {}, -12, {}, {{kMajor}}, Standing::NotMarked, kSpecified, -2, true},
        {"major injury of a worker",
         "No ",
         {},
         -1,
         {},
         {of(kMajor, kWorker)},
         Standing::NotMarked,
         kSpecified,
         9,
         true},
        {"major injury, blank answer counts as a worker",
         "No ",
         {},
         -1,
         {},
         {of(kMajor, QStringLiteral("   "))},
         Standing::NotMarked,
         kSpecified,
         9,
         true},
        // Since 2013 these count only in circumstances the form does not ask about.
        {"became unconscious", "No", {}, 0, {}, {ticked(0)}, Standing::NotMarked, kPossibleSpecified, 10, true},
        {"needed resuscitation", "No ", {}, 0, {}, {ticked(1)}, Standing::NotMarked, kPossibleSpecified, 10, true},
        {"in hospital over 24 hours",
         "No ",
         {},
         0,
         {},
         {ticked(2, kWorker)},
         Standing::NotMarked,
         kPossibleSpecified,
         10,
         true},
        {"major injury of a member of the public",
         "No ",
         {},
         -1,
         {},
         {of(kMajor, kPublicPerson)},
         Standing::NotMarked,
         kPossiblePublic,
         9,
         true},
        {"member of the public unconscious",
         "No ",
         {},
         -1,
         {},
         {ticked(0, kPublicPerson)},
         Standing::NotMarked,
         kPossiblePublic,
         9,
         true},
        {"certain before possible", "No ", {}, -1, {}, {ticked(0), {kMajor}}, Standing::NotMarked, kSpecified, 9, true},
        {"member of the public",
         "No ",
         {},
         -1,
         {},
         {of(kPublic, kPublicPerson)},
         Standing::NotMarked,
         kMemberOfPublic,
         9,
         true},
        {"dangerous occurrence", "No ", "14", -2, {}, {}, Standing::NotMarked, kDangerous, 8, true},
        {"blank occurrence number", "No ", "   ", -2, {}, {}, Standing::None, {}, 0},
        {"over three days", "No ", {}, -5, {}, {{kOverThree}}, Standing::NotMarked, kOverSeven, 10},
        {"over three days, wizard's words",
         "No ",
         {},
         -5,
         {},
         {{kOverThreeWizard}},
         Standing::NotMarked,
         kOverSeven,
         10},
        {"over three days, member of the public",
         "No ",
         {},
         -5,
         {},
         {of(kOverThree, kPublicPerson)},
         Standing::None,
         {},
         0},
        // Several at once: the earliest deadline, then the table's order.
        {"over-seven and occurrence", "No ", "7", -5, {}, {{kOverThree}}, Standing::NotMarked, kDangerous, 5, true},
        {"over-seven and a death",
         "No ",
         {},
         -5,
         {},
         {{kOverThree}, {kFatality}},
         Standing::NotMarked,
         kDeath,
         5,
         true},
        {"over-seven and a possible",
         "No ",
         {},
         -5,
         {},
         {{kOverThree}, ticked(1)},
         Standing::NotMarked,
         kPossibleSpecified,
         5,
         true},
        {"major injury and a death", "No ", {}, -1, {}, {{kMajor}, {kFatality}}, Standing::NotMarked, kDeath, 9, true},
        {"marked, days left", "Yes", {}, -4, {}, {{kMajor}}, Standing::Due, kSpecified, 6, true},
        {"marked with a blank, overdue", "Yes ", {}, -20, {}, {{kOverThree}}, Standing::Due, kOverSeven, -5},
        {"marked, no rule applies",
         "Yes",
         {},
         -3,
         {},
         {{kMinor}},
         Standing::Due,
         QStringLiteral("Marked reportable"),
         7},
        {"reported in time", "Yes", {}, -20, -15, {{kMajor}}, Standing::None, {}, 0},
        {"reported on the last day", "Yes", {}, -20, -10, {{kMajor}}, Standing::None, {}, 0},
        {"reported late", "Yes", {}, -20, -7, {{kMajor}}, Standing::ReportedLate, {}, 3},
        // A decision clears the flag it answered, and only that one.
        {"decided",
         "No ",
         {},
         -5,
         {},
         {{kOverThree}},
         Standing::Decided,
         {},
         0,
         false,
         Decision{QStringLiteral("Incapacity did not last more than 7 days"), kOverSeven}},
        {"decided, possible",
         "No ",
         {},
         -1,
         {},
         {ticked(0)},
         Standing::Decided,
         {},
         0,
         false,
         Decision{QStringLiteral("Not a specified injury"), kPossibleSpecified}},
        {"decided, then the answers changed",
         "No ",
         {},
         -5,
         {},
         {{kOverThree}, {kMajor}},
         Standing::NotMarked,
         kSpecified,
         5,
         true,
         Decision{QStringLiteral("Incapacity did not last more than 7 days"), kOverSeven}},
        {"decided, then marked Yes",
         "Yes",
         {},
         -5,
         {},
         {{kOverThree}},
         Standing::Due,
         kOverSeven,
         10,
         false,
         Decision{QStringLiteral("Not caused by a work activity"), kOverSeven}},
    };
    return table;
}

// Builds the Accident keyed by database column names, so the same object can be given to status()
// and also inserted column by column. Every key is inserted even when absent, as a null QVariant,
// so the insert binds NULL for it.
Accident accidentOf(const Case &c, const QDate &today)
{
    Accident a;
    a.values.insert("RIDDOR_REPORTABLE", c.reportable);
    // Testing isNull separates "no number", sent as NULL, from a blank string, which must reach
    // the rules still blank.
    a.values.insert("DANGEROUS_OCCURRENCE_NBR", c.dangerousOccurrence.isNull() ? QVariant() : c.dangerousOccurrence);
    a.values.insert("INCIDENT_DATE", today.addDays(c.incidentDay));
    a.values.insert("REPORT_DATE", c.reportDay ? QVariant(today.addDays(*c.reportDay)) : QVariant());
    // Both decision columns are null unless the case carries a decision.
    a.values.insert("RIDDOR_DECISION_REASON", c.decision ? QVariant(c.decision->reason) : QVariant());
    a.values.insert("RIDDOR_DECIDED_CATEGORY", c.decision ? QVariant(c.decision->category) : QVariant());
    // One hash per injured person, keyed by ACCIDENT_INJURED_PERSON column names and kept in the
    // case's order.
    for (const Person &p : c.injured)
        a.injured.append(QVariantHash{{"WAS_THE_INJURY", p.injury},
                                      {"UNCONSIOUS", p.unconscious},
                                      {"NEED_RESUSCITATION", p.resuscitation},
                                      {"HOSPITAL_24HR", p.hospital},
                                      {"WAS_THE_PERSON", p.was.isNull() ? QVariant() : QVariant(p.was)}});
    return a;
}

// Due and NotMarked are the standings expected to appear in OUTSTANDING_RIDDOR with a category and
// a deadline. ReportedLate carries only a count of days late, and the others carry nothing.
bool listed(Standing s)
{
    return s == Standing::Due || s == Standing::NotMarked;
}

} // namespace

class TestRiddor : public QObject
{
    Q_OBJECT

private slots:
    // One row per case, named by the case and carrying only its index into cases().
    void rulesClassify_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }
    void rulesClassify()
    {
        QFETCH(int, index);
        const Case &c = cases().at(index);
        // A fixed today keeps every expected due date reproducible, since the fixtures hold only
        // day offsets.
        const QDate today(2026, 12, 1);
        const Status s = status(accidentOf(c, today), today);
        QCOMPARE(int(s.standing), int(c.standing));
        // A negative category index means the accident was marked "Yes" with no rule matching, and
        // its name then comes from markedOnlyName(). For example, "marked, no rule applies"
        // expects "Marked reportable".
        const QString name = s.category >= 0 ? categories().at(s.category).name : markedOnlyName();
        // Only listed standings have a category and a deadline to check. For ReportedLate,
        // daysLeft counts days late: due on -10 and reported on -7 gives 3.
        if (listed(c.standing)) {
            QCOMPARE(name, c.category);
            QCOMPARE(s.daysLeft, c.daysLeft);
            // The due date must be today plus daysLeft, so a negative count means the deadline has
            // passed.
            QCOMPARE(s.due, today.addDays(c.daysLeft));
            // A marked-only result, with a negative index, never counts as needing notice without
            // delay.
            QCOMPARE(s.category >= 0 && categories().at(s.category).withoutDelay, c.withoutDelay);
        } else if (c.standing == Standing::ReportedLate) {
            QCOMPARE(s.daysLeft, c.daysLeft);
        }
    }

    // Without an incident date there is no deadline, but a reportable accident still says so.
    void missingIncidentDate()
    {
        // Case 2 is "death", which the table lists as NotMarked with 7 days left. Removing its
        // incident date must keep the standing but leave no valid due date.
        Accident a = accidentOf(cases().at(2), QDate(2026, 12, 1));
        a.values.insert("INCIDENT_DATE", QVariant());
        const Status s = status(a, QDate(2026, 12, 1));
        QCOMPARE(int(s.standing), int(Standing::NotMarked));
        QVERIFY(!s.due.isValid());
    }

    // The database's list and the table above agree, accident by accident, on stored data:
    // listed or not, the category, whether to notify without delay, the deadline.
    void viewAgreesWithTheTable()
    {
        SchemaDb db;
        // Today is taken from the database, so the view's CURRENT_DATE and status() work from the
        // same day.
        const QDate today = db.scalar("SELECT CURRENT_DATE FROM RDB$DATABASE").toDate();
        const QStringList personColumns{"WAS_THE_INJURY", "UNCONSIOUS", "NEED_RESUSCITATION", "HOSPITAL_24HR",
                                        "WAS_THE_PERSON"};
        const QStringList accidentColumns{"RIDDOR_REPORTABLE", "DANGEROUS_OCCURRENCE_NBR", "INCIDENT_DATE",
                                          "REPORT_DATE",       "RIDDOR_DECISION_REASON",   "RIDDOR_DECIDED_CATEGORY"};
        // Turns a column list into named placeholders such as ":RIDDOR_REPORTABLE,
        // :INCIDENT_DATE", matching the keys of the bound map.
        auto params = [](const QStringList &columns) {
            QStringList out;
            for (const QString &c : columns)
                out << ":" + c;
            return out.join(", ");
        };
        for (int i = 0; i < cases().size(); ++i) {
            const Accident a = accidentOf(cases().at(i), today);
            // Each case is stored under accident number i + 1, bound as :N alongside the
            // accident's own column values.
            QVariantMap row{{"N", i + 1}};
            for (auto it = a.values.begin(); it != a.values.end(); ++it)
                row.insert(it.key(), it.value());
            db.exec(QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, %1) VALUES (:N, %2)")
                        .arg(accidentColumns.join(", "), params(accidentColumns)),
                    row);
            for (int p = 0; p < a.injured.size(); ++p) {
                // Gives each person of an accident a distinct name: "Person 0", "Person 1", and so
                // on.
                QVariantMap person{{"N", i + 1}, {"NAME", QStringLiteral("Person %1").arg(p)}};
                for (auto it = a.injured.at(p).begin(); it != a.injured.at(p).end(); ++it)
                    person.insert(it.key(), it.value());
                db.exec(QStringLiteral("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, %1) "
                                       "VALUES (:N, :NAME, %2)")
                            .arg(personColumns.join(", "), params(personColumns)),
                        person);
            }
        }

        // View rows keyed by accident number. An accident missing from the hash is one the view
        // does not list.
        QHash<int, QVariantList> view;
        for (const QVariantList &r :
             db.rows("SELECT ACCIDENT_NBR, CATEGORY, DUE_DATE, DAYS_LEFT, INCIDENT_DATE, NOTIFY "
                     "FROM OUTSTANDING_RIDDOR"))
            view.insert(r.at(0).toInt(), r);
        for (int i = 0; i < cases().size(); ++i) {
            const Case &c = cases().at(i);
            // The C++ side reads the accident as stored, blanks and all.
            Accident stored;
            // The row was inserted above, so first() always finds it.
            const QVariantList a =
                db.rows(
                      QStringLiteral("SELECT %1 FROM ACCIDENT WHERE ACCIDENT_NBR = :N").arg(accidentColumns.join(", ")),
                      {{"N", i + 1}})
                    .first();
            for (int k = 0; k < accidentColumns.size(); ++k)
                stored.values.insert(accidentColumns.at(k), a.at(k));
            for (const QVariantList &p :
                 db.rows(QStringLiteral("SELECT %1 FROM ACCIDENT_INJURED_PERSON WHERE ACCIDENT_NBR = :N")
                             .arg(personColumns.join(", ")),
                         {{"N", i + 1}})) {
                QVariantHash person;
                for (int k = 0; k < personColumns.size(); ++k)
                    person.insert(personColumns.at(k), p.at(k));
                stored.injured.append(person);
            }
            // status() runs on the values read back, not on the fixture, so whatever the database
            // does to stored values is seen by both sides alike.
            const Status s = status(stored, today);
            QVERIFY2(int(s.standing) == int(c.standing), c.name);
            // The view must list an accident exactly when status() gives a listed standing.
            QVERIFY2(view.contains(i + 1) == listed(s.standing), c.name);
            if (!listed(s.standing)) continue;
            const QVariantList &r = view.value(i + 1);
            QCOMPARE(r.at(1).toString(), c.category);
            // Due date and days left are compared with status(), because today comes from the
            // database. Category, incident date and notice come from the table.
            QCOMPARE(r.at(2).toDate(), s.due);
            QCOMPARE(r.at(3).toInt(), s.daysLeft);
            QCOMPARE(r.at(4).toDate(), today.addDays(c.incidentDay));
            // The NOTIFY column is expected to read "Without delay" for such categories and to be
            // null or empty otherwise.
            QCOMPARE(r.at(5).toString(), c.withoutDelay ? QStringLiteral("Without delay") : QString());
        }
    }

    // Who decided and when are the database's: what a client sends is ignored, each change of
    // the decision is stamped with the user who made it, and a reason taken away takes the
    // decision with it. Two users, each on an attachment of their own.
    void decisionIsStampedByTheDatabase()
    {
        SchemaDb db;
        // An accident with no decision on it yet.
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (1, CURRENT_DATE)");
        // Both users get the SYSUSER role, so each can connect with it in the lambda below.
        for (const char *user : {"ANN", "BOB"})
            db.exec(QStringLiteral("GRANT SYSUSER TO %1").arg(QLatin1String(user)));
        // Opens a separate attachment under the given user with role SYSUSER, runs a single
        // statement in its own transaction, commits and detaches. Each change can then be checked
        // against the user who connected.
        auto as = [&db](const char *user, const QString &sql) {
            fb::Attachment att;
            att.attach(db.path(), fb::ConnectParams{QString::fromLatin1(user), QStringLiteral("x"), QStringLiteral("SYSUSER")});
            fb::Transaction tx(att);
            att.executeImmediate(tx, sql);
            tx.commit();
            att.detach();
        };
        const QString decided = "SELECT RIDDOR_DECISION_REASON, RIDDOR_DECIDED_CATEGORY, RIDDOR_DECIDED_BY, "
                                "RIDDOR_DECIDED_ON FROM ACCIDENT WHERE ACCIDENT_NBR = 1";
        // The first user sends a decision together with a made-up decider and an old timestamp.
        // The test expects the database to replace both.
        as("ANN", "UPDATE ACCIDENT SET RIDDOR_DECISION_REASON = 'Not caused by a work activity', "
                  "RIDDOR_DECIDED_CATEGORY = 'Over-seven-day incapacity', RIDDOR_DECIDED_BY = 'MALLORY', "
                  "RIDDOR_DECIDED_ON = TIMESTAMP '2001-01-01 00:00:00' WHERE ACCIDENT_NBR = 1");
        QVariantList r = db.rows(decided).first();
        QCOMPARE(r.at(2).toString(), QStringLiteral("ANN"));
        // The stamp must lie within 300 seconds of the test's clock, so the old timestamp that was
        // sent cannot pass.
        QVERIFY(qAbs(r.at(3).toDateTime().secsTo(QDateTime::currentDateTime())) < 300);

        // Another change of the record keeps the decision's stamp; a forged one is put back.
        as("BOB", "UPDATE ACCIDENT SET AUTHOR_TEL_NBR = '1', RIDDOR_DECIDED_BY = 'MALLORY' WHERE ACCIDENT_NBR = 1");
        QCOMPARE(db.rows(decided).first().at(2).toString(), QStringLiteral("ANN"));
        // A new reason is the other user's decision.
        as("BOB", "UPDATE ACCIDENT SET RIDDOR_DECISION_REASON = 'Not a specified injury' WHERE ACCIDENT_NBR = 1");
        // A changed reason is stamped with the user who changed it.
        QCOMPARE(db.rows(decided).first().at(2).toString(), QStringLiteral("BOB"));
        // A blank reason is no decision at all.
        as("ANN", "UPDATE ACCIDENT SET RIDDOR_DECISION_REASON = '   ' WHERE ACCIDENT_NBR = 1");
        r = db.rows(decided).first();
        // All four columns must be null: reason, category, decider and time.
        for (int k = 0; k < 4; ++k)
            QVERIFY2(r.at(k).isNull(), qPrintable(QString::number(k)));
    }

    // A reported accident whose injured person's injury is changed to a fatality within a year
    // is listed to be notified again, until the death's report date is entered; a person entered
    // as a fatality was part of the first report. The list and the rules agree.
    void deathAfterReport_data()
    {
        QTest::addColumn<int>("incidentDay");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("changed"); // to a fatality after the report
        QTest::addColumn<bool>("deathReported");
        QTest::addColumn<bool>("listed");
        // 40 days back is within a year; 400 days back, in the last row, is beyond it.
        QTest::newRow("changed within a year") << -40 << kMajor << true << false << true;
        QTest::newRow("death reported") << -40 << kMajor << true << true << false;
        QTest::newRow("entered as a fatality") << -40 << kFatality << false << false << false;
        QTest::newRow("changed after more than a year") << -400 << kMajor << true << false << false;
    }
    void deathAfterReport()
    {
        QFETCH(int, incidentDay);
        QFETCH(QString, entered);
        QFETCH(bool, changed);
        QFETCH(bool, deathReported);
        QFETCH(bool, listed);
        SchemaDb db;
        const QDate today = db.scalar("SELECT CURRENT_DATE FROM RDB$DATABASE").toDate();
        // Marked "Yes" and reported two days after the incident, so before any death the accident
        // has nothing outstanding.
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, RIDDOR_REPORTABLE, REPORT_DATE) "
                "VALUES (1, :D, 'Yes', :R)",
                {{"D", today.addDays(incidentDay)}, {"R", today.addDays(incidentDay + 2)}});
        db.exec("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) VALUES (1, 'A', :I)",
                {{"I", entered}});
        // The injury becomes a fatality today, after the report was made.
        if (changed) db.exec("UPDATE ACCIDENT_INJURED_PERSON SET WAS_THE_INJURY = 'A fatality' WHERE ACCIDENT_NBR = 1");
        // Saved again unchanged: the day it was noted stays.
        db.exec("UPDATE ACCIDENT_INJURED_PERSON SET AGE = '40' WHERE ACCIDENT_NBR = 1");
        // Entering a death report date is expected to take the accident off the list.
        if (deathReported) db.exec("UPDATE ACCIDENT SET DEATH_REPORT_DATE = CURRENT_DATE WHERE ACCIDENT_NBR = 1");

        const QList<QVariantList> rows =
            db.rows("SELECT CATEGORY, DUE_DATE, DAYS_LEFT, NOTIFY FROM OUTSTANDING_RIDDOR");
        QCOMPARE(rows.size(), listed ? 1 : 0);
        // Read back from the database so status() sees the same stored values as the view.
        const QVariantList a = db.rows("SELECT REPORT_DATE, DEATH_REPORT_DATE, INCIDENT_DATE, RIDDOR_REPORTABLE FROM "
                                       "ACCIDENT")
                                   .first();
        // DEATH_NOTED_ON is read as the database left it after the updates above, and is handed to
        // status() unchanged.
        const QVariantList p = db.rows("SELECT WAS_THE_INJURY, DEATH_NOTED_ON FROM ACCIDENT_INJURED_PERSON").first();
        Accident stored;
        stored.values = {{"REPORT_DATE", a.at(0)},
                         {"DEATH_REPORT_DATE", a.at(1)},
                         {"INCIDENT_DATE", a.at(2)},
                         {"RIDDOR_REPORTABLE", a.at(3)}};
        stored.injured = {QVariantHash{{"WAS_THE_INJURY", p.at(0)}, {"DEATH_NOTED_ON", p.at(1)}}};
        const Status s = status(stored, today);
        // status() must give DeathToNotify exactly when the view lists the row.
        QCOMPARE(s.standing == Standing::DeathToNotify, listed);
        if (!listed) return;
        const QVariantList &r = rows.first();
        QCOMPARE(r.at(0).toString(), deathAfterReportName());
        // The death was noted today, so both the view and status() are expected to put the
        // deadline today, with 0 days left.
        QCOMPARE(r.at(1).toDate(), today);
        QCOMPARE(r.at(2).toInt(), 0);
        QCOMPARE(r.at(3).toString(), QStringLiteral("Without delay"));
        QCOMPARE(s.due, today);
        QCOMPARE(s.daysLeft, 0);
    }

    // The sample database's first accident, a major injury marked "No", is on the list.
    void sampleAccidentIsListed()
    {
        // Built with the flag that, as the test comment says, loads the sample data. Exactly one
        // accident is expected on the list, two days past its deadline.
        SchemaDb db(true);
        const auto rows = db.rows("SELECT ACCIDENT_NBR, CATEGORY, DAYS_LEFT FROM OUTSTANDING_RIDDOR");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(0).toInt(), 1);
        QCOMPARE(rows.first().at(1).toString(), kSpecified);
        QCOMPARE(rows.first().at(2).toInt(), -2);
    }

    // An older database gets the list from the upgrade, and the list works there.
    void upgradeAddsTheList()
    {
        // A database at schema version 2, from before the list existed.
        const QString path = shelldb::olderSchema(2, "riddor-old");
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        QCOMPARE(DatabaseCreator::schemaVersion(att), 2);
        // upgrade() is expected to return the version the database had before it ran: 2 here, and
        // kSchemaVersion on the second call, when there is nothing left to do.
        QCOMPARE(DatabaseCreator::upgrade(att), 2);
        QCOMPARE(DatabaseCreator::schemaVersion(att), DatabaseCreator::kSchemaVersion);
        {
            fb::Transaction tx(att);
            // Marked "Yes" with no injured person, so only the marked-only rule can list it. Its
            // incident is today, so the days left equal markedOnlyDeadline().
            att.executeImmediate(tx, "INSERT INTO ACCIDENT (ACCIDENT_NBR, RIDDOR_REPORTABLE, INCIDENT_DATE) "
                                     "VALUES (1, 'Yes', CURRENT_DATE)");
            fb::Statement st(tx, "SELECT CATEGORY, DAYS_LEFT FROM OUTSTANDING_RIDDOR");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toString(), markedOnlyName());
            QCOMPARE(st.value(1).toInt(), markedOnlyDeadline());
            st.close();
            // Rolled back, so the test accident is not kept.
            tx.rollback();
        }
        // Upgrading again changes nothing.
        QCOMPARE(DatabaseCreator::upgrade(att), DatabaseCreator::kSchemaVersion);
        // Removes the database that olderSchema created.
        att.dropDatabase();
    }

    // A version-4 database keeps the list as its release made it; the upgrade to version 5 makes
    // it follow the rules again (grants kept) and indexes the incident dates.
    void upgradeMendsAnOlderList()
    {
        const QString path = shelldb::olderSchema(4, "riddor-v4");
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        {
            // The list as an older release left it: here, one that never lists anything.
            fb::Transaction tx(att);
            // Replaces the view with one whose WHERE 1 = 0 lists nothing. The accident can only
            // appear if the upgrade rebuilds the view.
            att.executeImmediate(tx, "CREATE OR ALTER VIEW OUTSTANDING_RIDDOR (ACCIDENT_NBR, INCIDENT_DATE, CATEGORY, "
                                     "DUE_DATE, DAYS_LEFT, RIDDOR_REPORTABLE) AS SELECT ACCIDENT_NBR, INCIDENT_DATE, "
                                     "CAST(NULL AS VARCHAR(60)), INCIDENT_DATE, 0, RIDDOR_REPORTABLE FROM ACCIDENT "
                                     "WHERE 1 = 0");
            tx.commit();
        }
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (1, CURRENT_DATE)");
            // The injury uses the wizard's wording, so the rebuilt view must accept that spelling
            // as over three days.
            att.executeImmediate(tx, "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) "
                                     "VALUES (1, 'Someone', 'An injury to an employee or self-employed person wich "
                                     "prevented them doing their normal work for more than 3 days')");
            tx.commit();
        }
        // The upgrade starts from version 4, which it returns.
        QCOMPARE(DatabaseCreator::upgrade(att), 4);
        {
            fb::Transaction tx(att);
            // Returns the first column of the first row, or a null QVariant when there is no row.
            auto single = [&tx](const char *sql) {
                fb::Statement st(tx, QLatin1String(sql));
                st.open();
                const QVariant v = st.fetch() ? st.value(0) : QVariant();
                st.close();
                return v;
            };
            QCOMPARE(single("SELECT CATEGORY FROM OUTSTANDING_RIDDOR WHERE ACCIDENT_NBR = 1").toString(),
                     QStringLiteral("Over-seven-day incapacity"));
            // Three SELECT grants on the view of this user type must survive the rebuild.
            QCOMPARE(single("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'OUTSTANDING_RIDDOR' "
                            "AND RDB$PRIVILEGE = 'S' AND RDB$USER_TYPE = 13")
                         .toInt(),
                     3);
            // Both incident-date indexes must exist after the upgrade.
            QCOMPARE(single("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('IDX_ACCIDENT_INCIDENT_DATE', "
                            "'IDX_FIRST_AID_INCIDENT_DATE')")
                         .toInt(),
                     2);
            tx.commit();
        }
        att.dropDatabase();
    }
};

// Runs the tests without a GUI application. The moc include that follows is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRiddor)
#include "tst_riddor.moc"
