#pragma once

#include "crv_ui_widgets_export.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

// One column of a grid: the field shown, a title ("" = the field's display label), a width
// in pixels (0 = the field's own display width) and, for a column whose values come from a
// fixed list (a status, a priority, Yes/No), that list: such a column is never narrower than
// its longest value, and is never squeezed to fit the grid.
struct GridColumn
{
    QString field;
    QString title;
    int width = 0;
    QStringList values = {};
};

// A read-only table over a dataset of the data module. It shows the dataset's rows in the
// dataset's order (filter and sort included); rows of datasets that read on demand stream in
// as the view scrolls (canFetchMore/fetchMore). The vertical header is the row indicator.
class CRV_UI_WIDGETS_EXPORT DatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kFetchBatch = 200;

    explicit DatasetTableModel(QObject *parent = nullptr);

    void setDataset(Dataset *ds);
    Dataset *dataset() const { return m_ds; }
    // Empty: every visible field of the dataset, in field order.
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return m_columns; }

    // Rows whose number in this field is below zero are overdue: drawn in red.
    void setOverdueField(const QString &field) { m_overdueField = field; }
    bool isOverdue(int row) const;

    // The dataset field shown in a column, -1 while the dataset has no such field.
    int fieldOfColumn(int column) const;
    QString fieldNameOfColumn(int column) const;
    // The fixed list a column's values come from; empty for free text, dates and numbers.
    QStringList fixedValues(int column) const;
    // Pixel width for a column: the declared one, or the field's display width in characters.
    int preferredWidth(int column, int averageCharWidth) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

protected:
    // Reads a cell for data(), which runs while painting: a failure blanks the cell until its
    // row changes, and only the first failure since the rows were last reset is reported, once
    // the paint is over.
    template <typename F> bool readCell(int row, int field, F &&read) const
    {
        const quint64 key = cellKey(row, field);
        if (m_unreadable.contains(key))
            return false;
        HeldErrors held;
        if (runCommand(std::forward<F>(read)))
            return true;
        m_unreadable.insert(key);
        if (m_readFailed)
            held.drop();
        m_readFailed = true;
        return false;
    }
    // A cell whose value could not be read is not edited: that would overwrite what was not shown.
    bool isUnreadable(int row, int field) const { return m_unreadable.contains(cellKey(row, field)); }

private:
    static quint64 cellKey(int row, int field) { return (quint64(quint32(row)) << 32) | quint32(field); }
    void reset();
    void appended(int first, int last);
    void inserted(int row);
    void removed(int row);
    void changed(int row);
    void currentMoved(int row);
    void resolveColumns();

    QPointer<Dataset> m_ds;
    QVector<GridColumn> m_columns; // as declared
    QVector<GridColumn> m_shown;   // as shown now
    QVector<int> m_fieldOf;
    QString m_overdueField;
    int m_rows = 0;
    int m_indicatorRow = -1;
    QList<QMetaObject::Connection> m_conns;
    mutable QSet<quint64> m_unreadable; // cells whose read failed
    mutable bool m_readFailed = false;
    bool m_fetchFailed = false; // the rows could not be read further; no retry until reset
};
