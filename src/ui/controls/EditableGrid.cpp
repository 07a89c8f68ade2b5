/*
 * Makes the dataset grid editable in place. The model marks a cell editable only when the dataset
 * is open and modifiable, the field is not read-only and the cell could be read. It hands the raw
 * value to the editor, and it stores an edit by first moving the dataset to the edited row. The
 * grid is built on that model and keeps a single selection. It starts editing on a double-click,
 * the edit key or any typed key. It offers calls to open an editor on the dataset's current row
 * and to close that editor with or without storing its text.
 */
#include "ui/controls/EditableGrid.h"

#include "data/ErrorHandler.h"
#include "ui/controls/FieldLink.h"

#include <QHeaderView>

Qt::ItemFlags EditableDatasetModel::flags(const QModelIndex &index) const
{
    // Starts from the base model's flags and adds ItemIsEditable only when every condition holds;
    // a column with no field (field < 0) is never editable.
    Qt::ItemFlags f = DatasetTableModel::flags(index);
    const int field = fieldOfColumn(index.column());
    Dataset *ds = dataset();
    if (ds && ds->isOpen() && field >= 0 && isModifiable(ds) && !ds->fields().at(field).readOnly &&
        !isUnreadable(index.row(), field))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant EditableDatasetModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::EditRole && dataset()) {
        const int field = fieldOfColumn(index.column());
        if (field < 0)
            return QVariant();
        QVariant v;
        // v stays a null QVariant unless readCell runs the lambda.
        readCell(index.row(), field, [&] { v = dataset()->valueAt(index.row(), field); });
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
    // Cells that could not be read are refused, so an edit never overwrites a value the user was
    // not shown.
    if (role != Qt::EditRole || !ds || field < 0 || isUnreadable(index.row(), field))
        return false;
    const int row = index.row();
    return runCommand([&] {
        // setCurrentRow may leave the dataset on another row; the second check then drops the
        // value rather than storing it into whichever row stayed current.
        if (ds->currentRow() != row)
            ds->setCurrentRow(row);
        if (ds->currentRow() != row)
            return;
        // An unchanged value is not written, so opening and closing an editor without typing
        // leaves a browsed row as it was.
        if (ds->valueAt(row, field) == value)
            return;
        ds->setValue(field, value);
    });
}

EditableGrid::EditableGrid(QWidget *parent)
    : DatasetGrid(new EditableDatasetModel(nullptr), parent),
      m_editModel(static_cast<EditableDatasetModel *>(DatasetGrid::datasetModel()))
{
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setStretchLastSection(true);
    // Rows are the font's line height plus 6 pixels: a 14-pixel line gives 20-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void EditableGrid::editCurrentRow()
{
    Dataset *ds = dataset();
    if (!ds || ds->currentRow() < 0)
        return;
    setFocus(Qt::OtherFocusReason);
    // Model column 0 of the dataset's current row; edit() opens nothing when flags() does not mark
    // that cell editable.
    const QModelIndex i = m_editModel->index(ds->currentRow(), 0);
    setCurrentIndex(i);
    edit(i);
}

void EditableGrid::finishEditing(bool keep)
{
    QWidget *editor = indexWidget(currentIndex());
    // Nothing happens unless the current cell has an open editor.
    if (!editor || !isEditingCell())
        return;
    // commitData passes the editor's text to setData before the editor closes; without keep the
    // text is discarded.
    if (keep)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

