#pragma once

#include "reports/ReportDef.h"

#include <QStringList>

// Layouts of the reports the editors print that are theirs: the action report and the lists
// behind the Print and Preview of the hazard, equipment list and DSE question windows.
namespace EditorReports {

inline const QString kActionPipeline = QStringLiteral("ppDBPipelineAction");

reports::ReportDef ppReportAct();
// The associated-record line's text: the type code followed by the record's identifier.
QString associatedRecordLine(const reports::ReportValues &action);

QStringList lookupListReports();
// Main pipeline: the list dataset's name without "pFIBDataSet" prefixed by "ppDBPipeline".
reports::ReportDef lookupListReport(const QString &name);

} // namespace EditorReports
