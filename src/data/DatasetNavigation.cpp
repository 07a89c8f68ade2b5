// Moving through the rows: current row, filter, sort and locate.
#include "data/Dataset.h"
#include "data/ErrorHandler.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace {

int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    switch (a.typeId()) {
    case QMetaType::QString: return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case QMetaType::QDate: return a.toDate() < b.toDate() ? -1 : a.toDate() > b.toDate() ? 1 : 0;
    case QMetaType::QTime: return a.toTime() < b.toTime() ? -1 : a.toTime() > b.toTime() ? 1 : 0;
    case QMetaType::QDateTime: return a.toDateTime() < b.toDateTime() ? -1 : a.toDateTime() > b.toDateTime() ? 1 : 0;
    default: return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    }
}

} // namespace

// With force the signal goes out even when the row index is unchanged, so details re-read after
// the rows behind that index were replaced (reset, sort, filter).
void Dataset::setCurrentInternal(int row, bool force)
{
    if (!force && row == m_current)
        return;
    m_current = row;
    m_eof = row < 0;
    emit currentChanged(row);
}

bool Dataset::setCurrentRow(int row)
{
    if (!isOpen())
        return false;
    // Rows not yet read are fetched first, so a dataset that is not fetch-all can be moved to a
    // row beyond those read so far.
    if (row >= rowCount())
        fetchUpTo(row + 1);
    if (row < 0 || row >= rowCount())
        return false;
    if (row == m_current)
        return true;
    // Pending edits here and in the details are written before the row is left; if that throws,
    // the current row stays as it was.
    settle();
    setCurrentInternal(row);
    // The move has already happened; this throws Abort when a detail could not follow it, so the
    // caller sees the failure.
    checkDetailsFollowed();
    return true;
}

bool Dataset::first()
{
    // Set here because setCurrentRow returns early without touching m_eof when row 0 is already
    // current.
    m_eof = isEmpty();
    return setCurrentRow(0);
}

bool Dataset::next()
{
    if (!isOpen())
        return false;
    // Past the last row the current row stays and only eof becomes true.
    if (!setCurrentRow(m_current + 1)) {
        m_eof = true;
        return false;
    }
    return true;
}

bool Dataset::prior() { return setCurrentRow(m_current - 1); }

bool Dataset::last()
{
    // The last row is known only once every row is read.
    fetchAll();
    return setCurrentRow(rowCount() - 1);
}

// A linear scan over the visible rows. A null matches only a null. Integer kinds parse the value's
// trimmed text, so " 42 " finds 42. Date kinds take a QDate or "dd/MM/yyyy" text, and timestamps
// are compared by their date alone. Other kinds compare text, as a prefix with PartialKey.
int Dataset::findRow(int field, const QVariant &value, int options) const
{
    const Field &f = m_fields.at(field);
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant v = valueAt(row, field);
        if (v.isNull() || value.isNull()) {
            if (v.isNull() && value.isNull())
                return row;
            continue;
        }
        switch (f.kind) {
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::BigInt: {
            bool ok = false;
            const qlonglong want = value.toString().trimmed().toLongLong(&ok);
            if (ok && v.toLongLong() == want)
                return row;
            break;
        }
        case FieldKind::Date:
        case FieldKind::Timestamp: {
            QDate want = value.toDate();
            if (!want.isValid())
                want = QDate::fromString(value.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
            const QDate have = f.kind == FieldKind::Date ? v.toDate() : v.toDateTime().date();
            if (want.isValid() && have == want)
                return row;
            break;
        }
        default: {
            const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString have = v.toString();
            const QString want = value.toString();
            if ((options & PartialKey) ? have.startsWith(want, cs) : have.compare(want, cs) == 0)
                return row;
        }
        }
    }
    return -1;
}

bool Dataset::locate(const QString &fieldName, const QVariant &value, int options)
{
    const int field = fieldIndex(fieldName);
    if (field < 0 || !isOpen())
        return false;
    // Reads every row so that rows not yet fetched can be found.
    fetchAll();
    const int row = findRow(field, value, options);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

// The filter compares the value's text exactly and case-sensitively; a field name that is not in
// the dataset lets every row pass.
bool Dataset::rowPasses(int slot) const
{
    if (!m_filtered || m_filterField.isEmpty())
        return true;
    const int field = fieldIndex(m_filterField);
    if (field < 0)
        return true;
    const QString v = slotValue(slot, field).toString();
    return (v == m_filterValue) == m_filterEquals;
}

void Dataset::setFilter(const QString &expression)
{
    m_filter = expression;
    // Matches a name, = or <>, and a quoted value with doubled quotes: NAME <> 'O''Brien' gives
    // field NAME, equals false, value O'Brien.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(=|<>)\\s*'((?:[^']|'')*)'\\s*$"));
    const auto m = re.match(expression);
    if (expression.trimmed().isEmpty()) {
        m_filterField.clear();
    } else if (!m.hasMatch()) {
        m_filterField.clear();
        // fail throws, so m_filter keeps the rejected text while no field filters and the order is
        // not rebuilt.
        fail(QStringLiteral("Invalid filter expression: %1").arg(expression));
    } else {
        m_filterField = m.captured(1).toUpper();
        m_filterEquals = m.captured(2) == QLatin1String("=");
        m_filterValue = m.captured(3).replace(QLatin1String("''"), QLatin1String("'"));
    }
    if (m_filtered && isOpen())
        rebuildOrder();
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isOpen())
        rebuildOrder();
}

void Dataset::rebuildOrder()
{
    // Settled first because row numbers change below; the pending row would otherwise be tied to a
    // different position.
    settle();
    m_order.clear();
    for (int slot = 0; slot < m_rows.size(); ++slot) {
        if (m_rows.isLive(slot) && rowPasses(slot))
            m_order.push_back(slot);
    }
    // sort() emits rowsReset and sets the current row itself; the lines below do both again.
    if (m_sortField >= 0)
        sort(m_fields.at(m_sortField).name, m_sortAscending);
    emit rowsReset();
    setCurrentInternal(m_order.empty() ? -1 : 0, true);
}

void Dataset::sort(const QString &fieldName, bool ascending)
{
    const int field = fieldIndex(fieldName);
    if (field < 0 || !isOpen())
        return;
    settle();
    fetchAll();
    m_sortField = field;
    m_sortAscending = ascending;
    // A stable sort keeps read order among equal keys; since nulls compare lowest, they come first
    // ascending and last descending.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = compareValues(slotValue(a, field), slotValue(b, field));
        return ascending ? c < 0 : c > 0;
    });
    emit rowsReset();
    setCurrentInternal(m_order.empty() ? -1 : 0, true);
}

void Dataset::clearSort()
{
    if (m_sortField < 0)
        return;
    // The order returns to read order, with the filter applied again.
    m_sortField = -1;
    rebuildOrder();
}
