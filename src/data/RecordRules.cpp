/*
 * Gathers small rules that forms and lists share: an address line, an age, whether a chosen date
 * is future or past, the records that actions point at, the risk matrix, and the SQL that filters
 * the action list. The associated-record table is derived once from RecordKinds and cached in a
 * function-local static, so it follows that table's order and contents.
 */
#include "data/RecordRules.h"

#include "data/RecordKind.h"

#include <QHash>
#include <QStringList>

namespace RecordRules {

// Each non-empty part is followed by ", " and the postal code is appended last, whether or not it
// is empty. For example, STREET High St, POSTAL_TOWN Leeds and POSTAL_CODE LS1 give "High St,
// Leeds, LS1".
QString joinAddress(const Values &person)
{
    QString out;
    for (const char *part : {"PROPERTY_REFERENCE", "STREET", "LOCALITY", "POSTAL_TOWN", "COUNTY"}) {
        const QString v = person(QLatin1String(part)).toString();
        if (!v.isEmpty())
            out += v + QStringLiteral(", ");
    }
    return out + person(QStringLiteral("POSTAL_CODE")).toString();
}

// Returns no age for an invalid date or a birth after today. Otherwise it counts whole years and
// subtracts one while this year's birthday has not come: birth month 6 day 15 with today month 6
// day 14 subtracts one, while day 15 keeps the plain year difference. A birth on day 29 of month 2
// reaches the next age only on day 1 of month 3 in non-leap years.
std::optional<int> ageOn(const QDate &dob, const QDate &today)
{
    if (!dob.isValid() || !today.isValid() || dob > today)
        return std::nullopt;
    int age = today.year() - dob.year();
    if (dob.month() > today.month() || (dob.month() == today.month() && today.day() < dob.day()))
        --age;
    return age;
}

// Compares the chosen day's midnight with now, so today is never in the future and tomorrow always
// is.
bool isFuture(const QDate &chosen, const QDateTime &now) { return QDateTime(chosen, QTime(0, 0)) > now; }

// True when the chosen day's midnight is more than 24 hours before now. Today never counts as
// past; yesterday does as soon as now is later than today's midnight.
bool isPast(const QDate &chosen, const QDateTime &now) { return QDateTime(chosen, QTime(0, 0)) < now.addSecs(-24 * 3600); }

// Built once, on first call, under C++'s guarded static initialisation. Each kind with an action
// type gives one entry. For "RAH" the holder is RiskAssessment, so the entry takes the RA
// dataset's short name and key RA_NBR but keeps the hazard's own actionField, RA_HAZ_RA_NBR.
const QVector<AssociatedRecord> &associatedRecords()
{
    static const QVector<AssociatedRecord> t = [] {
        QVector<AssociatedRecord> out;
        for (const RecordKind &k : RecordKinds::all()) {
            if (!*k.actionType)
                continue;
            // A record kept inside another is found through the one that holds it.
            const RecordKind &holder = RecordKinds::kind(k.opensIn);
            out.append({.type = QLatin1String(k.actionType),
                        .dataset = holder.dataset().shortName(),
                        .keyField = QLatin1String(holder.key()),
                        .actionField = QLatin1String(k.actionField)});
        }
        return out;
    }();
    return t;
}

// Returns a pointer into the cached static vector, valid for the whole run, or null for an unknown
// or empty type.
const AssociatedRecord *associatedRecord(const QString &type)
{
    for (const AssociatedRecord &r : associatedRecords())
        if (r.type == type)
            return &r;
    return nullptr;
}

// Gives the record's key as the action holds it. A hazard also appends its description, so
// RA_HAZ_RA_NBR 12 with description Slippery floor gives "12 Slippery floor".
std::optional<QString> associatedRecordText(const QString &type, const Values &a)
{
    const AssociatedRecord *r = associatedRecord(type);
    if (!r)
        return std::nullopt;
    if (type == QLatin1String("RAH"))
        return a(r->actionField).toString() + QLatin1Char(' ') + a(QStringLiteral("RA_HAZ_HAZ_DESCRIPTION")).toString();
    return a(r->actionField).toString();
}

QStringList likelihoods() { return {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")}; }

QStringList severities() { return {QStringLiteral("Minor"), QStringLiteral("Moderate"), QStringLiteral("Severe")}; }

QStringList riskLevels()
{
    return {QStringLiteral("Trivial"), QStringLiteral("Tolerable"), QStringLiteral("Moderate"),
            QStringLiteral("Substantial"), QStringLiteral("Intolerable")};
}

// Each position counts from 1, so the product runs over 1, 2, 3, 4, 6 and 9. Low with Severe gives
// 3 and Medium with Medium gives 4, both Moderate; Medium with Severe gives 6, Substantial. An
// unknown likelihood or severity has indexOf -1, which makes the product 0 and returns an empty
// string.
QString riskLevel(const QString &likelihood, const QString &severity)
{
    const qsizetype product = (likelihoods().indexOf(likelihood) + 1) * (severities().indexOf(severity) + 1);
    switch (product) {
    case 1: return QStringLiteral("Trivial");
    case 2: return QStringLiteral("Tolerable");
    case 3:
    case 4: return QStringLiteral("Moderate");
    case 6: return QStringLiteral("Substantial");
    case 9: return QStringLiteral("Intolerable");
    default: return QString();
    }
}

// Returns an empty string for any text not among the five levels, including the empty result of
// riskLevel.
QString riskLevelExplanation(const QString &level)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("Trivial"),
         QStringLiteral("Trivial - No Action required and no documentary records need to be kept.")},
        {QStringLiteral("Tolerable"),
         QStringLiteral("Tolerable - No additional controls required.  Consideration may be given to a more cost "
                        "effective solution or improvement that imposes no additional cost burden.")},
        {QStringLiteral("Moderate"),
         QStringLiteral("Moderate - Efforts must be made to reduce the risk, however the cost of prevention should be "
                        "carefully measured and limited.  Where the moderate risk is associated with extremely harmful "
                        "consequences, further assessments may be necessary to establish more precisely the likelihood "
                        "of harm as a basis for determining the need to improve safety measures.")},
        {QStringLiteral("Substantial"),
         QStringLiteral("Substantial - Activity must not be started until the risk is reduced.  Considerable resources "
                        "may have to be allocated to reduce the risk.  Where the risk involves work in progress urgent "
                        "action must be taken.")},
        {QStringLiteral("Intolerable"),
         QStringLiteral("Intolerable - Activity must not be started or continued until the risk has been reduced.  If "
                        "it is not possible to reduce the risk even with unlimited resources the activity has to remain "
                        "prohibited.")},
    };
    return texts.value(level);
}

QStringList actionFilterItems()
{
    return {QStringLiteral("All"), QStringLiteral("Outstanding"), QStringLiteral("Complete"),
            QStringLiteral("Not Started"), QStringLiteral("In Progress"), QStringLiteral("On Hold")};
}

// The item is a position in actionFilterItems: 1 through 5 each add one STATUS condition. 0
// ("All") and any out-of-range value add none.
QString actionFilterLine(int item)
{
    switch (item) {
    case 1: return QStringLiteral("and STATUS <> 'Complete'");
    case 2: return QStringLiteral("and STATUS = 'Complete'");
    case 3: return QStringLiteral("and STATUS = 'Not Started'");
    case 4: return QStringLiteral("and STATUS = 'In Progress'");
    case 5: return QStringLiteral("and STATUS = 'On Hold'");
    default: return QString();
    }
}

// Expects a base statement that an "and" condition can extend, such as one ending in a WHERE
// clause. For item 1 the lines are the base, then "and STATUS <> 'Complete'", then the ORDER BY
// line, joined by newlines; newest action numbers come first.
QString actionListStatement(const QString &baseStatement, int item)
{
    QStringList lines{baseStatement};
    const QString condition = actionFilterLine(item);
    if (!condition.isEmpty())
        lines << condition;
    // The closing line carries the terminator; the server accepts it.
    lines << QStringLiteral(" ORDER BY ACTION_NBR DESC;");
    return lines.join(QLatin1Char('\n'));
}

} // namespace RecordRules
