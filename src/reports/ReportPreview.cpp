/*
 * Modal preview dialog built on QPrintPreviewWidget. The widget asks for pages through
 * paintRequested, and paintPages then lays out m_shown on the preview printer and paints it. When
 * the page count changes, the outline list and page spin box are rebuilt. The toolbar, the spin
 * box and the outline all move the view through setCurrentPage. syncPage copies the view's page
 * back into the spin box and outline with their signals blocked, which avoids feedback loops.
 * Outline visibility, window size and maximised state are read in the constructor and written in
 * done.
 */
#include "reports/ReportPreview.h"

#include "reports/ReportPreferences.h"
#include "reports/ReportRunner.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace reports {

ReportPreview::ReportPreview(const ReportRenderer &renderer, QWidget *parent)
    : QDialog(parent), m_renderer(renderer),
      m_shown(ReportRunner::withPictures(renderer, ReportRunner::picturesChosen())), m_printer(QPrinter::HighResolution)
{
    setModal(true);
    setWindowTitle(renderer.definition().title.isEmpty() ? renderer.definition().name : renderer.definition().title);
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setDocName(renderer.definition().documentName);
    // The page layout goes onto the printer before the view is created, because the view lays out
    // its pages on this printer.
    ReportRenderer::applyPageLayout(renderer.definition(), &m_printer);

    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_outline = new QListWidget(this);
    m_outline->setObjectName(QStringLiteral("outline"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setMinimum(1);
    m_pageOf = new QLabel(this);

    auto *bar = new QToolBar(this);
    auto *first = bar->addAction(tr("First"), this, [this] { setCurrentPage(1); });
    // Previous and Next may step past the ends, because setCurrentPage clamps the page.
    auto *prev = bar->addAction(tr("Previous"), this, [this] { setCurrentPage(currentPage() - 1); });
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageOf);
    auto *next = bar->addAction(tr("Next"), this, [this] { setCurrentPage(currentPage() + 1); });
    // m_pageCount stays 0 until the first paint, and setCurrentPage ignores the call until then.
    auto *last = bar->addAction(tr("Last"), this, [this] { setCurrentPage(m_pageCount); });
    first->setShortcut(QKeySequence::MoveToStartOfDocument);
    prev->setShortcut(QKeySequence::MoveToPreviousPage);
    next->setShortcut(QKeySequence::MoveToNextPage);
    last->setShortcut(QKeySequence::MoveToEndOfDocument);
    bar->addSeparator();
    bar->addAction(tr("Zoom In"), m_view, [this] { m_view->zoomIn(); })->setShortcut(QKeySequence::ZoomIn);
    bar->addAction(tr("Zoom Out"), m_view, [this] { m_view->zoomOut(); })->setShortcut(QKeySequence::ZoomOut);
    bar->addAction(tr("Page Width"), m_view, &QPrintPreviewWidget::fitToWidth);
    bar->addAction(tr("Whole Page"), m_view, &QPrintPreviewWidget::fitInView);
    bar->addSeparator();
    m_outlineAction = bar->addAction(tr("Outline"));
    m_outlineAction->setCheckable(true);
    if (ReportRunner::offersPictures(renderer)) {
        m_picturesAction = bar->addAction(tr("Pictures"));
        m_picturesAction->setCheckable(true);
        m_picturesAction->setChecked(ReportRunner::picturesChosen());
        connect(m_picturesAction, &QAction::toggled, this, [this](bool shown) {
            ReportRunner::choosePictures(shown);
            // Rebuilding m_shown alone would not redraw the preview, so updatePreview triggers
            // paintRequested and a fresh layout.
            m_shown = ReportRunner::withPictures(m_renderer, shown);
            m_view->updatePreview();
        });
    }
    bar->addSeparator();
    // Both say themselves why nothing was printed or written.
    bar->addAction(tr("Print..."), this, [this] { (void)printReport(); })->setShortcut(QKeySequence::Print);
    bar->addAction(tr("Save as PDF..."), this, [this] { (void)savePdf(); });
    bar->addAction(tr("Close"), this, &QDialog::reject);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_outline);
    splitter->addWidget(m_view);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({120, 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPages);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::syncPage);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        // This skips the view update when the box already shows the current page.
        if (page != currentPage()) setCurrentPage(page);
    });
    connect(m_outline, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 while the list is empty or has no selection.
        if (row >= 0 && row + 1 != currentPage()) setCurrentPage(row + 1);
    });
    connect(m_outlineAction, &QAction::toggled, m_outline, &QWidget::setVisible);

    const bool outlineShown = ReportPreferences::value(QStringLiteral("Preview/Outline"), true).toBool();
    m_outlineAction->setChecked(outlineShown);
    m_outline->setVisible(outlineShown);
    resize(ReportPreferences::value(QStringLiteral("Preview/Size"), QSize(1000, 760)).toSize());
    if (ReportPreferences::value(QStringLiteral("Preview/Maximized"), false).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
    m_view->fitToWidth();
    m_view->updatePreview();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::currentPage() const
{
    return m_view->currentPage();
}

void ReportPreview::setCurrentPage(int page)
{
    // Before the first paint there are no pages to move to.
    if (m_pageCount == 0) return;
    // For example, with 12 pages a request for page 13 goes to page 12 and a request for page 0
    // goes to page 1.
    m_view->setCurrentPage(qBound(1, page, m_pageCount));
    syncPage();
}

void ReportPreview::paintPages(QPrinter *printer)
{
    // The layout is redone on each paint for the printer the widget passes in.
    const ReportDocument doc = m_shown.layout(printer);
    QPainter painter(printer);
    doc.paint(painter, printer);
    painter.end();
    // The outline is rebuilt only when the page count changes, so a repaint keeps the current
    // selection.
    if (doc.pageCount() != m_pageCount) {
        m_pageCount = doc.pageCount();
        rebuildOutline();
    }
}

void ReportPreview::rebuildOutline()
{
    // Clearing and refilling the list would otherwise emit currentRowChanged and move the view.
    const QSignalBlocker blocker(m_outline);
    m_outline->clear();
    for (int page = 1; page <= m_pageCount; ++page)
        m_outline->addItem(tr("Page %1").arg(page));
    // The box's minimum is 1, so its maximum never falls below 1, even when the report has no
    // pages.
    m_pageBox->setMaximum(qMax(1, m_pageCount));
    m_pageOf->setText(tr(" of %1 ").arg(m_pageCount));
}

void ReportPreview::syncPage()
{
    const int page = currentPage();
    const QSignalBlocker blockBox(m_pageBox);
    const QSignalBlocker blockOutline(m_outline);
    m_pageBox->setValue(page);
    // Outline rows are zero-based, so page 1 is row 0.
    m_outline->setCurrentRow(page - 1);
}

bool ReportPreview::printReport()
{
    return ReportRunner::print(m_renderer, this);
}

bool ReportPreview::savePdf()
{
    return ReportRunner::savePdf(m_shown, this);
}

// Runs for Close and any other way the dialog ends, so the preferences are saved before it closes.
void ReportPreview::done(int result)
{
    ReportPreferences::setValue(QStringLiteral("Preview/Outline"), m_outlineAction->isChecked());
    ReportPreferences::setValue(QStringLiteral("Preview/Maximized"), isMaximized());
    // The size is not saved while maximised, so the window keeps its last normal size for the next
    // time.
    if (!isMaximized()) ReportPreferences::setValue(QStringLiteral("Preview/Size"), size());
    QDialog::done(result);
}

} // namespace reports
