/*
 * Keeps each table and hook in a function-local static, so each one exists from its first use
 * without depending on the order of global constructors. Looking up an unknown kind gives a
 * default value: an empty opener, or a count of zero.
 */
#include "ui/editors/EditorRegistry.h"

namespace EditorRegistry {

namespace {
QHash<QString, Opener> &openers()
{
    static QHash<QString, Opener> map;
    return map;
}
QHash<QString, int> &windows()
{
    static QHash<QString, int> map;
    return map;
}
ReportRunner &reportRunner()
{
    static ReportRunner runner;
    return runner;
}
HelpHandler &helpHandler()
{
    static HelpHandler handler;
    return handler;
}
} // namespace

void setOpener(const QString &kind, Opener opener) { openers().insert(kind, std::move(opener)); }
// value() gives an empty std::function for an unknown kind, which tests false.
bool hasOpener(const QString &kind) { return bool(openers().value(kind)); }

int open(const QString &kind, TDMod &dm, QWidget *parent, const QVariantMap &options)
{
    const Opener o = openers().value(kind);
    return o ? o(dm, parent, options) : kModalCancel;
}

void windowOpened(const QString &kind) { ++windows()[kind]; }

void windowClosed(const QString &kind)
{
    int &n = windows()[kind];
    // The count never goes below zero: a close with no matching open leaves 0, not -1.
    n = qMax(0, n - 1);
}

int openWindows(const QString &kind) { return windows().value(kind); }

void setReportRunner(ReportRunner runner) { reportRunner() = std::move(runner); }

void runReport(const QString &report, const QString &device)
{
    // With no runner set, asking for a report does nothing.
    if (reportRunner())
        reportRunner()(report, device);
}

void setHelpHandler(HelpHandler handler) { helpHandler() = std::move(handler); }

void showHelp()
{
    // With no handler set, asking for help does nothing.
    if (helpHandler())
        helpHandler()();
}

} // namespace EditorRegistry
