/*
 * Defines the list reports and the organisation record report as builder functions, each returning
 * a ReportDef, and serves them by report name from a static catalogue. Most lists go through
 * list(). It turns a table of columns into ReportFrame headings plus one detail band, stacking
 * several values in a column at a fixed pitch and growing the row to fit. Some reports append a
 * sub-list block bound to a detail pipeline. detailPipelines walks a definition's blocks to report
 * those pipeline names, so the caller can bind them to data.
 */
#include "reports/ListReports.h"

#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/ReportFrame.h"

#include <functional>
#include <map>

namespace reports {

namespace {

const QString ddmmmyyyy = QStringLiteral("dd mmm yyyy");
// The vertical step between stacked values, shared by the rows built in list() and by org()'s
// stacked fields.
constexpr double pitch = 6;

// A list column: its heading (one or two lines) and the value or stacked values under it.
struct Column
{
    QString heading;
    // The second heading line; it stays empty for a one-line heading, as in most columns.
    QString heading2;
    double left;
    double width;
    // The column's alignment. It is copied to the heading and to every value left at Align::Left.
    Align align;
    std::vector<ReportElement> values;
};

ReportElement value(const QString &name, const QString &format = {})
{
    return field(name, format);
}

ReportElement captioned(const QString &caption, double width, const QString &name)
{
    return field(name).withCaption(caption, width);
}

// Builds a list report: one heading per column, passed with printFormat to ReportFrame::applyList,
// and one detail band holding every column's values. Columns arrive by value because their values
// are realigned in place. lines tracks the deepest stack of values among the columns.
ReportDef list(const QString &name, const QString &title, const QString &pipeline, QPageLayout::Orientation o,
               std::vector<Column> columns, const QString &printFormat = ReportFrame::listPrintFormat())
{
    ReportDef def;
    def.name = name;
    def.title = title;
    def.mainPipeline = pipeline;
    def.page.orientation = o;

    std::vector<ReportFrame::Column> headings;
    Band row(6.1);
    size_t lines = 1;
    for (Column &c : columns) {
        headings.push_back({c.heading, c.heading2, c.left, c.width, c.align});
        lines = std::max(lines, c.values.size());
        for (ReportElement &v : c.values)
            if (v.align == Align::Left) v.align = c.align;
        // A lone value is placed directly, while two or more go into a stack spaced by pitch. Both
        // kinds sit in a slot 5 high, 0.5 down the row.
        if (c.values.size() == 1) {
            ReportElement e = c.values.front();
            row.add(e.at(c.left, 0.5, c.width, 5));
        } else {
            row.add(stack(c.values, pitch).at(c.left, 0.5, c.width, 5));
        }
    }
    // Each stacked line beyond the first adds one pitch. A column of three values gives 6 * 2 +
    // 6.1 = 18.1; a list of single values keeps 6.1.
    row.height = pitch * double(lines - 1) + 6.1;
    ReportFrame::applyList(def, headings, printFormat);
    def.detail.push_back(Block::of(row));
    return def;
}

// A sub-list inside the row: headings once, then one line per detail row.
Block subList(const QString &pipeline, std::vector<ReportElement> headings, std::vector<ReportElement> line)
{
    Band heading(6);
    for (ReportElement &h : headings)
        heading.add(h.withFont(FontSpec::heading()));
    return Block::subList(pipeline, {Block::of(heading)}, {Block::of(Band(5.5, std::move(line)))});
}

// Short aliases that keep the column tables below compact.
constexpr auto L = QPageLayout::Landscape;
constexpr auto P = QPageLayout::Portrait;
constexpr auto C = Align::Centre;
constexpr auto Left = Align::Left;

ReportDef outActions()
{
    return list(rpt::OutActions, "Outstanding Actions", pipes::OutActions, L,
                {{"Action No.", {}, 0, 22, C, {value("ACTION_NBR")}},
                 {"Description", {}, 25, 120, Left, {value("ACTION_DESCRIPTION").growing()}},
                 {"Status", {}, 148, 30, C, {value("STATUS")}},
                 {"To be completed", {}, 181, 36, C, {value("COMPLETE_BY_DATE", ddmmmyyyy)}},
                 {"Owner", {}, 220, 64, Left, {value("OWNER_NAME")}}});
}

ReportDef outRA()
{
    return list(rpt::OutRA, "Outstanding Risk Assessments", pipes::OutRA, L,
                {{"RA No.", {}, 0, 20, C, {value("RA_NBR")}},
                 {"Name", {}, 23, 125, Left, {value("RA_NAME").growing()}},
                 {"Next Review Date", {}, 150, 38, C, {value("NEXT_REVIEW_DATE", ddmmmyyyy)}},
                 {"Status", {}, 191, 35, C, {value("STATUS")}},
                 {"Status Date", {}, 229, 38, C, {value("STATUS_DATE", ddmmmyyyy)}}});
}

ReportDef outDSE()
{
    // Location Details stacks three values, so every row of this list is 6 * 2 + 6.1 = 18.1 high.
    return list(
        rpt::OutDSE, "Outstanding DSE", pipes::OutDSE, L,
        {{"User Name", {}, 0, 45, Left, {value("DSE_USER_NAME")}},
         {"Location Details",
          {},
          47,
          55,
          Left,
          {value("DEPARTMENT_NAME"), value("LOCATION_NAME"), value("SUB_LOCATION")}},
         {"Last Assessment", {}, 104, 30, C, {value("ASSESSMENT_DATE")}},
         {"Equipment Id/Description", {}, 136, 55, Left, {value("EQUIPMENT_ID"), value("EQUIPMENT_DESCRIPTION")}},
         {"Outstanding Problems", {}, 193, 42, C, {value("OUTSTANDING_PROBLEMS")}},
         {"Next Assessment Date", {}, 237, 47, C, {value("NEXT_DSE_ASSESSMENT_DATE", ddmmmyyyy)}}});
}

ReportDef outEqpt()
{
    return list(rpt::OutEqpt, "Outstanding Equipment", pipes::OutEqpt, L,
                {{"Equipment Id/Description/Serial No.",
                  {},
                  0,
                  75,
                  Left,
                  {value("EQUIPMENT_ID"), value("EQUIPMENT_DESCRIPTION"), value("SERIAL_NUMBER")}},
                 {"Location Details",
                  {},
                  78,
                  70,
                  Left,
                  {value("DEPARTMENT_NAME"), value("LOCATION_NAME"), value("SUB_LOCATION")}},
                 {"DSE", {}, 150, 20, C, {value("DSE_IND")}},
                 {"Status", {}, 173, 35, C, {value("STATUS")}},
                 {"Next Test Date", {}, 211, 40, C, {value("NEXT_TEST_DATE", ddmmmyyyy)}}});
}

ReportDef outSkill()
{
    return list(rpt::OutSkill, "Outstanding Personnel Skills ", pipes::OutSkill, L,
                {{"Name", {}, 0, 70, Left, {value("FULL_NAME")}},
                 {"Skill", {}, 72, 90, Left, {value("SKILL_DESCRIPTION")}},
                 {"Qualification Date", {}, 165, 45, C, {value("QUALIFICATION_DATE", ddmmmyyyy)}},
                 {"Re-Qualification Date", {}, 213, 50, C, {value("REQUALIFICATION_DATE", ddmmmyyyy)}}});
}

ReportDef outRiddor()
{
    return list(rpt::OutRIDDOR, "Outstanding RIDDOR Reports", pipes::OutRIDDOR, L,
                {{"Accident No.", {}, 0, 28, C, {value("ACCIDENT_NBR")}},
                 {"Incident Date", {}, 31, 40, C, {value("INCIDENT_DATE", ddmmmyyyy)}},
                 {"Category", {}, 74, 82, Left, {value("CATEGORY")}},
                 {"Notify", {}, 158, 27, Left, {value("NOTIFY")}},
                 {"Report by", {}, 187, 40, C, {value("DUE_DATE", ddmmmyyyy)}},
                 {"Days Left", {}, 230, 30, C, {value("DAYS_LEFT")}}});
}

ReportDef depList()
{
    ReportDef def = list(rpt::DepList, "Departments", pipes::Dep, L,
                         {{"Department Name", {}, 0, 90, Left, {value("DEPARTMENT_NAME")}},
                          {"Telephone No.s", {}, 95, 50, Left, {value("TEL_NBR1"), value("TEL_NBR2")}},
                          {"Fax No.", {}, 150, 50, Left, {value("FAX_NBR")}}});
    // Under each department row comes a sub-list of its locations from the DepLocs detail
    // pipeline, indented to 10.
    def.detail.push_back(subList(
        pipes::DepLocs, {label("Responsible for Locations ").at(10, 0.5, 80), label("Telephone No.").at(95, 0.5, 50)},
        {value("LOCATION_NAME").at(10, 0, 80), value("TEL_NBR").at(95, 0, 50)}));
    return def;
}

ReportDef locList()
{
    ReportDef def = list(rpt::LocList, "Locations", pipes::Loc, L,
                         {{"Location Name", {}, 0, 90, Left, {value("LOCATION_NAME")}},
                          {"Department Name", {}, 95, 90, Left, {value("DEPARTMENT_NAME")}},
                          {"Telephone No", {}, 190, 50, Left, {value("TEL_NBR")}}});
    def.detail.push_back(subList(
        pipes::LocRA,
        {label("Associated Risk Assessments").at(10, 0.5, 110), label("Status").at(125, 0.5, 32),
         label("Status Date").at(160, 0.5, 32), label("Next Review").at(195, 0.5, 32)},
        {value("RA_NBR").at(10, 0, 15).centred(), value("RA_NAME").at(27, 0, 95), value("STATUS").at(125, 0, 32),
         value("STATUS_DATE", ddmmmyyyy).at(160, 0, 32), value("NEXT_REVIEW_DATE", ddmmmyyyy).at(195, 0, 32)}));
    return def;
}

ReportDef perList()
{
    // Contact Details stacks four captioned values with 6-wide captions, giving rows 6 * 3 + 6.1 =
    // 24.1 high. This list passes its own print format with a time of day in place of
    // ReportFrame::listPrintFormat().
    ReportDef def = list(rpt::PerList, "Personnel", pipes::Per, L,
                         {{"Name", {}, 0, 70, Left, {value("FULL_NAME")}},
                          {"Employee No.", {}, 72, 30, Left, {value("EMP_NBR")}},
                          {"Appointment", {}, 105, 70, Left, {value("APPOINTMENT")}},
                          {"Contact Details",
                           {},
                           180,
                           104,
                           Left,
                           {captioned("t:", 6, "TEL_NBR"), captioned("m:", 6, "MOBILE_NBR"),
                            captioned("p:", 6, "PAGER_NBR"), captioned("e:", 6, "EMAIL_ADDR")}}},
                         QStringLiteral("dd mmm yyyy hh:mm:ss"));
    def.detail.push_back(
        subList(pipes::PerSkill,
                {label("Skills").at(10, 0.5, 90), label("Qualification Date").at(105, 0.5, 40),
                 label("Requalification Date").at(150, 0.5, 40)},
                {value("SKILL_DESCRIPTION").at(10, 0, 90), value("QUALIFICATION_DATE", ddmmmyyyy).at(105, 0, 40),
                 value("REQUALIFICATION_DATE", ddmmmyyyy).at(150, 0, 40)}));
    return def;
}

ReportDef eqptList()
{
    // The DSE column shows a check box for DSE_IND rather than the field's text.
    return list(
        rpt::EqptList, "Equipments", pipes::Eqpt, L,
        {{"Equipment Id", {}, 0, 40, Left, {value("EQUIPMENT_ID")}},
         {"Location", {}, 42, 65, Left, {value("DEPARTMENT_NAME"), value("LOCATION_NAME"), value("SUB_LOCATION")}},
         {"Description", {}, 110, 75, Left, {value("EQUIPMENT_DESCRIPTION"), value("SERIAL_NUMBER")}},
         {"DSE", {}, 188, 15, C, {checkBox("DSE_IND")}},
         {"Status", {}, 206, 35, Left, {value("STATUS")}},
         {"Next Test Date", {}, 243, 40, Left, {value("NEXT_TEST_DATE")}}});
}

ReportDef raList()
{
    return list(rpt::RAList, "Risk Assessments", pipes::RAList, L,
                {{"RA No.", {}, 0, 18, Left, {value("RA_NBR")}},
                 {"Type", {}, 20, 35, C, {value("RISK_ASSESSMENT_TYPE")}},
                 {"Name", {}, 57, 110, Left, {value("RA_NAME").growing()}},
                 {"Next Review Due", {}, 170, 35, C, {value("NEXT_REVIEW_DATE", ddmmmyyyy)}},
                 {"Status", {}, 208, 35, Left, {value("STATUS")}},
                 {"Status Date", {}, 245, 38, Left, {value("STATUS_DATE", ddmmmyyyy)}}});
}

ReportDef actList()
{
    return list(rpt::ActList, "Actions", pipes::ActList, L,
                {{"Action No.", {}, 0, 20, Left, {value("ACTION_NBR")}},
                 {"Description", {}, 22, 120, Left, {value("ACTION_DESCRIPTION").growing()}},
                 {"Status", {}, 145, 30, Left, {value("STATUS")}},
                 {"Status Date", {}, 178, 32, Left, {value("STATUS_DATE", ddmmmyyyy)}},
                 {"To be completed", {}, 212, 32, Left, {value("COMPLETE_BY_DATE", ddmmmyyyy)}},
                 {"Owner", {}, 246, 38, Left, {value("OWNER_NAME")}}});
}

ReportDef accList()
{
    // This is the only report built through list() in portrait. Injured persons follow each
    // accident as a sub-list from AccIPer.
    ReportDef def = list(rpt::AccList, "Accidents", pipes::AR, P,
                         {{"Accident No.", {}, 0, 28, C, {value("ACCIDENT_NBR")}},
                          {"Authors Name", {}, 30, 80, Left, {value("AUTHOR_NAME")}},
                          {"Incident Date", {}, 112, 40, C, {value("INCIDENT_DATE", ddmmmyyyy)}},
                          {"Incident Time", {}, 155, 40, C, {value("INCIDENT_TIME", "hh:nn")}}});
    def.detail.push_back(
        subList(pipes::AccIPer, {label("Injured Persons").at(30, 0.5, 80)}, {value("PERSON_NAME").at(30, 0, 120)}));
    return def;
}

ReportDef codList()
{
    return list(rpt::CODList, "F2508A", pipes::COD, L,
                {{"F2508A No.", {}, 0, 28, C, {value("COD_NBR")}},
                 {"Authors Name", {}, 30, 90, Left, {value("AUTHOR_NAME")}},
                 {"Persons Name", {}, 125, 90, Left, {value("PERSON_NAME")}},
                 {"Report Date", {}, 220, 40, Left, {value("REPORT_DATE", ddmmmyyyy)}}});
}

ReportDef faList()
{
    return list(rpt::FAList, "First Aid Treatment List", pipes::FA, L,
                {{"Treatment No.", {}, 0, 30, Left, {value("FA_NBR")}},
                 {"Persons Name", {}, 32, 80, Left, {value("PERSON_NAME")}},
                 {"Care Provider", {}, 115, 80, Left, {value("NAME_OF_CARE_PROVIDER")}},
                 {"Treatment Date", {}, 198, 40, Left, {value("INCIDENT_DATE", ddmmmyyyy)}},
                 {"Treatment Time", {}, 241, 40, Left, {value("INCIDENT_TIME", "h:nn")}}});
}

ReportDef dseAssList()
{
    // Two-line headings use heading2. The Equipment and User columns each stack four lines, so
    // rows are 6 * 3 + 6.1 = 24.1 high; the User captions are 26 wide.
    return list(
        rpt::DSEAssList, "Display Screen Equipment Assessments", pipes::DSEAss, L,
        {{"Assessment No./", "Date", 0, 35, C, {value("DSE_ASSESSMENT_NBR"), value("ASSESSMENT_DATE", ddmmmyyyy)}},
         {"Equipment Id/",
          "Location Details",
          37,
          55,
          Left,
          {value("EQUIPMENT_ID"), value("LkupEqptDep"), value("LkupEqptLoc"), value("LkupEqptSubLoc")}},
         {"User",
          {},
          94,
          62,
          Left,
          {value("DSE_USER_NAME"), captioned("On-Line:", 26, "ONLINE_ASSESSMENT"),
           captioned("Attended Trg:", 26, "ATTENDED_TRG"), captioned("Recieved Info:", 26, "RECEIVED_INFO")}},
         {"Assessor", {}, 158, 34, Left, {value("ASSESSOR_NAME")}},
         {"Risk Status", {}, 193, 21, C, {value("RISK_STATUS")}},
         {"Next Assessment", {}, 215, 29, C, {value("NEXT_DSE_ASSESSMENT_DATE", ddmmmyyyy)}},
         {"Outstanding Problem", {}, 245, 39, C, {value("OUTSTANDING_PROBLEMS")}}});
}

ReportDef etList()
{
    // The location column stacks three lookup values, making each row 18.1 high.
    return list(
        rpt::ETList, "Equipment Tests", pipes::EqptTest, L,
        {{"Test No./", "Date", 0, 35, C, {value("EQUIPMENT_TEST_NBR"), value("TEST_DATE", ddmmmyyyy)}},
         {"Equipment Id/", "Serial No.", 37, 50, Left, {value("EQUIPMENT_ID"), value("LkupEqptSerial")}},
         {"Location Details", {}, 90, 80, Left, {value("LkupEqptDep"), value("LkupEqptLoc"), value("LkupEqptSubLoc")}},
         {"Tester", {}, 173, 60, Left, {value("TESTER_NAME")}},
         {"Result", {}, 236, 40, C, {value("TEST_RESULT")}}});
}

// The organisation record: captions end at 35 mm, values start there.
ReportDef org()
{
    ReportDef def;
    def.name = rpt::Org;
    def.title = QStringLiteral("Organisation");
    // Reads the organisation pipeline named by ReportFrame, and with CurrentRow prints only one
    // row of it.
    def.mainPipeline = ReportFrame::orgPipeline();
    def.mainRange = ReportPipeline::Range::CurrentRow;
    def.page.size = QPageSize::Letter;
    def.page.orientation = P;
    def.pageHeader = ReportFrame::recordHeader(19);
    def.pageHeader.add(field("ORG_NAME").at(0, 9, 0, 6).withFont(FontSpec::title(12)));
    def.pageHeader.add(line(0, 16, 0, 0.3));
    def.pageFooter = ReportFrame::footer(def.page);

    const double cw = 35;
    const double vw = 130;
    Band body(0);
    double top = 2;
    // one places a captioned field across both the caption and value columns, then moves top down
    // by one pitch. stacked places a right-aligned caption beside a stack of fields and moves top
    // down by one pitch per field.
    auto one = [&](const QString &caption, const QString &name) {
        body.add(captioned(caption, cw, name).at(0, top, cw + vw));
        top += pitch;
    };
    auto stacked = [&](const QString &caption, const QStringList &names) {
        body.add(label(caption).at(0, top, cw - 1.5).right().withFont(FontSpec::caption()));
        std::vector<ReportElement> values;
        for (const QString &n : names)
            values.push_back(field(n));
        body.add(stack(values, pitch).at(cw, top, vw));
        top += pitch * double(names.size());
    };
    one("Organisation Name:", "ORG_NAME");
    one("Type of Work:", "TYPE_OF_WORK");
    // Traced from top = 2: the two single fields end at 14, the six address lines at 50, the
    // telephones at 62, fax at 68, emails at 80 and web at 86. After the 2 and 7 spacers, the
    // emergency numbers run from 95 to 119.
    stacked("Address:", {"PROPERTY_REFERENCE", "STREET", "LOCALITY", "POSTAL_TOWN", "COUNTY", "POSTAL_CODE"});
    stacked("Telephone No.s", {"TEL_NBR1", "TEL_NBR2"});
    one("Fax No.", "FAX_NBR");
    stacked("Email Addresses:", {"EMAIL_ADDR1", "EMAIL_ADDR2"});
    one("Web Site:", "WEB_SITE");
    top += 2;
    body.add(label("Emergency/Security No.s").at(0, top, 100, 6).withFont(FontSpec::section()));
    top += 7;
    one("Police:", "POLICE_TEL_NBR");
    one("Ambulance:", "AMBULANCE_TEL_NBR");
    one("Fire:", "FIRE_TEL_NBR");
    one("Security:", "SECURITY_TEL_NBR");
    top += 2;
    body.add(label("Notes:").at(0, top, cw - 1.5).right().withFont(FontSpec::caption()));
    body.add(field("NOTES").at(cw, top, 165, 53).growing().framed());
    // The band's height is the notes field's top plus its 53: after the final 2 spacer that is 121
    // + 53 = 174.
    body.height = top + 53;
    def.detail.push_back(Block::of(body));
    return def;
}

// Keyed by report name in a std::map, so names() returns the reports sorted by QString comparison,
// not in this order. Each value builds its definition anew when called.
const std::map<QString, std::function<ReportDef()>> &catalogue()
{
    static const std::map<QString, std::function<ReportDef()>> reports{
        {rpt::OutActions, outActions}, {rpt::OutRA, outRA},       {rpt::OutDSE, outDSE},
        {rpt::OutEqpt, outEqpt},       {rpt::OutSkill, outSkill}, {rpt::OutRIDDOR, outRiddor},
        {rpt::DepList, depList},       {rpt::LocList, locList},   {rpt::PerList, perList},
        {rpt::EqptList, eqptList},     {rpt::RAList, raList},     {rpt::ActList, actList},
        {rpt::AccList, accList},       {rpt::CODList, codList},   {rpt::FAList, faList},
        {rpt::DSEAssList, dseAssList}, {rpt::ETList, etList},     {rpt::Org, org},
    };
    return reports;
}

// Walks depth-first through blocks and their heading and body children. Each sub-list's pipeline
// is added the first time it is seen, so a pipeline used twice appears once, at its first
// position.
void collectDetails(const std::vector<Block> &blocks, QStringList &out)
{
    for (const Block &b : blocks) {
        if (b.kind == Block::Kind::SubList && !out.contains(b.pipeline)) out << b.pipeline;
        collectDetails(b.heading, out);
        collectDetails(b.body, out);
    }
}

} // namespace

QStringList ListReports::names()
{
    QStringList out;
    for (const auto &entry : catalogue())
        out << entry.first;
    return out;
}

bool ListReports::contains(const QString &name)
{
    return catalogue().count(name) > 0;
}

ReportDef ListReports::definition(const QString &name)
{
    const auto it = catalogue().find(name);
    // Each call runs the builder, so every caller gets its own ReportDef to change.
    return it == catalogue().end() ? ReportDef{} : it->second();
}

QStringList ListReports::detailPipelines(const ReportDef &def)
{
    QStringList out;
    // Title blocks, then detail, then summary: this is the order the names come out in.
    collectDetails(def.titleBlocks, out);
    collectDetails(def.detail, out);
    collectDetails(def.summary, out);
    return out;
}

} // namespace reports
