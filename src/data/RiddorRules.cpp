#include "data/RiddorRules.h"

#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <numeric>

namespace RiddorRules {

namespace {

const QString kInjury = QStringLiteral("WAS_THE_INJURY");
const QString kYes = QStringLiteral("Yes");

Condition injury(const QString &answer)
{
    return {Source::InjuredPerson, kInjury, answer};
}
Condition ticked(const QString &column)
{
    return {Source::InjuredPerson, column, kYes};
}

bool meets(const QVariantHash &row, const Condition &c)
{
    const QVariant v = row.value(c.column);
    if (v.isNull()) return false;
    const QString given = trimBlanks(v.toString());
    return c.answer.isEmpty() ? !given.isEmpty() : given == c.answer;
}

bool meets(const Accident &a, const Condition &c)
{
    if (c.source == Source::Accident) return meets(a.values, c);
    return std::any_of(a.injured.begin(), a.injured.end(), [&c](const QVariantHash &p) { return meets(p, c); });
}

// Category indexes by deadline, then declaration order: the first one met is the one that counts.
QVector<int> byDeadline()
{
    const QVector<Category> &all = categories();
    QVector<int> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&all](int x, int y) { return all.at(x).deadlineDays < all.at(y).deadlineDays; });
    return order;
}

QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A condition on the row it reads: A (ACCIDENT) or P (ACCIDENT_INJURED_PERSON).
QString testSql(const Condition &c)
{
    const QString column = (c.source == Source::Accident ? QStringLiteral("A.") : QStringLiteral("P.")) + c.column;
    return c.answer.isEmpty() ? QStringLiteral("TRIM(%1) <> ''").arg(column)
                              : QStringLiteral("TRIM(%1) = %2").arg(column, literal(c.answer));
}

// Above every category's position in deadline order.
constexpr int kNoRank = 99;

} // namespace

QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

const QVector<Category> &categories()
{
    static const QVector<Category> table{
        {QStringLiteral("Death"), QStringLiteral("a death"), 10, {}, {}, {injury(QStringLiteral("A fatality"))}},
        {QStringLiteral("Specified (major) injury"),
         QStringLiteral("a specified injury"),
         10,
         {},
         {},
         {injury(QStringLiteral("A major injury or condition")), ticked(QStringLiteral("UNCONSIOUS")),
          ticked(QStringLiteral("NEED_RESUSCITATION")), ticked(QStringLiteral("HOSPITAL_24HR"))}},
        {QStringLiteral("Member of the public taken to hospital"),
         QStringLiteral("a member of the public taken to hospital"),
         10,
         {},
         {},
         {injury(QStringLiteral("An injury to a member of the public which meant they had to be taken from the scene "
                                "of the accident to a hospital for treatment"))}},
        {QStringLiteral("Dangerous occurrence"),
         QStringLiteral("a dangerous occurrence"),
         10,
         {},
         {},
         {{Source::Accident, QStringLiteral("DANGEROUS_OCCURRENCE_NBR"), {}}}},
        {QStringLiteral("Over-seven-day incapacity"),
         QStringLiteral("an over-seven-day incapacity"),
         15,
         QStringLiteral("if the incapacity lasts more than 7 days"),
         QStringLiteral("Record it in any case."),
         // The accident wizard saves this answer with its own spelling ("wich"); both mean the same.
         {injury(QStringLiteral("An injury to an employee or self-employed person which prevented them doing their "
                                "normal work for more than 3 days")),
          injury(QStringLiteral("An injury to an employee or self-employed person wich prevented them doing their "
                                "normal work for more than 3 days"))}},
    };
    return table;
}

QString markedOnlyName()
{
    return QStringLiteral("Marked reportable");
}

int markedOnlyDeadline()
{
    const QVector<Category> &all = categories();
    return std::min_element(all.begin(), all.end(),
                            [](const Category &x, const Category &y) { return x.deadlineDays < y.deadlineDays; })
        ->deadlineDays;
}

int classify(const Accident &accident)
{
    for (int i : byDeadline()) {
        const QVector<Condition> &when = categories().at(i).when;
        if (std::any_of(when.begin(), when.end(), [&accident](const Condition &c) { return meets(accident, c); }))
            return i;
    }
    return -1;
}

bool markedReportable(const QVariant &answer)
{
    return !answer.isNull() && trimBlanks(answer.toString()) == kYes;
}

Status status(const Accident &accident, const QDate &today)
{
    Status s;
    s.category = classify(accident);
    const bool marked = markedReportable(accident.values.value(QStringLiteral("RIDDOR_REPORTABLE")));
    if (s.category < 0 && !marked) return s;
    const QDate incident = accident.values.value(QStringLiteral("INCIDENT_DATE")).toDate();
    const int days = s.category >= 0 ? categories().at(s.category).deadlineDays : markedOnlyDeadline();
    if (incident.isValid()) s.due = incident.addDays(days);
    const QDate reported = accident.values.value(QStringLiteral("REPORT_DATE")).toDate();
    if (reported.isValid()) {
        if (s.due.isValid() && reported > s.due) {
            s.standing = Standing::ReportedLate;
            s.daysLeft = int(s.due.daysTo(reported));
        }
        return s;
    }
    s.standing = marked ? Standing::Due : Standing::NotMarked;
    if (s.due.isValid()) s.daysLeft = int(today.daysTo(s.due));
    return s;
}

QString rankSql()
{
    // Position in deadline order of the first category met: one pass over the injured persons
    // (the lowest position any of them meets) against the accident's own answers.
    const QVector<Category> &all = categories();
    const QVector<int> order = byDeadline();
    QString injured = QStringLiteral("CASE");
    QString own = QStringLiteral("CASE");
    for (int k = 0; k < order.size(); ++k) {
        QStringList byPerson, byAccident;
        for (const Condition &c : all.at(order.at(k)).when)
            (c.source == Source::Accident ? byAccident : byPerson) << testSql(c);
        if (!byPerson.isEmpty())
            injured += QStringLiteral("\n             WHEN %1 THEN %2")
                           .arg(byPerson.join(QStringLiteral("\n               OR ")), QString::number(k));
        if (!byAccident.isEmpty())
            own += QStringLiteral("\n             WHEN %1 THEN %2")
                       .arg(byAccident.join(QStringLiteral(" OR ")), QString::number(k));
    }
    const QString none = QString::number(kNoRank);
    // A CASE needs a WHEN; a table without conditions on either side meets nothing there.
    injured = injured == QStringLiteral("CASE") ? QStringLiteral("CAST(NULL AS INTEGER)") : injured + QStringLiteral(" END");
    own = own == QStringLiteral("CASE") ? none : own + QStringLiteral("\n             ELSE %1 END").arg(none);
    return QStringLiteral(
               "MINVALUE(COALESCE((SELECT MIN(%1)\n           FROM ACCIDENT_INJURED_PERSON P WHERE P.ACCIDENT_NBR = "
               "A.ACCIDENT_NBR), %2),\n           %3)")
        .arg(injured, none, own);
}

QString categorySql()
{
    const QVector<Category> &all = categories();
    const QVector<int> order = byDeadline();
    // Typed, or the engine pads every name to the longest one; NULL when no rule applies.
    QString category = QStringLiteral("CAST(DECODE(") + rankSql();
    for (int k = 0; k < order.size(); ++k)
        category += QStringLiteral(",\n             %1, %2").arg(QString::number(k), literal(all.at(order.at(k)).name));
    category += QStringLiteral(") AS VARCHAR(60))");
    return category;
}

QString reportableSql()
{
    // One pass of arg: the conditions' texts must not be read as place markers.
    return QStringLiteral("(%1 < %2 OR %3)")
        .arg(rankSql(), QString::number(kNoRank), markedSql(QStringLiteral("A.RIDDOR_REPORTABLE")));
}

QString deadlineDaysSql(const QString &category)
{
    QString days = QStringLiteral("CASE ") + category;
    for (const Category &c : categories())
        days += QStringLiteral(" WHEN %1 THEN %2").arg(literal(c.name)).arg(c.deadlineDays);
    days += QStringLiteral(" ELSE %1 END").arg(markedOnlyDeadline());
    return days;
}

QString markedSql(const QString &answer)
{
    return QStringLiteral("TRIM(%1) = %2").arg(answer, literal(kYes));
}

QString viewSql()
{
    return QStringLiteral("CREATE OR ALTER VIEW OUTSTANDING_RIDDOR (\n"
                          "  ACCIDENT_NBR, INCIDENT_DATE, CATEGORY, DUE_DATE, DAYS_LEFT, RIDDOR_REPORTABLE\n"
                          ") AS\n"
                          "SELECT C.ACCIDENT_NBR, C.INCIDENT_DATE,\n"
                          "       COALESCE(C.CATEGORY, CAST(%1 AS VARCHAR(60))),\n"
                          "       C.INCIDENT_DATE + %2,\n"
                          "       C.INCIDENT_DATE + %2 - CURRENT_DATE,\n"
                          "       C.RIDDOR_REPORTABLE\n"
                          "FROM (\n"
                          "  SELECT A.ACCIDENT_NBR, A.INCIDENT_DATE, A.REPORT_DATE, A.RIDDOR_REPORTABLE,\n"
                          "         %3 AS CATEGORY\n"
                          "  FROM ACCIDENT A\n"
                          ") C\n"
                          "WHERE C.REPORT_DATE IS NULL\n"
                          "  AND (%4 OR C.CATEGORY IS NOT NULL)")
        .arg(literal(markedOnlyName()), deadlineDaysSql(QStringLiteral("C.CATEGORY")), categorySql(),
             markedSql(QStringLiteral("C.RIDDOR_REPORTABLE")));
}

QStringList installStatements()
{
    return {viewSql(),
            QStringLiteral("GRANT SELECT ON OUTSTANDING_RIDDOR TO ROLE SUPERVISOR, ROLE SYSUSER, ROLE VIEWER")};
}

void install(fb::Attachment &att)
{
    // The grant needs the view committed first.
    for (const QString &sql : installStatements()) {
        fb::Transaction tx(att);
        att.executeImmediate(tx, sql);
        tx.commit();
    }
}

void replaceView(fb::Attachment &att)
{
    fb::Transaction tx(att);
    att.executeImmediate(tx, viewSql());
    tx.commit();
}

} // namespace RiddorRules
