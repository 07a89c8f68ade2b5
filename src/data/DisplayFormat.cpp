/*
 * Turns a value and a display pattern into text. Null or invalid values become an empty string.
 * Patterns made only of 0, #, '.' and ',' go to formatNumber. Date, time and date-time values go
 * through toQtPattern, which rewrites the pattern into Qt's notation, caches it, and formats it
 * with the C locale. Anything else, or a number pattern on a value that is not numeric, falls back
 * to the value's own toString.
 */
#include "data/DisplayFormat.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

namespace DisplayFormat {

namespace {

// True only for a non-empty pattern: "#,##0.00" qualifies, "0.0%" does not.
bool isNumberPattern(const QString &p)
{
    if (p.isEmpty())
        return false;
    for (QChar c : p)
        if (c != u'0' && c != u'#' && c != u'.' && c != u',')
            return false;
    return true;
}

bool startsWithAt(const QString &p, int i, QLatin1String word)
{
    return QStringView(p).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

QString toQtPattern(const QString &pattern)
{
    // Keyed by the whole pattern, so each distinct pattern is translated once and kept for the
    // life of the process.
    static QHash<QString, QString> cache;
    if (auto it = cache.constFind(pattern); it != cache.constEnd())
        return *it;

    // With an AM/PM marker the hours count to twelve.
    const bool twelveHour = pattern.contains(QLatin1String("AMPM"), Qt::CaseInsensitive) ||
                            pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
    QString out;
    QString literal;
    bool afterHour = false;
    // Unrecognised characters are gathered and written as one quoted Qt literal, with any single
    // quote doubled: " at " becomes "' at '".
    auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            out += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
            literal.clear();
        }
    };
    const QString &p = pattern;
    for (int i = 0; i < p.size();) {
        if (startsWithAt(p, i, QLatin1String("AM/PM")) || startsWithAt(p, i, QLatin1String("AMPM"))) {
            flushLiteral();
            out += QStringLiteral("AP");
            // The marker's third character tells the forms apart: "AM/PM" is five characters long,
            // "AMPM" four.
            i += p.at(i + 2) == u'/' ? 5 : 4;
            afterHour = false;
            continue;
        }
        const QChar c = p[i].toLower();
        int n = 1;
        // n is the length of the run of one letter, case ignored: "MMmm" gives n = 4.
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        QString token;
        switch (c.unicode()) {
        case 'd': token = QString(qMin(n, 4), u'd'); break;
        case 'y': token = n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        // In "hh:mm" the colon is a literal, which leaves afterHour set, so "mm" becomes minutes.
        // In "dd/mm/yyyy" it becomes the month "MM".
        case 'm':
            // An m right after an hour is minutes.
            token = afterHour && n <= 2 ? QString(n, u'm') : QString(qMin(n, 4), u'M');
            break;
        case 'n': token = QString(qMin(n, 2), u'm'); break;
        case 'h': token = QString(qMin(n, 2), twelveHour ? u'h' : u'H'); break;
        case 's': token = QString(qMin(n, 2), u's'); break;
        case 'z': token = QStringLiteral("zzz"); break;
        default:
            literal += p.mid(i, n);
            i += n;
            continue;
        }
        // Only h sets the flag, and only m or n runs keep it; any other token clears it.
        afterHour = c == u'h' || (afterHour && (c == u'm' || c == u'n'));
        flushLiteral();
        out += token;
        i += n;
    }
    flushLiteral();
    cache.insert(pattern, out);
    return out;
}

QString formatDateTime(const QVariant &value, const QString &pattern)
{
    // Month and day names are English whatever the system's language.
    const QLocale c = QLocale::c();
    const QString qt = toQtPattern(pattern);
    switch (value.typeId()) {
    case QMetaType::QDate: return c.toString(value.toDate(), qt);
    case QMetaType::QTime: return c.toString(value.toTime(), qt);
    case QMetaType::QDateTime: {
        // Formatted from its own fields: no time zone look-up per value.
        const QDateTime dt = value.toDateTime();
        // Keeps the value's own date and time fields and only marks them UTC.
        return c.toString(QDateTime(dt.date(), dt.time(), Qt::UTC), qt);
    }
    default: return value.toString();
    }
}

QString formatNumber(double value, const QString &pattern)
{
    const int dot = pattern.indexOf(u'.');
    // Counts every character after the first dot: "#,##0.00" gives 2.
    const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    QLocale l = QLocale::c(); // no group separators unless the pattern asks for them
    if (pattern.contains(u','))
        l.setNumberOptions({});
    return l.toString(value, 'f', decimals);
}

QString format(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (pattern.isEmpty())
        return value.toString();
    if (isNumberPattern(pattern)) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? formatNumber(d, pattern) : value.toString();
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return formatDateTime(value, pattern);
    default: return value.toString();
    }
}

} // namespace DisplayFormat
