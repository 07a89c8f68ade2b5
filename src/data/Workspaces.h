#pragma once

#include "crv_data_export.h"

#include <QList>
#include <QString>
#include <QStringList>

// The workspaces of the main window, declared as data. The codes are the program's own
// numbers for them: stored settings and the wizards' callers use them, so they never change.
namespace Workspace {

enum Code : int
{
    None = 0,
    Organisation = 1,
    Departments = 2,
    Locations = 3,
    Personnel = 4,
    Equipment = 5,
    RiskAssessments = 6,
    Actions = 7,
    AccidentReports = 8,
    DiseaseReports = 9,
    FirstAidReports = 10,
    DSEAssessments = 11,
    EquipmentTests = 12,
    Home = 20,
    OutActions = 21,
    OutRA = 22,
    OutDSE = 23,
    OutEqpt = 24,
    OutSkills = 25,
    OutRIDDOR = 26,
    Overview = 27,
    Competence = 28,
};

} // namespace Workspace

// One row of the workspace table.
struct WorkspaceDef
{
    Workspace::Code code = Workspace::None;
    QString currentList; // dataset bound after opening; empty for home
    QString editor;      // window opened by Edit and Insert
    QString baseDataset; // outstanding workspaces: where the record is located and inserted
    QString keyField;    // outstanding workspaces: key read from the row and located
    bool keyAsText = false;
    QString printReport;
    QString previewReport;
    // What TDMod::OpenWorkspaceDataSets opens for this code, in order ("Department" stands for
    // pFIBDataSetDepartment): the lists the workspace, its editors and its reports read.
    QStringList datasets;
    // Switching to the workspace opens the outstanding lists first (when set), then the datasets
    // of these workspaces in order.
    bool opensOutstanding = false;
    QList<Workspace::Code> opens;
    // A panel made outside the main window, looked up in the table of windows; such a workspace
    // shows no list.
    QString panelClass;
};

namespace Workspace {

// Null for a code no workspace has.
CRV_DATA_EXPORT const WorkspaceDef *definition(int code);
CRV_DATA_EXPORT QList<Code> codes();
// The code of an existing workspace; None for any other number.
CRV_DATA_EXPORT Code fromNumber(int number);

} // namespace Workspace
