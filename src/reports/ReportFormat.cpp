#include "reports/ReportFormat.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

namespace reports {

namespace {

bool isNumberPattern(const QString &p)
{
    if (p.isEmpty()) return false;
    for (QChar c : p)
        if (c != u'0' && c != u'#' && c != u'.' && c != u',') return false;
    return true;
}

QString formatNumber(const QVariant &value, const QString &pattern)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok) return value.toString();
    const int dot = pattern.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    QLocale l = QLocale::c(); // omits group separators unless the pattern asks for them
    if (pattern.contains(u',')) l.setNumberOptions({});
    return l.toString(d, 'f', decimals);
}

} // namespace

QString ReportFormat::toQtPattern(const QString &pattern)
{
    static QHash<QString, QString> cache;
    if (auto it = cache.constFind(pattern); it != cache.constEnd()) return *it;

    QString out;
    QString literal;
    bool afterHour = false;
    auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            out += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
            literal.clear();
        }
    };
    const QString p = pattern;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i].toLower();
        int n = 1;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        QString token;
        switch (c.unicode()) {
        case 'd':
            token = QString(qMin(n, 4), u'd');
            break;
        case 'y':
            token = n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'm':
            if (afterHour && n <= 2)
                token = QString(n, u'm');
            else
                token = QString(qMin(n, 4), u'M');
            break;
        case 'n':
            token = QString(qMin(n, 2), u'm');
            break;
        case 'h':
            token = QString(qMin(n, 2), u'H');
            break;
        case 's':
            token = QString(qMin(n, 2), u's');
            break;
        case 'z':
            token = QStringLiteral("zzz");
            break;
        default:
            literal += p.mid(i, n);
            i += n;
            continue;
        }
        // An m right after an hour is minutes; any other date token ends that.
        afterHour = c == u'h' || (afterHour && (c == u'm' || c == u'n'));
        flushLiteral();
        out += token;
        i += n;
    }
    flushLiteral();
    cache.insert(pattern, out);
    return out;
}

QString ReportFormat::format(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull()) return {};
    if (pattern.isEmpty()) return defaultText(value);
    if (isNumberPattern(pattern)) return formatNumber(value, pattern);

    const QLocale c = QLocale::c();
    const QString qt = toQtPattern(pattern);
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return c.toString(value.toDate(), qt);
    case QMetaType::QTime:
        return c.toString(value.toTime(), qt);
    case QMetaType::QDateTime: {
        // Formatted from its own fields: no time zone lookup per value.
        const QDateTime dt = value.toDateTime();
        return c.toString(QDateTime(dt.date(), dt.time(), Qt::UTC), qt);
    }
    default:
        break;
    }
    return value.toString();
}

QString ReportFormat::defaultText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return format(value, QStringLiteral("dd/mm/yyyy"));
    case QMetaType::QTime:
        return format(value, QStringLiteral("hh:nn"));
    case QMetaType::QDateTime:
        return format(value, QStringLiteral("dd/mm/yyyy hh:nn"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

} // namespace reports
