#include "reports/forms/FormReports.h"

namespace reports::forms {

const std::vector<CatalogueReport> &catalogue()
{
    static const std::vector<CatalogueReport> reports{
        {{"ppReportAcc", false, 8, "ACCIDENT_NBR"}, &ppReportAcc},
        {{"ppReportF2508", false, 8, "ACCIDENT_NBR"}, &ppReportF2508},
        {{"ppReportCOD", false, 9, "COD_NBR"}, &ppReportCOD},
    };
    return reports;
}

} // namespace reports::forms
