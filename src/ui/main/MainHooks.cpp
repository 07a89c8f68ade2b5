/*
 * The registry is a function-local static, built on first use. Registering a window name again
 * replaces its opener. window returns an empty std::function for a name never registered, as do
 * runners never set, so a caller must test the result before calling it.
 */
#include "ui/main/MainHooks.h"

#include <QHash>

namespace MainHooks {

namespace {
struct Registry
{
    QHash<QString, WindowOpener> windows;
    ReportRunner reports;
    WizardRunner wizards;
};
Registry &registry()
{
    static Registry r;
    return r;
}
} // namespace

void registerWindow(const QString &windowName, WindowOpener opener) { registry().windows.insert(windowName, std::move(opener)); }
void unregisterWindow(const QString &windowName) { registry().windows.remove(windowName); }
WindowOpener window(const QString &windowName) { return registry().windows.value(windowName); }
void setReportRunner(ReportRunner runner) { registry().reports = std::move(runner); }
ReportRunner reportRunner() { return registry().reports; }
void setWizardRunner(WizardRunner runner) { registry().wizards = std::move(runner); }
WizardRunner wizardRunner() { return registry().wizards; }

} // namespace MainHooks
