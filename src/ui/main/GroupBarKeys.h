#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// The group bar's underlined letters. Alt+letter belongs to the menu bar, as on every desktop:
// the items give up their own shortcuts, and the letters work only while the group bar has the
// focus. A letter two items share moves the focus between them; a letter of one item opens it.
class GroupBarKeys : public QObject
{
    Q_OBJECT
public:
    GroupBarKeys(QWidget *bar, const QList<QAbstractButton *> &items);

    // Call after an item's caption changes: the caption's letter would be taken again.
    void release(QAbstractButton *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAbstractButton *> itemsFor(const QKeyEvent *key) const;

    QList<QPointer<QAbstractButton>> m_items;
};
