#pragma once

#include <QString>

#include <functional>

class QWidget;
class TDMod;

// Where later parts plug into the main window: record editors, lookup list editors and the
// options and password windows by window name ("TFrmRA", "TFrmHazard", "TFrmOptions",
// "TFrmChangePassword"), reports for Print and Preview, and the wizard commands.
namespace MainHooks {

// Shows the window modally over parent and returns when it has closed. The dataset is already
// positioned (or inserting) when an editor is opened.
using WindowOpener = std::function<void(QWidget *parent, TDMod &dm)>;
void registerWindow(const QString &windowName, WindowOpener opener);
void unregisterWindow(const QString &windowName);
WindowOpener window(const QString &windowName);

// RunReport: reportName e.g. "ppReportRAList", device "Printer" or "Screen".
using ReportRunner = std::function<void(QWidget *parent, TDMod &dm, const QString &reportName, const QString &device)>;
void setReportRunner(ReportRunner runner);
ReportRunner reportRunner();

// Wizard commands: "ActionWizRA", "ActionWizDSE", "ActionWizAcc", "ActionWizFA", "ActionWizIE".
// The runner returns after the wizard has closed; the main window does nothing else.
using WizardRunner = std::function<void(QWidget *mainWindow, const QString &command)>;
void setWizardRunner(WizardRunner runner);
WizardRunner wizardRunner();

} // namespace MainHooks
