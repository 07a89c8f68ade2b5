/*
 * A single process-wide Table, created on first use, holds the window declarations, the count of
 * open editors by kind, the report, help and wizard hooks, and the panel factories by class.
 * Lookups return pointers into the declaration list. open() and openKind() copy the factory before
 * calling it, and the hooks are also copied before they are called; an unset hook does nothing.
 */
#include "ui/widgets/WindowTable.h"

#include <QHash>
#include <QList>

namespace WindowTable {

namespace {
struct Table
{
    QList<WindowDecl> windows;
    // Keyed by record kind. Only windowOpened and windowClosed change it.
    QHash<QString, int> openCounts;
    ReportRunner reports;
    HelpHandler help;
    WizardRunner wizards;
    QHash<QString, PanelFactory> panels;
};
Table &table()
{
    // A function-local static is built on its first use, so a declaration made while another
    // library initialises finds the table already constructed.
    static Table t;
    return t;
}
} // namespace

void declare(const WindowDecl &decl)
{
    // Removing first keeps each window class in the list once. A redeclared class moves to the end
    // of the list.
    remove(decl.windowClass);
    table().windows.append(decl);
}

void remove(const QString &windowClass)
{
    // Removing entries can invalidate WindowDecl pointers returned earlier by byClass or byKind.
    table().windows.removeIf([&](const WindowDecl &d) { return d.windowClass == windowClass; });
}

const WindowDecl *byClass(const QString &windowClass)
{
    for (const WindowDecl &d : std::as_const(table().windows))
        if (d.windowClass == windowClass)
            return &d;
    return nullptr;
}

const WindowDecl *byKind(const QString &kind)
{
    // An empty kind is rejected, so windows declared without a kind are never found by kind.
    if (kind.isEmpty())
        return nullptr;
    // If two declarations share a kind, the first in the list wins.
    for (const WindowDecl &d : std::as_const(table().windows))
        if (d.kind == kind)
            return &d;
    return nullptr;
}

namespace {
int run(const WindowDecl *d, TDMod &dm, QWidget *parent, const QVariantMap &options)
{
    if (!d || !d->open)
        return kModalCancel;
    // A copy: the window may declare or remove entries while it is open.
    const Factory f = d->open;
    return f(dm, parent, options);
}
} // namespace

int open(const QString &windowClass, TDMod &dm, QWidget *parent, const QVariantMap &options)
{
    return run(byClass(windowClass), dm, parent, options);
}

int openKind(const QString &kind, TDMod &dm, QWidget *parent, const QVariantMap &options)
{
    return run(byKind(kind), dm, parent, options);
}

// operator[] inserts a zero count for a new kind before it is incremented.
void windowOpened(const QString &kind) { ++table().openCounts[kind]; }

void windowClosed(const QString &kind)
{
    int &n = table().openCounts[kind];
    // The count is clamped at zero: one open followed by two closes leaves 0, not -1.
    n = qMax(0, n - 1);
}

// value() gives 0 for a kind never opened, without inserting it.
int openWindows(const QString &kind) { return table().openCounts.value(kind); }

void setReportRunner(ReportRunner runner) { table().reports = std::move(runner); }
bool hasReportRunner() { return bool(table().reports); }

void runReport(QWidget *parent, const QString &report, const QString &device)
{
    // The hook is copied before the call, as in run(). An unset runner does nothing.
    if (const ReportRunner r = table().reports)
        r(parent, report, device);
}

void setHelpHandler(HelpHandler handler) { table().help = std::move(handler); }

void showHelp()
{
    if (const HelpHandler h = table().help)
        h();
}

void setWizardRunner(WizardRunner runner) { table().wizards = std::move(runner); }
bool hasWizardRunner() { return bool(table().wizards); }

void runWizard(QWidget *mainWindow, const QString &command)
{
    if (const WizardRunner w = table().wizards)
        w(mainWindow, command);
}

void declarePanel(const QString &panelClass, PanelFactory factory)
{
    // An empty factory removes the class, so a later createPanel for it returns null.
    if (factory)
        table().panels.insert(panelClass, std::move(factory));
    else
        table().panels.remove(panelClass);
}

QWidget *createPanel(const QString &panelClass, TDMod &dm, QWidget *parent)
{
    // value() returns an empty function for an unknown class, which makes the result nullptr.
    const PanelFactory make = table().panels.value(panelClass);
    return make ? make(dm, parent) : nullptr;
}

} // namespace WindowTable
