/*
 * Collects the figures of a health and safety overview for one period and optionally one
 * department, then phrases headlines from them. read() opens a single read-only snapshot
 * transaction and runs every query through Reader, which binds TODAY and DEP on each statement.
 * The SQL is assembled from helpers here and from RiddorRules and RecordKinds, and each result row
 * is placed by calendar month or by index into a fixed list. Period supplies the date range and
 * its one-year-earlier twin. hazards() lists the hazards behind one risk matrix cell, and
 * departments() lists the department names, each in its own read-only transaction.
 */
#include "data/OverviewFigures.h"

#include "data/RecordKind.h"
#include "data/RecordRules.h"
#include "data/RiddorRules.h"
#include "data/UserLocale.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace {

// The first of the month, so months compare and step by calendar month whatever the day.
QDate monthOf(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

// Counts month boundaries crossed, ignoring days: 15 Nov 2024 to 3 Feb 2025 gives 12 + 2 - 11 = 3.
// The result is negative when to lies in an earlier month.
int monthsBetween(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

// A department condition on the given column, or nothing for all departments.
QString departmentCondition(const OverviewFigures::Query &q, const QString &column)
{
    // The column text is spliced into the SQL as given, so callers pass fixed column names or
    // expressions; the department value itself arrives through :DEP, which Reader binds for every
    // statement.
    return q.department.isEmpty() ? QString() : QStringLiteral(" AND ") + column + QStringLiteral(" = :DEP");
}

// Whether a row of classifiedAccidents (aliased C) is reportable; RiddorRules::reportableSql
// asks the same of an accident row itself.
QString classifiedReportableSql()
{
    // A row counts when its derived category is not null and RiddorRules::undecidedSql holds for
    // it, or when markedSql holds for its RIDDOR_REPORTABLE column.
    return QStringLiteral("(C.CATEGORY IS NOT NULL AND %1 OR %2)")
        .arg(RiddorRules::undecidedSql(QStringLiteral("C"), QStringLiteral("C.CATEGORY")),
             RiddorRules::markedSql(QStringLiteral("C.RIDDOR_REPORTABLE")));
}

// The accidents of the period (or up to today), each with its RIDDOR category as the list has it.
// decisions: whether the table has the decision columns (an older database counts without them).
QString classifiedAccidents(const QString &extraColumns, const QString &where, bool decisions)
{
    // Without the decision columns, typed NULLs under the same names keep the row shape, so the
    // outer query text does not depend on decisions.
    const QString decision = decisions ? QStringLiteral("A.RIDDOR_DECISION_REASON, A.RIDDOR_DECIDED_CATEGORY")
                                       : QStringLiteral("CAST(NULL AS VARCHAR(200)) AS RIDDOR_DECISION_REASON, "
                                                        "CAST(NULL AS VARCHAR(60)) AS RIDDOR_DECIDED_CATEGORY");
    // Multi-argument arg() fills %1 to %4 from its arguments in order, so %4 is the decision
    // columns and %1 the extra columns placed right after them; extraColumns must therefore be
    // empty or start with a comma.
    return QStringLiteral("SELECT A.INCIDENT_DATE, A.REPORT_DATE, A.RIDDOR_REPORTABLE, %4%1,\n"
                          "       %2 AS CATEGORY\n"
                          "FROM ACCIDENT A\nWHERE %3")
        .arg(extraColumns, RiddorRules::categorySql(), where, decision);
}

// The department an action counts for: that of the record it was raised against, else its owner's.
QString actionDepartmentSql()
{
    QString cases;
    for (const RecordKind &k : RecordKinds::all()) {
        // A record kept inside another counts for the department of the one that holds it.
        const char *department = *k.departmentSql ? k.departmentSql : RecordKinds::kind(k.opensIn).departmentSql;
        // A kind with no action type, or with no department expression even after falling back to
        // its holder, adds no branch, so its actions fall to the owner's department.
        if (!*k.actionType || !*department)
            continue;
        // departmentSql is a template whose %1 becomes the action's link column, A. followed by
        // actionField; ASSOCIATED_RECORD_TYPE is trimmed before it is compared with actionType.
        cases += QStringLiteral("  WHEN '%1' THEN (%2)\n")
                     .arg(QLatin1String(k.actionType),
                          QString::fromLatin1(department).arg(QStringLiteral("A.") + QLatin1String(k.actionField)));
    }
    // COALESCE falls back to the owner's department when no branch matches the record type or the
    // chosen branch yields NULL.
    return QStringLiteral("COALESCE(CASE TRIM(A.ASSOCIATED_RECORD_TYPE)\n") + cases +
           QStringLiteral("  END,\n"
                          "  (SELECT P.DEPARTMENT_NAME FROM PERSON P WHERE P.FULL_NAME = A.OWNER_NAME))");
}

// Rows counted per calendar month of a date column.
QString perMonthSql(const QString &date, const QString &from, const QString &where)
{
    // Gives rows of year, month and count for dates from :F to :L inclusive. The where text is
    // appended after that range, so it must be empty or begin with AND. Months without rows
    // produce nothing and stay zero in the caller.
    return QStringLiteral("SELECT C.Y, C.M, COUNT(*) FROM (\n"
                          "  SELECT EXTRACT(YEAR FROM %1) AS Y, EXTRACT(MONTH FROM %1) AS M\n"
                          "  FROM %2\n"
                          "  WHERE %1 BETWEEN CAST(:F AS DATE) AND CAST(:L AS DATE)%3\n"
                          ") C GROUP BY C.Y, C.M")
        .arg(date, from, where);
}

// Holds references to the transaction and the query, so it must not outlive either; read() and
// hazards() create it after starting the transaction.
class Reader
{
public:
    Reader(fb::Transaction &tx, const OverviewFigures::Query &q) : m_tx(tx), m_q(q) {}

    // Runs a select with the query's parameters and hands each row to the caller.
    void rows(const QString &sql, const QVariantHash &params, const std::function<void(fb::Statement &)> &each)
    {
        fb::Statement st(m_tx, sql);
        // TODAY and DEP are set on every statement before the caller's own parameters, so the
        // shared SQL fragments can use them without each call passing them.
        st.setParameter(QStringLiteral("TODAY"), m_q.today);
        st.setParameter(QStringLiteral("DEP"), m_q.department);
        for (auto it = params.begin(); it != params.end(); ++it)
            st.setParameter(it.key(), it.value());
        st.open();
        while (st.fetch())
            each(st);
        st.close();
    }

    // The first column of the last row fetched, or an invalid QVariant when there was none, which
    // reads as 0 from toInt() and as an invalid date from toDate().
    QVariant single(const QString &sql, const QVariantHash &params = {})
    {
        QVariant v;
        rows(sql, params, [&v](fb::Statement &st) { v = st.value(0); });
        return v;
    }

private:
    fb::Transaction &m_tx;
    const OverviewFigures::Query &m_q;
};

QString counted(int n, const QString &one, const QString &many)
{
    // counted(1, day, days) gives 1 day; 0 and every other number take the plural, as in 0 days.
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

QString departmentText(const OverviewFigures::Query &q)
{
    // Empty for all departments, so it can be placed in any sentence unconditionally.
    return q.department.isEmpty() ? QString() : QStringLiteral(" in the department %1").arg(q.department);
}

} // namespace

OverviewFigures::Period OverviewFigures::Period::previous() const
{
    // A month's last day stands for the whole month: 28 February 2025 for all of February, so
    // a year earlier is 29 February 2024, which would otherwise fall between the two periods.
    const auto yearEarlier = [](const QDate &d) {
        const QDate e = d.addYears(-1);
        return d.day() == d.daysInMonth() ? QDate(e.year(), e.month(), e.daysInMonth()) : e;
    };
    // first is always a month's first day, so it steps back a plain year; last and end go through
    // yearEarlier. An end of 28 Feb 2025 gives 29 Feb 2024, while 10 May 2025 gives 10 May 2024.
    return {kind, first.addYears(-1), yearEarlier(last), yearEarlier(end)};
}

int OverviewFigures::Period::months() const
{
    // Counted to end, not last, so a running period keeps all its months: 1 Apr 2025 to 31 Mar
    // 2026 gives 11 + 1 = 12 even while today is in June.
    return monthsBetween(first, end) + 1;
}

QDate OverviewFigures::Period::monthStart(int index) const
{
    return monthOf(first).addMonths(index);
}

QString OverviewFigures::Period::text() const
{
    // Uses last, so a running period reads as ending today rather than at its planned end.
    return dateText(first) + QStringLiteral(" to ") + dateText(last);
}

OverviewFigures::Period OverviewFigures::period(PeriodKind kind, int year, const QDate &today)
{
    Period p;
    p.kind = kind;
    switch (kind) {
    case PeriodKind::Last12Months:
        // Today's month and the eleven before it: on 10 May 2025, first is 1 Jun 2024 and end is
        // today.
        p.first = monthOf(today).addMonths(-11);
        p.end = today;
        break;
    case PeriodKind::CalendarYear:
        p.first = QDate(year, 1, 1);
        p.end = QDate(year, 12, 31);
        break;
    case PeriodKind::FinancialYear:
        p.first = QDate(year, 4, 1);
        p.end = QDate(year + 1, 3, 31);
        break;
    }
    // last never passes today, so future dates are not queried; for a year wholly past it equals
    // end. For a year not yet begun, last falls before first and the period queries find no rows.
    p.last = std::min(p.end, today);
    return p;
}

QStringList OverviewFigures::dimensionNames()
{
    return {QStringLiteral("Harm to People"), QStringLiteral("Asset Damage"), QStringLiteral("Environmental Effect"),
            QStringLiteral("Reputation")};
}

QString OverviewFigures::dimensionSuffix(Dimension d)
{
    switch (d) {
    case Dimension::AssetDamage:
        return QStringLiteral("AD");
    case Dimension::EnvironmentalEffect:
        return QStringLiteral("EE");
    case Dimension::Reputation:
        return QStringLiteral("REP");
    case Dimension::HarmToPeople:
        break;
    }
    // HarmToPeople and any value outside the enum give HTP; the suffix completes column names such
    // as LIKELIHOOD_HTP.
    return QStringLiteral("HTP");
}

OverviewFigures::Query OverviewFigures::defaultQuery(const QDate &today)
{
    Query q;
    q.period = period(PeriodKind::Last12Months, today.year(), today);
    q.today = today;
    return q;
}

QStringList OverviewFigures::priorities()
{
    // Index order matches the CASE in read()'s actions query, where High is 0, Medium 1, Low 2 and
    // anything else 3.
    return {QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low"), QStringLiteral("None")};
}

QStringList OverviewFigures::ageBuckets()
{
    // Index order matches bucket G of the same query, from 0 for not due up to 4 for more than 90
    // days overdue.
    return {QStringLiteral("Not due"), QStringLiteral("Due within 30 days"), QStringLiteral("Overdue up to 30 days"),
            QStringLiteral("Overdue 31 to 90 days"), QStringLiteral("Overdue more than 90 days")};
}

int OverviewFigures::Actions::total() const
{
    int n = 0;
    for (const auto &row : count)
        for (int c : row)
            n += c;
    return n;
}

int OverviewFigures::Actions::ofPriority(int priority) const
{
    int n = 0;
    // at() throws std::out_of_range for a priority outside the table.
    for (int c : count.at(size_t(priority)))
        n += c;
    return n;
}

int OverviewFigures::Actions::ofAge(int age) const
{
    int n = 0;
    for (const auto &row : count)
        n += row.at(size_t(age));
    return n;
}

QStringList OverviewFigures::dueKinds()
{
    // Index order matches dueSql in read() and DueMonth::count.
    return {QStringLiteral("Risk assessment reviews"), QStringLiteral("Equipment tests"),
            QStringLiteral("DSE assessments"), QStringLiteral("Re-qualifications")};
}

int OverviewFigures::DueMonth::total() const
{
    return count[0] + count[1] + count[2] + count[3];
}

QString OverviewFigures::dateText(const QDate &d)
{
    // The C locale keeps the English month abbreviation whatever the user's locale, for example 05
    // Mar 2025.
    return QLocale::c().toString(d, QStringLiteral("dd MMM yyyy"));
}

OverviewFigures OverviewFigures::read(fb::Attachment &att, const Query &q)
{
    OverviewFigures f;
    f.query = q;
    const Period &p = q.period;
    // Asked before the transaction starts; it decides the shape of every accident query below.
    const bool decisions = RiddorRules::hasDecisions(att);

    // One snapshot: the figures agree with each other even while others save.
    fb::Transaction tx(
        att, fb::TransactionOptions{.readOnly = true, .isolation = fb::TransactionOptions::Isolation::Snapshot});
    tx.start();
    Reader r(tx, q);
    // The clipped span, first to last, so dates after today are never counted.
    const QVariantHash span{{QStringLiteral("F"), p.first}, {QStringLiteral("L"), p.last}};

    // Accidents per month, split by RIDDOR, with whether each was reported by its deadline.
    for (int i = 0; i < p.months(); ++i)
        f.months.append(Month{p.monthStart(i)});
    // Turns a row's year and month into a months index: with first 1 Jun 2024, a row for 2025
    // month 2 gives 12 + 2 - 6 = 8.
    auto monthIndex = [&p](const fb::Statement &st) {
        return monthsBetween(monthOf(p.first), QDate(st.value(0).toInt(), st.value(1).toInt(), 1));
    };
    const QString reportable = classifiedReportableSql();
    const QString due =
        QStringLiteral("C.INCIDENT_DATE + ") + RiddorRules::deadlineDaysSql(QStringLiteral("C.CATEGORY"));
    // Per month, the query counts all accidents, reportable ones, those judged (reported, or
    // deadline already before today) and those reported on or before the deadline. Say a
    // reportable accident of 1 March has 10 deadline days. Reported on 9 March, it counts in all
    // three sums. Reported on 14 March, it is judged but late. Unreported with today 5 March, it
    // is not judged. An empty REPORT_DATE never satisfies <=.
    const QString accidentsSql =
        QStringLiteral("SELECT C.Y, C.M, COUNT(*),\n"
                       "  SUM(IIF(%1, 1, 0)),\n"
                       "  SUM(IIF(%1 AND (C.REPORT_DATE IS NOT NULL OR %2 < CAST(:TODAY AS DATE)), 1, 0)),\n"
                       "  SUM(IIF(%1 AND C.REPORT_DATE <= %2, 1, 0))\n"
                       "FROM (%3) C GROUP BY C.Y, C.M")
            .arg(reportable, due,
                 classifiedAccidents(QStringLiteral(", EXTRACT(YEAR FROM A.INCIDENT_DATE) AS Y, "
                                                    "EXTRACT(MONTH FROM A.INCIDENT_DATE) AS M"),
                                     QStringLiteral("A.INCIDENT_DATE BETWEEN CAST(:F AS DATE) AND CAST(:L AS DATE)") +
                                         departmentCondition(q, QStringLiteral("A.WHICH_DEPARTMENT")),
                                     decisions));
    r.rows(accidentsSql, span, [&](fb::Statement &st) {
        const int i = monthIndex(st);
        // Rows whose month falls outside the list are skipped rather than indexing past it.
        if (i < 0 || i >= f.months.size()) return;
        const int all = st.value(2).toInt();
        const int rep = st.value(3).toInt();
        f.months[i].reportable = rep;
        f.months[i].notReportable = all - rep;
        f.accidents += all;
        f.reportable += rep;
        // judged and reportedInTime are kept only as totals; the months keep the reportable split
        // alone.
        f.judged += st.value(4).toInt();
        f.reportedInTime += st.value(5).toInt();
    });
    r.rows(perMonthSql(QStringLiteral("F.INCIDENT_DATE"), QStringLiteral("FIRST_AID_TREATMENT F"),
                       departmentCondition(q, QStringLiteral("F.DEPARTMENT_NAME"))),
           span, [&](fb::Statement &st) {
               const int i = monthIndex(st);
               if (i >= 0 && i < f.months.size()) f.months[i].firstAid = st.value(2).toInt();
           });

    const Period before = p.previous();
    // A plain count over the earlier dates with the same department filter; it has no RIDDOR split
    // and, like the span, ends at before.last.
    f.previousAccidents = r.single(QStringLiteral("SELECT COUNT(*) FROM ACCIDENT A WHERE A.INCIDENT_DATE BETWEEN "
                                                  "CAST(:F AS DATE) AND CAST(:L AS DATE)") +
                                       departmentCondition(q, QStringLiteral("A.WHICH_DEPARTMENT")),
                                   {{QStringLiteral("F"), before.first}, {QStringLiteral("L"), before.last}})
                              .toInt();
    // Newest first on the incident date index, stopping at the first reportable accident.
    const QDate lastReportable = r.single(QStringLiteral("SELECT FIRST 1 A.INCIDENT_DATE FROM ACCIDENT A\n"
                                                         "WHERE A.INCIDENT_DATE <= CAST(:TODAY AS DATE)%1\n  AND %2\n"
                                                         "ORDER BY A.INCIDENT_DATE DESC")
                                              .arg(departmentCondition(q, QStringLiteral("A.WHICH_DEPARTMENT")),
                                                   RiddorRules::reportableSql(decisions)))
                                     .toDate();
    // -1 marks no reportable accident up to today; otherwise it is whole days, so 1 May to 10 May
    // gives 9.
    f.daysSinceReportable = lastReportable.isValid() ? int(lastReportable.daysTo(q.today)) : -1;
    // WHERE 1 = 1 lets the department condition, which starts with AND, be appended or left out.
    f.people = r.single(QStringLiteral("SELECT COUNT(*) FROM PERSON P WHERE 1 = 1") +
                        departmentCondition(q, QStringLiteral("P.DEPARTMENT_NAME")))
                   .toInt();

    // Risk profile of one dimension; the column names come from a fixed list, never from input.
    const QString x = dimensionSuffix(q.dimension);
    // The join to RISK_ASSESSMENT serves only the department filter, so without one the hazards
    // are read alone.
    const QString hazards = q.department.isEmpty()
                                ? QStringLiteral("RA_HAZARD H")
                                : QStringLiteral("RA_HAZARD H JOIN RISK_ASSESSMENT R ON R.RA_NBR = H.RA_NBR "
                                                 "AND R.DEPARTMENT_NAME = :DEP");
    // These lists fix the matrix indices; an answer found in none of them counts as unrated.
    const QStringList likelihoods = RecordRules::likelihoods();
    const QStringList severities = RecordRules::severities();
    const QStringList levels = RecordRules::riskLevels();
    // Grouped on the stored answers in one pass (the engine's own TRIM makes it several times
    // slower); blanks at either end are dropped here, as TRIM would.
    r.rows(QStringLiteral("SELECT H.LIKELIHOOD_%1, H.SEVERITY_%1, H.RESIDUAL_RISK_LEVEL_%1, COUNT(*) FROM %2 "
                          "GROUP BY 1, 2, 3")
               .arg(x, hazards),
           {}, [&](fb::Statement &st) {
               const int n = st.value(3).toInt();
               const qsizetype l = likelihoods.indexOf(RiddorRules::trimBlanks(st.value(0).toString()));
               const qsizetype s = severities.indexOf(RiddorRules::trimBlanks(st.value(1).toString()));
               // A group is placed in the current matrix only when both likelihood and severity
               // match; otherwise its whole count goes to currentUnrated.
               if (l < 0 || s < 0)
                   f.risk.currentUnrated += n;
               else
                   f.risk.current[size_t(l)][size_t(s)] += n;
               // The residual level is placed independently, so one group can be rated on one side
               // and unrated on the other.
               const qsizetype v = levels.indexOf(RiddorRules::trimBlanks(st.value(2).toString()));
               if (v < 0)
                   f.risk.residualUnrated += n;
               else
                   f.risk.residual[size_t(v)] += n;
           });

    // Open actions by priority and by how their complete-by date stands.
    r.rows(
        QStringLiteral(
            "SELECT C.P, C.G, COUNT(*) FROM (\n"
            "  SELECT CASE TRIM(A.PRIORITY) WHEN 'High' THEN 0 WHEN 'Medium' THEN 1 WHEN 'Low' THEN 2 ELSE 3 END AS "
            "P,\n"
            "         CASE WHEN A.COMPLETE_BY_DATE IS NULL OR A.COMPLETE_BY_DATE > CAST(:TODAY AS DATE) + 30 THEN 0\n"
            "              WHEN A.COMPLETE_BY_DATE >= CAST(:TODAY AS DATE) THEN 1\n"
            "              WHEN A.COMPLETE_BY_DATE >= CAST(:TODAY AS DATE) - 30 THEN 2\n"
            "              WHEN A.COMPLETE_BY_DATE >= CAST(:TODAY AS DATE) - 90 THEN 3\n"
            "              ELSE 4 END AS G\n"
            "  FROM ACTION_LIST A\n"
            "  WHERE A.STATUS IS DISTINCT FROM 'Complete'%1\n"
            ") C GROUP BY C.P, C.G")
            .arg(departmentCondition(q, actionDepartmentSql())),
        {}, [&](fb::Statement &st) {
            // The CASE bounds P to 0..3 and G to 0..4, and each pair occurs once, so plain
            // assignment fills the table. With today 1 Jun, a complete-by date of 15 Jul gives G
            // 0, 20 Jun gives 1, 20 May gives 2, 1 Apr gives 3 and earlier dates give 4. No date
            // counts as not due, and IS DISTINCT FROM keeps rows with no status as open.
            f.actions.count[size_t(st.value(0).toInt())][size_t(st.value(1).toInt())] = st.value(2).toInt();
        });

    // Due in the next six months: the current month from today on, and the five after it.
    for (int i = 0; i < 6; ++i)
        f.due.append(DueMonth{monthOf(q.today).addMonths(i)});
    // From today, not the month's start, to the last day of the sixth month: on 10 May the window
    // is 10 May to 31 Oct, so items earlier in May are left out.
    const QVariantHash window{{QStringLiteral("F"), q.today},
                              {QStringLiteral("L"), f.due.last().start.addMonths(1).addDays(-1)}};
    // Order matches dueKinds(). The DSE and skill rows reach the department through a LEFT JOIN,
    // so rows without a match drop out only when a department is chosen.
    const QString dueSql[4] = {
        perMonthSql(QStringLiteral("R.NEXT_REVIEW_DATE"), QStringLiteral("RISK_ASSESSMENT R"),
                    departmentCondition(q, QStringLiteral("R.DEPARTMENT_NAME"))),
        perMonthSql(QStringLiteral("E.NEXT_TEST_DATE"), QStringLiteral("EQUIPMENT E"),
                    QStringLiteral(" AND E.STATUS IS DISTINCT FROM 'Disposed'") +
                        departmentCondition(q, QStringLiteral("E.DEPARTMENT_NAME"))),
        // As the outstanding list: an assessment a later one of the same user and equipment replaced is not due.
        perMonthSql(QStringLiteral("D.NEXT_DSE_ASSESSMENT_DATE"),
                    QStringLiteral("DSE_ASSESSMENT D LEFT JOIN EQUIPMENT E ON E.EQUIPMENT_ID = D.EQUIPMENT_ID"),
                    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM DSE_ASSESSMENT L WHERE L.DSE_USER_NAME = "
                                   "D.DSE_USER_NAME AND L.EQUIPMENT_ID = D.EQUIPMENT_ID AND (L.ASSESSMENT_DATE > "
                                   "D.ASSESSMENT_DATE OR (L.ASSESSMENT_DATE = D.ASSESSMENT_DATE AND "
                                   "L.DSE_ASSESSMENT_NBR > D.DSE_ASSESSMENT_NBR)))") +
                        departmentCondition(q, QStringLiteral("E.DEPARTMENT_NAME"))),
        perMonthSql(QStringLiteral("S.REQUALIFICATION_DATE"),
                    QStringLiteral("PERSON_SKILL S LEFT JOIN PERSON P ON P.FULL_NAME = S.FULL_NAME"),
                    departmentCondition(q, QStringLiteral("P.DEPARTMENT_NAME"))),
    };
    for (size_t k = 0; k < 4; ++k)
        r.rows(dueSql[k], window, [&](fb::Statement &st) {
            // Indexed from the current month, so the month holding today is 0.
            const int i = monthsBetween(monthOf(q.today), QDate(st.value(0).toInt(), st.value(1).toInt(), 1));
            if (i >= 0 && i < f.due.size()) f.due[i].count[k] = st.value(2).toInt();
        });
    // Committed once every query has run; the headlines below use only the figures already read.
    tx.commit();

    // The headlines, each with the numbers it was made of.
    const QString where = departmentText(q);
    // Each headline holds a title, the figure and a sentence showing what it was made of.
    f.headlines.append({QStringLiteral("Accidents in the period"),
                        QStringLiteral("%1 (previous period: %2)").arg(f.accidents).arg(f.previousAccidents),
                        QStringLiteral("%1%2 from %3; %4 in the same dates one year earlier, %5.")
                            .arg(counted(f.accidents, QStringLiteral("accident"), QStringLiteral("accidents")), where,
                                 p.text(), QString::number(f.previousAccidents), before.text())});
    f.headlines.append(
        {QStringLiteral("Days since the last reportable accident"),
         f.daysSinceReportable < 0 ? QStringLiteral("None on record") : QString::number(f.daysSinceReportable),
         f.daysSinceReportable < 0
             ? QStringLiteral("No accident%1 up to today is reportable under RIDDOR (by the RIDDOR rules, or marked "
                              "\"RIDDOR Reportable: Yes\").")
                   .arg(where)
             : QStringLiteral("The last accident%1 reportable under RIDDOR (by the RIDDOR rules, or marked \"RIDDOR "
                              "Reportable: Yes\") happened on %2, %3 before today (%4).")
                   .arg(where, dateText(lastReportable),
                        counted(f.daysSinceReportable, QStringLiteral("day"), QStringLiteral("days")),
                        dateText(q.today))});
    // 7 of 9 gives 77.8, rounded by qRound to 78%; with no judged accidents a text is shown
    // instead of dividing by zero.
    f.headlines.append(
        {QStringLiteral("Reportable accidents reported by their deadline"),
         f.judged == 0 ? QStringLiteral("No reportable accidents to judge")
                       : QStringLiteral("%1% (%2 of %3)")
                             .arg(qRound(100.0 * f.reportedInTime / f.judged))
                             .arg(f.reportedInTime)
                             .arg(f.judged),
         QStringLiteral("Of the %1 reportable under RIDDOR%2 from %3, %4 reported or past the deadline (the "
                        "incident date plus the category's days); %5 reported by the deadline. Accidents still "
                        "within their deadline and not yet reported are not counted.")
             .arg(counted(f.reportable, QStringLiteral("accident"), QStringLiteral("accidents")), where, p.text(),
                  f.judged == 1 ? QStringLiteral("1 was") : QStringLiteral("%1 were").arg(f.judged),
                  f.reportedInTime == 1 ? QStringLiteral("1 was") : QStringLiteral("%1 were").arg(f.reportedInTime))});
    // Without anyone in the personnel list there is no rate, rather than an infinite one.
    const double rate = f.people > 0 ? 100000.0 * f.accidents / f.people : 0;
    // For 3 accidents and 150 people the rate is 100000 * 3 / 150 = 2000.0, formatted in the
    // user's locale with one decimal.
    f.headlines.append(
        {QStringLiteral("Accident incidence rate per 100,000 employees"),
         f.people > 0 ? UserLocale::current().toString(rate, 'f', 1)
                      : QStringLiteral("No people in the personnel list"),
         f.people > 0 ? QStringLiteral("%1 from %2 divided by %3 in the personnel list%4, times 100,000.")
                            .arg(counted(f.accidents, QStringLiteral("accident"), QStringLiteral("accidents")),
                                 p.text(), counted(f.people, QStringLiteral("person"), QStringLiteral("people")), where)
                      : QStringLiteral("The rate divides the accidents by the number of people in the personnel "
                                       "list%1, which has nobody in it.")
                            .arg(where)});
    return f;
}

// A negative likelihood selects a residual level, with severity used as the index into
// riskLevels(); otherwise it selects a cell of the current matrix. An index outside its list gives
// an empty text from value(), which matches only answers that are blank after TRIM.
QVector<OverviewFigures::HazardRef> OverviewFigures::hazards(fb::Attachment &att, const Query &q, int likelihood,
                                                             int severity)
{
    QVector<HazardRef> out;
    const QString x = dimensionSuffix(q.dimension);
    QVariantHash params;
    QString where;
    if (likelihood < 0) {
        where = QStringLiteral("TRIM(H.RESIDUAL_RISK_LEVEL_%1) = :V").arg(x);
        params.insert(QStringLiteral("V"), RecordRules::riskLevels().value(severity));
    } else {
        where = QStringLiteral("TRIM(H.LIKELIHOOD_%1) = :LK AND TRIM(H.SEVERITY_%1) = :SV").arg(x);
        params.insert(QStringLiteral("LK"), RecordRules::likelihoods().value(likelihood));
        params.insert(QStringLiteral("SV"), RecordRules::severities().value(severity));
    }
    // Its own read-only transaction with the default isolation, since a single statement needs no
    // snapshot shared across queries.
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    tx.start();
    Reader r(tx, q);
    r.rows(QStringLiteral("SELECT H.RA_NBR, R.RA_NAME, H.HAZARD_DESCRIPTION FROM RA_HAZARD H "
                          "JOIN RISK_ASSESSMENT R ON R.RA_NBR = H.RA_NBR WHERE %1%2 "
                          "ORDER BY H.RA_NBR, H.HAZARD_DESCRIPTION")
               .arg(where, departmentCondition(q, QStringLiteral("R.DEPARTMENT_NAME"))),
           params, [&out](fb::Statement &st) {
               out.append({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString()});
           });
    tx.commit();
    return out;
}

QStringList OverviewFigures::departments(fb::Attachment &att)
{
    QStringList out;
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    tx.start();
    {
        // The inner block ends the statement before the transaction commits.
        fb::Statement st(tx, QStringLiteral("SELECT DEPARTMENT_NAME FROM DEPARTMENT ORDER BY DEPARTMENT_NAME"));
        st.open();
        while (st.fetch())
            out << st.value(0).toString();
        st.close();
    }
    tx.commit();
    return out;
}
