/*
 * Decides which RIDDOR reporting category an accident falls in, when its report is due and where
 * it stands, and builds the same rules as SQL for the OUTSTANDING_RIDDOR view. categories() is the
 * single table. Each category has a deadline and a list of conditions, any one of which places an
 * accident in it, read against the accident row or any injured-person row. classify() and status()
 * apply the table in C++ to values already loaded. rankSql(), categorySql() and viewSql() build
 * the SQL from the same table, and both paths take the first category met in deadline order.
 * install() and replaceView() write the view, choosing its shape by whether the decision columns
 * exist.
 */
#include "data/RiddorRules.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>
#include <numeric>

namespace RiddorRules {

namespace {

const QString kInjury = QStringLiteral("WAS_THE_INJURY");
const QString kFatality = QStringLiteral("A fatality");
const QString kYes = QStringLiteral("Yes");

const QString kPerson = QStringLiteral("WAS_THE_PERSON");
const QString kPublic = QStringLiteral("a member of the public");
const QString kReason = QStringLiteral("RIDDOR_DECISION_REASON");
const QString kDecidedCategory = QStringLiteral("RIDDOR_DECIDED_CATEGORY");

// A condition on the injured person's WAS_THE_INJURY answer, which must equal the given text
// exactly once spaces are trimmed.
Condition injury(const QString &answer, Who who = Who::Anyone)
{
    return {Source::InjuredPerson, kInjury, answer, who};
}
// A box on the injured-person row, met when its trimmed answer is exactly "Yes".
Condition ticked(const QString &column, Who who)
{
    return {Source::InjuredPerson, column, kYes, who};
}

// Anyone not recorded as a member of the public counts as a worker, a NULL answer included;
// testSql() expresses the same rule with IS DISTINCT FROM.
bool isWorker(const QVariantHash &row)
{
    const QVariant v = row.value(kPerson);
    return v.isNull() || trimBlanks(v.toString()) != kPublic;
}

bool meets(const QVariantHash &row, const Condition &c)
{
    const QVariant v = row.value(c.column);
    // A NULL answer never meets a condition, not even one whose empty answer means any non-blank
    // text.
    if (v.isNull()) return false;
    // For a Worker or NotAtWork condition the person's kind must match first, so a NotAtWork
    // condition fails on a worker's row whatever the answer.
    if (c.who != Who::Anyone && isWorker(row) != (c.who == Who::Worker)) return false;
    const QString given = trimBlanks(v.toString());
    // An empty required answer accepts any non-blank text; otherwise the match is exact and
    // case-sensitive after trimming.
    return c.answer.isEmpty() ? !given.isEmpty() : given == c.answer;
}

bool meets(const Accident &a, const Condition &c)
{
    if (c.source == Source::Accident) return meets(a.values, c);
    // Injured-person conditions are met when any one person meets them; an accident with no
    // injured persons meets none of them.
    return std::any_of(a.injured.begin(), a.injured.end(), [&c](const QVariantHash &p) { return meets(p, c); });
}

// Category indexes by deadline, then declaration order: the first one met is the one that counts.
QVector<int> byDeadline()
{
    // stable_sort keeps equal deadlines in declaration order: with the table below, the six 10-day
    // categories keep positions 0 to 5 and the 15-day one comes last.
    const QVector<Category> &all = categories();
    QVector<int> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&all](int x, int y) { return all.at(x).deadlineDays < all.at(y).deadlineDays; });
    return order;
}

QString literal(const QString &text)
{
    // Doubles each single quote and wraps the text in quotes, so it's becomes 'it''s'.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A condition on the row it reads: A (ACCIDENT) or P (ACCIDENT_INJURED_PERSON).
QString testSql(const Condition &c)
{
    // The alias says which row is read, matching the FROM clauses in rankSql().
    const QString column = (c.source == Source::Accident ? QStringLiteral("A.") : QStringLiteral("P.")) + c.column;
    // With a NULL column both tests are unknown, and a CASE WHEN treats that as not met, just as
    // meets() returns false for NULL.
    const QString test = c.answer.isEmpty() ? QStringLiteral("TRIM(%1) <> ''").arg(column)
                                            : QStringLiteral("TRIM(%1) = %2").arg(column, literal(c.answer));
    if (c.who == Who::Anyone) return test;
    // A NULL answer is a worker's: TRIM(NULL) IS DISTINCT FROM anything.
    return QStringLiteral("(%1 AND TRIM(P.%2) %3 %4)")
        .arg(test, kPerson, c.who == Who::Worker ? QStringLiteral("IS DISTINCT FROM") : QStringLiteral("="),
             literal(kPublic));
}

// Above every category's position in deadline order.
constexpr int kNoRank = 99;

} // namespace

// Strips only space characters at both ends, not tabs or line breaks, like the TRIM in the
// generated SQL, which is given no character to remove; "  Yes " gives "Yes".
QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

namespace {
// Shared by the worker's specified injury and the possible category for a person not at work.
const QString kMajor = QStringLiteral("A major injury or condition");

// Three separate conditions, so any one of these boxes ticked for a person of the given kind is
// enough.
QVector<Condition> boxesFor(Who who)
{
    QVector<Condition> out;
    for (const char *box : {"UNCONSIOUS", "NEED_RESUSCITATION", "HOSPITAL_24HR"})
        out << ticked(QLatin1String(box), who);
    return out;
}
} // namespace

const QVector<Category> &categories()
{
    // Since 2013 unconsciousness, resuscitation and a long hospital stay make a specified injury
    // only in some circumstances the form does not ask about; a person not at work only counts
    // when taken from the scene to hospital. Those stay listed as possible until decided.
    static const QVector<Category> table{
        {.name = QStringLiteral("Death"),
         .noticeName = QStringLiteral("a death"),
         .deadlineDays = 10,
         .when = {injury(kFatality)},
         .withoutDelay = true},
        {.name = QStringLiteral("Specified (major) injury"),
         .noticeName = QStringLiteral("a specified injury"),
         .deadlineDays = 10,
         .when = {injury(kMajor, Who::Worker)},
         .withoutDelay = true},
        {.name = QStringLiteral("Member of the public taken to hospital"),
         .noticeName = QStringLiteral("a member of the public taken to hospital"),
         .deadlineDays = 10,
         .when = {injury(QStringLiteral("An injury to a member of the public which meant they had to be taken from "
                                        "the scene of the accident to a hospital for treatment"))},
         .withoutDelay = true},
        {.name = QStringLiteral("Dangerous occurrence"),
         .noticeName = QStringLiteral("a dangerous occurrence"),
         .deadlineDays = 10,
         .when = {{Source::Accident, QStringLiteral("DANGEROUS_OCCURRENCE_NBR"), {}}},
         .withoutDelay = true},
        {.name = QStringLiteral("Possible specified injury"),
         .noticeName = QStringLiteral("a specified injury"),
         .deadlineDays = 10,
         .note = QStringLiteral("Possible: unconsciousness is reportable when caused by a head injury or asphyxia; "
                                "resuscitation or more than 24 hours in hospital when after work in an enclosed "
                                "space."),
         .when = boxesFor(Who::Worker),
         .withoutDelay = true,
         .possible = true},
        {.name = QStringLiteral("Possible member of the public taken to hospital"),
         .noticeName = QStringLiteral("a person not at work taken to hospital"),
         .deadlineDays = 10,
         .note = QStringLiteral("Possible: a person not at work is reportable when taken from the scene to hospital "
                                "for treatment."),
         .when = QVector<Condition>{injury(kMajor, Who::NotAtWork)} + boxesFor(Who::NotAtWork),
         .withoutDelay = true,
         .possible = true},
        {.name = QStringLiteral("Over-seven-day incapacity"),
         .noticeName = QStringLiteral("an over-seven-day incapacity"),
         .deadlineDays = 15,
         .onlyIf = QStringLiteral("if the incapacity lasts more than 7 days"),
         .note = QStringLiteral("Record it in any case."),
         // The accident wizard saves this answer with its own spelling ("wich"); both mean the same.
         .when = {injury(QStringLiteral("An injury to an employee or self-employed person which prevented them "
                                        "doing their normal work for more than 3 days"),
                         Who::Worker),
                  injury(QStringLiteral("An injury to an employee or self-employed person wich prevented them doing "
                                        "their normal work for more than 3 days"),
                         Who::Worker)}},
    };
    return table;
}

QString withoutDelayText()
{
    // Shown in the view's NOTIFY column for the categories flagged withoutDelay and for deaths
    // after a report.
    return QStringLiteral("Without delay");
}

const QStringList &decisionColumns()
{
    // RIDDOR_DECISION_REASON also serves as the marker of the newer schema in hasDecisions().
    static const QStringList columns{kReason, kDecidedCategory, QStringLiteral("RIDDOR_DECIDED_BY"),
                                     QStringLiteral("RIDDOR_DECIDED_ON")};
    return columns;
}

QString markedOnlyName()
{
    // The category shown by the view for an accident marked reportable that meets no category.
    return QStringLiteral("Marked reportable");
}

int markedOnlyDeadline()
{
    // The shortest deadline of any category, 10 days with the table above, given to an accident
    // that is marked reportable but meets no category.
    const QVector<Category> &all = categories();
    return std::min_element(all.begin(), all.end(),
                            [](const Category &x, const Category &y) { return x.deadlineDays < y.deadlineDays; })
        ->deadlineDays;
}

// Returns the first category, in deadline order, with at least one condition met, or -1 when none
// is met; ties keep declaration order.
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
    // Only an answer that is exactly "Yes" after trimming marks the accident; NULL, "No" or blank
    // do not.
    return !answer.isNull() && trimBlanks(answer.toString()) == kYes;
}

QString deathAfterReportName()
{
    return QStringLiteral("Death after a reported accident");
}

Status status(const Accident &accident, const QDate &today)
{
    Status s;
    s.category = classify(accident);
    // A death after the report: told again, whatever the first report was.
    if (accident.values.value(QStringLiteral("REPORT_DATE")).toDate().isValid() &&
        !accident.values.value(QStringLiteral("DEATH_REPORT_DATE")).toDate().isValid()) {
        QDate noted;
        for (const QVariantHash &p : accident.injured) {
            const QDate d = p.value(QStringLiteral("DEATH_NOTED_ON")).toDate();
            // Takes the earliest date noted among persons whose injury is a fatality; a person
            // with a noted date but another injury answer is ignored.
            if (d.isValid() && trimBlanks(p.value(kInjury).toString()) == kFatality && (!noted.isValid() || d < noted))
                noted = d;
        }
        if (noted.isValid()) {
            s.standing = Standing::DeathToNotify;
            s.due = noted;
            // This branch returns before any category deadline is used; daysTo is negative once
            // the date has passed, so a death noted three days before today gives -3.
            s.daysLeft = int(today.daysTo(noted));
            return s;
        }
    }
    const bool marked = markedReportable(accident.values.value(QStringLiteral("RIDDOR_REPORTABLE")));
    // Neither a category nor a Yes mark: the standing and due date keep their defaults.
    if (s.category < 0 && !marked) return s;
    const QDate incident = accident.values.value(QStringLiteral("INCIDENT_DATE")).toDate();
    const int days = s.category >= 0 ? categories().at(s.category).deadlineDays : markedOnlyDeadline();
    // With no valid incident date, due stays invalid, so lateness cannot be judged below and
    // daysLeft is never set.
    if (incident.isValid()) s.due = incident.addDays(days);
    const QDate reported = accident.values.value(QStringLiteral("REPORT_DATE")).toDate();
    if (reported.isValid()) {
        // Late only when reported after the due date, and daysLeft then counts the days late: due
        // on the 10th and reported on the 13th gives 3. An accident reported on time returns with
        // the default standing.
        if (s.due.isValid() && reported > s.due) {
            s.standing = Standing::ReportedLate;
            s.daysLeft = int(s.due.daysTo(reported));
        }
        return s;
    }
    // A decision counts only for the category it answered, and never against a "Yes".
    if (!marked && s.category >= 0 && !trimBlanks(accident.values.value(kReason).toString()).isEmpty() &&
        accident.values.value(kDecidedCategory).toString() == categories().at(s.category).name) {
        s.standing = Standing::Decided;
        return s;
    }
    s.standing = marked ? Standing::Due : Standing::NotMarked;
    // daysLeft counts down to the due date and goes negative once it has passed.
    if (s.due.isValid()) s.daysLeft = int(today.daysTo(s.due));
    return s;
}

QString rankSql()
{
    // Position in deadline order of the first category met: one pass over the injured persons
    // (the lowest position any of them meets) against the accident's own answers.
    const QVector<Category> &all = categories();
    // Each position k in deadline order becomes one WHEN, so the first WHEN met gives the same
    // answer as classify().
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
    // MIN over the persons gives the best position any person meets, and COALESCE covers an
    // accident with no persons. MINVALUE then takes the earlier of that and the accident's own: a
    // person at 4 and a dangerous occurrence at 3 gives 3.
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

QString reportableSql(bool decisions)
{
    // One pass of arg: the conditions' texts must not be read as place markers.
    const QString marked = markedSql(QStringLiteral("A.RIDDOR_REPORTABLE"));
    // Reportable when some category is met or the accident is marked Yes.
    if (!decisions) return QStringLiteral("(%1 < %2 OR %3)").arg(rankSql(), QString::number(kNoRank), marked);
    // With decisions, a met category counts only while it is undecided; a Yes mark counts
    // regardless.
    return QStringLiteral("(%1 < %2 AND %3 OR %4)")
        .arg(rankSql(), QString::number(kNoRank), undecidedSql(QStringLiteral("A"), categorySql()), marked);
}

QString undecidedSql(const QString &row, const QString &category)
{
    // Each term is TRUE or FALSE, never NULL, so the whole can stand under a NOT or in a WHERE.
    return QStringLiteral("(%1.%2 IS NULL OR TRIM(%1.%2) = '' OR %1.%3 IS DISTINCT FROM %4 OR "
                          "COALESCE(TRIM(%1.RIDDOR_REPORTABLE), '') = %5)")
        .arg(row, kReason, kDecidedCategory, category, literal(kYes));
}

QString notifySql(const QString &category)
{
    QStringList names;
    for (const Category &c : categories())
        if (c.withoutDelay) names << literal(c.name);
    if (names.isEmpty()) return QStringLiteral("CAST(NULL AS VARCHAR(20))");
    return QStringLiteral("CAST(IIF(%1 IN (%2), %3, NULL) AS VARCHAR(20))")
        .arg(category, names.join(QStringLiteral(", ")), literal(withoutDelayText()));
}

QString deadlineDaysSql(const QString &category)
{
    // A CASE on the category name gives its deadline; a NULL or unlisted name, as in the
    // marked-only rows, falls to the shortest deadline, just as status() does.
    QString days = QStringLiteral("CASE ") + category;
    for (const Category &c : categories())
        days += QStringLiteral(" WHEN %1 THEN %2").arg(literal(c.name)).arg(c.deadlineDays);
    days += QStringLiteral(" ELSE %1 END").arg(markedOnlyDeadline());
    return days;
}

QString markedSql(const QString &answer)
{
    // TRIM of NULL is NULL, so an unanswered accident is never counted as marked.
    return QStringLiteral("TRIM(%1) = %2").arg(answer, literal(kYes));
}

namespace {
// The view's rows of accidents reported before an injured person died (a report date, no death
// report date yet); due the day the death was noted.
QString deathAfterReportSql()
{
    // The columns line up with the view's first SELECT; DAYS_LEFT goes negative once the noted
    // date has passed, matching the DeathToNotify branch of status().
    return QStringLiteral("\nUNION ALL\n"
                          "SELECT A.ACCIDENT_NBR, A.INCIDENT_DATE, CAST(%1 AS VARCHAR(60)), D.NOTED,\n"
                          "       D.NOTED - CURRENT_DATE, A.RIDDOR_REPORTABLE, CAST(%2 AS VARCHAR(20))\n"
                          "FROM ACCIDENT A\n"
                          "JOIN (SELECT P.ACCIDENT_NBR, MIN(P.DEATH_NOTED_ON) AS NOTED FROM ACCIDENT_INJURED_PERSON P\n"
                          "      WHERE P.DEATH_NOTED_ON IS NOT NULL AND TRIM(P.%3) = %4 GROUP BY P.ACCIDENT_NBR) D\n"
                          "  ON D.ACCIDENT_NBR = A.ACCIDENT_NBR\n"
                          "WHERE A.REPORT_DATE IS NOT NULL AND A.DEATH_REPORT_DATE IS NULL")
        .arg(literal(deathAfterReportName()), literal(withoutDelayText()), kInjury, literal(kFatality));
}
} // namespace

QString viewSql(bool decisions)
{
    // Without the decision columns (the schema before them) the view keeps the shape it had then.
    const QString notify = decisions ? QStringLiteral(", NOTIFY") : QString();
    const QString notifyValue =
        decisions ? QStringLiteral(",\n       ") + notifySql(QStringLiteral("C.CATEGORY")) : QString();
    const QString decisionColumns =
        decisions ? QStringLiteral(", A.%1, A.%2").arg(kReason, kDecidedCategory) : QString();
    const QString undecided =
        decisions ? QStringLiteral("\n  AND ") + undecidedSql(QStringLiteral("C"), QStringLiteral("C.CATEGORY"))
                  : QString();
    // The inner query works out each accident's category once, and the outer one reuses it for the
    // deadline, NOTIFY and decision tests. Only unreported accidents that are marked Yes or have a
    // category are kept, and COALESCE shows the marked-only name where there is no category.
    return QStringLiteral("CREATE OR ALTER VIEW OUTSTANDING_RIDDOR (\n"
                          "  ACCIDENT_NBR, INCIDENT_DATE, CATEGORY, DUE_DATE, DAYS_LEFT, RIDDOR_REPORTABLE%5\n"
                          ") AS\n"
                          "SELECT C.ACCIDENT_NBR, C.INCIDENT_DATE,\n"
                          "       COALESCE(C.CATEGORY, CAST(%1 AS VARCHAR(60))),\n"
                          "       C.INCIDENT_DATE + %2,\n"
                          "       C.INCIDENT_DATE + %2 - CURRENT_DATE,\n"
                          "       C.RIDDOR_REPORTABLE%6\n"
                          "FROM (\n"
                          "  SELECT A.ACCIDENT_NBR, A.INCIDENT_DATE, A.REPORT_DATE, A.RIDDOR_REPORTABLE%7,\n"
                          "         %3 AS CATEGORY\n"
                          "  FROM ACCIDENT A\n"
                          ") C\n"
                          "WHERE C.REPORT_DATE IS NULL\n"
                          "  AND (%4 OR C.CATEGORY IS NOT NULL)%8%9")
        .arg(literal(markedOnlyName()), deadlineDaysSql(QStringLiteral("C.CATEGORY")), categorySql(),
             markedSql(QStringLiteral("C.RIDDOR_REPORTABLE")), notify, notifyValue, decisionColumns, undecided,
             decisions ? deathAfterReportSql() : QString());
}

namespace {
bool hasColumn(fb::Attachment &att, const QString &relation, const QString &column)
{
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    bool found = false;
    {
        // The catalogue lists view columns as well as table columns, which lets hasCurrentList()
        // look inside the view.
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :R "
                                            "AND RDB$FIELD_NAME = :F"));
        st.setParameter(QStringLiteral("R"), relation);
        st.setParameter(QStringLiteral("F"), column);
        st.open();
        found = st.fetch();
        st.close();
    }
    tx.commit();
    return found;
}
} // namespace

bool hasDecisions(fb::Attachment &att)
{
    // The reason column marks a schema that has the decision columns.
    return hasColumn(att, QStringLiteral("ACCIDENT"), kReason);
}

bool hasCurrentList(fb::Attachment &att)
{
    // Only the view built with decisions has NOTIFY, so its presence shows the installed view
    // already has that shape.
    return hasColumn(att, QStringLiteral("OUTSTANDING_RIDDOR"), QStringLiteral("NOTIFY"));
}

QStringList installStatements(bool decisions)
{
    // The view and then the grant to the three roles, applied in this order by install().
    return {viewSql(decisions),
            QStringLiteral("GRANT SELECT ON OUTSTANDING_RIDDOR TO ROLE SUPERVISOR, ROLE SYSUSER, ROLE VIEWER")};
}

void install(fb::Attachment &att)
{
    // The grant needs the view committed first.
    for (const QString &sql : installStatements(hasDecisions(att))) {
        // Each statement gets its own transaction and commit.
        fb::Transaction tx(att);
        att.executeImmediate(tx, sql);
        tx.commit();
    }
}

void replaceView(fb::Attachment &att)
{
    // Re-creates only the view, in one transaction, without repeating the grant, choosing its
    // shape by the schema as install() does.
    const bool decisions = hasDecisions(att);
    fb::Transaction tx(att);
    att.executeImmediate(tx, viewSql(decisions));
    tx.commit();
}

} // namespace RiddorRules
