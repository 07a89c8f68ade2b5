/*
 * Creates a fixed-height label styled as a panel title bar and parented to the caller's widget,
 * which places it in its layout.
 */
#include "ui/widgets/PanelTitle.h"

#include <QLabel>

QLabel *panelTitleBar(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("TitleBar"));
    title->setFixedHeight(25);
    // Without auto-fill the label would not paint the Window colour set below, and the parent's
    // background would show through.
    title->setAutoFillBackground(true);
    QPalette tp = title->palette();
    // The colour is taken from the Active group's highlight, so the bar keeps the active caption
    // colour even while the window is inactive.
    tp.setColor(QPalette::Window, tp.color(QPalette::Active, QPalette::Highlight));
    tp.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(tp);
    QFont tf = title->font();
    tf.setPixelSize(13);
    title->setFont(tf);
    title->setContentsMargins(6, 0, 6, 0);
    return title;
}
