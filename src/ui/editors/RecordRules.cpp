/*
 * Helpers over record values: an address string, an age in whole years, date checks against now,
 * the text that identifies an action's associated record, and the action list filter with its SQL
 * statement. Values is called with a field name and returns a QVariant, so any dataset row can
 * feed these helpers.
 */
#include "ui/editors/RecordRules.h"

#include <QStringList>

namespace RecordRules {

QString personAddress(const Values &person)
{
    QString out;
    // Empty parts are skipped and each kept part is followed by ", ". STREET "High St",
    // POSTAL_TOWN "Leeds" and POSTAL_CODE "LS1" give "High St, Leeds, LS1".
    for (const char *part : {"PROPERTY_REFERENCE", "STREET", "LOCALITY", "POSTAL_TOWN", "COUNTY"}) {
        const QString v = person(QLatin1String(part)).toString();
        if (!v.isEmpty())
            out += v + QStringLiteral(", ");
    }
    return out + person(QStringLiteral("POSTAL_CODE")).toString();
}

std::optional<int> ageOn(const QDate &dob, const QDate &today)
{
    if (!dob.isValid() || !today.isValid() || dob > today)
        return std::nullopt;
    // With dob 1990-06-15 and today 2024-06-14 the year difference is 34. The months are equal and
    // 14 < 15, so the age is 33.
    int age = today.year() - dob.year();
    if (dob.month() > today.month() || (dob.month() == today.month() && today.day() < dob.day()))
        --age;
    return age;
}

// A date counts as future only when its midnight is after now, so today never does.
bool isFuture(const QDate &chosen, const QDateTime &now) { return QDateTime(chosen, QTime(0, 0)) > now; }

// The date's midnight must be more than 24 hours before now. At 10:00 on the 10th, the 9th is
// past; the 10th is not.
bool isPast(const QDate &chosen, const QDateTime &now) { return QDateTime(chosen, QTime(0, 0)) < now.addSecs(-24 * 3600); }

std::optional<QString> associatedRecordText(const QString &type, const Values &a)
{
    static const QHash<QString, QString> single{
        {QStringLiteral("RA"), QStringLiteral("RA_NBR")},
        {QStringLiteral("LOC"), QStringLiteral("LOCATION_NAME")},
        {QStringLiteral("PER"), QStringLiteral("PERSON_FULL_NAME")},
        {QStringLiteral("EQP"), QStringLiteral("EQUIPMENT_ID")},
        {QStringLiteral("DSE"), QStringLiteral("DSE_ASSESSMENT_NBR")},
        {QStringLiteral("ET"), QStringLiteral("EQUIPMENT_TEST_NBR")},
        {QStringLiteral("AR"), QStringLiteral("ACCIDENT_NBR")},
        {QStringLiteral("FA"), QStringLiteral("FA_NBR")},
        {QStringLiteral("COD"), QStringLiteral("COD_NBR")},
    };
    // RAH joins the hazard's assessment number and description with a space. Types in neither RAH
    // nor the table give nullopt.
    if (type == QLatin1String("RAH"))
        return a(QStringLiteral("RA_HAZ_RA_NBR")).toString() + QLatin1Char(' ') +
               a(QStringLiteral("RA_HAZ_HAZ_DESCRIPTION")).toString();
    const auto it = single.constFind(type);
    if (it == single.constEnd())
        return std::nullopt;
    return a(*it).toString();
}

QStringList actionFilterItems()
{
    return {QStringLiteral("All"), QStringLiteral("Outstanding"), QStringLiteral("Complete"),
            QStringLiteral("Not Started"), QStringLiteral("In Progress"), QStringLiteral("On Hold")};
}

// Item numbers follow the positions in actionFilterItems. 0 ("All") and any number out of range
// add no condition.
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

// Item 2 gives the base, then "and STATUS = 'Complete'", then the ORDER BY line, joined by
// newlines. Condition lines start with "and", so the base statement must already end inside a
// WHERE clause.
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
