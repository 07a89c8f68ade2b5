#pragma once

// Driving the library's windows from a test that does not link the library: widgets are found
// by their component names, nested modal windows are handled when they come up.
#include "data/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

namespace wizdrv {

template <typename T = QWidget> T *child(QWidget *root, const QString &name)
{
    T *w = root ? root->findChild<T *>(name) : nullptr;
    if (!w) qWarning("no widget %s under %s", qPrintable(name), root ? qPrintable(root->objectName()) : "null");
    return w;
}

inline void click(QWidget *root, const QString &name)
{
    if (auto *b = child<QAbstractButton>(root, name)) b->click();
}

inline bool choose(QWidget *root, const QString &name, const QString &text)
{
    auto *c = child<QComboBox>(root, name);
    if (!c) return false;
    const int i = c->findText(text);
    c->setCurrentIndex(i);
    return i >= 0;
}

inline void chooseIndex(QWidget *root, const QString &name, int index)
{
    if (auto *c = child<QComboBox>(root, name)) c->setCurrentIndex(index);
}

inline QTreeWidgetItem *row(QTreeWidget *list, const QString &text)
{
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == text) return list->topLevelItem(i);
    }
    return nullptr;
}

// What a user does to a row of a list with check boxes: select it, then tick it.
inline void tick(QTreeWidget *list, QTreeWidgetItem *item, bool on = true)
{
    list->setCurrentItem(item);
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Runs step on the next modal window that comes up (from within its own event loop).
inline void onNextModal(std::function<void(QWidget *)> step)
{
    QWidget *before = QApplication::activeModalWidget();
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [timer, before, step, waited] {
        QWidget *m = QApplication::activeModalWidget();
        if ((m && m != before) || waited->elapsed() > 20000) {
            timer->stop();
            timer->deleteLater();
            step(m != before ? m : nullptr);
        }
    });
    timer->start();
}

// Closes every modal window left open after a failed check, so a failing test ends instead of
// waiting for a user.
struct Watchdog
{
    QTimer timer;
    explicit Watchdog(int ms = 120000)
    {
        timer.setInterval(ms);
        QObject::connect(&timer, &QTimer::timeout, [] {
            qWarning("watchdog: closing modal windows left open");
            while (QWidget *m = QApplication::activeModalWidget()) {
                Messages::answerNext(Messages::Answer::Yes);
                m->close();
                if (QApplication::activeModalWidget() == m) m->hide();
            }
        });
        timer.start();
    }
};

} // namespace wizdrv
