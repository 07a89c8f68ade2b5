/*
 * Defines the F2508 injury or dangerous-occurrence form over the accident pipeline from the shared
 * parts, for the one accident current in its editor. Unlike the disease form, it ends with the
 * office box and prints no associated actions.
 */
#include "data/ReportId.h"
#include "reports/forms/FormParts.h"
#include "reports/forms/FormReports.h"

namespace reports::forms {

// "F2508: Report on an injury or dangerous occurrence", for the accident current in its editor.
ReportDef ppReportF2508()
{
    ReportDef def = form(rpt::F2508, "F2508: Report on an injury or dangerous occurrence", kAccidentPipeline,
                         "Our Reference No.", "ACCIDENT_NBR");
    def.subject = QStringLiteral("F2508");

    def.detail.push_back(section(aboutYou()));
    def.detail.push_back(section({"Part B - About the incident", incidentAnswers()}));
    // No extra blocks are passed, so each injured person prints only the person and injury
    // sections.
    def.detail.push_back(injuredPersons("Parts C & D - About the injured persons and injuries",
                                        "Part C - About the injured person", "Part D - About the injury"));
    def.detail.push_back(kindOfAccident("Part E - About the kind of accident", "Part F - Dangerous occurrences"));
    def.detail.push_back(description("Part G - Describe what happened", 70));
    def.detail.push_back(signature("Part H - Your signature"));
    def.detail.push_back(officeBox());
    return def;
}

} // namespace reports::forms
