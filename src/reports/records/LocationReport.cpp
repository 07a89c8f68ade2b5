/*
 * Builds the Location record report on a landscape letter page. It shows a title of Location: and
 * the name, captioned details with the longer texts placed under their captions, a Risk
 * Assessments list with number and name, and the location's actions.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

ReportDef ppReportLoc()
{
    ReportDef def =
        recordReport(rpt::Loc, QStringLiteral("Location"), pipes::Loc, letterPage(QPageLayout::Landscape), 18);
    def.pageHeader.add(label(QStringLiteral("Location:")).at(0, 8, 25, 7).withFont(FontSpec::title()));
    def.pageHeader.add(field(QStringLiteral("LOCATION_NAME")).at(25, 8, 0, 7).withFont(FontSpec::title()));
    def.pageHeader.add(line(0, 15.5, 0, 0.3));

    FieldRows body(38);
    body.one(QStringLiteral("Location:"), QStringLiteral("LOCATION_NAME"))
        .one(QStringLiteral("Department:"), QStringLiteral("DEPARTMENT_NAME"))
        .one(QStringLiteral("Telephone No."), QStringLiteral("TEL_NBR"))
        .gap(1)
        .textBelow(QStringLiteral("How to get there:"), QStringLiteral("HOW_TO_GET_THERE"))
        .gap(1)
        .textBelow(QStringLiteral("Notes:"), QStringLiteral("NOTES"))
        .gap(2);

    // Without a rule the heading ends at 8.5. The column labels go at 8.5 and their rule at 14,
    // and the height grows to 15.5. The empty mark that band() placed stays at 8.5.
    Band heading = FieldRows(0).heading(QStringLiteral("Risk Assessments"), false).band();
    heading.add(label(QStringLiteral("No.")).at(0, heading.height, 15).centred().withFont(FontSpec::heading()));
    heading.add(label(QStringLiteral("Name")).at(18, heading.height, 150).withFont(FontSpec::heading()));
    heading.add(line(0, heading.height + 5.5, 0, 0.3));
    heading.height += 7;
    Band ra(6);
    ra.add(field(QStringLiteral("RA_NBR")).at(0, 0.5, 15).centred());
    // Width 0 runs the name from 18 to the right edge.
    ra.add(field(QStringLiteral("RA_NAME")).at(18, 0.5, 0).growing());

    def.detail.push_back(body.block());
    def.detail.push_back(Block::subList(pipes::LocRA, {Block::of(heading)}, {Block::of(ra)}));
    def.detail.push_back(actionsOneLine(pipes::LocActions));
    return def;
}

} // namespace reports::records
