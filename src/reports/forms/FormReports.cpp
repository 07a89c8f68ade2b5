/*
 * Lists the three form reports as catalogue rows, each pairing a single-record catalogue entry,
 * with its workspace and key field, with the function that builds its layout.
 */
#include "reports/forms/FormReports.h"
#include "data/ReportId.h"

namespace reports::forms {

const std::vector<CatalogueReport> &catalogue()
{
    // Built on first call only; the returned reference stays valid afterwards.
    static const std::vector<CatalogueReport> reports{
        {{.report = rpt::Acc, .list = false, .workspace = Workspace::AccidentReports, .keyField = "ACCIDENT_NBR"},
         &ppReportAcc},
        {{.report = rpt::F2508, .list = false, .workspace = Workspace::AccidentReports, .keyField = "ACCIDENT_NBR"},
         &ppReportF2508},
        {{.report = rpt::COD, .list = false, .workspace = Workspace::DiseaseReports, .keyField = "COD_NBR"},
         &ppReportCOD},
    };
    return reports;
}

} // namespace reports::forms
