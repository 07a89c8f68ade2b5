#pragma once

#include "crv_reports_core_export.h"

#include "reports/PipelineId.h"
#include "reports/ReportDef.h"

#include <QStringList>

// Layouts of the reports the editors print that are theirs: the action report and the lists
// behind the Print and Preview of the hazard, equipment list and DSE question windows.
namespace EditorReports {

inline const QString kActionPipeline = pipes::Action;

CRV_REPORTS_CORE_EXPORT reports::ReportDef ppReportAct();
// The associated-record line's text: the type code followed by the record's identifier.
CRV_REPORTS_CORE_EXPORT QString associatedRecordLine(const reports::ReportValues &action);

CRV_REPORTS_CORE_EXPORT QStringList lookupListReports();
// Main pipeline: the list dataset's name without "pFIBDataSet" prefixed by "ppDBPipeline".
CRV_REPORTS_CORE_EXPORT reports::ReportDef lookupListReport(const QString &name);

} // namespace EditorReports
