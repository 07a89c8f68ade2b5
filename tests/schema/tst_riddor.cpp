#include "SchemaDb.h"
#include "data/RiddorRules.h"

#include <QTest>

#include <optional>

using namespace RiddorRules;

namespace {

const QString kFatality = QStringLiteral("A fatality");
const QString kMajor = QStringLiteral("A major injury or condition");
const QString kOverThree = QStringLiteral("An injury to an employee or self-employed person which prevented them "
                                          "doing their normal work for more than 3 days");
// As the accident wizard saves it.
const QString kOverThreeWizard = QStringLiteral("An injury to an employee or self-employed person wich prevented them "
                                                "doing their normal work for more than 3 days");
const QString kPublic = QStringLiteral("An injury to a member of the public which meant they had to be taken from "
                                       "the scene of the accident to a hospital for treatment");
const QString kMinor = QStringLiteral("Not serious - Not Reportable.");

struct Person
{
    QString injury;
    QString unconscious = QStringLiteral("No ");
    QString resuscitation = QStringLiteral("No ");
    QString hospital = QStringLiteral("No ");
};

// One fixture accident: dates are days from today, reportDay null for none.
struct Case
{
    const char *name;
    QString reportable;
    QString dangerousOccurrence;
    int incidentDay;
    std::optional<int> reportDay;
    QVector<Person> injured;
    Standing standing;
    QString category; // the list's category; empty when not listed
    int daysLeft;     // Due and NotMarked: days to the deadline; ReportedLate: days late
};

Person ticked(int box)
{
    Person p{kMinor};
    (box == 0 ? p.unconscious : box == 1 ? p.resuscitation : p.hospital) = QStringLiteral("Yes");
    return p;
}

const QString kDeath = QStringLiteral("Death");
const QString kSpecified = QStringLiteral("Specified (major) injury");
const QString kMemberOfPublic = QStringLiteral("Member of the public taken to hospital");
const QString kDangerous = QStringLiteral("Dangerous occurrence");
const QString kOverSeven = QStringLiteral("Over-seven-day incapacity");

const QVector<Case> &cases()
{
    static const QVector<Case> table{
        {"not reportable", "No ", {}, -3, {}, {{kMinor}}, Standing::None, {}, 0},
        {"no injured person", "No ", {}, -3, {}, {}, Standing::None, {}, 0},
        {"death", "No ", {}, -3, {}, {{kFatality}}, Standing::NotMarked, kDeath, 7},
        {"major injury, overdue", "No ", {}, -12, {}, {{kMajor}}, Standing::NotMarked, kSpecified, -2},
        {"became unconscious", "No", {}, 0, {}, {ticked(0)}, Standing::NotMarked, kSpecified, 10},
        {"needed resuscitation", "No ", {}, 0, {}, {ticked(1)}, Standing::NotMarked, kSpecified, 10},
        {"in hospital over 24 hours", "No ", {}, 0, {}, {ticked(2)}, Standing::NotMarked, kSpecified, 10},
        {"member of the public", "No ", {}, -1, {}, {{kPublic}}, Standing::NotMarked, kMemberOfPublic, 9},
        {"dangerous occurrence", "No ", "14", -2, {}, {}, Standing::NotMarked, kDangerous, 8},
        {"blank occurrence number", "No ", "   ", -2, {}, {}, Standing::None, {}, 0},
        {"over three days", "No ", {}, -5, {}, {{kOverThree}}, Standing::NotMarked, kOverSeven, 10},
        {"over three days, wizard's words", "No ", {}, -5, {}, {{kOverThreeWizard}}, Standing::NotMarked, kOverSeven, 10},
        // Several at once: the earliest deadline, then the table's order.
        {"over-seven and occurrence", "No ", "7", -5, {}, {{kOverThree}}, Standing::NotMarked, kDangerous, 5},
        {"over-seven and a death", "No ", {}, -5, {}, {{kOverThree}, {kFatality}}, Standing::NotMarked, kDeath, 5},
        {"major injury and a death", "No ", {}, -1, {}, {{kMajor}, {kFatality}}, Standing::NotMarked, kDeath, 9},
        {"marked, days left", "Yes", {}, -4, {}, {{kMajor}}, Standing::Due, kSpecified, 6},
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
    };
    return table;
}

Accident accidentOf(const Case &c, const QDate &today)
{
    Accident a;
    a.values.insert("RIDDOR_REPORTABLE", c.reportable);
    a.values.insert("DANGEROUS_OCCURRENCE_NBR", c.dangerousOccurrence.isNull() ? QVariant() : c.dangerousOccurrence);
    a.values.insert("INCIDENT_DATE", today.addDays(c.incidentDay));
    a.values.insert("REPORT_DATE", c.reportDay ? QVariant(today.addDays(*c.reportDay)) : QVariant());
    for (const Person &p : c.injured)
        a.injured.append(QVariantHash{{"WAS_THE_INJURY", p.injury},
                                      {"UNCONSIOUS", p.unconscious},
                                      {"NEED_RESUSCITATION", p.resuscitation},
                                      {"HOSPITAL_24HR", p.hospital}});
    return a;
}

bool listed(Standing s)
{
    return s == Standing::Due || s == Standing::NotMarked;
}

} // namespace

class TestRiddor : public QObject
{
    Q_OBJECT

private slots:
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
        const QDate today(2026, 12, 1);
        const Status s = status(accidentOf(c, today), today);
        QCOMPARE(int(s.standing), int(c.standing));
        const QString name = s.category >= 0 ? categories().at(s.category).name : markedOnlyName();
        if (listed(c.standing)) {
            QCOMPARE(name, c.category);
            QCOMPARE(s.daysLeft, c.daysLeft);
            QCOMPARE(s.due, today.addDays(c.daysLeft));
        } else if (c.standing == Standing::ReportedLate) {
            QCOMPARE(s.daysLeft, c.daysLeft);
        }
    }

    // Without an incident date there is no deadline, but a reportable accident still says so.
    void missingIncidentDate()
    {
        Accident a = accidentOf(cases().at(2), QDate(2026, 12, 1));
        a.values.insert("INCIDENT_DATE", QVariant());
        const Status s = status(a, QDate(2026, 12, 1));
        QCOMPARE(int(s.standing), int(Standing::NotMarked));
        QVERIFY(!s.due.isValid());
    }

    // The database's list and the table above agree, accident by accident, on stored data.
    void viewAgreesWithTheTable()
    {
        SchemaDb db;
        const QDate today = db.value("SELECT CURRENT_DATE FROM RDB$DATABASE").toDate();
        for (int i = 0; i < cases().size(); ++i) {
            const Case &c = cases().at(i);
            const Accident a = accidentOf(c, today);
            QVariantMap row{{"N", i + 1}};
            for (auto it = a.values.begin(); it != a.values.end(); ++it)
                row.insert(it.key(), it.value());
            db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, RIDDOR_REPORTABLE, DANGEROUS_OCCURRENCE_NBR, INCIDENT_DATE, "
                    "REPORT_DATE) VALUES (:N, :RIDDOR_REPORTABLE, :DANGEROUS_OCCURRENCE_NBR, :INCIDENT_DATE, "
                    ":REPORT_DATE)",
                    row);
            for (int p = 0; p < a.injured.size(); ++p) {
                QVariantMap person{{"N", i + 1}, {"NAME", QStringLiteral("Person %1").arg(p)}};
                for (auto it = a.injured.at(p).begin(); it != a.injured.at(p).end(); ++it)
                    person.insert(it.key(), it.value());
                db.exec("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY, UNCONSIOUS, "
                        "NEED_RESUSCITATION, HOSPITAL_24HR) VALUES (:N, :NAME, :WAS_THE_INJURY, :UNCONSIOUS, "
                        ":NEED_RESUSCITATION, :HOSPITAL_24HR)",
                        person);
            }
        }

        QHash<int, QVariantList> view;
        for (const QVariantList &r : db.rows("SELECT ACCIDENT_NBR, CATEGORY, DUE_DATE, DAYS_LEFT, INCIDENT_DATE "
                                             "FROM OUTSTANDING_RIDDOR"))
            view.insert(r.at(0).toInt(), r);
        for (int i = 0; i < cases().size(); ++i) {
            const Case &c = cases().at(i);
            // The C++ side reads the accident as stored, blanks and all.
            Accident stored;
            const QVariantList a = db.rows("SELECT RIDDOR_REPORTABLE, DANGEROUS_OCCURRENCE_NBR, INCIDENT_DATE, "
                                           "REPORT_DATE FROM ACCIDENT WHERE ACCIDENT_NBR = :N",
                                           {{"N", i + 1}})
                                       .first();
            stored.values = {{"RIDDOR_REPORTABLE", a.at(0)},
                             {"DANGEROUS_OCCURRENCE_NBR", a.at(1)},
                             {"INCIDENT_DATE", a.at(2)},
                             {"REPORT_DATE", a.at(3)}};
            for (const QVariantList &p : db.rows("SELECT WAS_THE_INJURY, UNCONSIOUS, NEED_RESUSCITATION, HOSPITAL_24HR "
                                                 "FROM ACCIDENT_INJURED_PERSON WHERE ACCIDENT_NBR = :N",
                                                 {{"N", i + 1}}))
                stored.injured.append(QVariantHash{{"WAS_THE_INJURY", p.at(0)},
                                                   {"UNCONSIOUS", p.at(1)},
                                                   {"NEED_RESUSCITATION", p.at(2)},
                                                   {"HOSPITAL_24HR", p.at(3)}});
            const Status s = status(stored, today);
            QCOMPARE(int(s.standing), int(c.standing));
            QVERIFY2(view.contains(i + 1) == listed(s.standing), c.name);
            if (!listed(s.standing)) continue;
            const QVariantList &r = view.value(i + 1);
            QCOMPARE(r.at(1).toString(), c.category);
            QCOMPARE(r.at(2).toDate(), s.due);
            QCOMPARE(r.at(3).toInt(), s.daysLeft);
            QCOMPARE(r.at(4).toDate(), today.addDays(c.incidentDay));
        }
    }

    // The sample database's first accident, a major injury marked "No", is on the list.
    void sampleAccidentIsListed()
    {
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
        const QString path = shelldb::olderSchema(2, "riddor-old");
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        QCOMPARE(DatabaseCreator::schemaVersion(att), 2);
        QCOMPARE(DatabaseCreator::upgrade(att), 2);
        QCOMPARE(DatabaseCreator::schemaVersion(att), DatabaseCreator::kSchemaVersion);
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, "INSERT INTO ACCIDENT (ACCIDENT_NBR, RIDDOR_REPORTABLE, INCIDENT_DATE) "
                                     "VALUES (1, 'Yes', CURRENT_DATE)");
            fb::Statement st(tx, "SELECT CATEGORY, DAYS_LEFT FROM OUTSTANDING_RIDDOR");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toString(), markedOnlyName());
            QCOMPARE(st.value(1).toInt(), markedOnlyDeadline());
            st.close();
            tx.rollback();
        }
        // Upgrading again changes nothing.
        QCOMPARE(DatabaseCreator::upgrade(att), DatabaseCreator::kSchemaVersion);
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
            att.executeImmediate(tx, "CREATE OR ALTER VIEW OUTSTANDING_RIDDOR (ACCIDENT_NBR, INCIDENT_DATE, CATEGORY, "
                                     "DUE_DATE, DAYS_LEFT, RIDDOR_REPORTABLE) AS SELECT ACCIDENT_NBR, INCIDENT_DATE, "
                                     "CAST(NULL AS VARCHAR(60)), INCIDENT_DATE, 0, RIDDOR_REPORTABLE FROM ACCIDENT "
                                     "WHERE 1 = 0");
            tx.commit();
        }
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (1, CURRENT_DATE)");
            att.executeImmediate(tx, "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) "
                                     "VALUES (1, 'Someone', 'An injury to an employee or self-employed person wich "
                                     "prevented them doing their normal work for more than 3 days')");
            tx.commit();
        }
        QCOMPARE(DatabaseCreator::upgrade(att), 4);
        {
            fb::Transaction tx(att);
            auto single = [&tx](const char *sql) {
                fb::Statement st(tx, QLatin1String(sql));
                st.open();
                const QVariant v = st.fetch() ? st.value(0) : QVariant();
                st.close();
                return v;
            };
            QCOMPARE(single("SELECT CATEGORY FROM OUTSTANDING_RIDDOR WHERE ACCIDENT_NBR = 1").toString(),
                     QStringLiteral("Over-seven-day incapacity"));
            QCOMPARE(single("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'OUTSTANDING_RIDDOR' "
                            "AND RDB$PRIVILEGE = 'S' AND RDB$USER_TYPE = 13")
                         .toInt(),
                     3);
            QCOMPARE(single("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('IDX_ACCIDENT_INCIDENT_DATE', "
                            "'IDX_FIRST_AID_INCIDENT_DATE')")
                         .toInt(),
                     2);
            tx.commit();
        }
        att.dropDatabase();
    }
};

QTEST_GUILESS_MAIN(TestRiddor)
#include "tst_riddor.moc"
