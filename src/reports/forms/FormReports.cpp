#include "reports/forms/FormReports.h"

namespace reports::forms {

const std::vector<CatalogueReport> &catalogue()
{
    static const std::vector<CatalogueReport> reports{
        {{"ppReportAcc", false, Workspace::AccidentReports, "ACCIDENT_NBR"}, &ppReportAcc},
        {{"ppReportF2508", false, Workspace::AccidentReports, "ACCIDENT_NBR"}, &ppReportF2508},
        {{"ppReportCOD", false, Workspace::DiseaseReports, "COD_NBR"}, &ppReportCOD},
    };
    return reports;
}

} // namespace reports::forms
