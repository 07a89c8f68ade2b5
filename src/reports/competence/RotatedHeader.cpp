/*
 * Draws horizontal header sections with their text turned to read upwards. The header's height
 * comes from the longest skill name, and every column gets one fixed width. Each section's font
 * comes from the model's FontRole, so bold skills stay bold here, and the current column's name is
 * also underlined.
 */
#include "reports/competence/RotatedHeader.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

RotatedHeader::RotatedHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Fixed mode keeps every column at the default size set next and stops the user from dragging
    // columns wider.
    setSectionResizeMode(QHeaderView::Fixed);
    // Room for an expiring cell's mark and days left ("! 365").
    setDefaultSectionSize(
        std::max(fontMetrics().height() + 14, fontMetrics().horizontalAdvance(QStringLiteral("! 365")) + 12));
    setHighlightSections(true);
    // Layout checks measure the names against the header's height, not the column's width.
    setProperty("textUpwards", true);
}

QFont RotatedHeader::sectionFont(int logicalIndex) const
{
    const QVariant f = model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole) : QVariant();
    return f.canConvert<QFont>() ? f.value<QFont>() : font();
}

QSize RotatedHeader::sizeHint() const
{
    // The height is the widest name, measured in its own section font, plus 12 of margin, clamped
    // to 40..220. A 150-pixel name gives 162; a 300-pixel name gives 220.
    int longest = 0;
    if (model()) {
        for (int c = 0; c < model()->columnCount(); ++c) {
            longest = std::max(
                longest, QFontMetrics(sectionFont(c))
                             .horizontalAdvance(model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
        }
    }
    // Long names are cut in the header and read in full in the tooltip.
    return QSize(QHeaderView::sizeHint().width(), std::clamp(longest + 12, 40, 220));
}

void RotatedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    QFont f = sectionFont(logicalIndex);
    const bool current = selectionModel() && selectionModel()->currentIndex().column() == logicalIndex;
    if (current) f.setUnderline(true);
    painter->setFont(f);
    painter->setPen(palette().color(QPalette::ButtonText));
    const QString text =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    // The origin moves to the section's bottom centre and the painter turns a quarter
    // anticlockwise. After that, x runs up the section's height and y runs across its width. The
    // text rect is centred on the column and leaves 4 pixels at each end.
    painter->translate(rect.left() + rect.width() / 2.0, rect.bottom() - 4);
    painter->rotate(-90);
    const QString shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, rect.height() - 8);
    painter->drawText(QRectF(0, -rect.width() / 2.0, rect.height() - 8, rect.width()), Qt::AlignLeft | Qt::AlignVCenter,
                      shown);
    painter->restore();
}
