#pragma once

#include "crv_ui_widgets_export.h"

#include "data/CsvWriter.h"
#include "ui/widgets/DatasetTableModel.h"

#include <QHash>
#include <QTableView>

// The read-only record grid: column titles, a row indicator, resizable columns, row and
// column lines, several rows selectable, the selection kept visible when the grid loses
// focus. The grid's current row and the dataset's current row are one and the same. Its
// context menu exports the list as shown.
class CRV_UI_WIDGETS_EXPORT DatasetGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DatasetGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *ds);
    Dataset *dataset() const { return m_model->dataset(); }
    void setColumns(const QVector<GridColumn> &columns);
    DatasetTableModel *datasetModel() const { return m_model; }

    // Rows selected by the user, ascending; the current row alone when nothing else is.
    QList<int> selectedRows() const;
    // Width of a column as the user left it (or as declared), by field name.
    int columnWidthOf(const QString &field) const;
    // The width a column gets unless the user changed it: the declared width as a minimum,
    // widened to its title, to the longest value of a fixed list and, for dates and times, to a
    // date in the grid's font. Free-text columns then give up width while the columns would be
    // wider than the grid.
    int defaultColumnWidth(int column) const;

    // The column layout the user left (widths, order), to keep between runs. A state saved
    // before the columns are known is applied once they are; one for other columns is ignored.
    QByteArray columnState() const;
    void restoreColumnState(const QByteArray &state);
    // Back to the default widths.
    void resetColumns();

    // The columns shown, in the order shown, with their titles.
    QVector<CsvColumn> shownColumns() const;
    // "Export List…": the rows as filtered and sorted, in the columns shown, to a CSV file.
    void exportList();
    QAction *exportAction() const { return m_exportAction; }

signals:
    // A double-click anywhere in the grid, on a row or on the empty area below the rows.
    void recordActivated();

protected:
    // For grids over a model of their own kind (the editable lookup lists).
    DatasetGrid(DatasetTableModel *model, QWidget *parent);
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyWidths();
    void applyPendingState();
    int titleWidth(int column) const;
    int valueWidth(int column) const;
    bool isFreeText(int column) const;
    int leastWidth(int column) const;
    void followDataset(int row);
    void viewMoved(const QModelIndex &current);

    DatasetTableModel *m_model;
    QAction *m_exportAction;
    QHash<QString, int> m_userWidths;
    QByteArray m_pendingState;
    bool m_applyingWidths = false;
    bool m_syncing = false;
};
