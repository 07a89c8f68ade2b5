#pragma once

#include "reports/PipelineId.h"
#include "reports/ReportDef.h"

#include <vector>

// The parts the statutory forms and the accident report are built from: sections of
// question-and-answer lines described as tables, the injured persons block, the office box and
// the associated actions block. Every answer prints the stored value; nothing is computed.
namespace reports::forms {

inline const QString kAccidentPipeline = pipes::AR;
inline const QString kInjuredPipeline = pipes::AccIPer;
inline const QString kFirstAidPipeline = pipes::AccPerFA;
inline const QString kDiseasePipeline = pipes::COD;
inline const QString kLongDate = QStringLiteral("dd mmmm yyyy");
inline const QString kShortDate = QStringLiteral("dd mmm yyyy");

struct Answer
{
    enum class Kind
    {
        Question,    // right-aligned caption ending at the caption column, value after it
        Lead,        // a caption alone, introducing the sub-questions below it
        SubQuestion, // caption starting at the caption column, value further right
        Signature,   // dotted caption from the left edge, value after the dots
        Box          // full-width framed text box without caption, at least minHeight high
    };
    QString caption;
    QString field;
    QString format;
    Kind kind = Kind::Question;
    QString after;        // a caption printed after a short value ("Years of age")
    double minHeight = 0; // Box only

    static Answer lead(const QString &caption) { return {caption, {}, {}, Kind::Lead}; }
    static Answer sub(const QString &caption, const QString &field) { return {caption, field, {}, Kind::SubQuestion}; }
    static Answer signature(const QString &dots, const QString &field, const QString &format = {})
    {
        return {dots, field, format, Kind::Signature};
    }
    static Answer box(const QString &field, double minHeight)
    {
        Answer a{{}, field, {}, Kind::Box};
        a.minHeight = minHeight;
        return a;
    }
};

struct Section
{
    QString heading;
    std::vector<Answer> answers;
    double captionWidth = 80; // where the values start, from the left edge of the body
};

// A new form on A4 portrait in the common frame, printing the current record of mainPipeline,
// with the form's title at the left of the header and the reference caption and number at the right.
ReportDef form(const QString &name, const QString &title, const QString &mainPipeline, const QString &refCaption,
               const QString &refField);

// One section as a band: its heading with a rule under it, then its answer lines. Values wrap and
// grow, pushing the lines below them down.
Band sectionBand(const Section &section);
Block section(const Section &s);
// Sections kept on one page together.
Block keptTogether(const std::vector<Section> &sections);

// "Part A - About you and the organisation": the author and the organisation, with the form's own
// questions before the last one, the type of work.
Section aboutYou(const std::vector<Answer> &beforeTypeOfWork = {});
// The author's name and the report date on dotted lines, kept on one page together.
Block signature(const QString &heading);

// The seven questions about the incident (the F2508's Part B and the accident report's "About the incident").
std::vector<Answer> incidentAnswers();
// Both sections of the injured persons block: "About the injured person", "About the injury".
Section injuredPersonSection(const QString &heading);
Section injurySection(const QString &heading);
// The heading of the injured persons, then one block per injured person of the accident, every
// person after the first on a new page; extra blocks follow each person's two sections.
Block injuredPersons(const QString &heading, const QString &personHeading, const QString &injuryHeading,
                     std::vector<Block> extra = {});

// What happened and any dangerous occurrence, kept on one page together.
Block kindOfAccident(const QString &kindHeading, const QString &dangerousHeading);
// The accident's description in a full-width framed box at least minHeight high, kept on one page
// unless it is longer than a page.
Block description(const QString &heading, double minHeight);

// "For official use": three framed boxes nobody prints into.
Block officeBox();

// "Associated Actions" on a page of its own: one two-line row per action of the record's action
// list, in the list's order; nothing at all when the record has no actions.
Block associatedActions(const QString &pipeline);

} // namespace reports::forms
