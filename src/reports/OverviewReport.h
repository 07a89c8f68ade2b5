#pragma once

#include "crv_reports_core_export.h"

#include "data/OverviewFigures.h"
#include "reports/ReportDef.h"

#include <memory>

// ppReportOverview: the overview's figures and pictures on one A4 landscape report. Its figures
// come from a one-row pipeline that the report module fills from the database when it runs.
namespace reports::OverviewReport {

CRV_REPORTS_CORE_EXPORT QString name();
CRV_REPORTS_CORE_EXPORT QString pipelineName();
CRV_REPORTS_CORE_EXPORT ReportDef definition();
// The one row the report reads: its value "FIGURES" holds the figures.
CRV_REPORTS_CORE_EXPORT std::unique_ptr<ReportPipeline> pipeline(OverviewFigures figures);
// What the period and department choice reads as, for the report's top line and the workspace.
CRV_REPORTS_CORE_EXPORT QString selectionText(const OverviewFigures::Query &q);

} // namespace reports::OverviewReport
