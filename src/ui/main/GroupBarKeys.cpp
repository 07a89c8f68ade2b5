/*
 * Watches Alt+letter presses on the group bar and on every child it has when constructed. Widgets
 * added later are not watched. The items' own shortcuts are cleared, so outside the bar Alt+letter
 * reaches the menu bar. Items are held as QPointer, so a deleted item reads as null and is
 * skipped.
 */
#include "ui/main/GroupBarKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

GroupBarKeys::GroupBarKeys(QWidget *bar, const QList<QAbstractButton *> &items) : QObject(bar)
{
    bar->installEventFilter(this);
    for (QWidget *w : bar->findChildren<QWidget *>())
        w->installEventFilter(this);
    for (QAbstractButton *b : items) {
        m_items.append(b);
        release(b);
    }
}

void GroupBarKeys::release(QAbstractButton *item)
{
    item->setShortcut(QKeySequence());
}

QList<QAbstractButton *> GroupBarKeys::itemsFor(const QKeyEvent *key) const
{
    QList<QAbstractButton *> out;
    // Only Alt on its own counts, with the keypad flag ignored, so Alt+Shift+letter matches
    // nothing.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return out;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    for (QAbstractButton *b : m_items) {
        // Matches the mnemonic of the caption's underlined letter, and only for items that are
        // visible and enabled.
        if (b && b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed) out.append(b);
    }
    return out;
}

bool GroupBarKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QList<QAbstractButton *> items = itemsFor(key);
    if (items.isEmpty()) return false;
    // Taken from the menu bar's shortcut while the group bar has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    Q_UNUSED(watched);
    if (items.size() == 1) {
        items.first()->setFocus(Qt::ShortcutFocusReason);
        items.first()->click();
        return true;
    }
    const qsizetype at = items.indexOf(qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
    // Moves the focus to the match after the focused one. When the focus is on none of them,
    // indexOf gives -1, so the first match gets it.
    items.at((at + 1) % items.size())->setFocus(Qt::ShortcutFocusReason);
    return true;
}
