#include "ui/editors/PageScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>

PageScrollArea::PageScrollArea(QWidget *page, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(page->objectName() + QStringLiteral("Scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(page);
    // The page shows through as if it sat in the tab itself.
    viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    // Questions shown or hidden change what the page needs.
    page->installEventFilter(this);
}

int PageScrollArea::besideThePage() const
{
    // The vertical bar may come and go: its room is kept, so the page never loses width to it.
    const int bar = verticalScrollBar()->sizeHint().width();
    return bar + 2 * frameWidth();
}

QSize PageScrollArea::sizeHint() const
{
    if (!widget()) return QScrollArea::sizeHint();
    const QSize page = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    return {page.width() + besideThePage(), page.height() + 2 * frameWidth()};
}

QSize PageScrollArea::minimumSizeHint() const
{
    if (!widget()) return QScrollArea::minimumSizeHint();
    const int least = widget()->minimumSizeHint().width();
    return {least + besideThePage(), QScrollArea::minimumSizeHint().height()};
}

bool PageScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
