/*
 * Turns report values into text. Invalid or null values always give an empty string. When no
 * pattern is given, the value falls back to a per-type default. Otherwise the pattern goes to
 * DisplayFormat.
 */
#include "reports/ReportFormat.h"

#include "data/DisplayFormat.h"

#include <QDateTime>
#include <QLocale>

namespace reports {

QString ReportFormat::toQtPattern(const QString &pattern) { return DisplayFormat::toQtPattern(pattern); }

QString ReportFormat::format(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull()) return {};
    if (pattern.isEmpty()) return defaultText(value);
    return DisplayFormat::format(value, pattern);
}

QString ReportFormat::defaultText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        // The defaults use the program's notation, where nn means minutes. They call format with a
        // non-empty pattern, so the two functions cannot recurse.
        return format(value, QStringLiteral("dd/mm/yyyy"));
    case QMetaType::QTime:
        return format(value, QStringLiteral("hh:nn"));
    case QMetaType::QDateTime:
        return format(value, QStringLiteral("dd/mm/yyyy hh:nn"));
    case QMetaType::Double:
    case QMetaType::Float:
        // With 15 significant digits in the C locale, 0.1 prints as "0.1", with a '.' decimal
        // point on any system.
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

} // namespace reports
