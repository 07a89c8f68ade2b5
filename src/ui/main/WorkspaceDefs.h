#pragma once

#include "data/Workspaces.h"
#include "ui/widgets/DatasetTableModel.h"
#include "ui/widgets/Icons.h"

#include <QString>
#include <QVector>

// The panels of the workspaces, declared as data; TFramePanel builds any of them. The workspace
// table itself (what each opens, edits and prints) is in the data layer.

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
    Workspace::Code code = Workspace::None;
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

namespace WorkspaceDefs {

bool exists(Workspace::Code code);
const PanelDef *panel(Workspace::Code code); // null for home and unknown codes
const WorkspaceDef *workspace(Workspace::Code code);
// Lists the search controls may sort in memory.
bool isSortable(const QString &datasetName);
// The picture of a workspace in the group bar and the View menu (an outstanding list shows its
// kind of record), and of a wizard command.
Icons::Id picture(Workspace::Code code);
Icons::Id wizardPicture(const QString &command);

} // namespace WorkspaceDefs
