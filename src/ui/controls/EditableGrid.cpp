#include "ui/controls/EditableGrid.h"

#include "data/ErrorHandler.h"
#include "ui/controls/FieldLink.h"

#include <QHeaderView>

Qt::ItemFlags EditableDatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = DatasetTableModel::flags(index);
    const int field = fieldOfColumn(index.column());
    Dataset *ds = dataset();
    if (ds && ds->isOpen() && field >= 0 && isModifiable(ds) && !ds->fields().at(field).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant EditableDatasetModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::EditRole && dataset()) {
        const int field = fieldOfColumn(index.column());
        if (field < 0)
            return QVariant();
        const QVariant v = dataset()->valueAt(index.row(), field);
        // An empty text cell still edits as text (the editor is chosen by the value's type).
        if (v.isNull() && dataset()->fields().at(field).isText())
            return QString();
        return v;
    }
    return DatasetTableModel::data(index, role);
}

bool EditableDatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Dataset *ds = dataset();
    const int field = fieldOfColumn(index.column());
    if (role != Qt::EditRole || !ds || field < 0)
        return false;
    const int row = index.row();
    return runCommand([&] {
        if (ds->currentRow() != row)
            ds->setCurrentRow(row);
        if (ds->currentRow() != row)
            return;
        if (ds->valueAt(row, field) == value)
            return;
        ds->setValue(field, value);
    });
}

EditableGrid::EditableGrid(QWidget *parent) : QTableView(parent), m_model(new EditableDatasetModel(this))
{
    setModel(m_model);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { followDataset(dataset() ? dataset()->currentRow() : -1); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this] { followDataset(dataset() ? dataset()->currentRow() : -1); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &EditableGrid::viewMoved);
}

void EditableGrid::setDataset(Dataset *ds)
{
    if (Dataset *old = m_model->dataset())
        disconnect(old, &Dataset::currentChanged, this, nullptr);
    m_model->setDataset(ds);
    if (ds)
        connect(ds, &Dataset::currentChanged, this, &EditableGrid::followDataset);
    followDataset(ds ? ds->currentRow() : -1);
}

void EditableGrid::editCurrentRow()
{
    Dataset *ds = dataset();
    if (!ds || ds->currentRow() < 0)
        return;
    setFocus(Qt::OtherFocusReason);
    const QModelIndex i = m_model->index(ds->currentRow(), 0);
    setCurrentIndex(i);
    edit(i);
}

void EditableGrid::finishEditing(bool keep)
{
    QWidget *editor = indexWidget(currentIndex());
    if (!editor || !isEditingCell())
        return;
    if (keep)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EditableGrid::followDataset(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        const QModelIndex current = currentIndex();
        const QModelIndex target = m_model->index(row, current.isValid() ? current.column() : 0);
        if (current.row() != row)
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    }
    m_syncing = false;
}

void EditableGrid::viewMoved(const QModelIndex &current)
{
    Dataset *ds = dataset();
    if (m_syncing || !current.isValid() || !ds || ds->currentRow() == current.row())
        return;
    m_syncing = true;
    const int row = current.row();
    runCommand([&] { ds->setCurrentRow(row); });
    m_syncing = false;
    if (ds->currentRow() != row)
        followDataset(ds->currentRow());
}
