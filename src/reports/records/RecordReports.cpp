#include "reports/records/RecordReports.h"

namespace reports::records {

// Report, list report or not, the workspace whose datasets it reads, the column that finds a record.
const std::vector<RecordReport> &all()
{
    static const std::vector<RecordReport> reports{
        {{QStringLiteral("ppReportDep"), false, Workspace::Departments, QStringLiteral("DEPARTMENT_NAME")},
         &ppReportDep},
        {{QStringLiteral("ppReportLoc"), false, Workspace::Locations, QStringLiteral("LOCATION_NAME")}, &ppReportLoc},
        {{QStringLiteral("ppReportPer"), false, Workspace::Personnel, QStringLiteral("FULL_NAME")}, &ppReportPer},
        {{QStringLiteral("ppReportEqpt"), false, Workspace::Equipment, QStringLiteral("EQUIPMENT_ID")}, &ppReportEqpt},
        {{QStringLiteral("ppReportRA"), false, Workspace::RiskAssessments, QStringLiteral("RA_NBR")}, &ppReportRA},
        {{QStringLiteral("ppReportFA"), false, Workspace::FirstAidReports, QStringLiteral("FA_NBR")}, &ppReportFA},
        {{QStringLiteral("ppReportDSEAss"), false, Workspace::DSEAssessments, QStringLiteral("DSE_ASSESSMENT_NBR")},
         &ppReportDSEAss},
        {{QStringLiteral("ppReportET"), false, Workspace::EquipmentTests, QStringLiteral("EQUIPMENT_TEST_NBR")},
         &ppReportET},
    };
    return reports;
}

} // namespace reports::records
