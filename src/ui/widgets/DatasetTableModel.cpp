/*
 * Exposes a dataset as a Qt table model. setDataset wires the dataset's row signals to handlers
 * that turn them into insert, remove and change notifications, and any notice that does not match
 * the expected row count falls back to a full reset. m_rows is the model's own row count, so rows
 * the dataset has read stay out of the view until they are announced. Columns are resolved at each
 * reset, and the vertical header marks only m_indicatorRow.
 */
#include "ui/widgets/DatasetTableModel.h"

#include <QColor>

DatasetTableModel::DatasetTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void DatasetTableModel::setDataset(Dataset *ds)
{
    if (ds == m_ds)
        return;
    // Every connection to the previous dataset is dropped, so its signals no longer reach this
    // model.
    for (const auto &c : std::as_const(m_conns))
        disconnect(c);
    m_conns.clear();
    m_ds = ds;
    if (ds) {
        m_conns << connect(ds, &Dataset::rowsReset, this, &DatasetTableModel::reset)
                << connect(ds, &Dataset::rowsAppended, this, &DatasetTableModel::appended)
                << connect(ds, &Dataset::rowInserted, this, &DatasetTableModel::inserted)
                << connect(ds, &Dataset::rowRemoved, this, &DatasetTableModel::removed)
                << connect(ds, &Dataset::rowChanged, this, &DatasetTableModel::changed)
                << connect(ds, &Dataset::currentChanged, this, &DatasetTableModel::currentMoved)
                << connect(ds, &Dataset::stateChanged, this, [this] { currentMoved(m_ds ? m_ds->currentRow() : -1); });
    }
    // Runs for a null dataset too, leaving no rows and no columns unless columns were declared.
    reset();
}

void DatasetTableModel::setColumns(const QVector<GridColumn> &columns)
{
    m_columns = columns;
    reset();
}

// Declared columns take precedence over the dataset's fields; with none declared, the dataset's
// visible fields are shown. Field indexes are looked up now and are -1 while the field is unknown.
void DatasetTableModel::resolveColumns()
{
    m_shown.clear();
    m_fieldOf.clear();
    if (!m_columns.isEmpty()) {
        m_shown = m_columns;
    } else if (m_ds) {
        for (const Field &f : m_ds->fields()) {
            if (f.visible) m_shown.append(GridColumn{f.name, QString(), 0, {}});
        }
    }
    for (const GridColumn &c : std::as_const(m_shown))
        m_fieldOf.append(m_ds ? m_ds->fieldIndex(c.field) : -1);
}

// Clearing the unreadable cells and both failure flags lets cells be read again, lets a new
// failure be reported, and lets fetching resume. A closed dataset gives 0 rows.
void DatasetTableModel::reset()
{
    beginResetModel();
    m_unreadable.clear();
    m_readFailed = false;
    m_fetchFailed = false;
    resolveColumns();
    m_rows = m_ds && m_ds->isOpen() ? m_ds->rowCount() : 0;
    m_indicatorRow = m_ds ? m_ds->currentRow() : -1;
    endResetModel();
}

// Only an exact tail append is applied in place. Example: with m_rows at 200 and the dataset at
// 400 rows, (200, 399) inserts rows 200 to 399; anything else resets.
void DatasetTableModel::appended(int first, int last)
{
    if (!m_ds || first != m_rows || last < first || m_ds->rowCount() != last + 1) {
        reset();
        return;
    }
    beginInsertRows({}, first, last);
    m_rows = last + 1;
    endInsertRows();
}

// Row numbers shift after the insert, so the unreadable keys, which encode the row, are discarded.
void DatasetTableModel::inserted(int row)
{
    if (!m_ds || m_ds->rowCount() != m_rows + 1 || row < 0 || row > m_rows) {
        reset();
        return;
    }
    beginInsertRows({}, row, row);
    m_unreadable.clear();
    m_rows += 1;
    endInsertRows();
}

void DatasetTableModel::removed(int row)
{
    if (!m_ds || m_ds->rowCount() != m_rows - 1 || row < 0 || row >= m_rows) {
        reset();
        return;
    }
    beginRemoveRows({}, row, row);
    m_unreadable.clear();
    m_rows -= 1;
    endRemoveRows();
}

// The row occupies the upper 32 bits of a key, so this frees that row's cells to be read again
// before the whole row repaints.
void DatasetTableModel::changed(int row)
{
    if (row < 0 || row >= m_rows || m_shown.isEmpty())
        return;
    m_unreadable.removeIf([row](quint64 key) { return int(key >> 32) == row; });
    emit dataChanged(index(row, 0), index(row, int(m_shown.size()) - 1));
}

// Only the old and new indicator sections repaint; rows outside the model are skipped.
void DatasetTableModel::currentMoved(int row)
{
    const int old = m_indicatorRow;
    m_indicatorRow = row;
    if (old >= 0 && old < m_rows)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < m_rows)
        emit headerDataChanged(Qt::Vertical, row, row);
}

QStringList DatasetTableModel::fixedValues(int column) const
{
    return column >= 0 && column < m_shown.size() ? m_shown.at(column).values : QStringList();
}

int DatasetTableModel::fieldOfColumn(int column) const
{
    if (column < 0 || column >= m_fieldOf.size())
        return -1;
    // Fields are known only once the dataset has been opened; resolve late.
    if (m_fieldOf.at(column) < 0 && m_ds)
        return m_ds->fieldIndex(m_shown.at(column).field);
    return m_fieldOf.at(column);
}

QString DatasetTableModel::fieldNameOfColumn(int column) const
{
    return column >= 0 && column < m_shown.size() ? m_shown.at(column).field : QString();
}

// A declared pixel width wins. Otherwise the field's display width, or else its size, in
// characters is raised to a minimum for its kind, set to 10 when still unknown, capped at 40, then
// widened to the title's length. Example: a Date of size 0 titled "Due" with an average character
// of 7 gives (11 + 1) * 7 + 6 = 90.
int DatasetTableModel::preferredWidth(int column, int averageCharWidth) const
{
    if (column < 0 || column >= m_shown.size())
        return 0;
    if (m_shown.at(column).width > 0)
        return m_shown.at(column).width;
    const int field = fieldOfColumn(column);
    int chars = 0;
    if (field >= 0) {
        const Field &f = m_ds->fields().at(field);
        chars = f.width > 0 ? f.width : f.size;
        switch (f.kind) {
        case FieldKind::Date: chars = qMax(chars, 11); break;
        case FieldKind::Timestamp: chars = qMax(chars, 16); break;
        case FieldKind::Time: chars = qMax(chars, 5); break;
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::BigInt: chars = chars > 0 ? chars : 8; break;
        default: break;
        }
    }
    if (chars <= 0)
        chars = 10;
    chars = qMin(chars, 40);
    const int title = headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().size();
    return (qMax(chars, title) + 1) * averageCharWidth + 6;
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

// The display text keeps only the first line, marked " ...", while the tip role returns the full
// text. Numbers are right-aligned.
QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_ds || !index.isValid() || index.row() >= m_rows)
        return {};
    const int field = fieldOfColumn(index.column());
    if (field < 0)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        QString text;
        readCell(index.row(), field, [&] { text = m_ds->displayText(index.row(), field); });
        if (role == Qt::DisplayRole) {
            const int nl = text.indexOf(QLatin1Char('\n'));
            if (nl >= 0)
                text = text.left(nl) + QStringLiteral(" ...");
        }
        return text;
    }
    if (role == Qt::ForegroundRole)
        return isOverdue(index.row()) ? QVariant(QColor(Qt::red)) : QVariant();
    if (role == Qt::TextAlignmentRole) {
        switch (m_ds->fields().at(field).kind) {
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::BigInt:
        case FieldKind::Float: return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return {};
}

// The field is looked up on each call, so it works whether or not the dataset was open when it was
// set. A null value is never overdue.
bool DatasetTableModel::isOverdue(int row) const
{
    if (m_overdueField.isEmpty() || !m_ds || row < 0 || row >= m_rows)
        return false;
    const int field = m_ds->fieldIndex(m_overdueField);
    if (field < 0)
        return false;
    QVariant v;
    readCell(row, field, [&] { v = m_ds->valueAt(row, field); });
    return !v.isNull() && v.toInt() < 0;
}

// Only the indicator row's header shows a marker, chosen by the dataset's state; every other row's
// header is blank.
QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole)
            return {};
        if (section != m_indicatorRow || !m_ds)
            return QString();
        switch (m_ds->state()) {
        case Dataset::State::Insert: return QStringLiteral("*");
        case Dataset::State::Edit: return QStringLiteral("I");
        default: return QString(QChar(0x25B6));
        }
    }
    if (role != Qt::DisplayRole || section < 0 || section >= m_shown.size())
        return {};
    const GridColumn &c = m_shown.at(section);
    if (!c.title.isEmpty())
        return c.title;
    const int field = fieldOfColumn(section);
    return field >= 0 ? m_ds->fields().at(field).displayLabel() : c.field;
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// After a failed fetch no more rows are asked for until the next reset.
bool DatasetTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_ds && m_ds->isOpen() && !m_ds->allRead() && !m_fetchFailed;
}

// Each call asks the dataset for up to kFetchBatch rows beyond those it already holds.
void DatasetTableModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Dataset *ds = m_ds;
    // The view asks from its layout and scrolling code: the failure is shown after that event.
    if (!runHoldingErrors([&] { ds->fetchUpTo(ds->rowCount() + kFetchBatch); }))
        m_fetchFailed = true;
    // Rows read before a failure are the dataset's all the same.
    if (m_ds && m_ds->isOpen() && m_ds->rowCount() > m_rows)
        appended(m_rows, m_ds->rowCount() - 1);
}
