/*
 * Lays out the risk assessment record report on an A4 landscape page. ppReportRA starts from the
 * shared record report frame and adds a page header naming the assessment and a printed-date
 * footer. It then stacks its detail blocks in print order: header fields, department and review
 * fields, the hazards with the risk legend above them, permits, procedure, notes, a signature band
 * and the actions. Each hazard is one group made of a heading, four aspect rows built from one
 * field-name suffix each, and two lists side by side. The rows of a hazard share the column
 * positions in HazardColumns.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/ReportFrame.h"
#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

namespace {

// Pipeline of the hazard sub-list; each of its entries is laid out by hazard().
const QString hazards = pipes::RAHaz;

// Columns of a hazard's rows (mm from the left margin of an A4 landscape page).
struct HazardColumns
{
    static constexpr double captionEnd = 38;
    static constexpr double descLeft = 39, descWidth = 59;
    static constexpr double measureCaptionEnd = 131, measureLeft = 131, measureWidth = 63;
    // The rating columns sit side by side with 1 mm gaps: 196+18=214 before 215, 215+18=233 before
    // 234, 234+20=254 before 255, and the last ends at 255+29=284. The description (39 to 98) and
    // the control measure (131 to 194) stay left of the first rating column.
    static constexpr double ratingLeft[4] = {196, 215, 234, 255};
    static constexpr double ratingWidth[4] = {18, 18, 20, 29};
};

// Becomes the header of the hazard sub-list, so it prints once before the first hazard and not
// with each one. Its legend label uses the value font cut to 9 points and is marked growing,
// because five paragraphs need far more than the band's 10 mm.
Band legend()
{
    Band band(10);
    band.add(label(QStringLiteral("Hazards and Control Measures")).at(0, 1, 150, 6).withFont(FontSpec::section()));
    band.add(label(QStringLiteral("Risk Level/Actions:")).at(0, 9, 40).withFont(FontSpec::strong()));
    FontSpec small = FontSpec::value();
    small.pointSize = 9;
    band.add(label(riskLevelLegend()).at(42, 9, 0).growing().withFont(small));
    return band;
}

// Opens each hazard with a rule across the page and a right-aligned caption 36.5 mm wide. The
// caption is followed by the hazard's description in bold and the four rating headings, centred
// over the columns that the aspect rows fill.
Band hazardHeading()
{
    using C = HazardColumns;
    Band band(8);
    band.add(line(0, 0.5, 0, 0.3));
    band.add(label(QStringLiteral("Hazard:")).at(0, 2, C::captionEnd - 1.5).right().withFont(FontSpec::strong()));
    band.add(field(QStringLiteral("HAZARD_DESCRIPTION")).at(C::descLeft, 2, 150).withFont(FontSpec::strong()));
    const QStringList headings{"Likelihood", "Severity", "Risk Level", "Residual Risk Level"};
    for (int i = 0; i < 4; ++i)
        band.add(label(headings.at(i))
                     .at(C::ratingLeft[i], 2, C::ratingWidth[i])
                     .centred()
                     .growing()
                     .withFont(FontSpec::heading()));
    return band;
}

// One of the four aspects of a hazard: its description, control measure and ratings.
Band aspect(const QString &caption, const QString &suffix)
{
    using C = HazardColumns;
    Band band(6);
    band.add(captionAt(caption, 0.5, C::captionEnd));
    band.add(field(suffix).at(C::descLeft, 0.5, C::descWidth).growing());
    band.add(captionAt(QStringLiteral("Control Measure:"), 0.5, C::measureCaptionEnd, 30));
    band.add(field(QStringLiteral("CONTROL_MEASURE_") + suffix).at(C::measureLeft, 0.5, C::measureWidth).growing());
    // Field names are the prefix plus the suffix: for "AD" the row reads AD, CONTROL_MEASURE_AD,
    // LIKELIHOOD_AD, SEVERITY_AD, RISK_LEVEL_AD and RESIDUAL_RISK_LEVEL_AD.
    const QStringList ratings{"LIKELIHOOD_", "SEVERITY_", "RISK_LEVEL_", "RESIDUAL_RISK_LEVEL_"};
    for (int i = 0; i < 4; ++i)
        band.add(field(ratings.at(i) + suffix).at(C::ratingLeft[i], 0.5, C::ratingWidth[i]).centred());
    return band;
}

// One line per entry of a hazard's list, under its heading and a rule.
Block hazardList(const QString &pipeline, const QString &heading, const QString &name)
{
    // The heading band is passed as the sub-list's header and the entry band as its row, so
    // heading and rule print once above entries that are 5.5 mm tall and indented 2 mm.
    Band top(7);
    top.add(label(heading).at(0, 1, 0).withFont(FontSpec::heading()));
    top.add(line(0, 6.2, 0, 0.2));
    Band entry(5.5);
    entry.add(field(name).at(2, 0.3, 0));
    return Block::subList(pipeline, {Block::of(top)}, {Block::of(entry)});
}

Block hazard()
{
    // The order here is the print order within a hazard. The PPE list starts at 39 mm, the
    // description column, and is 140 wide, ending at 179; the people at risk list starts at 185
    // and is 99 wide, ending at 284 like the last rating column.
    std::vector<Block> parts{Block::of(hazardHeading())};
    parts.push_back(Block::of(aspect(QStringLiteral("Harm to People:"), QStringLiteral("HTP"))));
    parts.push_back(Block::of(aspect(QStringLiteral("Asset Damage:"), QStringLiteral("AD"))));
    parts.push_back(Block::of(aspect(QStringLiteral("Environmental Effect:"), QStringLiteral("EE"))));
    parts.push_back(Block::of(aspect(QStringLiteral("Reputation:"), QStringLiteral("REP"))));
    parts.push_back(Block::columns(
        {hazardList(pipes::RAHazPPE,
                    QStringLiteral("Personal Protection and Safety Equipment to be used when dealing with Hazard"),
                    QStringLiteral("PPE_DESCRIPTION"))
             .indented(HazardColumns::descLeft, 140),
         hazardList(pipes::RAHazPAR, QStringLiteral("People at Risk from Hazard"), QStringLiteral("PAR_DESCRIPTION"))
             .indented(185, 99)}));
    // A 3 mm empty band spaces one hazard from the next, and the whole group is marked kept
    // together.
    parts.push_back(Block::of(Band(3)));
    return Block::group(std::move(parts)).keptTogether();
}

} // namespace

// Read by legend() for the hazards header; a blank line separates the paragraphs.
QString riskLevelLegend()
{
    return QStringLiteral(
        "Trivial - No Action required and no documentary records need to be kept.\n\n"
        "Tolerable - No additional controls required. A cheaper solution or an improvement that costs nothing extra "
        "may be considered; checks are needed to make sure the controls stay in place.\n\n"
        "Moderate - Efforts must be made to reduce the risk, however the cost of prevention should be carefully "
        "measured and limited. The measures to reduce the risk should be in place within a set time.\n\n"
        "Substantial - Activity must not be started until the risk is reduced. Considerable resources may be needed "
        "to reduce the risk; where the activity is already under way, act urgently.\n\n"
        "Intolerable - Activity must not be started or continued until the risk has been reduced. If the risk cannot "
        "be reduced even with unlimited resources, the activity must remain prohibited.");
}

ReportDef ppReportRA()
{
    PageSetup page;
    // Landscape: the hazard columns run to 284 mm, more than the 210 mm width of an A4 portrait
    // page.
    page.orientation = QPageLayout::Landscape;
    ReportDef def = recordReport(rpt::RA, QStringLiteral("Risk Assessment"), pipes::RAList, page, 18);
    // Computed per page from the current record: number 12 and name Welding give "Risk Assessment:
    // 12  Welding".
    def.pageHeader.add(computed([](const ReportValues &v) {
                           return QStringLiteral("Risk Assessment: %1  %2")
                               .arg(v.value(QStringLiteral("RA_NBR")).toString(),
                                    v.value(QStringLiteral("RA_NAME")).toString());
                       })
                           .at(0, 8.5, 0, 6)
                           .withFont(FontSpec::title(12)));
    def.pageHeader.add(line(0, 15.5, 0, 0.3));
    const double width = page.bodySize().width();
    // The date's position scales with the page body's width, 64% of the way across whatever width
    // the page setup leaves.
    def.pageFooter.add(printDate(QStringLiteral("Printed: "), QStringLiteral("dd mmm yyyy hh:nn:ss"))
                           .at(width * 0.64, 1.5, 0, 5)
                           .right());

    const double cw = 40;
    FieldRows top(cw);
    top.line({{QStringLiteral("Risk Assessment No."), QStringLiteral("RA_NBR"), {}, 0, cw, 30},
              {QStringLiteral("Type:"), QStringLiteral("RISK_ASSESSMENT_TYPE"), {}, 75, 20, 60}});
    top.one(QStringLiteral("Name:"), QStringLiteral("RA_NAME"));
    top.box(QStringLiteral("Scope:"), QStringLiteral("RA_SCOPE"), 207, 14);

    FieldRows where(cw);
    where.one(QStringLiteral("Department:"), QStringLiteral("DEPARTMENT_NAME"))
        .one(QStringLiteral("Location:"), QStringLiteral("LOCATION_NAME"))
        .one(QStringLiteral("Activity Frequency:"), QStringLiteral("ACTIVITY_FREQUENCY"))
        .one(QStringLiteral("Status:"), QStringLiteral("STATUS"))
        .one(QStringLiteral("Status Date:"), QStringLiteral("STATUS_DATE"), kDate)
        .one(QStringLiteral("Author:"), QStringLiteral("AUTHOR"))
        .line({{QStringLiteral("Last Review:"), QStringLiteral("LAST_REVIEW_DATE"), kDate, 0, cw, 30},
               {QStringLiteral("Next Review Due on:"), QStringLiteral("NEXT_REVIEW_DATE"), kDate, 75, 38, 40}})
        .box(QStringLiteral("Reference:"), QStringLiteral("REFERENCE"), 183, 13)
        .gap(2);

    Band permitsHeading = sectionHeading(QStringLiteral("Permits"));
    Band permit(5.5);
    permit.add(field(QStringLiteral("PERMIT_DESCRIPTION")).at(2, 0.3, 0));

    FieldRows procedure(cw);
    procedure.gap(2).text(QStringLiteral("Procedure:"), QStringLiteral("PROCESS"));
    FieldRows notes(cw);
    notes.text(QStringLiteral("Notes:"), QStringLiteral("NOTES"));

    Band acknowledgement(30);
    acknowledgement.add(
        label(QStringLiteral("I have read and fully understand the contents of this risk assessment.")).at(0, 6, 0));
    acknowledgement.add(
        label(QStringLiteral("Name: ..............................................................................."))
            .at(0, 15, 0));
    acknowledgement.add(
        label(QStringLiteral("Signed:..........................................................................    "
                             "Date: ......................................................."))
            .at(0, 24, 0));

    // The detail blocks print in push order. The hazards sub-list takes the legend and a 2.5 mm
    // gap as its header, so both appear once above the hazards. Procedure and the acknowledgement
    // are each kept together, and the actions come last.
    def.detail.push_back(top.block());
    def.detail.push_back(where.block());
    def.detail.push_back(Block::subList(hazards, {Block::of(legend()), Block::of(Band(2.5))}, {hazard()}));
    def.detail.push_back(Block::subList(pipes::RAPermits, {Block::of(permitsHeading)}, {Block::of(permit)}));
    def.detail.push_back(procedure.block().keptTogether());
    def.detail.push_back(notes.block());
    def.detail.push_back(Block::of(acknowledgement).keptTogether());
    def.detail.push_back(actionsOneLine(pipes::RAActions));
    return def;
}

} // namespace reports::records
