#pragma once

#include "reports/TRMod.h"

#include <vector>

// The statutory report forms and the accident report, and the catalogue rows that make them known
// to the report module wherever it runs (the program and crvadmin alike).
namespace reports::forms {

ReportDef ppReportF2508();
ReportDef ppReportCOD();
ReportDef ppReportAcc();

struct CatalogueReport
{
    TRMod::CatalogueEntry entry;
    ReportDef (*layout)();
};
const std::vector<CatalogueReport> &catalogue();

} // namespace reports::forms
