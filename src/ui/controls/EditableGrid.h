#pragma once

#include "crv_ui_controls_export.h"

#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/DatasetTableModel.h"

// The dataset model with cells that can be typed into: writing a cell moves the dataset to the
// row and stores the value there (a browsed row starts editing).
class CRV_UI_CONTROLS_EXPORT EditableDatasetModel : public DatasetTableModel
{
    Q_OBJECT
public:
    using DatasetTableModel::DatasetTableModel;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant data(const QModelIndex &index, int role) const override;
};

// The lookup lists' grid: rows are typed in and changed in place, alternate rows shaded, the
// grid's current row is the dataset's.
class CRV_UI_CONTROLS_EXPORT EditableGrid : public DatasetGrid
{
    Q_OBJECT
public:
    explicit EditableGrid(QWidget *parent = nullptr);

    EditableDatasetModel *datasetModel() const { return m_editModel; }

    // Puts the cursor into the first column of the current row, ready for typing.
    void editCurrentRow();
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }
    // Ends typing in a cell: keep stores the text in the dataset, otherwise it is dropped.
    void finishEditing(bool keep);

protected:
    // A double-click types into the cell instead of opening a record.
    void mouseDoubleClickEvent(QMouseEvent *event) override { QTableView::mouseDoubleClickEvent(event); }

private:
    EditableDatasetModel *m_editModel;
};
