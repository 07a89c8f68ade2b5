/*
 * Replays a laid-out document page by page on a painter. paint clamps the requested page range and
 * starts a new device page between pages. paintPage walks one page's PaintItems in order,
 * switching font and pen through a small cache so that runs of text in the same style do not set
 * them again. Item positions are already in device units. Only the page number and page count are
 * worked out here, from the item's pattern.
 */
#include "reports/ReportDocument.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace reports {

void ReportDocument::paint(QPainter &painter, QPagedPaintDevice *device, int from, int to) const
{
    const int last = pageCount();
    // This gives, with 5 pages: from 0 becomes 1 and from 9 becomes 5. With no pages, from is 1
    // and to is 0, so nothing is painted.
    from = qBound(1, from, qMax(1, last));
    to = (to <= 0 || to > last) ? last : to;
    for (int page = from; page <= to; ++page) {
        // The first page uses the device's current page, so a new page is started only between
        // pages.
        if (page > from) device->newPage();
        paintPage(painter, page - 1);
    }
}

void ReportDocument::paintPage(QPainter &painter, int index) const
{
    if (index < 0 || index >= pageCount()) return;
    int current = -1;
    bool textPen = false;
    // current and textPen record what the painter holds. Text needs a font and pen change only
    // when the style or pen kind changes. Lines, frames and boxes always set their pen because the
    // width varies from item to item.
    auto useStyle = [&](int style, bool forText, double penWidth) {
        const PaintStyle &s = m_styles[size_t(style)];
        if (forText) {
            if (current != style || !textPen) {
                painter.setFont(s.font);
                painter.setPen(s.colour);
            }
            textPen = true;
        } else {
            painter.setPen(QPen(s.colour, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            textPen = false;
        }
        current = style;
    };

    // Formatted once for every PageNofM item on the page.
    const QString count = QString::number(pageCount());
    // A text's baseline is looked up for every item otherwise, through the font engine each time.
    std::vector<double> ascent(m_styles.size());
    for (size_t i = 0; i < m_styles.size(); ++i)
        ascent[i] = m_styles[i].metrics.ascent();
    for (const PaintItem &item : m_pages[size_t(index)]) {
        switch (item.type) {
        case PaintItem::Type::Text:
            useStyle(item.style, true, 0);
            // y is the item's top, and adding the ascent gives the baseline that drawText expects.
            painter.drawText(QPointF(item.x, item.y + ascent[item.style]), item.text);
            break;
        case PaintItem::Type::PageNofM: {
            useStyle(item.style, true, 0);
            const QFontMetricsF &fm = m_styles[item.style].metrics;
            // With "Page %1 of %2", index 2 and 7 pages, this gives "Page 3 of 7".
            const QString text = item.text.arg(index + 1).arg(count);
            const double adv = fm.horizontalAdvance(text);
            double x = item.x;
            // The width is measured after substitution, so a centred or right-aligned number stays
            // in place however many digits it has.
            if (item.align == Align::Centre)
                x += (item.w - adv) / 2;
            else if (item.align == Align::Right)
                x += item.w - adv;
            painter.drawText(QPointF(x, item.y + ascent[item.style]), text);
            break;
        }
        case PaintItem::Type::Line:
            useStyle(item.style, false, item.pen);
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h));
            break;
        case PaintItem::Type::Frame:
            useStyle(item.style, false, item.pen);
            painter.drawRect(QRectF(item.x, item.y, item.w, item.h));
            break;
        case PaintItem::Type::Picture: {
            const Painting &paint = m_pictures[size_t(item.picture)];
            if (paint) {
                // save/restore keeps the picture's transforms and clipping out of the items that
                // follow.
                painter.save();
                paint(painter, QRectF(item.x, item.y, item.w, item.h));
                painter.restore();
            }
            // The picture set its own pens and fonts.
            current = -1;
            break;
        }
        case PaintItem::Type::Check: {
            useStyle(item.style, false, item.pen);
            const QRectF r(item.x, item.y, item.w, item.h);
            painter.drawRect(r);
            if (item.checked) {
                // The tick is drawn at twice the frame's pen width, as two strokes at fixed
                // fractions of the box.
                painter.setPen(QPen(m_styles[item.style].colour, item.pen * 2));
                const QPointF a(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55);
                const QPointF b(r.left() + r.width() * 0.42, r.top() + r.height() * 0.8);
                const QPointF c(r.left() + r.width() * 0.82, r.top() + r.height() * 0.2);
                painter.drawLine(a, b);
                painter.drawLine(b, c);
                // This marks the painter's pen as no longer matching any style after the tick.
                current = -1;
            }
            break;
        }
        }
    }
}

} // namespace reports
