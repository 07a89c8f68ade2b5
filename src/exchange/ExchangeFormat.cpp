/*
 * Holds the exchange file's element lists and the text forms of its values. The column lists are
 * built once, on first use, into function-local statics and returned by reference. Dates are
 * written as yyyy-MM-dd; parseDate also accepts the current locale's short date format, and
 * valueText turns a database value into the text written to the file.
 */
#include "exchange/ExchangeFormat.h"

#include "data/Clock.h"

#include <QLocale>

const QStringList &ExchangeFormat::assessmentColumns()
{
    // 21 names in file order; the position of each name is the element order a file is written in.
    static const QStringList columns = {QStringLiteral("RA_NBR"),
                                        QStringLiteral("RISK_ASSESSMENT_TYPE"),
                                        QStringLiteral("RA_NAME"),
                                        QStringLiteral("RA_SCOPE"),
                                        QStringLiteral("DEPARTMENT_NAME"),
                                        QStringLiteral("LOCATION_NAME"),
                                        QStringLiteral("ACTIVITY_FREQUENCY"),
                                        QStringLiteral("REFERENCE"),
                                        QStringLiteral("PROCESS"),
                                        QStringLiteral("NOTES"),
                                        QStringLiteral("STATUS"),
                                        QStringLiteral("STATUS_DATE"),
                                        QStringLiteral("AUTHOR"),
                                        QStringLiteral("LAST_REVIEW_DATE"),
                                        QStringLiteral("NEXT_REVIEW_DATE"),
                                        QStringLiteral("OUTSTANDING_ACTION"),
                                        QStringLiteral("TITLE"),
                                        QStringLiteral("FORENAME"),
                                        QStringLiteral("MIDDLE_NAME"),
                                        QStringLiteral("SURNAME"),
                                        QStringLiteral("GENDER")};
    return columns;
}

const QStringList &ExchangeFormat::hazardRatingColumns()
{
    // Built once by this lambda: four areas of six names each, 24 in all, with "AD" giving
    // LIKELIHOOD_AD, SEVERITY_AD, RISK_LEVEL_AD, AD, CONTROL_MEASURE_AD, RESIDUAL_RISK_LEVEL_AD.
    static const QStringList columns = [] {
        QStringList out;
        for (const char *area : {"HTP", "AD", "EE", "REP"}) {
            const QString a = QLatin1String(area);
            out << QStringLiteral("LIKELIHOOD_") + a << QStringLiteral("SEVERITY_") + a
                << QStringLiteral("RISK_LEVEL_") + a << a << QStringLiteral("CONTROL_MEASURE_") + a
                << QStringLiteral("RESIDUAL_RISK_LEVEL_") + a;
        }
        return out;
    }();
    return columns;
}

QString ExchangeFormat::dateText(const QDate &date)
{
    // The short date format differs between readers' locales and may hold two-digit years.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The result is cleared first, so a failed parse leaves a null date; text that is empty after
// trimming gives a null date and returns true.
bool ExchangeFormat::parseDate(const QString &text, QDate *date)
{
    *date = QDate();
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    // The yyyy-MM-dd form is tried first, and the locale format only when it fails.
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        // Older files: the writer's short date format, read in this user's.
        const QString format = QLocale().dateFormat(QLocale::ShortFormat);
        d = QLocale().toDate(t, format);
        if (d.isValid() && !format.contains(QLatin1String("yyyy"))) {
            // A two-digit year is read into the century that keeps it within twenty years ahead.
            const int latest = Clock::today().year() + 20;
            while (d.year() + 100 <= latest)
                d = d.addYears(100);
        }
    }
    *date = d;
    return d.isValid();
}

// Null or invalid values give an empty text, and date-time values keep only their date, so the
// time of day is never written.
QString ExchangeFormat::valueText(const QVariant &value)
{
    if (value.isNull() || !value.isValid()) return QString();
    if (value.typeId() == QMetaType::QDate) return dateText(value.toDate());
    if (value.typeId() == QMetaType::QDateTime) return dateText(value.toDateTime().date());
    return value.toString();
}
