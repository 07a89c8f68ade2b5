#include "reports/forms/FormReports.h"

namespace reports::forms {

const std::vector<CatalogueReport> &catalogue()
{
    static const std::vector<CatalogueReport> reports{
        {{.report = "ppReportAcc", .list = false, .workspace = Workspace::AccidentReports, .keyField = "ACCIDENT_NBR"},
         &ppReportAcc},
        {{.report = "ppReportF2508",
          .list = false,
          .workspace = Workspace::AccidentReports,
          .keyField = "ACCIDENT_NBR"},
         &ppReportF2508},
        {{.report = "ppReportCOD", .list = false, .workspace = Workspace::DiseaseReports, .keyField = "COD_NBR"},
         &ppReportCOD},
    };
    return reports;
}

} // namespace reports::forms
