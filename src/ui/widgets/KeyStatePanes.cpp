/*
 * Four sunken label panes sit in a row, and the widget installs itself as an application-wide
 * event filter. The filter counts each non-repeated lock or Insert press once, flips that key's
 * flag in m_on and calls refresh(), which rewrites every pane's text and enabled state. isOn() and
 * paneText() read the same m_on flags. The destructor removes the filter again so the application
 * does not keep calling a destroyed object.
 */
#include "ui/widgets/KeyStatePanes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

KeyStatePanes::KeyStatePanes(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QLabel *&pane : m_panes) {
        pane = new QLabel(this);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // Every pane's minimum width comes from "SCRL", the longest caption, plus 10 pixels, so
        // the row stays the same width when the Insert pane switches between "INS" and "OVR".
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 10);
        layout->addWidget(pane);
    }
    // The filter is application-wide so that presses are seen whichever widget has focus, not only
    // those aimed at the panes.
    qApp->installEventFilter(this);
    refresh();
}

KeyStatePanes::~KeyStatePanes() { qApp->removeEventFilter(this); }

QString KeyStatePanes::paneText(Key key) const
{
    switch (key) {
    case CapsLock: return QStringLiteral("CAPS");
    // Insert shows its mode in the text. refresh() also disables the pane when Insert is off, so
    // "OVR" appears greyed.
    case Insert: return m_on[Insert] ? QStringLiteral("INS") : QStringLiteral("OVR");
    case NumLock: return QStringLiteral("NUM");
    case ScrollLock: return QStringLiteral("SCRL");
    }
    return QString();
}

bool KeyStatePanes::eventFilter(QObject *watched, QEvent *event)
{
    // One application-wide filter sees each key once per widget it passes through; count the
    // press only where it is first delivered.
    QWidget *focus = QApplication::focusWidget();
    // An unhandled key press is delivered again to each parent widget, and the filter sees every
    // delivery. Only the delivery to the focus widget counts, or to a window when nothing has
    // focus, so one press toggles a key once rather than once per parent.
    const bool firstDelivery = focus ? watched == focus
                                     : watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow();
    if (event->type() == QEvent::KeyPress && firstDelivery) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Holding a key produces auto-repeat presses; skipping them makes a held Caps Lock toggle
        // once.
        if (!key->isAutoRepeat()) {
            int which = -1;
            switch (key->key()) {
            case Qt::Key_CapsLock: which = CapsLock; break;
            case Qt::Key_Insert: which = Insert; break;
            case Qt::Key_NumLock: which = NumLock; break;
            case Qt::Key_ScrollLock: which = ScrollLock; break;
            default: break;
            }
            if (which >= 0) {
                m_on[which] = !m_on[which];
                refresh();
            }
        }
    }
    // The base implementation is returned, so the filter does not swallow the event itself and the
    // key still reaches its widget.
    return QWidget::eventFilter(watched, event);
}

void KeyStatePanes::refresh()
{
    // k runs 0 to 3, matching the order of the Key enum and the two four-element arrays.
    for (int k = 0; k < 4; ++k) {
        m_panes[k]->setText(paneText(Key(k)));
        // A disabled label is drawn greyed, which is how a key that is off is shown.
        m_panes[k]->setEnabled(m_on[k]);
    }
}
