#include "data/RecordRules.h"

#include <QStringList>

namespace RecordRules {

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

std::optional<int> ageOn(const QDate &dob, const QDate &today)
{
    if (!dob.isValid() || !today.isValid() || dob > today)
        return std::nullopt;
    int age = today.year() - dob.year();
    if (dob.month() > today.month() || (dob.month() == today.month() && today.day() < dob.day()))
        --age;
    return age;
}

bool isFuture(const QDate &chosen, const QDateTime &now) { return QDateTime(chosen, QTime(0, 0)) > now; }

bool isPast(const QDate &chosen, const QDateTime &now) { return QDateTime(chosen, QTime(0, 0)) < now.addSecs(-24 * 3600); }

const QVector<AssociatedRecord> &associatedRecords()
{
    static const QVector<AssociatedRecord> t{
        {"LOC", "Location", "LOCATION_NAME", "LOCATION_NAME"},
        {"PER", "Person", "FULL_NAME", "PERSON_FULL_NAME"},
        {"EQP", "Eqpt", "EQUIPMENT_ID", "EQUIPMENT_ID"},
        {"RA", "RA", "RA_NBR", "RA_NBR"},
        {"RAH", "RA", "RA_NBR", "RA_HAZ_RA_NBR"},
        {"DSE", "DSEAss", "DSE_ASSESSMENT_NBR", "DSE_ASSESSMENT_NBR"},
        {"ET", "EqptTest", "EQUIPMENT_TEST_NBR", "EQUIPMENT_TEST_NBR"},
        {"AR", "AR", "ACCIDENT_NBR", "ACCIDENT_NBR"},
        {"FA", "FA", "FA_NBR", "FA_NBR"},
        {"COD", "COD", "COD_NBR", "COD_NBR"},
    };
    return t;
}

const AssociatedRecord *associatedRecord(const QString &type)
{
    for (const AssociatedRecord &r : associatedRecords())
        if (r.type == type)
            return &r;
    return nullptr;
}

std::optional<QString> associatedRecordText(const QString &type, const Values &a)
{
    const AssociatedRecord *r = associatedRecord(type);
    if (!r)
        return std::nullopt;
    if (type == QLatin1String("RAH"))
        return a(r->actionField).toString() + QLatin1Char(' ') + a(QStringLiteral("RA_HAZ_HAZ_DESCRIPTION")).toString();
    return a(r->actionField).toString();
}

QStringList actionFilterItems()
{
    return {QStringLiteral("All"), QStringLiteral("Outstanding"), QStringLiteral("Complete"),
            QStringLiteral("Not Started"), QStringLiteral("In Progress"), QStringLiteral("On Hold")};
}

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

QString riskLevel(const QString &likelihood, const QString &severity)
{
    static const QStringList likelihoods{QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")};
    static const QStringList severities{QStringLiteral("Minor"), QStringLiteral("Moderate"), QStringLiteral("Severe")};
    static const char *const matrix[3][3] = {{"Moderate", "Substantial", "Intolerable"},
                                             {"Tolerable", "Moderate", "Substantial"},
                                             {"Trivial", "Tolerable", "Moderate"}};
    const int l = likelihoods.indexOf(likelihood), s = severities.indexOf(severity);
    if (l < 0 || s < 0)
        return QString();
    return QLatin1String(matrix[l][s]);
}

} // namespace RecordRules
