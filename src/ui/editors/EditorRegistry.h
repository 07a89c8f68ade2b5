#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;
class TDMod;

// What editors share across the program: who opens which kind of record editor, which editor
// windows are open now, and the hooks the program sets (reports, help).
namespace EditorRegistry {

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

// Opens an editor modally on its dataset's current record (the caller positions or inserts
// first) and destroys it when it returns. Options: "hazard" (RA: the hazard row to show).
using Opener = std::function<int(TDMod &dm, QWidget *parent, const QVariantMap &options)>;

void setOpener(const QString &kind, Opener opener);
bool hasOpener(const QString &kind);
// kModalCancel when the kind has no editor yet.
int open(const QString &kind, TDMod &dm, QWidget *parent, const QVariantMap &options = {});

// Editor windows open at this moment, by kind.
void windowOpened(const QString &kind);
void windowClosed(const QString &kind);
int openWindows(const QString &kind);
inline bool actionEditorOpen() { return openWindows(Action) > 0; }

// Runs a report of the report module by name on "Screen" (preview) or "Printer".
using ReportRunner = std::function<void(const QString &report, const QString &device)>;
void setReportRunner(ReportRunner runner);
void runReport(const QString &report, const QString &device);

using HelpHandler = std::function<void()>;
void setHelpHandler(HelpHandler handler);
void showHelp();

} // namespace EditorRegistry
