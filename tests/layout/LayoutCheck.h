#pragma once

// Looks at a shown window as a demanding user would: every text a field or label shows is
// whole, every grid header fits its column and every value of a fixed list its cell, the window
// fits the screen, no widget hangs out of its parent, no page scrolls sideways and nothing lies
// beyond a scroll area's view without a scroll bar to reach it. Tabs are visited one by one. Failures name the window,
// the tab, the widget and the text, so whoever owns the window can act on them.
#include <QSet>
#include <QSize>
#include <QStringList>

class QWidget;

namespace layoutcheck {

class Checker
{
public:
    // name: how failures call the window ("TFrmRA", "TFrameOrg").
    explicit Checker(const QString &name) : m_name(name) {}

    // The window's size against the screen, then every widget of every tab.
    void checkWindow(QWidget *window);
    // One widget and what it contains, without the window's size.
    void checkTree(QWidget *root, const QString &where = {});

    // For short lists: every column in view without scrolling sideways, and every cell's text
    // whole (on several lines where the grid wraps).
    void checkCellsWhole(QWidget *tableView, const QString &where);
    // Every column of a grid in view without scrolling sideways (the values may elide).
    void checkColumnsInView(QWidget *tableView, const QString &where);

    // Failures found in a window this one opened.
    void add(const QStringList &failures) { m_failures += failures; }
    const QStringList &failures() const { return m_failures; }
    QString report() const { return m_failures.join(QLatin1Char('\n')); }

    // With CRV_LAYOUT_SHOTS naming a folder, every window and tab visited is grabbed there.
    static void shot(QWidget *window, const QString &name);

private:
    void visit(QWidget *w, const QString &where);
    void checkWidget(QWidget *w, const QString &where);
    void checkPlacement(QWidget *w, const QString &where);
    void checkLineEdit(QWidget *w, const QString &where);
    void checkComboBox(QWidget *w, const QString &where);
    void checkLabel(QWidget *w, const QString &where);
    void checkTick(QWidget *w, const QString &where);
    void checkHeaders(QWidget *view, const QString &where);
    void checkTabBar(QWidget *bar, const QString &where);
    void checkScrollArea(QWidget *area, const QString &where);
    void fail(const QString &where, QWidget *w, const QString &what);

    QString m_name;
    QStringList m_failures;
    QSet<QString> m_seen; // a widget's fault once, where it was first seen
    QWidget *m_window = nullptr;
};

// Lets queued layout requests run, so geometries are final.
void settle();

// The room a window has: the screen's available area less the frame the desktop adds (the
// headless platform draws none).
QSize frameAllowance();

} // namespace layoutcheck
