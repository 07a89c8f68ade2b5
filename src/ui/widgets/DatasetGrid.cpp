/*
 * A read-only table view that keeps its current row in step with a dataset's current row and sizes
 * its columns to their contents. Each column's width comes from m_userWidths, keyed by field name,
 * when the user has dragged that column, and from defaultColumnWidth otherwise. applyWidths
 * recomputes all widths on show, on a width change, on a font or style change and on a model
 * reset, and narrows the non-user columns when together they overflow the viewport. followDataset
 * moves the view to the dataset's row and viewMoved moves the dataset to the view's row; m_syncing
 * stops either one from echoing the other. A saved header layout waits in m_pendingState until the
 * model has columns.
 */
#include "ui/widgets/DatasetGrid.h"
#include "data/ErrorHandler.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/ListExport.h"

#include "data/DisplayFormat.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QTime>
#include <QToolTip>

#include <cmath>
#include <utility>

// Passes a null model, so the protected constructor creates the grid's own DatasetTableModel.
DatasetGrid::DatasetGrid(QWidget *parent) : DatasetGrid(nullptr, parent) {}

DatasetGrid::DatasetGrid(DatasetTableModel *model, QWidget *parent)
    : QTableView(parent), m_model(model ? model : new DatasetTableModel(this)),
      m_exportAction(new QAction(Icons::icon(Icons::Save), ListExport::caption(), this))
{
    // Reparenting means the model, whether created here or passed in by a subclass, is deleted
    // with the grid.
    m_model->setParent(this);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The vertical header is the row indicator: a fixed 14-pixel strip, and each row is one font
    // line plus 4 pixels high.
    QHeaderView *indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(fontMetrics().height() + 4);
    indicator->setMinimumWidth(14);
    indicator->setFixedWidth(14);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    indicator->setHighlightSections(false);

    // The selected row stays highlighted when the grid loses focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);

    // Defaults are applied before any pending saved layout so the saved widths override them. The
    // selection is then put back on the dataset's row, because a model reset clears the view's
    // selection.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        applyPendingState();
        followDataset(dataset() ? dataset()->currentRow() : -1);
    });
    // Newly streamed or inserted rows may now contain the dataset's current row, which
    // followDataset treated as out of range and cleared while it was not yet in the model.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this] { followDataset(dataset() ? dataset()->currentRow() : -1); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DatasetGrid::viewMoved);
    connect(m_exportAction, &QAction::triggered, this, &DatasetGrid::exportList);
    // Only the user's drags are recorded: applyWidths and applyPendingState raise m_applyingWidths
    // while they set widths. Keying by field name lets a width survive a column reset.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_applyingWidths)
            m_userWidths.insert(m_model->fieldNameOfColumn(column), size);
    });
}

void DatasetGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // The default widths are measured in the grid's font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        applyWidths();
}

// The old dataset is disconnected first, so it can no longer move this grid.
void DatasetGrid::setDataset(Dataset *ds)
{
    if (Dataset *old = m_model->dataset())
        disconnect(old, &Dataset::currentChanged, this, nullptr);
    m_model->setDataset(ds);
    if (ds)
        connect(ds, &Dataset::currentChanged, this, &DatasetGrid::followDataset);
    // The model returns early when given the dataset it already has, and then no reset runs, so
    // the selection is synced here explicitly.
    followDataset(ds ? ds->currentRow() : -1);
}

// The user widths are cleared before the model resets, so the reset's applyWidths sizes the new
// columns from their defaults.
void DatasetGrid::setColumns(const QVector<GridColumn> &columns)
{
    m_userWidths.clear();
    m_model->setColumns(columns);
}

// User-set columns keep a floor of -1 and never shrink. Hidden columns get a width but count
// neither toward the total nor toward the spare width. Example: total 900 in a 700-pixel viewport
// with spare 400 gives a share of 0.5, so a default column of 300 with a floor of 100 loses
// ceil(200 * 0.5) = 100 and ends at 200.
void DatasetGrid::applyWidths()
{
    m_applyingWidths = true;
    const int n = m_model->columnCount();
    QVector<int> widths(n), floors(n, -1);
    int total = 0, spare = 0;
    for (int c = 0; c < n; ++c) {
        const QString name = m_model->fieldNameOfColumn(c);
        widths[c] = m_userWidths.value(name, defaultColumnWidth(c));
        if (isColumnHidden(c)) continue;
        total += widths[c];
        if (!m_userWidths.contains(name)) {
            // The floor is never above the current width, so a column already narrower than its
            // least width gives up nothing.
            floors[c] = qMin(widths[c], leastWidth(c));
            spare += widths[c] - floors[c];
        }
    }
    // Columns give up what they have beyond their least width, so the last column is not cut
    // at the right edge: free text elides (the value in a tip), the rest stays whole.
    const int room = viewport()->width();
    // Squeezing waits until the grid is visible, because showEvent reruns this once the viewport
    // has its real width. The share is capped at 1 so no column goes below its floor, and ceil
    // rounds the loss up so the narrowed columns fit.
    if (isVisible() && room > 0 && total > room && spare > 0) {
        const double share = qMin(1.0, double(total - room) / spare);
        for (int c = 0; c < n; ++c)
            if (floors[c] >= 0) widths[c] -= int(std::ceil((widths[c] - floors[c]) * share));
    }
    for (int c = 0; c < n; ++c)
        setColumnWidth(c, widths[c]);
    m_applyingWidths = false;
}

// Free text may shrink to 8 average characters or to its title, whichever is wider. Numeric fields
// keep at least seven digits' width. Every column keeps its title and the width its measured
// values need.
int DatasetGrid::leastWidth(int column) const
{
    const int title = titleWidth(column);
    if (isFreeText(column)) return qMax(title, fontMetrics().averageCharWidth() * 8);
    Dataset *ds = dataset();
    const int field = m_model->fieldOfColumn(column);
    int digits = 0;
    if (ds && field >= 0) {
        switch (ds->fields().at(field).kind) {
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::BigInt:
        case FieldKind::Float:
            digits = fontMetrics().horizontalAdvance(QStringLiteral("0000000"));
            break;
        default:
            break;
        }
    }
    return qMax(qMax(title, digits), valueWidth(column));
}

// A column with a fixed value list is never free text, even over a string field, so it is never
// squeezed below its longest value.
bool DatasetGrid::isFreeText(int column) const
{
    Dataset *ds = dataset();
    const int field = m_model->fieldOfColumn(column);
    if (!ds || field < 0 || !m_model->fixedValues(column).isEmpty()) return false;
    const FieldKind kind = ds->fields().at(field).kind;
    return kind == FieldKind::String || kind == FieldKind::TextBlob || kind == FieldKind::Lookup;
}

// Only a width change affects column sizing; resizes that change only the height are skipped.
void DatasetGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) applyWidths();
}

void DatasetGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    applyWidths();
}

// The tip is shown only when the text is wider than the cell less its focus margins and the model
// gives no tip of its own. Returning true consumes the event so the base class shows nothing else.
bool DatasetGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // The whole value of a cell too narrow for it.
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
        const int room =
            columnWidth(index.column()) - 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) > room &&
            index.data(Qt::ToolTipRole).toString().isEmpty()) {
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

// The declared width is a minimum, widened to the title and to the measured values.
int DatasetGrid::defaultColumnWidth(int column) const
{
    const int declared = m_model->preferredWidth(column, fontMetrics().averageCharWidth());
    return qMax(declared, qMax(titleWidth(column), valueWidth(column)));
}

// Measured in the header's own font, which may differ from the cells' font.
int DatasetGrid::titleWidth(int column) const
{
    const QHeaderView *h = horizontalHeader();
    const QString title = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // A pixel either side for the section lines.
    return h->fontMetrics().horizontalAdvance(title) + 2 * margin + 2;
}

// A fixed list is measured entry by entry. Dates and times are measured from formatted samples in
// the field's display format. Every other kind returns 0, leaving the declared and title widths to
// decide. The margin is the focus-frame margin plus one on each side, plus 2 pixels.
int DatasetGrid::valueWidth(int column) const
{
    Dataset *ds = dataset();
    const int field = m_model->fieldOfColumn(column);
    if (!ds || field < 0)
        return 0;
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const QStringList fixed = m_model->fixedValues(column);
    if (!fixed.isEmpty()) {
        int widest = 0;
        for (const QString &v : fixed)
            widest = qMax(widest, fontMetrics().horizontalAdvance(v));
        return widest + cellMargin;
    }
    const Field &f = ds->fields().at(field);
    QList<QVariant> samples;
    switch (f.kind) {
    case FieldKind::Date:
        // Month names differ in width; the day and the year are as wide as they come.
        for (int m = 1; m <= 12; ++m)
            samples << QDate(2008, m, 28);
        break;
    case FieldKind::Timestamp:
        for (int m = 1; m <= 12; ++m)
            samples << QDateTime(QDate(2008, m, 28), QTime(23, 58));
        break;
    case FieldKind::Time: samples << QTime(23, 58); break;
    default: return 0;
    }
    int widest = 0;
    for (const QVariant &v : std::as_const(samples))
        widest = qMax(widest, fontMetrics().horizontalAdvance(DisplayFormat::format(v, f.format)));
    return widest + cellMargin;
}

// Before the columns exist the header has nothing to save, so a layout still waiting to be applied
// is returned as it is and is not lost by saving early.
QByteArray DatasetGrid::columnState() const
{
    if (m_model->columnCount() == 0)
        return m_pendingState;
    return horizontalHeader()->saveState();
}

// The state is stored first; when no columns exist yet, the next model reset applies it.
void DatasetGrid::restoreColumnState(const QByteArray &state)
{
    m_pendingState = state;
    if (m_model->columnCount() > 0)
        applyPendingState();
}

// std::exchange empties m_pendingState, so a state is tried at most once. A failed restore, or one
// made for a different number of columns, falls back to the default widths.
void DatasetGrid::applyPendingState()
{
    if (m_pendingState.isEmpty() || m_model->columnCount() == 0)
        return;
    const QByteArray state = std::exchange(m_pendingState, QByteArray());
    m_applyingWidths = true;
    const bool restored = horizontalHeader()->restoreState(state);
    m_applyingWidths = false;
    if (!restored || horizontalHeader()->count() != m_model->columnCount()) {
        applyWidths();
        return;
    }
    // Kept as the user's own widths, so reading the list again keeps them.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_userWidths.insert(m_model->fieldNameOfColumn(c), columnWidth(c));
}

// Sections go back to their own slots from left to right, so each earlier slot is already settled.
// Clearing the pending state stops a later reset from bringing the saved layout back.
void DatasetGrid::resetColumns()
{
    m_userWidths.clear();
    m_pendingState.clear();
    QHeaderView *h = horizontalHeader();
    for (int logical = 0; logical < h->count(); ++logical) {
        if (h->visualIndex(logical) != logical)
            h->moveSection(h->visualIndex(logical), logical);
    }
    applyWidths();
}

// The field name is matched case-insensitively; 0 when no column shows the field.
int DatasetGrid::columnWidthOf(const QString &field) const
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_model->fieldNameOfColumn(c).compare(field, Qt::CaseInsensitive) == 0)
            return columnWidth(c);
    }
    return 0;
}

// A row outside the model's rows (-1, or one not fetched yet) clears the selection. Otherwise the
// current column is kept, and the selection is replaced only when the row is not already selected
// and current.
void DatasetGrid::followDataset(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        const QModelIndex current = currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        const QModelIndex target = m_model->index(row, qMax(0, column));
        // Keep a multi-row selection that already contains the row.
        if (!selectionModel()->isRowSelected(row, {}) || current.row() != row)
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    }
    m_syncing = false;
}

// m_syncing is held while the dataset moves, so the currentChanged it emits does not call
// followDataset in the middle of the move.
void DatasetGrid::viewMoved(const QModelIndex &current)
{
    if (m_syncing || !current.isValid())
        return;
    Dataset *ds = dataset();
    if (!ds || ds->currentRow() == current.row())
        return;
    m_syncing = true;
    const int row = current.row();
    runCommand([&] { ds->setCurrentRow(row); });
    m_syncing = false;
    // A refused move (a pending row that could not be posted) puts the grid back.
    if (ds->currentRow() != row)
        followDataset(ds->currentRow());
}

// The selection model lists rows in no fixed order, so they are sorted. An empty selection falls
// back to the dataset's current row.
QList<int> DatasetGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && dataset() && dataset()->currentRow() >= 0)
        rows.append(dataset()->currentRow());
    return rows;
}

// A left double-click is consumed and never reaches the base class; other buttons keep the default
// handling.
void DatasetGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        runCommand([this] { emit recordActivated(); });
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// Walks the visual positions and maps each to its logical column, so the columns follow the order
// on screen; hidden columns are skipped.
QVector<CsvColumn> DatasetGrid::shownColumns() const
{
    QVector<CsvColumn> out;
    const QHeaderView *header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        out.append(CsvColumn{m_model->fieldNameOfColumn(column),
                             m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()});
    }
    return out;
}

void DatasetGrid::exportList() { ListExport::exportList(dataset(), shownColumns()); }

// Export is enabled only while the dataset is open; the menu runs modally and is destroyed on
// return.
void DatasetGrid::contextMenuEvent(QContextMenuEvent *event)
{
    Dataset *ds = dataset();
    m_exportAction->setEnabled(ds && ds->isOpen());
    QMenu menu(this);
    menu.addAction(m_exportAction);
    menu.exec(event->globalPos());
    event->accept();
}
