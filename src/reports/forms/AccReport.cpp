#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/forms/FormParts.h"
#include "reports/forms/FormReports.h"

namespace reports::forms {

namespace {

// The first aid given to the injured person: its captions print also when there was none.
Block treatment()
{
    return Block::subList(kFirstAidPipeline, {},
                          {section({"About the Treatment",
                                    {
                                        {"First Aid Treatment No.", "FA_NBR"},
                                        {"Treatment:", "TREATMENT"},
                                        {"Care Provider:", "NAME_OF_CARE_PROVIDER"},
                                        {"Ambulance Required:", "AMBULANCE_REQUIRED"},
                                        {"Name and Address of Hospital:", "NAME_AND_ADDR_OF_HOSPITAL"},
                                    }})})
        .evenWhenEmpty();
}

} // namespace

// The internal "Accident Report": the incident, each injured person with the first aid given,
// what happened, and the accident's actions.
ReportDef ppReportAcc()
{
    ReportDef def = form(rpt::Acc, "Accident Report", kAccidentPipeline, "Accident No.", "ACCIDENT_NBR");
    def.subject = QStringLiteral("F2508");

    def.detail.push_back(section({"About the incident", incidentAnswers()}));
    def.detail.push_back(injuredPersons("About the injured persons and injuries", "About the injured person",
                                        "About the injury", {treatment()}));
    def.detail.push_back(kindOfAccident("About the kind of accident", "Dangerous occurrences"));
    def.detail.push_back(description("What happened", 74));
    def.detail.push_back(section({"About the report",
                                  {
                                      {"Report date:", "REPORT_DATE", kLongDate},
                                      {"HSE reference:", "HSE_REFERENCE"},
                                  }}));
    def.detail.push_back(associatedActions(pipes::ARActions));
    return def;
}

} // namespace reports::forms
