/*
 * Builds the landscape Equipment record report. The header shows the equipment identifier, serial
 * number and description, and the body shows the location, the equipment's tests, its DSE
 * assessments and its actions, in that order. itemList gives the tests and assessments lists the
 * same shape: a titled heading band over one repeated row band. details adds the growing text line
 * under a row. Each Heading's left matches the left of the row field under it.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

namespace {

// One column heading of a sub-list: its text, left edge, width and alignment in the heading band.
struct Heading
{
    QString text;
    double left;
    double width;
    Align align;
};

// A sub-list titled in 10 point bold, with its column headings and a rule; kept together.
Block itemList(const QString &pipeline, const QString &title, const std::vector<Heading> &headings, Band row)
{
    // The title at top 2, the column headings at 8 and the rule at 13.5 all fit inside the 15 high
    // band.
    Band top(15);
    top.add(label(title).at(0, 2, 60, 5).withFont(FontSpec::strong()));
    for (const Heading &h : headings)
        top.add(label(h.text).at(h.left, 8, h.width).aligned(h.align).withFont(FontSpec::heading()));
    top.add(line(0, 13.5, 0, 0.3));
    return Block::subList(pipeline, {Block::of(top)}, {Block::of(row)}).keptTogether();
}

// The fail or problem details under a row: caption ending where the row's second column starts.
void details(Band &row, const QString &caption, const QString &name, double top)
{
    // captionAt with right 52 and no width gives a right-aligned caption from 0 to 50.5, so the
    // value starts at 52 and reaches the right edge.
    row.add(captionAt(caption, top, 52));
    row.add(field(name).at(52, top, 0).growing());
}

Block tests()
{
    Band row(13);
    row.add(field(QStringLiteral("EQUIPMENT_TEST_NBR")).at(0, 0.5, 18).centred());
    row.add(field(QStringLiteral("TEST_DATE")).at(22, 0.5, 30));
    row.add(field(QStringLiteral("TESTER_NAME")).at(55, 0.5, 70));
    row.add(field(QStringLiteral("TEST_RESULT")).at(128, 0.5, 40));
    details(row, QStringLiteral("Fail Details:"), QStringLiteral("FAIL_DETAILS"), 6.5);
    return itemList(pipes::EqptTestView, QStringLiteral("Tests"),
                    {{QStringLiteral("Test Date"), 22, 30, Align::Left},
                     {QStringLiteral("Tester"), 55, 70, Align::Left},
                     {QStringLiteral("Result"), 128, 40, Align::Left}},
                    row);
}

Block assessments()
{
    Band row(19);
    row.add(field(QStringLiteral("DSE_ASSESSMENT_NBR")).at(0, 0.5, 18).centred());
    row.add(field(QStringLiteral("ASSESSMENT_DATE")).at(22, 0.5, 30));
    row.add(stack({field(QStringLiteral("ASSESSOR_NAME")), field(QStringLiteral("DSE_USER_NAME"))}).at(55, 0.5, 70));
    row.add(field(QStringLiteral("OUTSTANDING_PROBLEMS")).at(128, 0.5, 42).centred());
    row.add(field(QStringLiteral("RISK_STATUS")).at(173, 0.5, 30));
    row.add(field(QStringLiteral("NEXT_DSE_ASSESSMENT_DATE")).at(206, 0.5, 36).centred());
    // Starts at 12.5, not the 6.5 of the test row, so it sits below the Assessor/User stack in a
    // row 19 high.
    details(row, QStringLiteral("Problem Details:"), QStringLiteral("PROBLEM_DETAILS"), 12.5);
    return itemList(pipes::EqptDSEView, QStringLiteral("DSE Ass."),
                    {{QStringLiteral("Date"), 22, 30, Align::Left},
                     {QStringLiteral("Assessor/User"), 55, 70, Align::Left},
                     {QStringLiteral("Outstanding Problems"), 128, 42, Align::Centre},
                     {QStringLiteral("Risk Status"), 173, 30, Align::Left},
                     {QStringLiteral("Next Assessment"), 206, 36, Align::Centre}},
                    row);
}

} // namespace

ReportDef ppReportEqpt()
{
    PageSetup page;
    page.orientation = QPageLayout::Landscape;
    ReportDef def = recordReport(rpt::Eqpt, QStringLiteral("Equipment"), pipes::Eqpt, page, 25);
    // The title is computed from the report values: fixed text followed by EQUIPMENT_ID as a
    // string.
    def.pageHeader.add(computed([](const ReportValues &v) {
                           return QStringLiteral("Equipment Identifier: ") +
                                  v.value(QStringLiteral("EQUIPMENT_ID")).toString();
                       })
                           .at(0, 8, 0, 7)
                           .withFont(FontSpec::title()));
    // Serial No. spans 24 + 61 = 85 from 0. The description starts at 90, and its zero value width
    // runs it to the right edge.
    headerLine(def.pageHeader, 16,
               {{QStringLiteral("Serial No."), QStringLiteral("SERIAL_NUMBER"), {}, 0, 24, 61},
                {QStringLiteral("Equipment Description:"), QStringLiteral("EQUIPMENT_DESCRIPTION"), {}, 90, 54, 0}});
    def.pageHeader.add(line(0, 22.5, 0, 0.3));

    // Caption width 0, because every part given to line() carries its own caption width. The
    // heading and rule take the rows to 10, the line to 16 and the gap to 17.
    FieldRows location(0);
    location.heading(QStringLiteral("Location Details"))
        .line({{QStringLiteral("Department:"), QStringLiteral("DEPARTMENT_NAME"), {}, 0, 25, 65},
               {QStringLiteral("Location:"), QStringLiteral("LOCATION_NAME"), {}, 92, 20, 65},
               {QStringLiteral("Sub Location:"), QStringLiteral("SUB_LOCATION"), {}, 180, 27, 0}})
        .gap(1);

    def.detail.push_back(location.block());
    def.detail.push_back(tests());
    def.detail.push_back(assessments());
    def.detail.push_back(actionsOneLine(pipes::EqptActions));
    return def;
}

} // namespace reports::records
