#pragma once

#include "crv_ui_widgets_export.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;
class TDMod;

// The one table of the program's windows: each editor is declared once (window class, record
// kind, dataset, factory, report), and everything that opens a window looks it up here: the main
// window's Edit, Insert and Maintain commands, the editors' create and maintain buttons, the
// action editor's "..." and the action lists. The program's hooks for reports, help and wizards
// live beside it, so windows never include each other or the program.
// A record asked for by number that its own list, filtered, does not hold: from an outstanding
// list, or from a record's action list while the Actions workspace filters by status.
inline const QString kRecordHiddenMessage =
    QStringLiteral("This record is hidden by the filter of its list. Show all records in that list to open it.");

namespace WindowTable {

// Modal results of every editor.
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

// Kinds of record editor, named after their base dataset's short name.
inline const QString Location = QStringLiteral("Location");
inline const QString Person = QStringLiteral("Person");
inline const QString Equipment = QStringLiteral("Eqpt");
inline const QString RiskAssessment = QStringLiteral("RA");
inline const QString DSEAssessment = QStringLiteral("DSEAss");
inline const QString EquipmentTest = QStringLiteral("EqptTest");
inline const QString Accident = QStringLiteral("AR");
inline const QString FirstAid = QStringLiteral("FA");
inline const QString CaseOfDisease = QStringLiteral("COD");
inline const QString Department = QStringLiteral("Department");
inline const QString Organisation = QStringLiteral("Org");
inline const QString Action = QStringLiteral("Action");

// Shows the window modally over parent and destroys it when it closes; returns its modal result.
// The dataset is already positioned (or inserting). Options: "hazard" (RA: the hazard to show).
using Factory = std::function<int(TDMod &dm, QWidget *parent, const QVariantMap &options)>;

struct WindowDecl
{
    QString windowClass; // "TFrmRA"
    QString kind;        // record kind, empty for windows that edit no record kind
    QString dataset;     // the dataset it edits, "pFIBDataSetRA"
    QString report;      // what its Print and Preview run, empty for none
    Factory open;
};

// Adds a declaration, replacing one of the same window class.
CRV_UI_WIDGETS_EXPORT void declare(const WindowDecl &decl);
CRV_UI_WIDGETS_EXPORT void remove(const QString &windowClass);
CRV_UI_WIDGETS_EXPORT const WindowDecl *byClass(const QString &windowClass);
CRV_UI_WIDGETS_EXPORT const WindowDecl *byKind(const QString &kind);
inline bool hasWindow(const QString &windowClass) { return byClass(windowClass) != nullptr; }
inline bool hasEditor(const QString &kind) { return byKind(kind) != nullptr; }

// kModalCancel when nothing is declared under the name.
CRV_UI_WIDGETS_EXPORT int open(const QString &windowClass, TDMod &dm, QWidget *parent, const QVariantMap &options = {});
CRV_UI_WIDGETS_EXPORT int openKind(const QString &kind, TDMod &dm, QWidget *parent, const QVariantMap &options = {});

// Editor windows open at this moment, by kind.
CRV_UI_WIDGETS_EXPORT void windowOpened(const QString &kind);
CRV_UI_WIDGETS_EXPORT void windowClosed(const QString &kind);
CRV_UI_WIDGETS_EXPORT int openWindows(const QString &kind);
inline bool actionEditorOpen() { return openWindows(Action) > 0; }

// RunReport of the report module: device "Screen" (preview) or "Printer".
using ReportRunner = std::function<void(QWidget *parent, const QString &report, const QString &device)>;
CRV_UI_WIDGETS_EXPORT void setReportRunner(ReportRunner runner);
CRV_UI_WIDGETS_EXPORT bool hasReportRunner();
CRV_UI_WIDGETS_EXPORT void runReport(QWidget *parent, const QString &report, const QString &device);

using HelpHandler = std::function<void()>;
CRV_UI_WIDGETS_EXPORT void setHelpHandler(HelpHandler handler);
CRV_UI_WIDGETS_EXPORT void showHelp();

// Wizard commands: "ActionWizRA", "ActionWizDSE", "ActionWizAcc", "ActionWizFA", "ActionWizIE".
// Returns after the wizard has closed.
using WizardRunner = std::function<void(QWidget *mainWindow, const QString &command)>;
CRV_UI_WIDGETS_EXPORT void setWizardRunner(WizardRunner runner);
CRV_UI_WIDGETS_EXPORT bool hasWizardRunner();
CRV_UI_WIDGETS_EXPORT void runWizard(QWidget *mainWindow, const QString &command);

// Workspace panels drawn by layers above the main window (the overview paints with the report
// engine). The factory makes the panel as a child of parent; a null factory removes it.
using PanelFactory = std::function<QWidget *(TDMod &dm, QWidget *parent)>;
CRV_UI_WIDGETS_EXPORT void declarePanel(const QString &panelClass, PanelFactory factory);
// Null when nothing is declared under the name.
CRV_UI_WIDGETS_EXPORT QWidget *createPanel(const QString &panelClass, TDMod &dm, QWidget *parent);

} // namespace WindowTable
