/*
 * Implements the row-wrapping layout: each entry pairs a layout item with a stretch weight and a
 * flag for taking spare height. One routine, arrange, both measures and places. heightForWidth
 * calls it with apply false on a zero-height rect, and setGeometry calls it with apply true.
 * sizeHint asks for every visible box on one row, while minimumSize asks only for the widest and
 * tallest single box. The layout owns its items and deletes them in the destructor.
 */
#include "ui/main/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    // takeAt shifts the list down, so index 0 is taken until it returns nullptr on the empty list.
    // Deleting a QWidgetItem leaves its widget alive under the parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addBox(QWidget *w, int stretch, bool growsVertically)
{
    // Makes w a child of the layout's parent widget so that it shows and is deleted with the
    // panel.
    addChildWidget(w);
    // A negative stretch is clamped to 0, and a box with stretch 0 keeps its preferred width even
    // when its row has spare room.
    m_items.append({new QWidgetItem(w), qMax(0, stretch), growsVertically});
    invalidate();
}

void FlowLayout::addItem(QLayoutItem *item)
{
    // Items that arrive through QLayout's generic path get stretch 1 and no vertical growth.
    m_items.append({item, 1, false});
    invalidate();
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index).item;
    invalidate();
    return item;
}

int FlowLayout::preferredWidth(const Entry &e) const
{
    // The larger of hint and minimum, so a box whose minimum width was raised (as
    // TFramePanel::fitBox does) is never placed narrower than that minimum.
    return qMax(e.item->sizeHint().width(), e.item->minimumSize().width());
}

QSize FlowLayout::sizeHint() const
{
    // Sums the visible widths with spacing between them, e.g. 100 and 150 with spacing 6 give 256
    // before margins. The height is whatever arrange needs at that width.
    int width = 0;
    for (const Entry &e : m_items) {
        if (!e.item->isEmpty())
            width += preferredWidth(e) + (width > 0 ? spacing() : 0);
    }
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return QSize(width, heightForWidth(width));
}

QSize FlowLayout::minimumSize() const
{
    // The widest box must fit; the height follows from the width (heightForWidth).
    int width = 0, height = 0;
    for (const Entry &e : m_items) {
        if (e.item->isEmpty())
            continue;
        // Each box can sit on a row of its own, so only the widest box sets the minimum width and
        // only the tallest sets the minimum height.
        width = qMax(width, e.item->minimumSize().width());
        height = qMax(height, e.item->minimumSize().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

// A measuring pass that moves nothing. The height it returns includes the top and bottom margins.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    // A negative spacing means none was set, so 6 pixels is used.
    const int gap = spacing() < 0 ? 6 : spacing();

    // Rows of entries at their preferred widths.
    QList<QList<int>> rows;
    int x = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).item->isEmpty())
            continue;
        const int w = preferredWidth(m_items.at(i));
        // A new row starts when there is none yet or when the next box would overflow. The x > 0
        // test keeps an over-wide box alone on its row rather than opening an empty row first.
        // Example: with area 300, gap 6 and widths 120, 120, 100, x reaches 246, and 246+6+100=352
        // > 300, so the third box wraps.
        if (rows.isEmpty() || (x > 0 && x + gap + w > area.width())) {
            rows.append(QList<int>());
            x = 0;
        }
        rows.last().append(i);
        x += (x > 0 ? gap : 0) + w;
    }

    struct Row
    {
        QList<int> widths;
        int height = 0;
        bool grows = false;
    };
    QList<Row> placed;
    int used = 0;
    for (const QList<int> &row : std::as_const(rows)) {
        Row r;
        int total = gap * int(row.size() - 1);
        qint64 weights = 0;
        for (int i : row) {
            r.widths.append(preferredWidth(m_items.at(i)));
            total += r.widths.last();
            weights += qint64(m_items.at(i).stretch) * r.widths.last();
        }
        // Example: area 300, boxes 100 and 150 both with stretch 1, gap 6. Then total is 256,
        // spare is 44 and weights is 250, so the boxes gain 44*100/250=17 and 44*150/250=26. The
        // pixel lost to integer division is left unused.
        int spare = area.width() - total;
        if (spare > 0 && weights > 0) {
            // Wider boxes take more of the spare width, boxes with more stretch more again.
            const QList<int> base = r.widths;
            for (int k = 0; k < row.size(); ++k)
                r.widths[k] += int(spare * qint64(m_items.at(row.at(k)).stretch) * base.at(k) / weights);
        } else if (spare < 0) {
            // A box alone on its row and wider than the room: as narrow as it may be.
            for (int k = 0; k < row.size(); ++k)
                r.widths[k] = qMax(m_items.at(row.at(k)).item->minimumSize().width(), r.widths[k] + spare / int(row.size()));
        }
        for (int k = 0; k < row.size(); ++k) {
            const Entry &e = m_items.at(row.at(k));
            // A box's height comes from heightForWidth at its final width where supported,
            // otherwise from its hint, and never falls below its minimum. The row takes the
            // tallest of them.
            const int h = e.item->hasHeightForWidth() ? e.item->heightForWidth(r.widths[k]) : e.item->sizeHint().height();
            r.height = qMax(r.height, qMax(h, e.item->minimumSize().height()));
            r.grows = r.grows || e.grows;
        }
        // used is the sum of the row heights plus one gap between each pair of rows.
        used += r.height + (placed.isEmpty() ? 0 : gap);
        placed.append(r);
    }

    if (apply) {
        // Spare height is dealt out as spare divided by the growing rows still left, so the
        // remainder lands on later rows. Example: 100 spare over 3 rows gives 33, then 67/2=33,
        // then 34.
        int spare = area.height() - used;
        int growing = 0;
        for (const Row &r : std::as_const(placed))
            growing += r.grows ? 1 : 0;
        int y = area.y();
        for (int n = 0; n < placed.size(); ++n) {
            Row &r = placed[n];
            if (spare > 0 && r.grows && growing > 0) {
                const int extra = spare / growing;
                r.height += extra;
                spare -= extra;
                --growing;
            }
            int xx = area.x();
            for (int k = 0; k < rows.at(n).size(); ++k) {
                // Every box gets the full row height, and x moves on by its width plus the gap.
                m_items.at(rows.at(n).at(k)).item->setGeometry(QRect(xx, y, r.widths.at(k), r.height));
                xx += r.widths.at(k) + gap;
            }
            y += r.height + gap;
        }
    }
    // The natural height, without the spare height handed to growing rows, which is what
    // heightForWidth needs.
    return used + m.top() + m.bottom();
}
