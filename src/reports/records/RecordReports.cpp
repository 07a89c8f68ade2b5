#include "reports/records/RecordReports.h"

namespace reports::records {

// Report, list report or not, the workspace whose datasets it reads, the column that finds a record.
const std::vector<RecordReport> &all()
{
    static const std::vector<RecordReport> reports{
        {{.report = QStringLiteral("ppReportDep"),
          .list = false,
          .workspace = Workspace::Departments,
          .keyField = QStringLiteral("DEPARTMENT_NAME")},
         &ppReportDep},
        {{.report = QStringLiteral("ppReportLoc"),
          .list = false,
          .workspace = Workspace::Locations,
          .keyField = QStringLiteral("LOCATION_NAME")},
         &ppReportLoc},
        {{.report = QStringLiteral("ppReportPer"),
          .list = false,
          .workspace = Workspace::Personnel,
          .keyField = QStringLiteral("FULL_NAME")},
         &ppReportPer},
        {{.report = QStringLiteral("ppReportEqpt"),
          .list = false,
          .workspace = Workspace::Equipment,
          .keyField = QStringLiteral("EQUIPMENT_ID")},
         &ppReportEqpt},
        {{.report = QStringLiteral("ppReportRA"),
          .list = false,
          .workspace = Workspace::RiskAssessments,
          .keyField = QStringLiteral("RA_NBR")},
         &ppReportRA},
        {{.report = QStringLiteral("ppReportFA"),
          .list = false,
          .workspace = Workspace::FirstAidReports,
          .keyField = QStringLiteral("FA_NBR")},
         &ppReportFA},
        {{.report = QStringLiteral("ppReportDSEAss"),
          .list = false,
          .workspace = Workspace::DSEAssessments,
          .keyField = QStringLiteral("DSE_ASSESSMENT_NBR")},
         &ppReportDSEAss},
        {{.report = QStringLiteral("ppReportET"),
          .list = false,
          .workspace = Workspace::EquipmentTests,
          .keyField = QStringLiteral("EQUIPMENT_TEST_NBR")},
         &ppReportET},
    };
    return reports;
}

} // namespace reports::records
