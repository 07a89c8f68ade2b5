#include "data/DisplayFormat.h"

#include <QDateTime>
#include <QLocale>

namespace DisplayFormat {

QString toQtPattern(const QString &pattern)
{
    QString out;
    const int n = pattern.size();
    bool lastWasHour = false;
    int i = 0;
    while (i < n) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        int run = 1;
        while (i + run < n && pattern.at(i + run).toLower() == lc)
            ++run;
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("AP");
            i += 5;
            continue;
        }
        if (pattern.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("AP");
            i += 4;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            out += QString(qMin(run, 4), QLatin1Char('d'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            if (lastWasHour && run <= 2)
                out += QString(run, QLatin1Char('m'));
            else
                out += QString(qMin(run, 4), QLatin1Char('M'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('n')) {
            out += QString(qMin(run, 2), QLatin1Char('m'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('y')) {
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += QString(qMin(run, 2), QLatin1Char('h'));
            lastWasHour = true;
        } else if (lc == QLatin1Char('s')) {
            out += QString(qMin(run, 2), QLatin1Char('s'));
            lastWasHour = false;
        } else if (c.isLetter()) {
            out += QLatin1Char('\'') + pattern.mid(i, run) + QLatin1Char('\'');
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString formatDateTime(const QVariant &value, const QString &pattern)
{
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QString qt = toQtPattern(pattern);
    switch (value.typeId()) {
    case QMetaType::QDate: return english.toString(value.toDate(), qt);
    case QMetaType::QTime: return english.toString(value.toTime(), qt);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return english.toString(QDateTime(dt.date(), dt.time()), qt);
    }
    default: return value.toString();
    }
}

QString formatNumber(double value, const QString &pattern)
{
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    const bool grouping = pattern.contains(QLatin1Char(','));
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    QString s = english.toString(value, 'f', decimals);
    if (!grouping)
        s.remove(QLatin1Char(','));
    return s;
}

QString format(const QVariant &value, const QString &pattern)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return pattern.isEmpty() ? value.toString() : formatDateTime(value, pattern);
    case QMetaType::Double:
    case QMetaType::Float: return pattern.isEmpty() ? QString::number(value.toDouble()) : formatNumber(value.toDouble(), pattern);
    default: return value.toString();
    }
}

} // namespace DisplayFormat
