/*
 * Shows the overview workspace on screen: a period, department and risk dimension chosen in combo
 * boxes, four headline figures, four charts, and the hazards of a chosen risk cell. OverviewChart
 * is a plain widget that paints, and gives tips, through functions it is handed; it passes key
 * presses and left clicks on as signals. TFrameOverview builds the boxes and charts, restores the
 * last choice from the settings, and on each change saves it and calls refresh, which reads
 * OverviewFigures into m_figures. The charts' paint and tip functions read m_figures when they
 * run, so a new read only needs repainting. m_filling is set while code fills or restores the
 * boxes, so that those changes neither save nor refresh. A click or the arrow keys select a cell
 * whose hazards showCell lists, and activating a listed hazard opens its assessment and then
 * refreshes.
 */
#include "reports/overview/TFrameOverview.h"

#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/SettingsNames.h"
#include "data/TDMod.h"
#include "data/Workspaces.h"
#include "reports/OverviewReport.h"
#include "ui/widgets/PanelTitle.h"
#include "ui/widgets/WindowTable.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace reports;

namespace {

// The item data role holding the assessment number in column 0, which openHazard reads back.
constexpr int kRaNbrRole = Qt::UserRole;

} // namespace

OverviewChart::OverviewChart(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(200, 150);
    // paintEvent fills the whole rectangle white, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF OverviewChart::chartRect() const
{
    // A 6-pixel margin left and right and 4 top and bottom: a 200 by 150 widget paints into 188 by
    // 142 at (6, 4).
    return QRectF(rect()).adjusted(6, 4, -6, -4);
}

void OverviewChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Without a paint function the widget stays plain white.
    if (m_paint) m_paint(p, chartRect());
}

void OverviewChart::keyPressEvent(QKeyEvent *event)
{
    // Ignored first so a slot on keyPressed can accept it; the direct connection lets the accept
    // flag be read after the emit, and a key nobody accepts goes to the base class.
    event->ignore();
    emit keyPressed(event);
    if (!event->isAccepted()) QWidget::keyPressEvent(event);
}

void OverviewChart::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button emits, with the position in widget coordinates; the base class still
    // receives every release.
    if (event->button() == Qt::LeftButton) emit clicked(event->position());
    QWidget::mouseReleaseEvent(event);
}

bool OverviewChart::event(QEvent *event)
{
    // Handled here rather than through the widget's toolTip property, so each position gets its
    // own text, and an empty text hides any tip already shown.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Returning true keeps the base class from also showing the widget's own tooltip.
        return true;
    }
    return QWidget::event(event);
}

TFrameOverview::TFrameOverview(TDMod &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFrameOverview"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Set before any read, so that the showFigures call at the end of the constructor has a query
    // whose selection it can show.
    m_figures.query = OverviewFigures::defaultQuery(Clock::today());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(panelTitleBar(QStringLiteral("Overview"), this));

    auto *choice = new QHBoxLayout;
    choice->setContentsMargins(8, 0, 8, 0);
    // The item order matters: query casts the index to PeriodKind, fillYears disables the year for
    // index 0 and writes financial years for index 2.
    PeriodBox = new QComboBox(this);
    PeriodBox->addItems({QStringLiteral("Last 12 months"), QStringLiteral("Calendar year"),
                         QStringLiteral("Financial year from April")});
    YearBox = new QComboBox(this);
    DepartmentBox = new QComboBox(this);
    DepartmentBox->setMinimumContentsLength(20);
    DimensionBox = new QComboBox(this);
    // query casts this box's index to OverviewFigures::Dimension, so the items must keep the order
    // of dimensionNames.
    DimensionBox->addItems(OverviewFigures::dimensionNames());
    // Each label is the buddy of its box, so its & mnemonic moves focus to that box.
    auto add = [&](const QString &caption, QWidget *box) {
        auto *l = new QLabel(caption, this);
        l->setBuddy(box);
        choice->addWidget(l);
        choice->addWidget(box);
        choice->addSpacing(12);
    };
    add(QStringLiteral("&Period:"), PeriodBox);
    // The year box follows the period box with no label of its own.
    choice->addWidget(YearBox);
    choice->addSpacing(12);
    add(QStringLiteral("&Department:"), DepartmentBox);
    add(QStringLiteral("Risk d&imension:"), DimensionBox);
    choice->addStretch();
    layout->addLayout(choice);

    auto *headlines = new QHBoxLayout;
    headlines->setContentsMargins(8, 0, 8, 0);
    // One framed caption and value per headline slot; showFigures fills them by the same index.
    for (size_t i = 0; i < HeadlineValues.size(); ++i) {
        auto *frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        auto *v = new QVBoxLayout(frame);
        v->setContentsMargins(6, 3, 6, 3);
        v->setSpacing(0);
        HeadlineCaptions[i] = new QLabel(frame);
        HeadlineCaptions[i]->setWordWrap(true);
        HeadlineValues[i] = new QLabel(frame);
        HeadlineValues[i]->setWordWrap(true);
        QFont f = HeadlineValues[i]->font();
        f.setPixelSize(16);
        f.setBold(true);
        HeadlineValues[i]->setFont(f);
        v->addWidget(HeadlineCaptions[i]);
        v->addWidget(HeadlineValues[i]);
        headlines->addWidget(frame, 1);
    }
    layout->addLayout(headlines);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(8, 0, 8, 8);
    // Returns the group box's layout so that the risk section can take the hazard list beside its
    // chart, with stretch 3 for the chart against 2 for the list.
    auto section = [&](const QString &title, int row, int column, QWidget *content) {
        auto *box = new QGroupBox(title, this);
        auto *v = new QHBoxLayout(box);
        v->setContentsMargins(4, 4, 4, 4);
        v->addWidget(content, 3);
        grid->addWidget(box, row, column);
        return v;
    };
    ChartAccidents = new OverviewChart(this);
    ChartRisk = new OverviewChart(this);
    ChartActions = new OverviewChart(this);
    ChartDue = new OverviewChart(this);
    section(QStringLiteral("Accidents by month"), 0, 0, ChartAccidents);
    QHBoxLayout *risk = section(QStringLiteral("Risk profile"), 0, 1, ChartRisk);
    section(QStringLiteral("Actions"), 1, 0, ChartActions);
    section(QStringLiteral("Due in the next six months"), 1, 1, ChartDue);

    auto *listSide = new QVBoxLayout;
    HazardCaption = new QLabel(QStringLiteral("Click a cell to list its hazards."), this);
    HazardCaption->setWordWrap(true);
    HazardList = new QTreeWidget(this);
    HazardList->setObjectName(QStringLiteral("HazardList"));
    HazardList->setRootIsDecorated(false);
    HazardList->setHeaderLabels(
        {QStringLiteral("RA No."), QStringLiteral("Risk Assessment"), QStringLiteral("Hazard")});
    // All three columns in view: the assessment's name as wide as its title, the hazard the rest,
    // ending in "…" where it is cut; names in full in their tips. The list is never narrower
    // than the three titles, or the hazards would be cut at its edge without a trace.
    HazardList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HazardList->setTextElideMode(Qt::ElideRight);
    QHeaderView *header = HazardList->header();
    // Stretching the last section otherwise keeps it at least the default width.
    header->setStretchLastSection(false);
    // The smallest a column may shrink to is two letters and the ellipsis.
    header->setMinimumSectionSize(HazardList->fontMetrics().horizontalAdvance(QStringLiteral("Ha…")));
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The assessment column starts at the width of its title and then keeps that width.
    HazardList->setColumnWidth(1, header->sectionSizeHint(1));
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // With the horizontal scroll bar off, the three titles, both frame edges and the vertical
    // scroll bar must all fit in the list's width.
    HazardList->setMinimumWidth(header->sectionSizeHint(0) + header->sectionSizeHint(1) + header->sectionSizeHint(2) +
                                2 * HazardList->frameWidth() + HazardList->verticalScrollBar()->sizeHint().width());
    HazardList->setToolTip(QStringLiteral("Double-click a hazard to open its risk assessment."));
    listSide->addWidget(HazardCaption);
    listSide->addWidget(HazardList, 1);
    risk->addLayout(listSide, 2);
    layout->addLayout(grid, 1);

    ChartAccidents->setPaint([this](QPainter &p, const QRectF &r) { OverviewCharts::paintAccidents(p, r, m_figures); });
    ChartRisk->setPaint([this](QPainter &p, const QRectF &r) {
        OverviewCharts::paintRiskProfile(p, r, m_figures);
        // The selection frame is painted over the profile, so each repaint of the chart shows it.
        paintSelectedCell(p, r);
    });
    // Strong focus lets the profile take the arrow keys, which riskKey handles.
    ChartRisk->setFocusPolicy(Qt::StrongFocus);
    ChartRisk->setAccessibleName(QStringLiteral("Risk profile"));
    connect(ChartRisk, &OverviewChart::keyPressed, this, &TFrameOverview::riskKey);
    ChartActions->setPaint([this](QPainter &p, const QRectF &r) { OverviewCharts::paintActions(p, r, m_figures); });
    ChartDue->setPaint([this](QPainter &p, const QRectF &r) { OverviewCharts::paintDue(p, r, m_figures); });
    ChartAccidents->setTip([this](const QPointF &) { return OverviewCharts::accidentsHow(m_figures); });
    ChartActions->setTip([this](const QPointF &) { return OverviewCharts::actionsHow(m_figures); });
    ChartDue->setTip([this](const QPointF &) { return OverviewCharts::dueHow(m_figures); });
    ChartRisk->setTip([this](const QPointF &pos) {
        // The layout is built from the same rectangle and DPI as the painting, so the cell found
        // under the pointer matches the cell drawn there.
        const auto cell = OverviewCharts::RiskLayout::of(ChartRisk->chartRect(), ChartRisk->logicalDpiY()).cellAt(pos);
        // The paper copy has no cells to click; the screen's tip says so.
        return cell ? OverviewCharts::cellText(m_figures, *cell)
                    : OverviewCharts::riskHow(m_figures) + QStringLiteral(" Click a cell to list its hazards.");
    });
    // A click outside every cell changes nothing.
    connect(ChartRisk, &OverviewChart::clicked, this, [this](const QPointF &pos) {
        if (const auto cell =
                OverviewCharts::RiskLayout::of(ChartRisk->chartRect(), ChartRisk->logicalDpiY()).cellAt(pos))
            showCell(*cell);
    });
    // A double click or Enter.
    connect(HazardList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { openHazard(item); });

    // The period is restored before fillYears so that the years match the saved kind; the
    // connections follow, so neither restoring nor filling triggers a save or a read.
    restoreChoice();
    fillYears();
    // Skipped while code is filling the boxes; otherwise the choice is saved and the figures are
    // read again.
    auto changed = [this] {
        if (m_filling) return;
        saveChoice();
        refresh();
    };
    // A new period rebuilds the year list first, under m_filling, so that the change causes one
    // refresh, not two.
    connect(PeriodBox, &QComboBox::currentIndexChanged, this, [this, changed] {
        fillYears();
        changed();
    });
    for (QComboBox *box : {YearBox, DepartmentBox, DimensionBox})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    // Nothing is read here: until refresh is called, the figures shown are empty and the
    // department box holds no entries.
    showFigures();
}

namespace {
// The settings of the organisation and application names that the choice is stored under.
QSettings choiceSettings()
{
    return QSettings(SettingsNames::Organisation, SettingsNames::Crv);
}
const QString kPeriodKey = QStringLiteral("Overview/Period");
const QString kDepartmentKey = QStringLiteral("Overview/Department");
const QString kDimensionKey = QStringLiteral("Overview/Dimension");
} // namespace

// The kind of period, the department and the dimension come back as the user left them; the
// year does not (the current one is what is usually wanted next time).
void TFrameOverview::restoreChoice()
{
    const QSettings s = choiceSettings();
    // The previous flag is put back, so a call made while boxes are already being filled leaves
    // the flag set.
    const bool was = m_filling;
    m_filling = true;
    const int period = s.value(kPeriodKey, 0).toInt();
    // A stored index out of range falls back to the first period, "Last 12 months".
    PeriodBox->setCurrentIndex(period >= 0 && period < PeriodBox->count() ? period : 0);
    // An unknown or missing dimension name gives findText -1, which max turns into the first
    // dimension.
    DimensionBox->setCurrentIndex(std::max(0, DimensionBox->findText(s.value(kDimensionKey).toString())));
    // The department box is still empty here, so the name is only kept until fillDepartments first
    // fills it.
    m_savedDepartment = s.value(kDepartmentKey).toString();
    m_filling = was;
}

void TFrameOverview::saveChoice() const
{
    QSettings s = choiceSettings();
    s.setValue(kPeriodKey, PeriodBox->currentIndex());
    // The department is saved by its item data, which is empty for "All departments".
    s.setValue(kDepartmentKey, DepartmentBox->currentData().toString());
    s.setValue(kDimensionKey, DimensionBox->currentText());
}

void TFrameOverview::fillYears()
{
    const bool was = m_filling;
    m_filling = true;
    const QDate today = Clock::today();
    const int kind = PeriodBox->currentIndex();
    YearBox->clear();
    // A rolling twelve months has no year to choose.
    YearBox->setEnabled(kind != 0);
    // The financial year holding today starts in April of this year or the last.
    const int latest = kind == 2 && today.month() < 4 ? today.year() - 1 : today.year();
    for (int y = latest; y > latest - 10; --y)
        YearBox->addItem(kind == 2 ? QStringLiteral("%1/%2").arg(y).arg((y + 1) % 100, 2, 10, QLatin1Char('0'))
                                   : QString::number(y),
                         y);
    m_filling = was;
}

void TFrameOverview::fillDepartments()
{
    QStringList names;
    // If runCommand reports a failure, the box keeps the entries it had.
    if (!runCommand([&] { names = OverviewFigures::departments(m_dm.pFIBDatabase); })) return;
    // Until the list is first filled, the department chosen last time.
    const QString chosen = DepartmentBox->count() ? DepartmentBox->currentData().toString() : m_savedDepartment;
    const bool was = m_filling;
    m_filling = true;
    DepartmentBox->clear();
    // The first entry carries an empty department in its data.
    DepartmentBox->addItem(QStringLiteral("All departments"), QString());
    for (const QString &n : names)
        DepartmentBox->addItem(n, n);
    // A department renamed or removed meanwhile falls back to all.
    DepartmentBox->setCurrentIndex(std::max(0, DepartmentBox->findData(chosen)));
    m_filling = was;
}

OverviewFigures::Query TFrameOverview::query() const
{
    const QDate today = Clock::today();
    // The default query supplies whatever the lines below do not set.
    OverviewFigures::Query q = OverviewFigures::defaultQuery(today);
    q.period = OverviewFigures::period(OverviewFigures::PeriodKind(PeriodBox->currentIndex()),
                                       YearBox->currentData().isValid() ? YearBox->currentData().toInt() : today.year(),
                                       today);
    q.department = DepartmentBox->currentData().toString();
    q.dimension = OverviewFigures::Dimension(DimensionBox->currentIndex());
    return q;
}

void TFrameOverview::refresh()
{
    // With no connection, nothing is read and the figures shown stay as they were.
    if (!m_dm.isConnected()) return;
    // The departments are read first, under m_filling, so a fallback to "All departments" is in
    // the query that follows without starting another refresh.
    fillDepartments();
    OverviewFigures f;
    // Read into a local copy, so a failed read leaves m_figures untouched.
    if (!runCommand([&] { f = OverviewFigures::read(m_dm.pFIBDatabase, query()); })) return;
    m_figures = std::move(f);
    showFigures();
    // The chosen cell's hazards are listed again for the new query.
    if (m_cell) showCell(*m_cell);
    // Emitted only after a successful read.
    emit queryChanged(m_figures.query);
}

void TFrameOverview::showFigures()
{
    for (size_t i = 0; i < HeadlineValues.size(); ++i) {
        // value gives a default Headline past the end of the list, so slots without a headline are
        // blanked.
        const OverviewFigures::Headline h = m_figures.headlines.value(qsizetype(i));
        HeadlineCaptions[i]->setText(h.caption);
        HeadlineValues[i]->setText(h.value);
        // The tip goes on the headline's frame, the labels' parent, so it covers caption and value
        // alike.
        HeadlineCaptions[i]->parentWidget()->setToolTip(h.how);
    }
    for (OverviewChart *c : {ChartAccidents, ChartRisk, ChartActions, ChartDue})
        c->update();
    setToolTip(OverviewReport::selectionText(m_figures.query));
}

void TFrameOverview::showCell(const OverviewCharts::RiskCell &cell)
{
    // The cell is kept before the read, so a later refresh lists it again even if this read fails.
    m_cell = cell;
    QVector<OverviewFigures::HazardRef> hazards;
    if (!runCommand([&] {
            hazards = OverviewFigures::hazards(m_dm.pFIBDatabase, m_figures.query, cell.likelihood, cell.severity);
        }))
        return;
    HazardCaption->setText(OverviewCharts::cellText(m_figures, cell));
    ChartRisk->update();
    HazardList->clear();
    for (const OverviewFigures::HazardRef &h : hazards) {
        // Column 0 shows the number as text; the same number is stored as an int under kRaNbrRole
        // for openHazard.
        auto *item = new QTreeWidgetItem(HazardList, {QString::number(h.raNbr), h.raName, h.hazard});
        item->setData(0, kRaNbrRole, h.raNbr);
        item->setToolTip(1, h.raName);
        item->setToolTip(2, h.hazard);
    }
}

void TFrameOverview::riskKey(QKeyEvent *event)
{
    using OverviewCharts::RiskCell;
    // The current grid is ratings by ratings cells; the residual column has levels cells, and a
    // likelihood below zero marks a cell in it.
    constexpr int ratings = OverviewFigures::kRatings, levels = OverviewFigures::kLevels;
    const int key = event->key();
    // Without a cell yet, any arrow lands on the top right one: the highest risk.
    if (!m_cell && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        event->accept();
        showCell({ratings - 1, ratings - 1});
        return;
    }
    // Without a cell only Enter or another key gets this far, and both return before c is used.
    RiskCell c = m_cell.value_or(RiskCell{});
    const bool residual = c.likelihood < 0;
    switch (key) {
    // Left from the residual column goes back to the top right current cell; otherwise severity
    // falls by one, stopping at 0.
    case Qt::Key_Left:
        if (residual)
            c = {ratings - 1, ratings - 1};
        else
            c.severity = std::max(0, c.severity - 1);
        break;
    case Qt::Key_Right:
        // Right past the last severity enters the residual column at its top level: with 5
        // ratings, {2, 4} becomes {-1, levels - 1}. Inside the residual column Right does nothing.
        if (!residual) c = c.severity + 1 < ratings ? RiskCell{c.likelihood, c.severity + 1} : RiskCell{-1, levels - 1};
        break;
    case Qt::Key_Up:
        // In the residual column the level moves within 0 to levels - 1; in the grid the
        // likelihood moves within 0 to ratings - 1.
        if (residual)
            c.severity = std::min(levels - 1, c.severity + 1);
        else
            c.likelihood = std::min(ratings - 1, c.likelihood + 1);
        break;
    case Qt::Key_Down:
        if (residual)
            c.severity = std::max(0, c.severity - 1);
        else
            c.likelihood = std::max(0, c.likelihood - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Focus moves to the hazard list, with its first hazard made current if none is; with an
        // empty list the key is still accepted.
        if (HazardList->topLevelItemCount() > 0) {
            HazardList->setFocus(Qt::OtherFocusReason);
            if (!HazardList->currentItem()) HazardList->setCurrentItem(HazardList->topLevelItem(0));
        }
        event->accept();
        return;
    // Other keys are left unaccepted, so OverviewChart passes them to QWidget.
    default: return;
    }
    event->accept();
    showCell(c);
}

void TFrameOverview::paintSelectedCell(QPainter &p, const QRectF &r) const
{
    // Nothing is drawn without a chosen cell or a paint device.
    if (!m_cell || !p.device()) return;
    const OverviewCharts::RiskLayout l = OverviewCharts::RiskLayout::of(r, p.device()->logicalDpiY());
    // The residual column is indexed by severity alone, the current grid by likelihood and then
    // severity.
    const QRectF cell = m_cell->likelihood < 0 ? l.residual[size_t(m_cell->severity)]
                                               : l.current[size_t(m_cell->likelihood)][size_t(m_cell->severity)];
    p.save();
    // 3 pixels wide, in the highlight colour while the profile has focus and black otherwise.
    QPen pen(ChartRisk->hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::black), 3);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen width, so the frame is drawn inside the cell.
    p.drawRect(cell.adjusted(1.5, 1.5, -1.5, -1.5));
    p.restore();
}

void TFrameOverview::openHazard(QTreeWidgetItem *item)
{
    if (!item) return;
    const int nbr = item->data(0, kRaNbrRole).toInt();
    // The hazard's text from column 2 is passed to the editor, so the editor shows that hazard.
    const QString hazard = item->text(2);
    const WindowTable::WindowDecl *editor = WindowTable::byKind(WindowTable::RiskAssessment);
    // With no editor declared for risk assessments, nothing happens.
    if (!editor) return;
    bool opened = false;
    runCommand([&] {
        // The risk assessments workspace's lists, which the assessment editor works on.
        m_dm.OpenWorkspaceDataSets(Workspace::RiskAssessments);
        Dataset *ra = m_dm.dataset(editor->dataset);
        if (!ra || !ra->isOpen()) return;
        // The assessments list may be filtered in its own workspace.
        if (!ra->locate(QStringLiteral("RA_NBR"), nbr)) {
            Messages::information(kRecordHiddenMessage);
            return;
        }
        // Opened over this widget's top-level window, with the hazard passed as the "hazard"
        // parameter.
        WindowTable::open(editor->windowClass, m_dm, window(), {{QStringLiteral("hazard"), hazard}});
        opened = true;
    });
    // The editor may have changed the ratings.
    if (opened) refresh();
}
