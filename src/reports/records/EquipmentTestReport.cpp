#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

ReportDef ppReportET()
{
    ReportDef def = recordReport(QStringLiteral("ppReportET"), QStringLiteral("Equipment Test"),
                                 QStringLiteral("ppDBPipelineEqptTest"), PageSetup{}, 18);
    def.pageHeader.add(label(QStringLiteral("Equipment Test")).at(0, 0, 0, 7).right().withFont(FontSpec::title()));
    auto headed = [&](const QString &caption, double captionWidth, const QString &name, double left, double width) {
        def.pageHeader.add(headerValue(caption, captionWidth, name).at(left, 8.5, width, 6));
    };
    headed(QStringLiteral("Test No."), 20, QStringLiteral("EQUIPMENT_TEST_NBR"), 0, 38);
    headed(QStringLiteral("Equipment Id:"), 30, QStringLiteral("EQUIPMENT_ID"), 40, 58);
    def.pageHeader.add(headerValue({}, 0, QStringLiteral("LkupEqptDescription")).at(99, 8.5, 48, 6));
    headed(QStringLiteral("Test Date:"), 24, QStringLiteral("TEST_DATE"), 148, 0);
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
