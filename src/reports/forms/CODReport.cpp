/*
 * Defines the F2508A disease-case form over the disease pipeline, printing the one case current in
 * its editor. It starts with the shared page header from form. Parts A to E follow as section
 * blocks, then the office box and the case's associated actions. Parts C and D are each a
 * kept-together group.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/forms/FormParts.h"
#include "reports/forms/FormReports.h"

namespace reports::forms {

// "F2508A: Report of a case of disease", for the case current in its editor, then its actions.
ReportDef ppReportCOD()
{
    ReportDef def =
        form(rpt::COD, "F2508A: Report of a case of disease", kDiseasePipeline, "Our Reference No.", "COD_NBR");

    // Part A is the shared about-you section, with the two work-address questions inserted before
    // its closing type-of-work question.
    def.detail.push_back(section(aboutYou({
        {"Does the affected person usually work at this address:", "AFF_PERSON_WORK_AT_THIS_ADDR"},
        {"Where do they normally work:", "WHERE_DO_THEY_NORM_WORK_ADDR"},
    })));
    // The last number is the section's caption width, so answers start 78 across here and 48 in
    // Part C.
    def.detail.push_back(section({"Part B - About the affected person",
                                  {
                                      {"Their full name is:", "PERSON_NAME"},
                                      {"Their date of birth is:", "DOB", kShortDate},
                                      {"Their job title is:", "JOB_TITLE"},
                                      {"They are:", "GENDER"},
                                      {"The affected person is:", "IS_THE_AFFECTED_PERSON"},
                                      {"Details:", "IS_THE_AFFECTED_PERSON_DETAILS"},
                                  },
                                  78}));
    def.detail.push_back(keptTogether({{"Part C - The disease you are reporting",
                                        {
                                            {"Details of the disease:", "DISEASE_REPORTING"},
                                            {"Doctor's statement date:", "DR_STATEMENT_DATE", kShortDate},
                                            {"Doctor's name and address:", "DR_NAME_AND_ADDR"},
                                        },
                                        48}}));
    // Part D is a single uncaptioned framed box with a minimum height of 40.
    def.detail.push_back(keptTogether({{"Part D - Describe the work that led to the disease",
                                        {Answer::box("DESCRIBE_WK_THAT_LED_TO_DISEASE", 40)}}}));
    def.detail.push_back(signature("Part E - Your signature"));
    def.detail.push_back(officeBox());
    def.detail.push_back(associatedActions(pipes::CODActions));
    return def;
}

} // namespace reports::forms
