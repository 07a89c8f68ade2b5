#pragma once

#include "crv_data_export.h"
#include "data/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Dataset;

// One column of a list written out: the field and its heading (empty: the field's display label).
struct CsvColumn
{
    QString field;
    QString title;
};

// Lists for spreadsheet programs, by RFC 4180: commas between fields, CRLF after each record,
// a field quoted (its quotes doubled) when it holds a comma, a quote or a line break, line
// breaks inside a value kept. UTF-8 with a byte-order mark, without which spreadsheet programs
// misread accented names. Dates are yyyy-MM-dd and numbers have no grouping, whatever the
// list shows on screen, so that a spreadsheet reads them as dates and numbers. A text value a
// spreadsheet would run as a formula gets a leading apostrophe (see guarded), unless the values
// are asked for exactly as stored.
namespace CsvWriter {

inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The value as one field, quoted where needed.
CRV_DATA_EXPORT QString field(const QString &value);
// One record: the fields joined by commas, ending in CRLF.
CRV_DATA_EXPORT QString line(const QStringList &values);
// A value as written: empty for NULL, dates and times ISO, numbers with the decimals that
// the field's display format gives ("#,##0.00": two) and no grouping.
CRV_DATA_EXPORT QString text(const QVariant &value, const QString &numberFormat = QString());

// Whether a text value would be taken as a formula by a spreadsheet: it starts with =, +, -, @,
// a tab or a carriage return.
CRV_DATA_EXPORT bool runsAsFormula(const QString &text);
// A value as written for a spreadsheet: text(), with an apostrophe before a text value that
// would run as a formula. Numbers, dates and times are never changed.
CRV_DATA_EXPORT QString guarded(const QVariant &value, const QString &numberFormat = QString());

enum class Cells
{
    Guarded, // for spreadsheets: text that would run as a formula gets a leading apostrophe
    Raw,     // for programs: every value exactly as stored
};

// What a grid without declared columns shows: the dataset's visible fields in field order.
CRV_DATA_EXPORT QVector<CsvColumn> visibleColumns(const Dataset &ds);

// Writes a heading line and every row of the open dataset as it stands (its filter and sort;
// rows not yet read are read first) to path through the one output-file writer: whole or not
// at all, never over an open database. The number of rows written, or why the file could not
// be written; database errors propagate as fb::Error, and leave no file either.
CRV_DATA_EXPORT Result<int> writeList(Dataset &ds, const QVector<CsvColumn> &columns, const QString &path,
                                      Cells cells = Cells::Guarded);

} // namespace CsvWriter
