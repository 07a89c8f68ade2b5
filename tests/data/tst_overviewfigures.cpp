/*
 * Tests OverviewFigures by reading figures from a SchemaDb whose every row is known. initTestCase
 * fills one shared database with fill(), and most slots only read from it. lastReportableAccident
 * and paddedRatingsCount build their own database per run. query() turns a period kind, a year and
 * a department into a Query fixed at kToday, and Figures::read returns every group the slots
 * compare. These groups are periods, monthly accident counts, headlines, days since the last
 * reportable accident, risk grids, the hazards of a cell, the action grid and items due.
 */
#include "SchemaDb.h"
#include "data/OverviewFigures.h"

#include <QTest>

using Figures = OverviewFigures;
using Kind = OverviewFigures::PeriodKind;

namespace {

// Every expected count depends on this date. For example, the default period runs from 01 Jul 2025
// to 15 Jun 2026, and the previous one from 01 Jul 2024 to 15 Jun 2025.
const QDate kToday(2026, 6, 15);

// A small organisation whose every figure is known: two departments, three people, seven
// accidents around the period's edges, four hazards, ten actions, and items due around the
// six-month window. Counts expected by the tests below are worked out in the comments.
void fill(SchemaDb &db)
{
    // Later rows refer to these names. 'Empty' has no people or records, so its figures test the
    // zero and no-divisor cases.
    for (const char *sql : {
             "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Works')",
             "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Office')",
             "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Empty')",
             "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) VALUES ('Ann', 'Lee', 'Works')",
             "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) VALUES ('Bob', 'Ray', 'Works')",
             "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) VALUES ('Cy', 'Dee', 'Office')",
             "INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Ladders')",
             "INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Noise')",
             "INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('First Aid')",
             "INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Drill')",
         })
        db.exec(QLatin1String(sql));

    // Accidents: number, date, department, marked, report date, dangerous occurrence, injury.
    struct Accident
    {
        int nbr;
        QDate date;
        const char *department;
        // Written to RIDDOR_REPORTABLE as "No " with a trailing blank, or "Yes".
        const char *marked;
        // An invalid date is stored as NULL, meaning no report yet.
        QDate reported;
        const char *occurrence;
        const char *injury;
    };
    // In the default period are accidents 1 to 5, giving the headline 5. Accident 6 is the 1 of
    // the previous period. Reportable by month: Jul 2025 gets number 5, May 2026 gets 2 and 3, and
    // Jun 2026 gets 1. Number 4 in Jan 2026 is not reportable. Judged in time is 1 of 3: number 2
    // is in time, while 3 and 5 are not.
    const Accident accidents[] = {
        // Death, due 20 Jun: not yet past its deadline, so not judged.
        {1, {2026, 6, 10}, "Works", "No ", {}, nullptr, "A fatality"},
        // Marked only (10 days), reported in time.
        {2, {2026, 5, 2}, "Works", "Yes", {2026, 5, 8}, nullptr, "Not serious - Not Reportable."},
        // Over-seven-day incapacity due 4 Jun, not reported: judged, not in time.
        {3,
         {2026, 5, 20},
         "Office",
         "No ",
         {},
         nullptr,
         "An injury to an employee or self-employed person which prevented them doing their normal work for more "
         "than 3 days"},
        {4, {2026, 1, 15}, "Office", "No ", {}, nullptr, "Not serious - Not Reportable."},
        // First day of the period; dangerous occurrence reported late.
        {5, {2025, 7, 1}, "Works", "No ", {2025, 7, 20}, "DO-1", "Not serious - Not Reportable."},
        // The previous period only.
        {6, {2024, 8, 1}, "Works", "No ", {}, nullptr, "A major injury or condition"},
        // After today: in no figure.
        {7, {2026, 6, 16}, "Works", "Yes", {}, nullptr, "A fatality"},
    };
    // Each accident gets one injured person, whose WAS_THE_INJURY answer is what the figures
    // classify by.
    for (const Accident &a : accidents) {
        db.exec(
            QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, WHICH_DEPARTMENT, RIDDOR_REPORTABLE, "
                           "REPORT_DATE, DANGEROUS_OCCURRENCE_NBR) VALUES (:N, :D, :DEP, :R, :RD, :DO)"),
            {{"N", a.nbr},
             {"D", a.date},
             {"DEP", QLatin1String(a.department)},
             {"R", QLatin1String(a.marked)},
             {"RD", a.reported.isValid() ? QVariant(a.reported) : QVariant()},
             {"DO", a.occurrence ? QVariant(QLatin1String(a.occurrence)) : QVariant()}});
        // 'Someone' is not in PERSON; only the injury text matters to the figures.
        db.exec(QStringLiteral("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) "
                               "VALUES (:N, 'Someone', :I)"),
                {{"N", a.nbr}, {"I", QLatin1String(a.injury)}});
    }
    // First aid: two in June 2026 (one of them today), one before the period.
    db.exec(QStringLiteral("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, INCIDENT_DATE, DEPARTMENT_NAME) VALUES "
                           "(1, '2026-06-01', 'Works')"));
    // Dated today, so it counts in June 2026. With number 1, it gives June's first-aid total of 2.
    db.exec(QStringLiteral("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, INCIDENT_DATE, DEPARTMENT_NAME) VALUES "
                           "(2, '2026-06-15', 'Office')"));
    // 30 Jun 2025 is one day before the default period starts. Only the financial-year row (from
    // 01 Apr 2025) shows it, in June 2025.
    db.exec(QStringLiteral("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, INCIDENT_DATE, DEPARTMENT_NAME) VALUES "
                           "(3, '2025-06-30', 'Works')"));

    // Assessments with their next reviews: today, yesterday, the window's last day, the day after.
    db.exec(QStringLiteral("INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, DEPARTMENT_NAME, NEXT_REVIEW_DATE) VALUES "
                           "(1, 'Workshop', 'Works', '2026-06-15')"));
    // 30 Nov 2026 is the last day of the six due months, June to November, so it is the one review
    // in November.
    db.exec(QStringLiteral("INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, DEPARTMENT_NAME, NEXT_REVIEW_DATE) VALUES "
                           "(2, 'Reception', 'Office', '2026-11-30')"));
    // No department, so it only counts when all departments are read. Due yesterday, it is not
    // among June's reviews: June shows 1, which is number 1, due today.
    db.exec(QStringLiteral("INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, NEXT_REVIEW_DATE) VALUES "
                           "(3, 'Car park', '2026-06-14')"));
    db.exec(QStringLiteral("INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, NEXT_REVIEW_DATE) VALUES "
                           "(4, 'Roof', '2026-12-01')"));
    // Hazards: two in the top corner, one in the bottom corner, one unrated.
    db.exec(QStringLiteral("INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, "
                           "RESIDUAL_RISK_LEVEL_HTP, LIKELIHOOD_AD, SEVERITY_AD) VALUES "
                           "(1, 'Ladders', 'High', 'Severe', 'Moderate', 'Medium', 'Moderate')"));
    // The bottom corner, Low and Minor, with residual Trivial. It is also the only hazard the
    // residual level 0 lists.
    db.exec(QStringLiteral("INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, "
                           "RESIDUAL_RISK_LEVEL_HTP) VALUES (1, 'Noise', 'Low', 'Minor', 'Trivial')"));
    // The second top-corner hazard, with no residual level. It is one of the 2 residual-unrated
    // hazards.
    db.exec(QStringLiteral("INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP) VALUES "
                           "(2, 'Ladders', 'High', 'Severe')"));
    // No ratings at all: the 1 current-unrated hazard for harm to people.
    db.exec(QStringLiteral("INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION) VALUES (2, 'Noise')"));

    // Actions: priority, complete-by date, status, owner and the record raised against.
    struct Action
    {
        int nbr;
        const char *priority;
        QDate due;
        const char *status;
        const char *owner;
        const char *type;
        QVariant raNbr, accidentNbr;
    };
    // Owner names use two blanks between forename and surname, like the FULL_NAME and
    // DSE_USER_NAME values below.
    const char *cy = "Cy  Dee", *ann = "Ann  Lee";
    // Sorting by today, 15 Jun 2026, gives this High row: numbers 1 and 9 not due, 4 overdue one
    // day, 6 overdue 31 days. Medium gets 2 due in 30 days and 8 overdue 91 days. Low gets 3 due
    // in 30 days and 7 overdue 90 days. None gets 5, overdue 30 days. Number 10 is left out.
    const Action actions[] = {
        {1, "High", {2026, 8, 1}, "Not Started", cy, "RA", 1, {}},         // not due; Works by its assessment
        {2, "Medium", {2026, 7, 15}, "In Progress", ann, nullptr, {}, {}}, // due in 30 days; Works by its owner
        {3, "Low", {2026, 6, 15}, "Not Started", cy, "AR", {}, 3},         // due today; Office by its accident
        {4, "High", {2026, 6, 14}, "On Hold", cy, nullptr, {}, {}},        // overdue 1 day
        {5, nullptr, {2026, 5, 16}, "Not Started", cy, nullptr, {}, {}},   // overdue 30 days, no priority
        {6, "High", {2026, 5, 15}, "Not Started", cy, nullptr, {}, {}},    // overdue 31 days
        {7, "Low", {2026, 3, 17}, "Not Started", cy, nullptr, {}, {}},     // overdue 90 days
        {8, "Medium", {2026, 3, 16}, "Not Started", cy, nullptr, {}, {}},  // overdue 91 days
        {9, "High", {}, "Not Started", cy, nullptr, {}, {}},               // no date: not due
        {10, "High", {2026, 1, 1}, "Complete", cy, nullptr, {}, {}},       // complete: not open
    };
    // Absent priority, date, record type and record numbers are bound as NULL.
    for (const Action &a : actions)
        db.exec(
            QStringLiteral("INSERT INTO ACTION_LIST (ACTION_NBR, PRIORITY, COMPLETE_BY_DATE, STATUS, OWNER_NAME, "
                           "ASSOCIATED_RECORD_TYPE, RA_NBR, ACCIDENT_NBR) VALUES (:N, :P, :D, :S, :O, :T, :RA, :AR)"),
            {{"N", a.nbr},
             {"P", a.priority ? QVariant(QLatin1String(a.priority)) : QVariant()},
             {"D", a.due.isValid() ? QVariant(a.due) : QVariant()},
             {"S", QLatin1String(a.status)},
             {"O", QLatin1String(a.owner)},
             {"T", a.type ? QVariant(QLatin1String(a.type)) : QVariant()},
             {"RA", a.raNbr},
             {"AR", a.accidentNbr}});

    // Equipment due for test next month; a disposed item is never due.
    db.exec(QStringLiteral("INSERT INTO EQUIPMENT (EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, DEPARTMENT_NAME, STATUS, "
                           "NEXT_TEST_DATE) VALUES ('E1', 'Drill', 'Works', 'In Use', '2026-07-10')"));
    // Disposed, so July's equipment tests count only E1.
    db.exec(QStringLiteral("INSERT INTO EQUIPMENT (EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, DEPARTMENT_NAME, STATUS, "
                           "NEXT_TEST_DATE) VALUES ('E2', 'Drill', 'Office', 'Disposed', '2026-07-20')"));
    // A DSE assessment replaced by a later one of the same user at the same equipment is not due.
    db.exec(QStringLiteral("INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, ASSESSMENT_DATE, EQUIPMENT_ID, "
                           "DSE_USER_NAME, NEXT_DSE_ASSESSMENT_DATE) VALUES (1, '2025-08-01', 'E1', 'Ann  Lee', "
                           "'2026-08-01')"));
    // It replaces assessment 1 for Ann at E1. September shows 1 DSE due and August none.
    db.exec(QStringLiteral("INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, ASSESSMENT_DATE, EQUIPMENT_ID, "
                           "DSE_USER_NAME, NEXT_DSE_ASSESSMENT_DATE) VALUES (2, '2026-02-01', 'E1', 'Ann  Lee', "
                           "'2026-09-01')"));
    // Bob is in Works, so this re-qualification counts in October for both rows of due_data.
    db.exec(QStringLiteral("INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, REQUALIFICATION_DATE) VALUES "
                           "('Bob  Ray', 'First Aid', '2026-10-10')"));
    // Cy is in Office, so June's re-qualification appears only when all departments are read.
    db.exec(QStringLiteral("INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, REQUALIFICATION_DATE) VALUES "
                           "('Cy  Dee', 'First Aid', '2026-06-20')"));
}

// By default: all departments, the last 12 months, and year 2026, which that kind does not use.
Figures::Query query(const QString &department = {}, Kind kind = Kind::Last12Months, int year = 2026)
{
    // Starting from the default query keeps its other settings, such as the risk dimension, fixed
    // at kToday.
    Figures::Query q = Figures::defaultQuery(kToday);
    q.period = Figures::period(kind, year, kToday);
    // An empty department means every department. The totals then include records with no
    // department, such as assessments 3 and 4.
    q.department = department;
    return q;
}

using Grid = std::array<std::array<int, 5>, 4>;

} // namespace

class TestOverviewFigures : public QObject
{
    Q_OBJECT

private slots:
    // Built once for the whole class. Every slot that uses m_db only reads it, so row order does
    // not change results.
    void initTestCase()
    {
        m_db = std::make_unique<SchemaDb>();
        fill(*m_db);
    }
    void cleanupTestCase() { m_db.reset(); }

    void periods_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("previousFirst");
        QTest::addColumn<QDate>("previousLast");

        // The period starts on the first of the month eleven months back and ends today. The
        // previous period is the same dates one year earlier.
        QTest::newRow("last 12 months: this month and the eleven before")
            << int(Kind::Last12Months) << 0 << kToday << QDate(2025, 7, 1) << kToday << QDate(2024, 7, 1)
            << QDate(2025, 6, 15);
        // On 31 Jan 2026 the period starts 01 Feb 2025. The previous period ends 31 Jan 2025.
        QTest::newRow("last 12 months in January")
            << int(Kind::Last12Months) << 0 << QDate(2026, 1, 31) << QDate(2025, 2, 1) << QDate(2026, 1, 31)
            << QDate(2024, 2, 1) << QDate(2025, 1, 31);
        // The year is past, so it runs to 31 December rather than to today.
        QTest::newRow("a past calendar year is whole")
            << int(Kind::CalendarYear) << 2025 << kToday << QDate(2025, 1, 1) << QDate(2025, 12, 31)
            << QDate(2024, 1, 1) << QDate(2024, 12, 31);
        QTest::newRow("this calendar year ends today") << int(Kind::CalendarYear) << 2026 << kToday << QDate(2026, 1, 1)
                                                       << kToday << QDate(2025, 1, 1) << QDate(2025, 6, 15);
        // The year starting 01 Apr 2025 is over by kToday, so it ends 31 Mar 2026.
        QTest::newRow("financial year from April") << int(Kind::FinancialYear) << 2025 << kToday << QDate(2025, 4, 1)
                                                   << QDate(2026, 3, 31) << QDate(2024, 4, 1) << QDate(2025, 3, 31);
        // A month that is over compares with the whole of its month a year before, 29 February included.
        QTest::newRow("last 12 months on 28 February after a leap year")
            << int(Kind::Last12Months) << 0 << QDate(2025, 2, 28) << QDate(2024, 3, 1) << QDate(2025, 2, 28)
            << QDate(2023, 3, 1) << QDate(2024, 2, 29);
        // 28 Feb 2025 closes its month, so the previous period ends on 29 Feb 2024, not 28 Feb.
        QTest::newRow("this calendar year on 28 February after a leap year")
            << int(Kind::CalendarYear) << 2025 << QDate(2025, 2, 28) << QDate(2025, 1, 1) << QDate(2025, 2, 28)
            << QDate(2024, 1, 1) << QDate(2024, 2, 29);
        // 2027 has no 29 February, so the previous period ends on the 28th.
        QTest::newRow("leap day compares with 28 February")
            << int(Kind::CalendarYear) << 2028 << QDate(2028, 2, 29) << QDate(2028, 1, 1) << QDate(2028, 2, 29)
            << QDate(2027, 1, 1) << QDate(2027, 2, 28);
    }
    void periods()
    {
        QFETCH(int, kind);
        QFETCH(int, year);
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDate, previousFirst);
        QFETCH(QDate, previousLast);
        const Figures::Period p = Figures::period(Kind(kind), year, today);
        QCOMPARE(p.first, first);
        QCOMPARE(p.last, last);
        // This must be 12 even where first to last covers less, as with 01 Jan to 15 Jun 2026.
        QCOMPARE(p.months(), 12);
        QCOMPARE(p.previous().first, previousFirst);
        QCOMPARE(p.previous().last, previousLast);
    }

    // Per month: reportable, not reportable, first aid; months not listed are empty.
    void accidentsByMonth_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<QMap<QDate, QVector<int>>>("expected");
        using M = QMap<QDate, QVector<int>>;
        QTest::newRow("all, last 12 months") << QString() << int(Kind::Last12Months) << 0
                                             << M{{{2025, 7, 1}, {1, 0, 0}},
                                                  {{2026, 1, 1}, {0, 1, 0}},
                                                  {{2026, 5, 1}, {2, 0, 0}},
                                                  {{2026, 6, 1}, {1, 0, 2}}};
        QTest::newRow("one department") << QStringLiteral("Works") << int(Kind::Last12Months) << 0
                                        << M{{{2025, 7, 1}, {1, 0, 0}},
                                             {{2026, 5, 1}, {1, 0, 0}},
                                             {{2026, 6, 1}, {1, 0, 1}}};
        // Financial year 2025 runs from 01 Apr 2025 to 31 Mar 2026. It picks up the first aid of
        // 30 Jun 2025, accident 5 in July and accident 4 in January, but nothing from 2026's
        // spring.
        QTest::newRow("financial year") << QString() << int(Kind::FinancialYear) << 2025
                                        << M{{{2025, 6, 1}, {0, 0, 1}},
                                             {{2025, 7, 1}, {1, 0, 0}},
                                             {{2026, 1, 1}, {0, 1, 0}}};
        QTest::newRow("a department without records") << QStringLiteral("Empty") << int(Kind::Last12Months) << 0 << M{};
    }
    void accidentsByMonth()
    {
        QFETCH(QString, department);
        QFETCH(int, kind);
        QFETCH(int, year);
        // M_t names the same map type as the column, so QFETCH's type check passes.
        QFETCH(M_t, expected);
        const Figures f = Figures::read(m_db->attachment(), query(department, Kind(kind), year));
        // Twelve months starting with the period's first month. Months missing from expected must
        // be all zero.
        QCOMPARE(f.months.size(), 12);
        QCOMPARE(f.months.first().start, f.query.period.first);
        for (const Figures::Month &m : f.months) {
            const QVector<int> want = expected.value(m.start, {0, 0, 0});
            QCOMPARE((QVector<int>{m.reportable, m.notReportable, m.firstAid}), want);
        }
    }

    // The headline figures and the counts they are made of.
    void headlines_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QStringList>("values");
        // The rate is 5 accidents over 3 people, times 100,000, giving 166,666.7.
        QTest::newRow("all") << QString() << QStringList{"5 (previous period: 1)", "5", "33% (1 of 3)", "166,666.7"};
        // Works has accidents 1, 2 and 5, and its judged ones are 2 and 5, with only 2 in time.
        // Its two people give 3 / 2 × 100,000 = 150,000.0.
        QTest::newRow("one department") << QStringLiteral("Works")
                                        << QStringList{"3 (previous period: 1)", "5", "50% (1 of 2)", "150,000.0"};
        // With no accidents or people, each headline falls back to text instead of a number or a
        // division by zero.
        QTest::newRow("nothing to count, nobody to divide by")
            << QStringLiteral("Empty")
            << QStringList{"0 (previous period: 0)", "None on record", "No reportable accidents to judge",
                           "No people in the personnel list"};
    }
    void headlines()
    {
        QFETCH(QString, department);
        QFETCH(QStringList, values);
        const Figures f = Figures::read(m_db->attachment(), query(department));
        QCOMPARE(f.headlines.size(), 4);
        QStringList got;
        for (const Figures::Headline &h : f.headlines) {
            got << h.value;
            // Every headline must explain its figure; the caption names the one that does not.
            QVERIFY2(!h.how.isEmpty(), qPrintable(h.caption));
        }
        QCOMPARE(got, values);
    }

    void headlineExplainsItsNumbers()
    {
        const Figures f = Figures::read(m_db->attachment(), query());
        QCOMPARE(f.headlines.at(0).how, QStringLiteral("5 accidents from 01 Jul 2025 to 15 Jun 2026; 1 in the same "
                                                       "dates one year earlier, 01 Jul 2024 to 15 Jun 2025."));
        // Accident 1 on 10 Jun 2026 is the newest reportable one on or before today.
        QVERIFY(f.headlines.at(1).how.contains(QStringLiteral("10 Jun 2026, 5 days before today (15 Jun 2026)")));
        QCOMPARE(f.headlines.at(3).how, QStringLiteral("5 accidents from 01 Jul 2025 to 15 Jun 2026 divided by 3 "
                                                       "people in the personnel list, times 100,000."));
    }

    // The last reportable accident is found newest first: newer minor ones are passed over, one
    // after today never counts, and answers count as the list reads them (blanks at either end
    // ignored, the wizard's spelling of the over-seven-day answer included, a decision that it is
    // not reportable only for the category it answered).
    void lastReportableAccident_data()
    {
        // The fifth field is optional. f.value(4) gives an empty string when it is missing, and
        // then no decision is stored.
        QTest::addColumn<QStringList>("accidents"); // "date|injury|marked|dangerous occurrence[|decided category]"
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("reportable"); // of the period, as the month counts have it
        // The trailing "|" leaves an empty fourth field, so f.at(3) exists and binds NULL.
        const QString minor = QStringLiteral("2026-06-14|Not serious - Not Reportable.|No |");
        QTest::newRow("newer minor ones passed over")
            << QStringList{minor, QStringLiteral("2026-06-13|Not serious - Not Reportable.|No |"),
                           QStringLiteral("2026-06-01|A fatality|No |")}
            << 14 << 1;
        // Reportable only because the misspelt answer is read as the over-seven-day category: 15 -
        // 5 = 10 days.
        QTest::newRow("wizard's spelling")
            << QStringList{minor, QStringLiteral("2026-06-05|An injury to an employee or self-employed person wich "
                                                 "prevented them doing their normal work for more than 3 days|No |")}
            << 10 << 1;
        // The padded major injury on 12 Jun gives 3 days. The marked accident of 11 Jun makes the
        // period's reportable count 2.
        QTest::newRow("blank-padded answers")
            << QStringList{minor, QStringLiteral("2026-06-12|  A major injury or condition  |No |"),
                           QStringLiteral("2026-06-11|Not serious - Not Reportable.|Yes|")}
            << 3 << 2;
        QTest::newRow("marked only") << QStringList{minor,
                                                    QStringLiteral("2026-06-03|Not serious - Not Reportable.|Yes|")}
                                     << 12 << 1;
        QTest::newRow("dangerous occurrence")
            << QStringList{minor, QStringLiteral("2026-06-02|Not serious - Not Reportable.|No |DO-7")} << 13 << 1;
        // The 16 Jun fatality is after today and outside the period, so the count is 1 and the
        // days are 15 - 9 = 6.
        QTest::newRow("after today does not count")
            << QStringList{QStringLiteral("2026-06-16|A fatality|Yes|"), QStringLiteral("2026-06-09|A fatality|No |")}
            << 6 << 1;
        // -1 stands for no reportable accident found.
        QTest::newRow("none reportable") << QStringList{minor} << -1 << 0;
        const QString overThree = QStringLiteral("An injury to an employee or self-employed person which prevented "
                                                 "them doing their normal work for more than 3 days");
        // The decision matches the over-seven-day answer, so 12 Jun is not reportable. The 1 Jun
        // fatality gives 14 days.
        QTest::newRow("decided not reportable")
            << QStringList{minor, QStringLiteral("2026-06-12|%1|No ||Over-seven-day incapacity").arg(overThree),
                           QStringLiteral("2026-06-01|A fatality|No |")}
            << 14 << 1;
        // The decision names a different category from the major-injury answer, so 12 Jun still
        // counts: 3 days.
        QTest::newRow("decided for another category")
            << QStringList{minor,
                           QStringLiteral("2026-06-12|A major injury or condition|No ||Over-seven-day incapacity")}
            << 3 << 1;
    }
    void lastReportableAccident()
    {
        QFETCH(QStringList, accidents);
        QFETCH(int, days);
        QFETCH(int, reportable);
        // A fresh database per row, so neither the shared fixture nor other rows add accidents.
        SchemaDb db;
        int nbr = 0;
        for (const QString &a : accidents) {
            const QStringList f = a.split(QLatin1Char('|'));
            // Accident numbers follow list order, starting at 1.
            ++nbr;
            const QString decided = f.value(4);
            db.exec(
                QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, RIDDOR_REPORTABLE, "
                               "DANGEROUS_OCCURRENCE_NBR, RIDDOR_DECISION_REASON, RIDDOR_DECIDED_CATEGORY) "
                               "VALUES (:N, :D, :R, :DO, :WHY, :CAT)"),
                {{"N", nbr},
                 {"D", QDate::fromString(f.at(0), Qt::ISODate)},
                 {"R", f.at(2)},
                 {"DO", f.at(3).isEmpty() ? QVariant() : QVariant(f.at(3))},
                 {"WHY", decided.isEmpty() ? QVariant() : QVariant(QStringLiteral("Not caused by a work activity"))},
                 {"CAT", decided.isEmpty() ? QVariant() : QVariant(decided)}});
            db.exec(QStringLiteral("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) "
                                   "VALUES (:N, 'Someone', :I)"),
                    {{"N", nbr}, {"I", f.at(1)}});
        }
        const Figures f = Figures::read(db.attachment(), query());
        QCOMPARE(f.daysSinceReportable, days);
        QCOMPARE(f.reportable, reportable);
    }

    void riskProfile_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<int>("dimension");
        QTest::addColumn<QVector<int>>("current"); // 9 cells, likelihood-major
        QTest::addColumn<int>("unrated");
        QTest::addColumn<QVector<int>>("residual");
        QTest::addColumn<int>("residualUnrated");
        // Cell 0 is Low/Minor and cell 8 is High/Severe, the two Ladders entries. Residual level 0
        // is Trivial for Noise, and level 2 is Moderate for assessment 1's Ladders.
        QTest::newRow("harm to people") << QString() << int(Figures::Dimension::HarmToPeople)
                                        << QVector<int>{1, 0, 0, 0, 0, 0, 0, 0, 2} << 1 << QVector<int>{1, 0, 1, 0, 0}
                                        << 2;
        QTest::newRow("one department") << QStringLiteral("Works") << int(Figures::Dimension::HarmToPeople)
                                        << QVector<int>{1, 0, 0, 0, 0, 0, 0, 0, 1} << 0 << QVector<int>{1, 0, 1, 0, 0}
                                        << 0;
        // Only assessment 1's Ladders has asset ratings, Medium and Moderate, in cell 4. No hazard
        // has an asset residual level, so all 4 are residual-unrated.
        QTest::newRow("asset damage") << QString() << int(Figures::Dimension::AssetDamage)
                                      << QVector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0} << 3 << QVector<int>{0, 0, 0, 0, 0}
                                      << 4;
    }
    void riskProfile()
    {
        QFETCH(QString, department);
        QFETCH(int, dimension);
        QFETCH(QVector<int>, current);
        QFETCH(int, unrated);
        QFETCH(QVector<int>, residual);
        QFETCH(int, residualUnrated);
        Figures::Query q = query(department);
        q.dimension = Figures::Dimension(dimension);
        const Figures f = Figures::read(m_db->attachment(), q);
        QVector<int> cells, levels;
        for (const auto &row : f.risk.current)
            for (int c : row)
                cells << c;
        for (int c : f.risk.residual)
            levels << c;
        QCOMPARE(cells, current);
        QCOMPARE(f.risk.currentUnrated, unrated);
        QCOMPARE(levels, residual);
        QCOMPARE(f.risk.residualUnrated, residualUnrated);
    }

    // Ratings stored with blanks around them are counted in their cells, as the lists show them.
    void paddedRatingsCount()
    {
        SchemaDb db;
        db.exec(QStringLiteral("INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Ladders')"));
        db.exec(QStringLiteral("INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME) VALUES (1, 'Workshop')"));
        db.exec(QStringLiteral("INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, "
                               "RESIDUAL_RISK_LEVEL_HTP) VALUES (1, 'Ladders', ' High ', 'Severe  ', '  Moderate')"));
        const Figures f = Figures::read(db.attachment(), query());
        // Trimmed, ' High ' and 'Severe  ' land in cell [2][2] and '  Moderate' at level 2.
        QCOMPARE(f.risk.current[2][2], 1);
        QCOMPARE(f.risk.currentUnrated, 0);
        QCOMPARE(f.risk.residual[2], 1);
        QCOMPARE(f.risk.residualUnrated, 0);
    }

    void hazardsOfACell()
    {
        // Likelihood 2 and severity 2 are the High/Severe corner: Ladders in assessments 1 and 2,
        // with 1 first.
        const QVector<Figures::HazardRef> top = Figures::hazards(m_db->attachment(), query(), 2, 2);
        QCOMPARE(top.size(), 2);
        QCOMPARE(top.at(0).raNbr, 1);
        QCOMPARE(top.at(0).raName, QStringLiteral("Workshop"));
        QCOMPARE(top.at(0).hazard, QStringLiteral("Ladders"));
        QCOMPARE(top.at(1).raNbr, 2);
        // Only assessment 2 belongs to Office.
        QCOMPARE(Figures::hazards(m_db->attachment(), query(QStringLiteral("Office")), 2, 2).size(), 1);
        // Harm-to-people cell [1][1] holds no hazard in the fixture.
        QVERIFY(Figures::hazards(m_db->attachment(), query(), 1, 1).isEmpty());
        // A residual level: likelihood -1, severity the level.
        const QVector<Figures::HazardRef> trivial = Figures::hazards(m_db->attachment(), query(), -1, 0);
        QCOMPARE(trivial.size(), 1);
        QCOMPARE(trivial.at(0).hazard, QStringLiteral("Noise"));
    }

    // [priority High, Medium, Low, None][not due, due in 30 days, overdue <= 30, <= 90, more].
    void actions_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<Grid>("expected");
        QTest::newRow("all") << QString() << Grid{{{2, 0, 1, 1, 0}, {0, 1, 0, 0, 1}, {0, 1, 0, 1, 0}, {0, 0, 1, 0, 0}}};
        // Action 1 counts for Works by its assessment, though its owner is Cy of Office. Action 3
        // goes to Office by its accident. The rest follow their owners, so Works has only actions
        // 1 and 2.
        QTest::newRow("by the record, else the owner")
            << QStringLiteral("Works") << Grid{{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}};
    }
    void actions()
    {
        QFETCH(QString, department);
        QFETCH(Grid, expected);
        const Figures f = Figures::read(m_db->attachment(), query(department));
        QCOMPARE(f.actions.count, expected);
    }

    // [reviews, tests, DSE, re-qualifications] for the six months from June.
    void due_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QVector<QVector<int>>>("expected");
        // June has review 1, due today, and Cy's re-qualification on 20 Jun. July has E1's test,
        // September the later DSE assessment, October Bob's re-qualification, and November review
        // 2.
        QTest::newRow("all") << QString() << QVector<QVector<int>>{{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 0},
                                                                   {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}};
        QTest::newRow("one department") << QStringLiteral("Works")
                                        << QVector<QVector<int>>{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0},
                                                                 {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
    }
    void due()
    {
        QFETCH(QString, department);
        QFETCH(QVector<QVector<int>>, expected);
        const Figures f = Figures::read(m_db->attachment(), query(department));
        QCOMPARE(f.due.size(), 6);
        // The six months start with the month of kToday.
        QCOMPARE(f.due.first().start, QDate(2026, 6, 1));
        QVector<QVector<int>> got;
        for (const Figures::DueMonth &m : f.due)
            got << QVector<int>(m.count.begin(), m.count.end());
        QCOMPARE(got, expected);
    }

private:
    using M_t = QMap<QDate, QVector<int>>;
    // Created in initTestCase and released in cleanupTestCase.
    std::unique_ptr<SchemaDb> m_db;
};

QTEST_GUILESS_MAIN(TestOverviewFigures)
#include "tst_overviewfigures.moc"
