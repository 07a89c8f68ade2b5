/*
 * Draws the product's pictures with QPainter at any requested size, so no image files are needed.
 * One helper paints a green shield with a dark blue outline and a white cross. picture() puts that
 * shield on a pale blue vertical gradient above two lines of title text. logo() draws the shield
 * alone on a transparent square, and programIcon() collects logo() at several sizes into one icon.
 */
#include "ui/shell/ProductArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ProductArt {

namespace {

// The outline runs from the top centre to the right shoulder at 18% of the height, curves down to
// the bottom point, and mirrors back up to the left shoulder; closeSubpath joins it to the start.
void drawShield(QPainter &p, const QRectF &r, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    path.lineTo(r.right(), r.top() + r.height() * 0.18);
    path.cubicTo(r.right(), r.top() + r.height() * 0.65, r.center().x() + r.width() * 0.2, r.bottom() - r.height() * 0.1,
                 r.center().x(), r.bottom());
    path.cubicTo(r.center().x() - r.width() * 0.2, r.bottom() - r.height() * 0.1, r.left(), r.top() + r.height() * 0.65,
                 r.left(), r.top() + r.height() * 0.18);
    path.closeSubpath();
    // The pen is a fortieth of the width but at least 1, so a 16-pixel logo still gets a visible
    // edge.
    p.setPen(QPen(QColor(20, 60, 110), qMax(1.0, r.width() / 40)));
    p.setBrush(fill);
    p.drawPath(path);
    // A cross: health and safety.
    const double w = r.width() * 0.14;
    const QPointF c(r.center().x(), r.top() + r.height() * 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Both bars are w wide and 3.2w long, centred at 45% of the height; a 40-wide shield gives w =
    // 5.6 and bars about 17.9 long.
    p.drawRect(QRectF(c.x() - w / 2, c.y() - w * 1.6, w, w * 3.2));
    p.drawRect(QRectF(c.x() - w * 1.6, c.y() - w / 2, w * 3.2, w));
}

} // namespace

QPixmap picture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, QColor(232, 241, 250));
    g.setColorAt(1, QColor(190, 214, 238));
    p.fillRect(pm.rect(), g);
    // Layout in fractions of size: the shield fills 30–70% across and 12–62% down, the title takes
    // 66–80% and the subtitle 80–90%.
    drawShield(p, QRectF(size * 0.3, size * 0.12, size * 0.4, size * 0.5), QColor(46, 125, 50));
    QFont f = p.font();
    // At size 400 the title is 40 pixels and the subtitle 400/24 = 16 pixels, with integer
    // division; small sizes are held at 8 and 6 pixels.
    f.setPixelSize(qMax(8, size / 10));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(20, 60, 110));
    p.drawText(QRectF(0, size * 0.66, size, size * 0.14), Qt::AlignCenter, QStringLiteral("Corvane 2008"));
    f.setPixelSize(qMax(6, size / 24));
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, size * 0.8, size, size * 0.1), Qt::AlignCenter, QStringLiteral("Health and Safety Records"));
    return pm;
}

QPixmap logo(int size)
{
    QPixmap pm(size, size);
    // The transparent fill lets the logo sit on any background.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawShield(p, QRectF(size * 0.1, size * 0.05, size * 0.8, size * 0.9), QColor(46, 125, 50));
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    // QIcon picks whichever of these pixmaps best fits the size a menu or task bar asks for.
    for (int s : {16, 24, 32, 48, 64})
        icon.addPixmap(logo(s));
    return icon;
}

} // namespace ProductArt
