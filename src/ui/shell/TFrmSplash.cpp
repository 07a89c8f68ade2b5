/*
 * Shows a frameless, modal splash dialog of fixed size, with the product picture on the left, the
 * logo at top right, and the title with the version text beneath it. OK or the single-shot timer
 * closes it with accept, while a left click on the bare background closes it with reject. It is
 * centred on the available area of its screen.
 */
#include "ui/shell/TFrmSplash.h"
#include "ui/shell/ProductArt.h"
#include "ui/shell/ProductTitle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TFrmSplash::TFrmSplash(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TFrmSplash"));
    setModal(true);
    setFixedSize(541, 486);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    ImagePicture = new QLabel(this);
    ImagePicture->setPixmap(ProductArt::picture(400));
    ImagePicture->setGeometry(0, 0, 400, 400);
    ImageLogo = new QLabel(this);
    ImageLogo->setPixmap(ProductArt::logo(125));
    // x = 541 − 125 − 8 = 408, the same left edge as the title label, so both sit in the column to
    // the right of the 400-pixel picture.
    ImageLogo->setGeometry(541 - 125 - 8, 8, 125, 125);
    LabelTitle = new QLabel(productTitle() + QStringLiteral("\n") + productVersionText(), this);
    LabelTitle->setGeometry(408, 150, 125, 60);
    LabelTitle->setAlignment(Qt::AlignCenter);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    // The button lands at 451, 446, leaving a 15-pixel margin on the right and a 15-pixel margin
    // below.
    BtnOK->setGeometry(541 - 90, 486 - 40, 75, 25);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    // When this fires, the dialog closes exactly as if OK had been pressed.
    Timer1->setInterval(kTimeoutMs);
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
    Timer1->start();

    // The available geometry leaves out task bars. When no screen is known, the dialog keeps its
    // default position.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrmSplash::mousePressEvent(QMouseEvent *event)
{
    // Labels pass their clicks on; only the bare background counts as Cancel.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        reject();
        return;
    }
    // Other buttons, and clicks on children, get the dialog's normal handling.
    QDialog::mousePressEvent(event);
}
