#pragma once

#include "crv_data_export.h"
#include "data/DatasetId.h"
#include "data/RecordKindFacts.h"
#include "data/ReportId.h"
#include "data/WindowId.h"
#include "data/Workspaces.h"

#include <QString>

#include <span>

class Dataset;

// The kinds of record the program keeps, each declared once: what the database holds of it in
// RecordKindFacts.cpp, the program's side (datasets, windows, reports, texts) in RecordKind.cpp.
struct RecordKind
{
    RecordKindId id;
    const char *name; // "Risk Assessment"
    // What stands before the record's number or id in an action raised against it, after the
    // action type: "AR: Accident No. 12". Empty where the name alone is written.
    const char *numberText;
    // A record that is kept inside another one (a hazard in its assessment) opens in that one's
    // workspace and editor; otherwise the kind itself.
    RecordKindId opensIn;
    Workspace::Code workspace;
    // The main dataset first, then the kind's own details.
    std::span<const DatasetId> datasets;
    WindowId editor;     // win::RA; none where the record is edited in opensIn's
    ReportId report;     // the one record's report, rpt::RA
    ReportId listReport; // the workspace's list, rpt::RAList
    // ASSOCIATED_RECORD_TYPE of an action raised against the record ("AR", "COD"), and the
    // action's column that holds the record's key; empty where actions name no such record.
    const char *actionType;
    const char *actionField;
    // The department the record counts for in the figures: a select of one value with %1 for
    // the record's key. Empty where the record has none (or counts as the one that holds it).
    const char *departmentSql;
    // What "Are you sure you want to delete ... ?" names; none where nothing is asked.
    QString (*deleteWhat)(const Dataset &record);

    DatasetId dataset() const { return datasets.front(); }
    const RecordKindFacts &facts() const { return RecordKindFacts::of(id); }
    const char *table() const { return facts().table; }
    // The column that finds the record in its main dataset, "RA_NBR".
    const char *key() const { return facts().keyColumns.back(); }
};

namespace RecordKinds {

CRV_DATA_EXPORT std::span<const RecordKind> all();
CRV_DATA_EXPORT const RecordKind &kind(RecordKindId id);
// By main dataset or action type; null for none.
CRV_DATA_EXPORT const RecordKind *byDataset(const QString &dataset);
CRV_DATA_EXPORT const RecordKind *byActionType(const QString &type);

} // namespace RecordKinds
