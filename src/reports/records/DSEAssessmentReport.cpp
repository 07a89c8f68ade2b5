/*
 * Builds the DSE assessment record report. The page header carries the title at the right, a line
 * with the assessment number, user and date, and a rule under them. The body gives label and value
 * rows, with the captions 48 wide, for the assessment's own fields, followed by the question list
 * from the DSEAssQ pipeline. That list is one heading band of column captions, then one row band
 * per question, each kept together.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

namespace {

Block answers()
{
    // 14 high: the title at the top, the column captions at 8 and a rule at 13.5 that stands over
    // the first row.
    Band heading(14);
    heading.add(label(QStringLiteral("Assessment Details:")).at(0, 2, 0, 6).withFont(FontSpec::section()));
    // Left edge and width of each column; the columns are 2 apart, and Comments ends at 141 + 56 =
    // 197.
    const std::vector<std::tuple<QString, double, double, Align>> columns{
        {QStringLiteral("Reference"), 0, 22, Align::Centre},
        {QStringLiteral("Question"), 24, 95, Align::Left},
        {QStringLiteral("Answer"), 121, 18, Align::Centre},
        {QStringLiteral("Comments"), 141, 56, Align::Left},
    };
    for (const auto &[text, left, width, align] : columns)
        heading.add(label(text).at(left, 8, width).aligned(align).withFont(FontSpec::heading()));
    heading.add(line(0, 13.5, 0, 0.3));

    // Each row closes with a rule across every column, Comments included, pushed down by the
    // longer of its texts; the heading's own rule stands above the first row.
    Band row(7);
    // Each field matches its caption's left edge and width; only Question and Comments grow, and a
    // growing field pushes the band and its closing rule down.
    row.add(field(QStringLiteral("REF_ID")).at(0, 1, 22).centred());
    row.add(field(QStringLiteral("QUESTION")).at(24, 1, 95).growing());
    row.add(field(QStringLiteral("ANSWER")).at(121, 1, 18).centred());
    row.add(field(QStringLiteral("COMMENTS")).at(141, 1, 56).growing());
    // The row's rule sits at 6.5 in a band 7 high.
    row.add(line(0, 6.5, 0, 0.15));
    return Block::subList(pipes::DSEAssQ, {Block::of(heading)}, {Block::of(row).keptTogether()});
}

} // namespace

ReportDef ppReportDSEAss()
{
    ReportDef def = recordReport(rpt::DSEAss, QStringLiteral("DSE Assessment"), pipes::DSEAss, PageSetup{}, 18);
    def.pageHeader.add(label(QStringLiteral("DSE Assessment")).at(0, 0, 0, 7).right().withFont(FontSpec::title()));
    headerLine(def.pageHeader, 8.5,
               {{QStringLiteral("Assessment No."), QStringLiteral("DSE_ASSESSMENT_NBR"), {}, 0, 33, 17},
                {QStringLiteral("User:"), QStringLiteral("DSE_USER_NAME"), {}, 52, 13, 65},
                {QStringLiteral("Assessment Date:"), QStringLiteral("ASSESSMENT_DATE"), {}, 132, 37, 0}});
    def.pageHeader.add(line(0, 15.5, 0, 0.3));

    // The caption width, used by every row below and as the Attended Training caption width.
    const double cw = 48;
    FieldRows body(cw);
    body.one(QStringLiteral("Equipment Id:"), QStringLiteral("EQUIPMENT_ID"))
        .stacked(QStringLiteral("Location Details"),
                 {QStringLiteral("LkupEqptDep"), QStringLiteral("LkupEqptLoc"), QStringLiteral("LkupEqptSubLoc")})
        .one(QStringLiteral("Assessor:"), QStringLiteral("ASSESSOR_NAME"))
        .one(QStringLiteral("On-Line:"), QStringLiteral("ONLINE_ASSESSMENT"))
        .line({{QStringLiteral("Attended Training:"), QStringLiteral("ATTENDED_TRG"), {}, 0, cw, 25},
               {QStringLiteral("Training Date:"), QStringLiteral("TRG_DATE"), {}, 80, 30, 40}})
        .one(QStringLiteral("Recieved Info:"), QStringLiteral("RECEIVED_INFO"))
        .one(QStringLiteral("Documentation:"), QStringLiteral("DOCUMENTATION_LOCATION"))
        .one(QStringLiteral("Risk Status:"), QStringLiteral("RISK_STATUS"))
        .one(QStringLiteral("Next Assessment Date:"), QStringLiteral("NEXT_DSE_ASSESSMENT_DATE"), kDate)
        .one(QStringLiteral("Outstanding Problems:"), QStringLiteral("OUTSTANDING_PROBLEMS"))
        .text(QStringLiteral("Problem Details"), QStringLiteral("PROBLEM_DETAILS"))
        .text(QStringLiteral("Notes:"), QStringLiteral("NOTES"))
        .gap(2);

    def.detail.push_back(body.block());
    def.detail.push_back(answers());
    return def;
}

} // namespace reports::records
