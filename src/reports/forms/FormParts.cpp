/*
 * Supplies the pieces the report forms are built from. form sets up a definition's page header and
 * footer. sectionBand lays out a heading, a rule and a column of captioned answers on a band whose
 * height follows its content. The other functions build fixed sections or blocks from these. They
 * group parts that must stay together with keptTogether, and wrap injured persons and actions as
 * sub-lists over their own pipelines.
 */
#include "reports/forms/FormParts.h"

#include "reports/ReportFrame.h"

namespace reports::forms {

namespace {

constexpr double kPitch = 6;        // one answer line to the next
constexpr double kFirstAnswer = 11; // below the section's heading and rule
// The caption width for sub-questions, which start in the answer column to the right of the lead's
// caption.
constexpr double kSubCaptionWidth = 78;
// The width of a question's value when a label follows it on the same line.
constexpr double kShortValueWidth = 25;

} // namespace

ReportDef form(const QString &name, const QString &title, const QString &mainPipeline, const QString &refCaption,
               const QString &refField)
{
    ReportDef def;
    def.name = name;
    def.title = title;
    def.mainPipeline = mainPipeline;
    // CurrentRow prints only the row current in the main pipeline, so each form covers one record.
    def.mainRange = ReportPipeline::Range::CurrentRow;
    def.page.orientation = QPageLayout::Portrait;
    def.pageHeader = ReportFrame::recordHeader(19.3);
    def.pageHeader.add(label(title).at(0, 9, 125, 6).withFont(FontSpec::title(12)));
    def.pageHeader.add(field(refField)
                           .withCaption(refCaption, 50)
                           .withCaptionFont(FontSpec::section())
                           .at(127, 9, 0, 6)
                           .withFont(FontSpec::strong(12)));
    def.pageHeader.add(line(0, 16.5, 0, 0.3));
    def.pageFooter = ReportFrame::footer(def.page);
    return def;
}

Band sectionBand(const Section &s)
{
    // cw is where answer values start: question values sit right of it, and sub-questions begin at
    // it.
    const double cw = s.captionWidth;
    Band band(0);
    band.add(label(s.heading).at(0, 3, 0, 6).withFont(FontSpec::section()));
    band.add(line(0, 9.5, 0, 0.3));
    // y is the top of the next answer, and each kind advances it by its own step. The band ends 2
    // below the last step. Two questions and a 40-high box give 11, then 17, 23 and 65, for a
    // height of 67.
    double y = kFirstAnswer;
    for (const Answer &a : s.answers) {
        switch (a.kind) {
        case Answer::Kind::Question:
            band.add(field(a.field, a.format)
                         .withCaption(a.caption, cw)
                         .at(0, y, a.after.isEmpty() ? 0 : cw + kShortValueWidth)
                         .growing());
            if (!a.after.isEmpty())
                band.add(label(a.after).at(cw + kShortValueWidth + 2, y, 40).withFont(FontSpec::caption()));
            y += kPitch;
            break;
        case Answer::Kind::Lead:
            // The first sub-question shares the lead's line.
            band.add(label(a.caption).at(0, y, cw - 1.5).right().growing().withFont(FontSpec::caption()));
            break;
        case Answer::Kind::SubQuestion:
            // A sub-question has its own left-aligned caption, 78 wide, placed in the answer
            // column; each takes one line.
            band.add(
                field(a.field, a.format).withCaption(a.caption, kSubCaptionWidth, Align::Left).at(cw, y, 0).growing());
            y += kPitch;
            break;
        case Answer::Kind::Signature:
            // A signature gets 2 of extra space above and below its line.
            y += 2;
            band.add(field(a.field, a.format).withCaption(a.caption, cw, Align::Left).at(0, y, 0).growing());
            y += kPitch + 2;
            break;
        case Answer::Kind::Box:
            // Boxes are framed and grow from minHeight; the next answer starts 2 below the box's
            // minimum height, not its grown height.
            band.add(field(a.field, a.format).at(0, y, 0, a.minHeight).growing().framed());
            y += a.minHeight + 2;
            break;
        }
    }
    band.height = y + 2;
    return band;
}

Block section(const Section &s)
{
    return Block::of(sectionBand(s));
}

Block keptTogether(const std::vector<Section> &sections)
{
    std::vector<Block> blocks;
    for (const Section &s : sections)
        blocks.push_back(section(s));
    return Block::group(std::move(blocks)).keptTogether();
}

Section aboutYou(const std::vector<Answer> &beforeTypeOfWork)
{
    Section s{"Part A - About you and the organisation",
              {
                  {"What is your full name:", "AUTHOR_NAME"},
                  {"What is you job title:", "AUTHOR_JOB_TITLE"},
                  {"What is your telephone number:", "AUTHOR_TEL_NBR"},
                  {"What is the name of your organisation:", "NAME_OF_ORG"},
                  {"What is its name and address:", "ORG_ADDR"},
              }};
    // Extra answers go after the organisation's address and before the type-of-work question,
    // which is always the last answer of Part A.
    s.answers.insert(s.answers.end(), beforeTypeOfWork.begin(), beforeTypeOfWork.end());
    s.answers.push_back({"What type of work does the organisation do:", "WHAT_DOES_ORG_DO"});
    return s;
}

Block signature(const QString &heading)
{
    return keptTogether(
        {{heading,
          {
              Answer::signature("Signature ....................................................", "AUTHOR_NAME"),
              Answer::signature("Date ..............................................................", "REPORT_DATE",
                                kLongDate),
          }}});
}

std::vector<Answer> incidentAnswers()
{
    return {
        {"On what date did the incident happen:", "INCIDENT_DATE", kLongDate},
        {"At what time did the incident happen:", "INCIDENT_TIME", "hh:nn"},
        {"Did the incident happen at the above address:", "DID_INCIDENT_HAPPEN_AT_ORG_ADDR"},
        {"Where did the incident happen:", "WHERE_DID_INCIDENT_HAPPEN"},
        {"Incident address:", "INCIDENT_ADDR"},
        {"Name of local authority:", "LOCAL_AUTHORITY"},
        {"In which department, or where on the premises, did the incident happen:", "WHICH_DEPARTMENT"},
    };
}

Section injuredPersonSection(const QString &heading)
{
    // The trailing "Years of age" label cuts the age value to the short answer width.
    Answer age{"They are:", "AGE"};
    age.after = QStringLiteral("Years of age");
    return {heading,
            {
                {"Their full name is:", "PERSON_NAME"},
                {"Their home address and postcode is:", "PERSON_ADDR"},
                {"Their home phone number is:", "TEL_NBR"},
                age,
                {"They are:", "GENDER"},
                {"Their job title is:", "JOB_TITLE"},
                {"The injured person is:", "WAS_THE_PERSON"},
                {"Details:", "WAS_THE_PERSON_DETAILS"},
            }};
}

// The three yes-or-no follow-ups share the lead caption "Did the injured person:", and the first
// of them sits on the lead's line.
Section injurySection(const QString &heading)
{
    return {heading,
            {
                {"The injury was:", "INJURY"},
                {"The injured part of the body was:", "PART_OF_BODY"},
                {"The injury was:", "WAS_THE_INJURY"},
                Answer::lead("Did the injured person:"),
                Answer::sub("become unconcious:", "UNCONSIOUS"),
                Answer::sub("need resuscitation:", "NEED_RESUSCITATION"),
                Answer::sub("remain in hospital for more than 24 hours:", "HOSPITAL_24HR"),
            }};
}

Block injuredPersons(const QString &heading, const QString &personHeading, const QString &injuryHeading,
                     std::vector<Block> extra)
{
    // Each injured person's row prints the person section, then the injury section, then any extra
    // blocks the caller passes.
    std::vector<Block> body{section(injuredPersonSection(personHeading)), section(injurySection(injuryHeading))};
    for (Block &b : extra)
        body.push_back(std::move(b));
    // The heading prints also without persons; with them it stays with the first one. Every later
    // person starts a page, which ends what is kept together there.
    return Block::group({section({heading, {}}), Block::subList(kInjuredPipeline, {}, std::move(body)).pagePerRow()})
        .keptTogether();
}

Block kindOfAccident(const QString &kindHeading, const QString &dangerousHeading)
{
    return keptTogether({
        {kindHeading,
         {
             {"What happened:", "WHAT_HAPPENED"},
             {"If a fall how high was it:", "HEIGHT_OF_FALL"},
         }},
        {dangerousHeading, {{"Dangerous occurrence number:", "DANGEROUS_OCCURRENCE_NBR"}}},
    });
}

// The framed box starts at minHeight and grows with longer text.
Block description(const QString &heading, double minHeight)
{
    return keptTogether({{heading, {Answer::box("DESCRIBE_WHAT_HAPPENED", minHeight)}}});
}

Block officeBox()
{
    const FontSpec caption = FontSpec::caption();
    // A fixed 25-high band: a rule, three captioned empty boxes for office numbers, and the
    // INV/REP and Y/N marks to their right.
    Band band(25);
    band.add(line(0, 2, 0, 0.3));
    band.add(label("For official use").at(0, 3.5, 60).withFont(caption));
    band.add(label("Client number").at(0, 10, 33).withFont(caption));
    band.add(label("Location number").at(38, 10, 36).withFont(caption));
    band.add(label("Event number").at(79, 10, 36).withFont(caption));
    band.add(box(0, 15.5, 33, 7));
    band.add(box(38, 15.5, 36, 7));
    band.add(box(79, 15.5, 36, 7));
    band.add(label("INV    REP").at(140, 17, 25).withFont(caption));
    band.add(label("Y").at(170, 17, 6).withFont(caption));
    band.add(label("N").at(180, 17, 6).withFont(caption));
    return Block::of(band);
}

Block associatedActions(const QString &pipeline)
{
    const FontSpec caption = FontSpec::caption();
    // The column captions line up with the row fields below: 0, 25, 116 and 154 across.
    Band heading(16);
    heading.add(label("Associated Actions").at(0, 2, 0, 6).withFont(FontSpec::section()));
    heading.add(label("Action No.").at(0, 9, 22).withFont(caption));
    heading.add(label("Category/Description").at(25, 9, 88).withFont(caption));
    heading.add(label("Priority/Status").at(116, 9, 35).withFont(caption));
    heading.add(label("To be completed/Owner").at(154, 9, 43).withFont(caption));
    heading.add(line(0, 14.5, 0, 0.3));

    // Each action takes two lines, the second 5.5 below the first. Description, status and owner
    // sit under category, priority and date.
    Band row(12.5);
    row.add(field("ACTION_NBR").at(0, 1, 22));
    row.add(field("ACTION_CATEGORY").at(25, 1, 88).growing());
    row.add(field("ACTION_DESCRIPTION").at(25, 6.5, 88).growing());
    row.add(field("PRIORITY").at(116, 1, 35));
    row.add(field("STATUS").at(116, 6.5, 35));
    row.add(field("COMPLETE_BY_DATE", kShortDate).at(154, 1, 43));
    row.add(field("OWNER_NAME").at(154, 6.5, 43).growing());
    return Block::subList(pipeline, {Block::of(heading)}, {Block::of(row)}).breakBefore();
}

} // namespace reports::forms
