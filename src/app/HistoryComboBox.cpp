/*
 * The combo box shows what LoginHistory returns and never edits its items directly: each remember
 * or forget goes through the history, which saves at once and hands back the new list, and
 * setEntries rebuilds the items from that list while keeping the typed text. Enter and focus loss
 * on the line edit, focus loss on the combo and activating an entry all remember the text, while
 * the context menu forgets it.
 */
#include "app/HistoryComboBox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

HistoryComboBox::HistoryComboBox(LoginHistory history, QWidget *parent) : QComboBox(parent), m_history(std::move(history))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Caps the items at the history's limit, so addItems can never show more than the history
    // keeps.
    setMaxCount(LoginHistory::kMaxEntries);
    setEntries(m_history.load());
    // The field starts blank even when the history has entries.
    setEditText(QString());
    // Key presses, focus loss and the context menu reach the line edit rather than the combo, so
    // they are caught here.
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::textActivated, this, [this](const QString &text) {
        // Let the combo finish its own selection before the list is rebuilt.
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                setEntries(m_history.remember(text));
                setEditText(text);
            },
            Qt::QueuedConnection);
    });
}

QStringList HistoryComboBox::entries() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.append(itemText(i));
    return out;
}

void HistoryComboBox::setEntries(const QStringList &entries)
{
    const QString text = currentText();
    // The blocker keeps the clear and refill from emitting index and text signals that could set
    // off another remember.
    const QSignalBlocker block(this);
    clear();
    addItems(entries);
    // No item is selected, and the saved text is put back, because clear() also empties the edit
    // text.
    setCurrentIndex(-1);
    setEditText(text);
}

void HistoryComboBox::rememberText()
{
    const QString text = currentText();
    if (text.isEmpty())
        return;
    setEntries(m_history.remember(text));
}

void HistoryComboBox::removeCurrentFromHistory()
{
    const QString text = currentText();
    setEntries(m_history.forget(text));
}

void HistoryComboBox::focusOutEvent(QFocusEvent *event)
{
    // The line edit's FocusOut also remembers, so this can run twice; the second call only saves
    // the same order again.
    QComboBox::focusOutEvent(event);
    rememberText();
}

bool HistoryComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                rememberText();
                emit enterPressed();
                // Consumed, so the combo's own Enter handling does not run.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            rememberText();
        } else if (event->type() == QEvent::ContextMenu) {
            auto *ce = static_cast<QContextMenuEvent *>(event);
            QMenu *menu = lineEdit()->createStandardContextMenu();
            menu->addSeparator();
            menu->addAction(QStringLiteral("&Remove item from history list"), this,
                            &HistoryComboBox::removeCurrentFromHistory);
            menu->exec(ce->globalPos());
            delete menu;
            // Consumed, so the line edit does not show its standard menu as well.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
