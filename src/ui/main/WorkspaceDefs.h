#pragma once

#include "ui/widgets/DatasetTableModel.h"
#include "ui/widgets/Icons.h"

#include <QString>
#include <QVector>

// The workspaces of the main window and their panels, declared as data; TFramePanel builds
// any of them.

struct DetailBox
{
    QString field;
    QString label; // shown before the box; empty for none
    bool memo = false;
};

struct DetailGroup
{
    QString title;
    QVector<DetailBox> boxes;
};

struct FilterItem
{
    QString caption;
    QString expression; // empty: the filter is switched off
};

struct PanelDef
{
    int code = 0;
    QString className; // "TFrameDep"
    QString title;
    QString dataset;   // "pFIBDataSet..."
    bool hasGrid = true;
    QVector<GridColumn> columns;
    QVector<DetailGroup> details;
    QVector<FilterItem> filters;
    // A number field: rows where it is below zero are overdue and drawn in red.
    QString overdueField;
    // The accident panel's second grid (injured persons of the current accident).
    QString secondDataset;
    QVector<GridColumn> secondColumns;
};

// One row of the workspace table.
struct WorkspaceDef
{
    int code = 0;
    QString currentList;  // dataset bound after opening; empty for home
    QString editor;       // window opened by Edit and Insert
    QString baseDataset;  // outstanding workspaces: where the record is located and inserted
    QString keyField;     // outstanding workspaces: key read from the row and located
    bool keyAsText = false;
    QString printReport;
    QString previewReport;
    // A panel made outside the main window, looked up in the table of windows; such a workspace
    // shows no list.
    QString panelClass;
};

namespace WorkspaceDefs {

enum Code {
    Organisation = 1, Departments, Locations, Personnel, Equipment, RiskAssessments, Actions, AccidentReports,
    DiseaseReports, FirstAidReports, DSEAssessments, EquipmentTests,
    Home = 20, OutActions, OutRA, OutDSE, OutEqpt, OutSkills, OutRIDDOR, Overview
};

bool exists(int code);
const PanelDef *panel(int code); // null for home and unknown codes
const WorkspaceDef *workspace(int code);
QList<int> codes();
// The datasets a workspace opens, in order, after the organisation dataset.
// Returns the workspace codes for OpenWorkspaceDataSets; outstanding=true first opens the outstanding lists.
QList<int> openingOrder(int code, bool *outstanding);
// Lists the search controls may sort in memory.
bool isSortable(const QString &datasetName);
// The picture of a workspace in the group bar and the View menu (an outstanding list shows its
// kind of record), and of a wizard command.
Icons::Id picture(int code);
Icons::Id wizardPicture(const QString &command);

} // namespace WorkspaceDefs
