#pragma once

#include "crv_reports_core_export.h"

#include "data/CompetenceMatrix.h"
#include "reports/ReportDef.h"

#include <memory>

// ppReportCompetence: the competence matrix on A4 landscape, one page per department (more
// where its people or skills do not fit, the names repeated on every page of skills). The
// pages come from a pipeline the report module fills from the database when it runs.
namespace reports::CompetenceReport {

CRV_REPORTS_CORE_EXPORT QString name();
CRV_REPORTS_CORE_EXPORT QString pipelineName();
CRV_REPORTS_CORE_EXPORT ReportDef definition();
// One row per page.
CRV_REPORTS_CORE_EXPORT std::unique_ptr<ReportPipeline> pipeline(CompetenceMatrix matrix);

// How many people and skills one page holds.
struct PageCapacity
{
    int people = 0;
    int skills = 0;
};
CRV_REPORTS_CORE_EXPORT PageCapacity capacity();

} // namespace reports::CompetenceReport
