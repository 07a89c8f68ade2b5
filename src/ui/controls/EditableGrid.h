#pragma once

#include "ui/widgets/DatasetTableModel.h"

#include <QTableView>

// The dataset model with cells that can be typed into: writing a cell moves the dataset to the
// row and stores the value there (a browsed row starts editing).
class EditableDatasetModel : public DatasetTableModel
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
class EditableGrid : public QTableView
{
    Q_OBJECT
public:
    explicit EditableGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *ds);
    Dataset *dataset() const { return m_model->dataset(); }
    void setColumns(const QVector<GridColumn> &columns) { m_model->setColumns(columns); }
    EditableDatasetModel *datasetModel() const { return m_model; }

    // Puts the cursor into the first column of the current row, ready for typing.
    void editCurrentRow();
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }
    // Ends typing in a cell: keep stores the text in the dataset, otherwise it is dropped.
    void finishEditing(bool keep);

private:
    void followDataset(int row);
    void viewMoved(const QModelIndex &current);

    EditableDatasetModel *m_model;
    bool m_syncing = false;
};
