#pragma once

#include "crv_reports_core_export.h"

#include "data/SafetyRepAccidents.h"
#include "reports/ReportDef.h"

#include <memory>

// ppReportAccSafetyReps: every accident as a safety representative may read it, the people in
// it named only with their consent. The rows come from a pipeline filled when the report runs.
namespace reports::SafetyRepsReport {

CRV_REPORTS_CORE_EXPORT QString name();
CRV_REPORTS_CORE_EXPORT QString pipelineName();
CRV_REPORTS_CORE_EXPORT ReportDef definition();
CRV_REPORTS_CORE_EXPORT std::unique_ptr<ReportPipeline> pipeline(const QVector<SafetyRepAccidents::Accident> &rows);

} // namespace reports::SafetyRepsReport
