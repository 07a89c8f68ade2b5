/*
 * Builds the First Aid Treatment record report. The header has the title, treatment number,
 * incident date and time. The body has the person treated, the injury and treatment, any related
 * accident number, and the associated actions on two lines each. The person, injury and accident
 * blocks share the caption width cw, so their values line up at 66.
 */
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/records/RecordLayout.h"
#include "reports/records/RecordReports.h"

namespace reports::records {

ReportDef ppReportFA()
{
    ReportDef def = recordReport(rpt::FA, QStringLiteral("First Aid Treatment"), pipes::FA, PageSetup{}, 25);
    def.pageHeader.add(label(QStringLiteral("First Aid Treatment")).at(0, 8.5, 90, 6).withFont(FontSpec::title(12)));
    // Treatment No. starts at 140 with a zero value width, so it runs to the right edge on the
    // same line as the title.
    headerLine(def.pageHeader, 8.5, {{QStringLiteral("Treatment No."), QStringLiteral("FA_NBR"), {}, 140, 32, 0}});
    // The date spans 0 to 62 in kDate format, and the time spans 64 to 94 formatted hh:nn.
    headerLine(def.pageHeader, 15.5,
               {{QStringLiteral("Incident Date:"), QStringLiteral("INCIDENT_DATE"), kDate, 0, 30, 32},
                {QStringLiteral("Time:"), QStringLiteral("INCIDENT_TIME"), QStringLiteral("hh:nn"), 64, 14, 16}});
    def.pageHeader.add(line(0, 22.5, 0, 0.3));

    const double cw = 66;
    FieldRows person(cw);
    // The name part's width is cw + 62 = 128, ending just before the employee number at 130.
    person.heading(QStringLiteral("About the person receiving First Aid"))
        .line({{QStringLiteral("Name:"), QStringLiteral("PERSON_NAME"), {}, 0, cw, 62},
               {QStringLiteral("Employee No."), QStringLiteral("EMP_NBR"), {}, 130, 30, 0}})
        .text(QStringLiteral("Address:"), QStringLiteral("PERSON_ADDR"))
        .one(QStringLiteral("Telephone No."), QStringLiteral("TEL_NBR"))
        .one(QStringLiteral("Age:"), QStringLiteral("AGE"))
        .one(QStringLiteral("Gender:"), QStringLiteral("GENDER"))
        .one(QStringLiteral("Job Title:"), QStringLiteral("JOB_TITLE"))
        .one(QStringLiteral("Department:"), QStringLiteral("DEPARTMENT_NAME"))
        .gap(2);

    FieldRows injury(cw);
    injury.heading(QStringLiteral("Details of Injury and Treatment"))
        .text(QStringLiteral("Details of the Injury or Condition:"), QStringLiteral("INJURY_OR_CONDITION"))
        .text(QStringLiteral("Details of the Treatment:"), QStringLiteral("TREATMENT"))
        .one(QStringLiteral("Care Provider:"), QStringLiteral("NAME_OF_CARE_PROVIDER"))
        .one(QStringLiteral("Ambulance required:"), QStringLiteral("AMBULANCE_REQUIRED"))
        .text(QStringLiteral("Name and Address of Hospital:"), QStringLiteral("NAME_AND_ADDR_OF_HOSPITAL"))
        .text(QStringLiteral("Additional Information:"), QStringLiteral("ANY_OTHER_INFORMATION"))
        .gap(2);

    // 8 high: the value sits at 1 with height 6.
    Band accident(8);
    // Bold in the caption colour, the same way headerLine colours its bold captions.
    FontSpec boldCaption = FontSpec::strong();
    boldCaption.colour = FontSpec::caption().colour;
    accident.add(field(QStringLiteral("CRV_ACCIDENT_NBR"))
                     .withCaption(QStringLiteral("Related Accident No."), cw)
                     .withCaptionFont(boldCaption)
                     .at(0, 1, 0, 6)
                     .withFont(FontSpec::strong()));

    def.detail.push_back(person.block());
    def.detail.push_back(injury.block().keptTogether());
    def.detail.push_back(Block::of(accident));
    def.detail.push_back(actionsTwoLine(pipes::FAActions));
    return def;
}

} // namespace reports::records
