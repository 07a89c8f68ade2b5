/*
 * Builds the Person record report on a portrait letter page in two columns split at right. Contact
 * details sit beside personal details, then both next of kin side by side, then notes, a skills
 * list and the actions. The left column's blocks are 102 wide and the right column starts at 106,
 * leaving a 4 gap.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

ReportDef ppReportPer()
{
    ReportDef def = recordReport(rpt::Per, QStringLiteral("Person"), pipes::Per, letterPage(QPageLayout::Portrait), 18);
    def.pageHeader.add(label(QStringLiteral("Person:")).at(0, 8, 21, 7).withFont(FontSpec::title()));
    def.pageHeader.add(field(QStringLiteral("DISPLAY_NAME")).at(21, 8, 0, 7).withFont(FontSpec::title()));
    def.pageHeader.add(line(0, 15.5, 0, 0.3));

    constexpr double right = 106; // the right column's left edge
    // Caption 30 and value 72. The two rows end at 13, where both the Contact Details: caption and
    // the four-line stack go, because add() does not move the top. gap(24) then makes room for the
    // stack.
    FieldRows contact(30, 0, 102);
    contact.one(QStringLiteral("Employee No."), QStringLiteral("EMP_NBR"))
        .one(QStringLiteral("Appointment:"), QStringLiteral("APPOINTMENT"))
        .add(captionAt(QStringLiteral("Contact Details:"), 0, 30));
    std::vector<ReportElement> numbers;
    for (const auto &[caption, name] : {std::pair{"t:", "TEL_NBR"}, std::pair{"m:", "MOBILE_NBR"},
                                        std::pair{"p:", "PAGER_NBR"}, std::pair{"e:", "EMAIL_ADDR"}})
        numbers.push_back(field(QString::fromLatin1(name)).withCaption(QString::fromLatin1(caption), 5, Align::Left));
    contact.add(stack(numbers).at(30, 0, 72)).gap(24);

    FieldRows personal(20, right, 0);
    // The name line is built by hand so that title and full name share it. The label spans 0 to
    // 18.5, as captionAt would make it for caption width 20; the title goes at 20 and the full
    // name from 31. All of these are offset by 106.
    personal.add(label(QStringLiteral("Name:")).at(0, 0, 18.5).right().withFont(FontSpec::caption()))
        .add(field(QStringLiteral("TITLE")).at(20, 0, 10))
        .add(field(QStringLiteral("FULL_NAME")).at(31, 0, 0))
        .gap(6)
        .one(QStringLiteral("DOB:"), QStringLiteral("DOB"), kDate)
        .stacked(QStringLiteral("Address:"), addressFields());

    auto kin = [](const QString &caption, const QString &prefix, double left, double width) {
        // Seven fields per next of kin, for example NOK1_NAME then NOK1_PROPERTY_REFERENCE through
        // NOK1_POSTAL_CODE, stacked under one caption from top 4.
        const QStringList fields = QStringList{prefix + "NAME"} + addressFields(prefix);
        FieldRows rows(30, left, width);
        rows.gap(3).stacked(caption, fields);
        return rows.block();
    };

    FieldRows notes(30);
    notes.gap(2).text(QStringLiteral("Notes:"), QStringLiteral("NOTES")).gap(2);

    Band skillHeading(9);
    const std::vector<std::pair<QString, double>> headings{{"Skill", 0}, {"Qual Date", 110}, {"Re-Qual Date", 150}};
    for (const auto &[text, left] : headings)
        skillHeading.add(label(text).at(left, 1, 40).withFont(FontSpec::heading()));
    skillHeading.add(line(0, 7, 0, 0.3));
    Band skill(6);
    skill.add(field(QStringLiteral("SKILL_DESCRIPTION")).at(0, 0.5, 105));
    skill.add(field(QStringLiteral("QUALIFICATION_DATE"), kDate).at(110, 0.5, 38));
    skill.add(field(QStringLiteral("REQUALIFICATION_DATE"), kDate).at(150, 0.5, 40));

    def.detail.push_back(Block::columns({contact.block(), personal.block()}));
    def.detail.push_back(Block::columns({kin(QStringLiteral("Next of Kin (1):"), QStringLiteral("NOK1_"), 0, 102),
                                         kin(QStringLiteral("Next of Kin (2):"), QStringLiteral("NOK2_"), right, 0)}));
    def.detail.push_back(notes.block());
    def.detail.push_back(Block::subList(pipes::PerSkill, {Block::of(skillHeading)}, {Block::of(skill)}));
    def.detail.push_back(actionsTwoLine(pipes::PerActions));
    return def;
}

} // namespace reports::records
