#pragma once

#include "reports/ReportDef.h"
#include "reports/TRMod.h"

#include <functional>
#include <vector>

// The record reports printed from the record editors, each with its catalogue entry. The report
// module takes them into its catalogue on first use, so the program and crvadmin both know them.
namespace reports::records {

struct RecordReport
{
    TRMod::CatalogueEntry entry;
    std::function<ReportDef()> layout;
};

const std::vector<RecordReport> &all();

ReportDef ppReportRA();
ReportDef ppReportFA();
ReportDef ppReportDSEAss();
ReportDef ppReportEqpt();
ReportDef ppReportET();
ReportDef ppReportDep();
ReportDef ppReportLoc();
ReportDef ppReportPer();

// The risk level legend printed once above the hazards: one paragraph per level.
QString riskLevelLegend();

} // namespace reports::records
