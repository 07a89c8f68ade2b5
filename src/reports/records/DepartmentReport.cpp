/*
 * Builds the Department record report on a portrait letter page: the department name as the page
 * title, a captioned block of contact fields, and a sub-list of the department's locations, each
 * with its name and telephone number.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

ReportDef ppReportDep()
{
    ReportDef def =
        recordReport(rpt::Dep, QStringLiteral("Department"), pipes::Dep, letterPage(QPageLayout::Portrait), 18);
    def.pageHeader.add(field(QStringLiteral("DEPARTMENT_NAME")).at(0, 8, 0, 7).withFont(FontSpec::title()));
    def.pageHeader.add(line(0, 15.5, 0, 0.3));

    // Captions end at 38 and values run from there to the right edge. With six address lines and
    // two each of telephone and email, the rows reach 93 including the closing gap.
    FieldRows body(38);
    body.one(QStringLiteral("Department:"), QStringLiteral("DEPARTMENT_NAME"))
        .stacked(QStringLiteral("Address:"), addressFields())
        .stacked(QStringLiteral("Telephone No.s"), {QStringLiteral("TEL_NBR1"), QStringLiteral("TEL_NBR2")})
        .one(QStringLiteral("Fax No."), QStringLiteral("FAX_NBR"))
        .stacked(QStringLiteral("Email Addresses:"), {QStringLiteral("EMAIL_ADDR1"), QStringLiteral("EMAIL_ADDR2")})
        .one(QStringLiteral("Web Site:"), QStringLiteral("WEB_SITE"))
        .text(QStringLiteral("Notes:"), QStringLiteral("NOTES"))
        .gap(2);

    Band location(6);
    location.add(field(QStringLiteral("LOCATION_NAME")).at(2, 0.5, 100));
    location.add(field(QStringLiteral("TEL_NBR")).at(105, 0.5, 60));

    def.detail.push_back(body.block());
    def.detail.push_back(Block::subList(pipes::DepLocs, {Block::of(sectionHeading(QStringLiteral("Locations")))},
                                        {Block::of(location)}));
    return def;
}

} // namespace reports::records
