#include "reports/records/RecordReports.h"

namespace reports::records {

// Report, list report or not, the workspace whose datasets it reads, the column that finds a record.
const std::vector<RecordReport> &all()
{
    static const std::vector<RecordReport> reports{
        {{QStringLiteral("ppReportDep"), false, 2, QStringLiteral("DEPARTMENT_NAME")}, &ppReportDep},
        {{QStringLiteral("ppReportLoc"), false, 3, QStringLiteral("LOCATION_NAME")}, &ppReportLoc},
        {{QStringLiteral("ppReportPer"), false, 4, QStringLiteral("FULL_NAME")}, &ppReportPer},
        {{QStringLiteral("ppReportEqpt"), false, 5, QStringLiteral("EQUIPMENT_ID")}, &ppReportEqpt},
        {{QStringLiteral("ppReportRA"), false, 6, QStringLiteral("RA_NBR")}, &ppReportRA},
        {{QStringLiteral("ppReportFA"), false, 10, QStringLiteral("FA_NBR")}, &ppReportFA},
        {{QStringLiteral("ppReportDSEAss"), false, 11, QStringLiteral("DSE_ASSESSMENT_NBR")}, &ppReportDSEAss},
        {{QStringLiteral("ppReportET"), false, 12, QStringLiteral("EQUIPMENT_TEST_NBR")}, &ppReportET},
    };
    return reports;
}

} // namespace reports::records
