/*
 * A workspace panel built from a PanelDef: a title bar over a vertical splitter of up to three
 * panes. The upper pane holds the filter radio buttons and the main grid, another pane holds a
 * grid on a second dataset, and a scrolling pane holds read-only detail boxes keyed by field name.
 * The boxes are refilled from the main dataset's current row whenever it changes, its row data
 * changes, its rows reset or its state changes. Splitter and column state are saved and restored
 * through LayoutSettings under the panel's class name. Activating a row in either grid is passed
 * on as editRequested.
 */
#include "ui/main/TFramePanel.h"
#include "data/ErrorHandler.h"
#include "data/TDMod.h"
#include "ui/main/FlowLayout.h"
#include "ui/main/LayoutSettings.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/PanelTitle.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A memo box asks for a few lines; the rows around it decide its height.
class DetailMemo : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;
    // About 36 average characters wide and 60 pixels tall, the same as the memo's minimum height
    // set in buildDetails.
    QSize sizeHint() const override { return QSize(fontMetrics().averageCharWidth() * 36, 60); }
};

// Characters a single-line box is given room for when its column is long: the rest of a
// longer value still shows, because a box grows to its current value.
constexpr int kBoxChars = 30;
// The floor, so a box for a very short column still has room for 10 characters.
constexpr int kShortBoxChars = 10;

} // namespace

// The signal connections and the detail refresh test m_ds for null before using it.
TFramePanel::TFramePanel(const PanelDef &def, TDMod &dm, QWidget *parent)
    : QWidget(parent), m_def(def), m_dm(dm), m_ds(dm.dataset(def.dataset))
{
    setObjectName(def.className);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = panelTitleBar(def.title, this);
    layout->addWidget(m_title);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setHandleWidth(7);
    // No pane can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    auto *upper = new QWidget(m_splitter);
    auto *ul = new QVBoxLayout(upper);
    ul->setContentsMargins(0, 0, 0, 0);
    // Button ids are indexes into def.filters, so idClicked hands applyFilter the index. Checking
    // the first button here emits no click, so its expression is not applied at construction.
    if (!def.filters.isEmpty()) {
        auto *box = new QGroupBox(QStringLiteral("Filter by"), upper);
        box->setObjectName(QStringLiteral("RadioGroupFilter"));
        auto *row = new QHBoxLayout(box);
        m_filters = new QButtonGroup(this);
        for (int i = 0; i < def.filters.size(); ++i) {
            auto *rb = new QRadioButton(def.filters.at(i).caption, box);
            m_filters->addButton(rb, i);
            row->addWidget(rb);
        }
        row->addStretch();
        m_filters->button(0)->setChecked(true);
        connect(m_filters, &QButtonGroup::idClicked, this, &TFramePanel::applyFilter);
        ul->addWidget(box);
    }
    if (def.hasGrid) {
        m_grid = new DatasetGrid(upper);
        m_grid->setObjectName(QStringLiteral("Grid"));
        m_grid->setColumns(def.columns);
        m_grid->setDataset(m_ds);
        m_grid->datasetModel()->setOverdueField(def.overdueField);
        connect(m_grid, &DatasetGrid::recordActivated, this, &TFramePanel::editRequested);
        ul->addWidget(m_grid, 1);
    }
    // The upper pane is kept only when it holds a filter or a grid. The splitter may then hold
    // only the second grid and/or the details.
    if (def.hasGrid || !def.filters.isEmpty())
        m_splitter->addWidget(upper);
    else
        delete upper;

    if (!def.secondDataset.isEmpty()) {
        m_second = new DatasetGrid(m_splitter);
        m_second->setObjectName(QStringLiteral("GridSecond"));
        m_second->setColumns(def.secondColumns);
        m_second->setDataset(dm.dataset(def.secondDataset));
        connect(m_second, &DatasetGrid::recordActivated, this, &TFramePanel::editRequested);
        m_splitter->addWidget(m_second);
    }
    if (!def.details.isEmpty())
        m_splitter->addWidget(buildDetails());
    // Default sizes apply only when there are exactly two panes: 300 and 200, or 0 for the first
    // pane when there is no main grid.
    if (m_splitter->count() == 2)
        m_splitter->setSizes(defaultSplit());

    if (m_ds) {
        connect(m_ds, &Dataset::currentChanged, this, &TFramePanel::refreshDetails);
        connect(m_ds, &Dataset::rowChanged, this, &TFramePanel::refreshDetails);
        connect(m_ds, &Dataset::rowsReset, this, &TFramePanel::refreshDetails);
        connect(m_ds, &Dataset::stateChanged, this, &TFramePanel::refreshDetails);
    }
    // Fills the boxes once, since the dataset may already be open and positioned.
    refreshDetails();
}

QWidget *TFramePanel::buildDetails()
{
    auto *scroll = new QScrollArea(m_splitter);
    scroll->setObjectName(QStringLiteral("Details"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *host = new QWidget(scroll);
    // The boxes wrap to more rows when the pane is narrow, and the pane scrolls when even one
    // box does not fit; no box is squeezed below its text.
    auto *flow = new FlowLayout(host);
    flow->setContentsMargins(4, 4, 4, 4);
    flow->setSpacing(6);
    // Box backgrounds are a shade darker than the window, which marks them read-only.
    const QColor grey = palette().color(QPalette::Window).darker(104);
    for (const DetailGroup &g : m_def.details) {
        auto *box = new QGroupBox(g.title, host);
        auto *form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        // Fields widen with their group box, and labels stay beside their fields instead of
        // wrapping above them.
        form->setRowWrapPolicy(QFormLayout::DontWrapRows);
        bool hasMemo = false;
        for (const DetailBox &b : g.boxes) {
            QWidget *w = nullptr;
            if (b.memo) {
                auto *memo = new DetailMemo(box);
                memo->setReadOnly(true);
                memo->setMinimumHeight(60);
                w = memo;
                hasMemo = true;
            } else {
                auto *edit = new QLineEdit(box);
                edit->setReadOnly(true);
                w = edit;
            }
            // The field name is the object name and the key in m_boxes. A field used twice
            // overwrites the earlier entry, so only the last box with that field is refreshed.
            w->setObjectName(b.field);
            QPalette p = w->palette();
            p.setColor(QPalette::Base, grey);
            w->setPalette(p);
            m_boxes.insert(b.field, w);
            // With no label, the box spans the whole form row.
            if (b.label.isEmpty())
                form->addRow(w);
            else
                form->addRow(b.label, w);
        }
        // Notes take the spare room; among the others, wider boxes take more of it.
        flow->addBox(box, hasMemo ? 3 : 1, hasMemo);
    }
    scroll->setWidget(host);
    return scroll;
}

// Widens line edits only; memos return at once. Example: a column width of 50 is bounded to 30
// characters and 5 is raised to 10. With no dataset, no such field or no length, 30 is used. The
// value shown can widen the box further still.
void TFramePanel::fitBox(QWidget *box, const QString &field, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(box);
    if (!edit)
        return;
    // Room for a value of the column's usual length, and always for the value shown.
    int chars = kBoxChars;
    if (m_ds && m_ds->isOpen()) {
        const int f = m_ds->fieldIndex(field);
        if (f >= 0) {
            const Field &fd = m_ds->fields().at(f);
            // The field's display width wins over its size, and when both are zero the default
            // stays.
            const int length = fd.width > 0 ? fd.width : fd.size;
            if (length > 0)
                chars = qBound(kShortBoxChars, length, kBoxChars);
        }
    }
    const QFontMetrics fm = edit->fontMetrics();
    // Frame, the box's own margins and the cursor.
    const int chrome = 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) + 2 * 2 + 1 + 2;
    const int width = qMax(chars * fm.averageCharWidth(), fm.horizontalAdvance(text)) + chrome;
    // Set only on change, so a refresh with an unchanged width causes no relayout.
    if (edit->minimumWidth() != width)
        edit->setMinimumWidth(width);
}

QList<int> TFramePanel::defaultSplit() const { return {m_def.hasGrid ? 300 : 0, 200}; }

void TFramePanel::saveLayout() const
{
    const QString name = m_def.className;
    // With a single pane an empty array is stored, which LayoutSettings turns into removing the
    // key.
    LayoutSettings::setValue(LayoutSettings::splitter(name), m_splitter->count() > 1 ? m_splitter->saveState() : QByteArray());
    if (m_grid)
        LayoutSettings::setValue(LayoutSettings::grid(name, m_grid->objectName()), m_grid->columnState());
    if (m_second)
        LayoutSettings::setValue(LayoutSettings::grid(name, m_second->objectName()), m_second->columnState());
}

void TFramePanel::restoreLayout()
{
    const QString name = m_def.className;
    const QByteArray split = LayoutSettings::value(LayoutSettings::splitter(name));
    if (!split.isEmpty() && m_splitter->count() > 1)
        m_splitter->restoreState(split);
    // Each grid's columns are stored under the panel name plus the grid's object name, "Grid" or
    // "GridSecond".
    for (DatasetGrid *g : {m_grid, m_second}) {
        if (!g)
            continue;
        const QByteArray columns = LayoutSettings::value(LayoutSettings::grid(name, g->objectName()));
        if (!columns.isEmpty())
            g->restoreColumnState(columns);
    }
}

// Changes only the widgets; stored settings stay until the next saveLayout or
// LayoutSettings::clear.
void TFramePanel::resetLayout()
{
    if (m_splitter->count() == 2)
        m_splitter->setSizes(defaultSplit());
    for (DatasetGrid *g : {m_grid, m_second}) {
        if (g)
            g->resetColumns();
    }
}

// An unknown field finds no widget, so both casts fail and an empty string comes back.
QString TFramePanel::detailText(const QString &field) const
{
    QWidget *w = m_boxes.value(field);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return QString();
}

void TFramePanel::refreshDetails()
{
    if (m_boxes.isEmpty())
        return;
    // With no dataset, a closed dataset or no current row, every box is emptied.
    const bool has = m_ds && m_ds->isOpen() && m_ds->currentRow() >= 0;
    // Runs inside the dataset's signals: a failure is shown after it, once for all the boxes.
    HeldErrors held;
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it) {
        QString text;
        if (has) {
            const int f = m_ds->fieldIndex(it.key());
            // A field the dataset lacks leaves its box empty.
            if (f >= 0)
                runCommand([&] { text = m_ds->displayText(m_ds->currentRow(), f); });
        }
        if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            // Fitting comes before setText so the minimum width already covers the new value.
            // Putting the cursor at 0 shows the start of a long value.
            fitBox(e, it.key(), text);
            e->setText(text);
            e->setCursorPosition(0);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(it.value())) {
            // The text is replaced only when it differs, so a refresh with the same text leaves
            // the memo as it is.
            if (m->toPlainText() != text)
                m->setPlainText(text);
        }
    }
}

void TFramePanel::setAlternateRowShading(bool on)
{
    if (m_grid)
        m_grid->setAlternatingRowColors(on);
    if (m_second)
        m_second->setAlternatingRowColors(on);
}

// item is the radio button's id, i.e. its index in def.filters. The old filter is always turned
// off first, and an empty expression leaves the dataset unfiltered.
void TFramePanel::applyFilter(int item)
{
    if (!m_ds || item < 0 || item >= m_def.filters.size())
        return;
    Dataset *ds = m_ds;
    const QString expression = m_def.filters.at(item).expression;
    runCommand([&] {
        ds->setFiltered(false);
        if (expression.isEmpty())
            return;
        ds->setFilter(expression);
        ds->setFiltered(true);
    });
}
