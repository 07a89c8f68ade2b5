/*
 * Holds the table of record reports. Each entry pairs a report's descriptor with the function that
 * builds its layout; there are eight entries, and none is a list report.
 */
#include "reports/records/RecordReports.h"
#include "data/ReportId.h"

namespace reports::records {

// Report, list report or not, the workspace whose datasets it reads, the column that finds a record.
const std::vector<RecordReport> &all()
{
    // A function-local static, built on the first call and then shared by reference for the rest
    // of the program. C++ makes that first initialisation thread-safe. Callers that iterate all()
    // see the entries in this order.
    static const std::vector<RecordReport> reports{
        {{.report = rpt::Dep,
          .list = false,
          .workspace = Workspace::Departments,
          .keyField = QStringLiteral("DEPARTMENT_NAME")},
         &ppReportDep},
        {{.report = rpt::Loc,
          .list = false,
          .workspace = Workspace::Locations,
          .keyField = QStringLiteral("LOCATION_NAME")},
         &ppReportLoc},
        {{.report = rpt::Per,
          .list = false,
          .workspace = Workspace::Personnel,
          .keyField = QStringLiteral("FULL_NAME")},
         &ppReportPer},
        {{.report = rpt::Eqpt,
          .list = false,
          .workspace = Workspace::Equipment,
          .keyField = QStringLiteral("EQUIPMENT_ID")},
         &ppReportEqpt},
        {{.report = rpt::RA,
          .list = false,
          .workspace = Workspace::RiskAssessments,
          .keyField = QStringLiteral("RA_NBR")},
         &ppReportRA},
        {{.report = rpt::FA,
          .list = false,
          .workspace = Workspace::FirstAidReports,
          .keyField = QStringLiteral("FA_NBR")},
         &ppReportFA},
        {{.report = rpt::DSEAss,
          .list = false,
          .workspace = Workspace::DSEAssessments,
          .keyField = QStringLiteral("DSE_ASSESSMENT_NBR")},
         &ppReportDSEAss},
        {{.report = rpt::ET,
          .list = false,
          .workspace = Workspace::EquipmentTests,
          .keyField = QStringLiteral("EQUIPMENT_TEST_NBR")},
         &ppReportET},
    };
    return reports;
}

} // namespace reports::records
