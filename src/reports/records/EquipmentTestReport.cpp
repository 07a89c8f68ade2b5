/*
 * Builds the Equipment Test record report on the default page. It has a right-aligned title, a
 * header line with test number, equipment id, description and test date, and one block of
 * captioned fields that takes the equipment's details from the Lkup fields.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

ReportDef ppReportET()
{
    // The 18 high header band holds the title at 0, the header line at 8.5 and the rule at 15.5.
    ReportDef def = recordReport(rpt::ET, QStringLiteral("Equipment Test"), pipes::EqptTest, PageSetup{}, 18);
    def.pageHeader.add(label(QStringLiteral("Equipment Test")).at(0, 0, 0, 7).right().withFont(FontSpec::title()));
    // The parts sit edge to edge: 0 to 38, 40 to 98, the uncaptioned description from 99 to 147,
    // and the test date from 148 to the right edge.
    headerLine(def.pageHeader, 8.5,
               {{QStringLiteral("Test No."), QStringLiteral("EQUIPMENT_TEST_NBR"), {}, 0, 20, 18},
                {QStringLiteral("Equipment Id:"), QStringLiteral("EQUIPMENT_ID"), {}, 40, 30, 28},
                {{}, QStringLiteral("LkupEqptDescription"), {}, 99, 0, 48},
                {QStringLiteral("Test Date:"), QStringLiteral("TEST_DATE"), {}, 148, 24, 0}});
    def.pageHeader.add(line(0, 15.5, 0, 0.3));

    FieldRows body(48);
    body.one(QStringLiteral("Equipment Description:"), QStringLiteral("LkupEqptDescription"))
        .one(QStringLiteral("Serial No."), QStringLiteral("LkupEqptSerial"))
        .stacked(QStringLiteral("Location Details"),
                 {QStringLiteral("LkupEqptDep"), QStringLiteral("LkupEqptLoc"), QStringLiteral("LkupEqptSubLoc")})
        .one(QStringLiteral("Tester:"), QStringLiteral("TESTER_NAME"))
        .one(QStringLiteral("Documentation:"), QStringLiteral("DOCUMENTATION_LOCATION"))
        .one(QStringLiteral("Test Result:"), QStringLiteral("TEST_RESULT"))
        .text(QStringLiteral("Fault Details:"), QStringLiteral("FAIL_DETAILS"))
        .text(QStringLiteral("Notes:"), QStringLiteral("NOTES"));
    def.detail.push_back(body.block());
    return def;
}

} // namespace reports::records
