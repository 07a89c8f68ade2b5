/*
 * Builds the list of accidents for safety representatives and the in-memory pipeline that feeds
 * it. Each accident is one main row, and it carries two detail lists stored under kInjured and
 * kFirstAid. The definition's sub-lists read those same names, so a row's keys have to match the
 * field names used in the bands. The list header's x positions and widths line up with the fields
 * of the accident row on a landscape page.
 */
#include "reports/SafetyRepsReport.h"

#include "data/ReportId.h"
#include "reports/MemoryPipeline.h"
#include "reports/PipelineId.h"
#include "reports/ReportFrame.h"

namespace reports::SafetyRepsReport {

namespace {

// These names tie the sub-list blocks in definition to the details attached to each row in
// pipeline.
const QString kInjured = pipes::SafetyRepsInjured;
const QString kFirstAid = pipes::SafetyRepsFA;
// The same format is used for the incident date and the first aid date.
const QString kDate = QStringLiteral("dd mmm yyyy");

// Each heading gets the heading font and goes in a 6-high band, ahead of the band that repeats for
// each row of the named pipeline.
Block subList(const QString &pipeline, std::vector<ReportElement> headings, Band line)
{
    Band heading(6);
    for (ReportElement &h : headings)
        heading.add(h.withFont(FontSpec::heading()));
    return Block::subList(pipeline, {Block::of(heading)}, {Block::of(std::move(line))});
}

} // namespace

QString name()
{
    return rpt::AccSafetyReps;
}

QString pipelineName()
{
    return pipes::SafetyReps;
}

ReportDef definition()
{
    ReportDef def;
    def.name = name();
    def.title = QStringLiteral("Accidents (for safety representatives)");
    def.mainPipeline = pipelineName();
    def.page.orientation = QPageLayout::Landscape;
    // The header columns and the row fields share their x and width, for example Department at 76
    // with width 50, so the header sits over its column.
    ReportFrame::applyList(def, {{"Accident No.", {}, 0, 26, Align::Centre},
                                 {"Incident Date", {}, 28, 30, Align::Centre},
                                 {"Time", {}, 60, 14, Align::Centre},
                                 {"Department", {}, 76, 50, Align::Left},
                                 {"Where", {}, 128, 60, Align::Left},
                                 {"What happened", {}, 190, 64, Align::Left},
                                 {"RIDDOR", {}, 256, 20, Align::Centre}});
    // The band is 6.1 high and each field sits 0.5 below its top, 5 tall.
    Band row(6.1);
    row.add(field("ACCIDENT_NBR").at(0, 0.5, 26, 5).centred());
    row.add(field("INCIDENT_DATE", kDate).at(28, 0.5, 30, 5).centred());
    row.add(field("INCIDENT_TIME", QStringLiteral("hh:nn")).at(60, 0.5, 14, 5).centred());
    row.add(field("DEPARTMENT").at(76, 0.5, 50, 5));
    row.add(field("WHERE").at(128, 0.5, 60, 5));
    row.add(field("WHAT_HAPPENED").at(190, 0.5, 64, 5));
    row.add(field("RIDDOR_REPORTABLE").at(256, 0.5, 20, 5).centred());
    def.detail.push_back(Block::of(row));

    Band person(5.5);
    person.add(field("PERSON_NAME").at(10, 0, 50, 5));
    // The address grows, so a long address makes the person's band taller instead of being cut
    // off.
    person.add(field("PERSON_ADDR").at(62, 0, 60, 5).growing());
    person.add(field("AGE").at(124, 0, 16, 5));
    person.add(field("JOB_TITLE").at(142, 0, 40, 5));
    person.add(field("INJURY").at(184, 0, 40, 5));
    person.add(field("PART_OF_BODY").at(226, 0, 50, 5));
    // Both sub-lists start at x 10, which sets them in from the accident row above.
    def.detail.push_back(subList(kInjured,
                                 {label("Injured Persons").at(10, 0.5, 50), label("Address").at(62, 0.5, 60),
                                  label("Age").at(124, 0.5, 16), label("Job Title").at(142, 0.5, 40),
                                  label("Injury").at(184, 0.5, 40), label("Part of Body").at(226, 0.5, 50)},
                                 person));

    Band aid(5.5);
    aid.add(field("FA_NBR").at(10, 0, 30, 5));
    aid.add(field("FA_DATE", kDate).at(42, 0, 30, 5));
    // PERSON_NAME also appears in the injured rows; each sub-list reads only its own detail rows,
    // so the two do not clash.
    aid.add(field("PERSON_NAME").at(74, 0, 60, 5));
    def.detail.push_back(subList(kFirstAid,
                                 {label("First Aid No.").at(10, 0.5, 30), label("Date").at(42, 0.5, 30),
                                  label("Patient").at(74, 0.5, 60)},
                                 aid));
    return def;
}

std::unique_ptr<ReportPipeline> pipeline(const QVector<SafetyRepAccidents::Accident> &rows)
{
    std::vector<MemoryRow> out;
    out.reserve(size_t(rows.size()));
    for (const SafetyRepAccidents::Accident &a : rows) {
        // The keys are the field names that the row band reads.
        MemoryRow row(QVariantMap{{"ACCIDENT_NBR", a.number},
                                  {"INCIDENT_DATE", a.date},
                                  {"INCIDENT_TIME", a.time},
                                  {"DEPARTMENT", a.department},
                                  {"WHERE", a.where},
                                  {"WHAT_HAPPENED", a.whatHappened},
                                  {"RIDDOR_REPORTABLE", a.riddorReportable}});
        // An accident with no injured people or no first aid gets an empty list here, and its
        // sub-list then has no rows to show.
        std::vector<MemoryRow> injured;
        for (const SafetyRepAccidents::Injured &p : a.injured)
            injured.emplace_back(QVariantMap{{"PERSON_NAME", p.name},
                                             {"PERSON_ADDR", p.address},
                                             {"AGE", p.age},
                                             {"JOB_TITLE", p.jobTitle},
                                             {"INJURY", p.injury},
                                             {"PART_OF_BODY", p.partOfBody}});
        std::vector<MemoryRow> aid;
        for (const SafetyRepAccidents::FirstAid &f : a.firstAid)
            aid.emplace_back(QVariantMap{{"FA_NBR", f.number}, {"FA_DATE", f.date}, {"PERSON_NAME", f.name}});
        // The details are attached under the pipeline names the sub-list blocks ask for.
        row.withDetail(kInjured, std::move(injured)).withDetail(kFirstAid, std::move(aid));
        out.push_back(std::move(row));
    }
    return std::make_unique<MemoryPipeline>(std::move(out));
}

} // namespace reports::SafetyRepsReport
