/*
 * Turns dataset rows into CSV. Fields are quoted only when they hold a comma, quote or line break,
 * and lines end with CRLF. Values are rendered per type, and stored text that a spreadsheet would
 * run as a formula is prefixed with an apostrophe. writeList fetches every row of an open dataset,
 * then writes a byte-order mark, a heading and the rows to an OutputFile, returning the row count
 * once the file commits.
 */
#include "data/CsvWriter.h"

#include "data/Dataset.h"
#include "data/OutputFile.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace CsvWriter {

namespace {

// Digits after the point in a display format such as "#,##0.00"; -1 when it fixes none.
int decimalsOf(const QString &format)
{
    const qsizetype point = format.indexOf(u'.');
    if (point < 0) return -1;
    int n = 0;
    // With "#,##0.00", the scan counts the two characters after the point and returns 2. "0."
    // gives 0, and "#,##0" gives -1.
    for (qsizetype i = point + 1; i < format.size() && (format.at(i) == u'0' || format.at(i) == u'#'); ++i)
        ++n;
    return n;
}

} // namespace

QString field(const QString &value)
{
    const bool quote = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r');
    if (!quote) return value;
    QString out = value;
    // Inner quotes are doubled, so a"b becomes "a""b".
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString line(const QStringList &values)
{
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) out += u',';
        out += field(values.at(i));
    }
    return out + QStringLiteral("\r\n");
}

QString text(const QVariant &value, const QString &numberFormat)
{
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        // Date and time of day as stored, without a round through the time zone.
        const QDateTime dt = value.toDateTime();
        return dt.date().toString(Qt::ISODate) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const int decimals = decimalsOf(numberFormat);
        // With no fixed decimals, the C locale gives the shortest round-tripping form with '.' as
        // the point, whatever the user's locale.
        return decimals >= 0 ? QString::number(value.toDouble(), 'f', decimals)
                             : QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

bool runsAsFormula(const QString &text)
{
    if (text.isEmpty()) return false;
    const QChar first = text.at(0);
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
}

QString guarded(const QVariant &value, const QString &numberFormat)
{
    const QString out = text(value, numberFormat);
    // Only stored text: a negative number stays a number.
    if (value.typeId() == QMetaType::QString && runsAsFormula(out)) return u'\'' + out;
    return out;
}

QVector<CsvColumn> visibleColumns(const Dataset &ds)
{
    QVector<CsvColumn> out;
    for (const Field &f : ds.fields()) {
        // The title is left empty so the heading falls back to the field's display label.
        if (f.visible) out.append(CsvColumn{f.name, QString()});
    }
    return out;
}

Result<int> writeList(Dataset &ds, const QVector<CsvColumn> &columns, const QString &path, Cells cells)
{
    if (!ds.isOpen()) return ResultError(QStringLiteral("the list %1 is not open").arg(ds.name()));
    OutputFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return ResultError(file.errorString());
    // All rows are fetched first, so rowCount below covers the whole list.
    ds.fetchAll();

    QVector<int> fields;
    QStringList heading;
    for (const CsvColumn &c : columns) {
        // An unknown field gives -1. Its column is then headed by the name as given and left empty
        // in every row.
        const int f = ds.fieldIndex(c.field);
        fields.append(f);
        heading << (!c.title.isEmpty() ? c.title : f >= 0 ? ds.fields().at(f).displayLabel() : c.field);
    }
    file.write(kByteOrderMark);
    file.write(line(heading).toUtf8());
    QStringList values;
    for (int r = 0; r < ds.rowCount(); ++r) {
        values.clear();
        for (int f : std::as_const(fields))
            values << (f < 0                 ? QString()
                       : cells == Cells::Raw ? text(ds.valueAt(r, f), ds.fields().at(f).format)
                                             : guarded(ds.valueAt(r, f), ds.fields().at(f).format));
        file.write(line(values).toUtf8());
    }
    // The row count is returned only after the file has been committed.
    if (!file.commit()) return ResultError(file.errorString());
    return ds.rowCount();
}

} // namespace CsvWriter
