// The record saves of the wizards' data module: each gives its record's values by column; the
// procedure's parameters and their order come from its declaration.
#include "wizards/TdmDM.h"

#include "data/SaveProcedure.h"

namespace {

// Flags go to the database as text: true becomes "Yes" and false becomes "No", so these columns
// never receive NULL.
QString yesNo(bool b) { return b ? QStringLiteral("Yes") : QStringLiteral("No"); }
// An age that is null or empty is sent as the text "0". Any other text, such as "34", goes through
// as it is and is not checked for being a number.
QString ageText(const QString &age) { return age.isEmpty() ? QStringLiteral("0") : age; }

} // namespace

// Writes one risk assessment header through the RiskAssessment procedure and returns saveRow's
// result, which is true only when the write went through.
bool TdmDM::RASave(const TRiskAssessment &ra)
{
    // Department and location go as NULL when empty, while every other text goes as empty text. An
    // invalid status, last review or next review date goes as NULL. RA_NBR is sent exactly as the
    // record holds it.
    const Params params = {{"RA_NBR", ra.RA_NBR},
                           {"RISK_ASSESSMENT_TYPE", asText(ra.riskAssessmentType)},
                           {"RA_NAME", asText(ra.name)},
                           {"RA_SCOPE", asText(ra.scope)},
                           {"DEPARTMENT_NAME", nullIfEmpty(ra.departmentName)},
                           {"LOCATION_NAME", nullIfEmpty(ra.locationName)},
                           {"ACTIVITY_FREQUENCY", asText(ra.activityFrequency)},
                           {"REFERENCE", asText(ra.reference)},
                           {"PROCESS", asText(ra.process)},
                           {"NOTES", asText(ra.notes)},
                           {"STATUS", asText(ra.status)},
                           {"STATUS_DATE", nullIfNoDate(ra.statusDate)},
                           {"AUTHOR", asText(ra.author)},
                           {"LAST_REVIEW_DATE", nullIfNoDate(ra.lastReviewDate)},
                           {"NEXT_REVIEW_DATE", nullIfNoDate(ra.nextReviewDate)},
                           {"OUTSTANDING_ACTION", asText(ra.outstandingAction)}};
    // No detail text and no lookup save are passed here, unlike the hazard, PPE, PAR and permit
    // links below.
    return saveRow(QStringLiteral("RASave"), QString(), SaveProcedures::RiskAssessment, params);
}

// Writes one hazard of an assessment together with all its rating columns. saveRow is also given a
// lookup save for the hazard's name.
bool TdmDM::RAHazardSave(int raNbr, const QString &hazard, const QStringList &ratings)
{
    Params params = {{"RA_NBR", raNbr}, {"HAZARD_DESCRIPTION", asText(hazard)}};
    // The loop runs over the 24 rating columns, not over ratings. With 20 ratings, the last 4
    // columns get NULL, because value(i) yields an empty string past the end. Ratings beyond the
    // 24th are dropped, and an empty rating also goes as NULL.
    for (int i = 0; i < hazardRatingColumns().size(); ++i)
        params.push_back({hazardRatingColumns().at(i), nullIfEmpty(ratings.value(i))});
    // The lookup passes the hazard text to HazardSave as both the old and the new value, and
    // discards its boolean result here.
    return saveRow(QStringLiteral("RAHazardSave"), QString(), SaveProcedures::RAHazard, params,
                   [&] { (void)HazardSave(hazard, hazard); });
}

// Links one PPE item to a hazard of an assessment.
bool TdmDM::RAHazPPESave(int raNbr, const QString &hazard, const QString &ppe)
{
    // The PPE text bound here is the same one handed to the lookup below, so the linked row and
    // the lookup entry carry identical text.
    const Params params = {{"RA_NBR", raNbr}, {"HAZARD_DESCRIPTION", asText(hazard)}, {"PPE_DESCRIPTION", asText(ppe)}};
    // As with the hazard, PPESave gets the PPE text as both old and new value, and its result is
    // dropped.
    return saveRow(QStringLiteral("RAHazPPESave"), QString(), SaveProcedures::RAHazPPE, params,
                   [&] { (void)PPESave(ppe, ppe); });
}

// Links one precaution to a hazard of an assessment, in the same way as RAHazPPESave.
bool TdmDM::RAHazPARSave(int raNbr, const QString &hazard, const QString &par)
{
    const Params params = {{"RA_NBR", raNbr}, {"HAZARD_DESCRIPTION", asText(hazard)}, {"PAR_DESCRIPTION", asText(par)}};
    // PARSave gets the text as both old and new value, and its result is discarded.
    return saveRow(QStringLiteral("RAHazPARSave"), QString(), SaveProcedures::RAHazPAR, params,
                   [&] { (void)PARSave(par, par); });
}

// Links one permit to an assessment. The hazard is not part of this link.
bool TdmDM::RAPermitSave(int raNbr, const QString &permit)
{
    const Params params = {{"RA_NBR", raNbr}, {"PERMIT_DESCRIPTION", asText(permit)}};
    // PermitSave gets the permit text as both old and new value, and its result is discarded.
    return saveRow(QStringLiteral("RAPermitSave"), QString(), SaveProcedures::RAPermit, params,
                   [&] { (void)PermitSave(permit, permit); });
}

// Writes an accident report through the Accident procedure.
bool TdmDM::AccidentSave(const TAccidentRec &a)
{
    // An invalid incident date, incident time or report date goes as NULL. Every text, including
    // the department, goes as empty text when blank rather than NULL.
    const Params params = {{"ACCIDENT_NBR", a.accidentNbr},
                           {"AUTHOR_NAME", asText(a.authorName)},
                           {"AUTHOR_JOB_TITLE", asText(a.authorJobTitle)},
                           {"AUTHOR_TEL_NBR", asText(a.authorTelNbr)},
                           {"INCIDENT_DATE", nullIfNoDate(a.incidentDate)},
                           {"INCIDENT_TIME", nullIfNoTime(a.incidentTime)},
                           {"DID_INCIDENT_HAPPEN_AT_ORG_ADDR", asText(a.didIncidentHappenAtOrg)},
                           {"WHERE_DID_INCIDENT_HAPPEN", asText(a.whereDidIncidentHappen)},
                           {"INCIDENT_ADDR", asText(a.incidentAddr)},
                           {"LOCAL_AUTHORITY", asText(a.localAuthority)},
                           {"WHICH_DEPARTMENT", asText(a.whichDepartment)},
                           {"WHAT_HAPPENED", asText(a.whatHappened)},
                           {"DANGEROUS_OCCURRENCE_NBR", asText(a.dangerousOccurrenceNbr)},
                           {"HEIGHT_OF_FALL", asText(a.heightOfFall)},
                           {"DESCRIBE_WHAT_HAPPENED", asText(a.describeWhatHappened)},
                           {"RIDDOR_REPORTABLE", asText(a.riddorReportable)},
                           {"REPORT_DATE", nullIfNoDate(a.reportDate)},
                           {"RIDDOR_HOW_REPORTED", asText(a.riddorHowReported)},
                           {"ADDITIONAL_INFORMATION", asText(a.additionalInformation)}};
    return saveRow(QStringLiteral("AccidentSave"), QString(), SaveProcedures::Accident, params);
}

// Writes one injured person of an accident.
bool TdmDM::AccidentIPSave(const TInjuredPersonRec &p)
{
    // AGE goes through ageText and the three flags go through yesNo, so none of these columns can
    // be NULL. The remaining texts go as empty text when blank.
    const Params params = {{"ACCIDENT_NBR", p.accidentNbr},
                           {"PERSON_NAME", asText(p.personName)},
                           {"EMP_NBR", asText(p.empNbr)},
                           {"PERSON_ADDR", asText(p.personAddr)},
                           {"TEL_NBR", asText(p.telNbr)},
                           {"AGE", ageText(p.age)},
                           {"GENDER", asText(p.gender)},
                           {"JOB_TITLE", asText(p.jobTitle)},
                           {"DEPARTMENT_NAME", asText(p.departmentName)},
                           {"WAS_THE_PERSON", asText(p.wasThePerson)},
                           {"WAS_THE_PERSON_DETAILS", asText(p.wasThePersonDetails)},
                           {"INJURY", asText(p.injury)},
                           {"PART_OF_BODY", asText(p.partOfBody)},
                           {"WAS_THE_INJURY", asText(p.wasTheInjury)},
                           {"UNCONSIOUS", yesNo(p.unconscious)},
                           {"NEED_RESUSCITATION", yesNo(p.needResuscitation)},
                           {"HOSPITAL_24HR", yesNo(p.hospital24hr)}};
    return saveRow(QStringLiteral("AccidentIPSave"), QString(), SaveProcedures::InjuredPerson, params);
}

// Writes a first aid treatment record, which may point at an accident.
bool TdmDM::FirstAidSave(const TFirstAidTreatmentRec &f)
{
    // A crvAccidentNbr of -1 means no linked accident and goes as NULL; any other number, even
    // another negative one, passes through. Unlike AccidentIPSave, a blank job title or department
    // goes as NULL here.
    const Params params = {{"FA_NBR", f.faNbr},
                           {"CRV_ACCIDENT_NBR", nullIfNone(f.crvAccidentNbr)},
                           {"INCIDENT_DATE", nullIfNoDate(f.incidentDate)},
                           {"INCIDENT_TIME", nullIfNoTime(f.incidentTime)},
                           {"PERSON_NAME", asText(f.personName)},
                           {"EMP_NBR", asText(f.empNbr)},
                           {"PERSON_ADDR", asText(f.personAddr)},
                           {"TEL_NBR", asText(f.telNbr)},
                           {"AGE", ageText(f.age)},
                           {"GENDER", asText(f.gender)},
                           {"JOB_TITLE", nullIfEmpty(f.jobTitle)},
                           {"DEPARTMENT_NAME", nullIfEmpty(f.departmentName)},
                           {"INJURY_OR_CONDITION", asText(f.injuryOrCondition)},
                           {"TREATMENT", asText(f.treatment)},
                           {"NAME_OF_CARE_PROVIDER", asText(f.nameOfCareProvider)},
                           {"AMBULANCE_REQUIRED", asText(f.ambulanceRequired)},
                           {"NAME_AND_ADDR_OF_HOSPITAL", asText(f.nameAndAddrOfHospital)},
                           {"ANY_OTHER_INFORMATION", asText(f.anyOtherInformation)}};
    return saveRow(QStringLiteral("FirstAidSave"), QString(), SaveProcedures::FirstAid, params);
}

// Writes the header of a DSE assessment; its questions are saved one by one through
// DSEAssessmentQSave.
bool TdmDM::DSEAssessmentSave(const TDSEAssessmentRec &d)
{
    // An invalid assessment, training or next assessment date goes as NULL; every text goes as
    // empty text when blank.
    const Params params = {{"DSE_ASSESSMENT_NBR", d.dseAssessmentNbr},
                           {"ASSESSMENT_DATE", nullIfNoDate(d.assessmentDate)},
                           {"EQUIPMENT_ID", asText(d.equipmentId)},
                           {"ASSESSOR_NAME", asText(d.assessorName)},
                           {"DSE_USER_NAME", asText(d.dseUserName)},
                           {"ONLINE_ASSESSMENT", asText(d.onlineAssessment)},
                           {"DOCUMENTATION_LOCATION", asText(d.documentationLocation)},
                           {"ATTENDED_TRG", asText(d.attendedTrg)},
                           {"TRG_DATE", nullIfNoDate(d.trgDate)},
                           {"RECEIVED_INFO", asText(d.receivedInfo)},
                           {"RISK_STATUS", asText(d.riskStatus)},
                           {"OUTSTANDING_PROBLEMS", asText(d.outstandingProblems)},
                           {"PROBLEM_DETAILS", asText(d.problemDetails)},
                           {"NEXT_DSE_ASSESSMENT_DATE", nullIfNoDate(d.nextDSEAssessmentDate)},
                           {"NOTES", asText(d.notes)}};
    return saveRow(QStringLiteral("DSEAssessmentSave"), QString(), SaveProcedures::DSEAssessment, params);
}

// Writes one answered question of the DSE assessment numbered nbr.
bool TdmDM::DSEAssessmentQSave(int nbr, const QString &refId, const QString &question, const QString &answer,
                               const QString &comments)
{
    const Params params = {{"DSE_ASSESSMENT_NBR", nbr},
                           {"REF_ID", asText(refId)},
                           {"QUESTION", asText(question)},
                           {"ANSWER", asText(answer)},
                           {"COMMENTS", asText(comments)}};
    // This is the only save here that gives saveRow a detail string, built from all five
    // arguments. For nbr 7, refId "Q1", question "Q", answer "Yes" and empty comments it reads "
    // (AASNBR: 7, ARefId: Q1, AQuestion: Q, AAnswer: Yes, AComments: )".
    return saveRow(QStringLiteral("DSEAssessmentQSave"),
                   QStringLiteral(" (AASNBR: ") + QString::number(nbr) + QStringLiteral(", ARefId: ") + refId +
                       QStringLiteral(", AQuestion: ") + question + QStringLiteral(", AAnswer: ") + answer +
                       QStringLiteral(", AComments: ") + comments + QLatin1Char(')'),
                   SaveProcedures::DSEAssessmentQuestion, params);
}

// The action number, description and record type come as separate arguments rather than from the
// record; recordType is stored as ASSOCIATED_RECORD_TYPE.
bool TdmDM::ActionSave(int actionNbr, const TActionRec &a, const QString &description, const QString &recordType,
                       const TActionLinks &l)
{
    // Each link column is NULL unless set: numbers equal to -1 and empty texts become NULL. For
    // example, an action linked to accident 12 with every other link unset sends ACCIDENT_NBR 12
    // and NULL for the other ten link columns.
    const Params params = {{"ACTION_NBR", actionNbr},
                           {"ACTION_CATEGORY", asText(a.category)},
                           {"ACTION_DESCRIPTION", asText(description)},
                           {"ACTION_TO_BE_TAKEN", asText(a.actionToBeTaken)},
                           {"PRIORITY", asText(a.priority)},
                           {"COMPLETE_BY_DATE", nullIfNoDate(a.completeByDate)},
                           {"OWNER_NAME", asText(a.owner)},
                           {"STATUS", asText(a.status)},
                           {"STATUS_DATE", nullIfNoDate(a.statusDate)},
                           {"NOTES", asText(a.notes)},
                           {"ASSOCIATED_RECORD_TYPE", asText(recordType)},
                           {"ACCIDENT_NBR", nullIfNone(l.accidentNbr)},
                           {"COD_NBR", nullIfNone(l.codNbr)},
                           {"DSE_ASSESSMENT_NBR", nullIfNone(l.dseAssessmentNbr)},
                           {"EQUIPMENT_ID", nullIfEmpty(l.equipmentId)},
                           {"EQUIPMENT_TEST_NBR", nullIfNone(l.equipmentTestNbr)},
                           {"FA_NBR", nullIfNone(l.faNbr)},
                           {"RA_HAZ_RA_NBR", nullIfNone(l.raHazRaNbr)},
                           {"RA_HAZ_HAZ_DESCRIPTION", nullIfEmpty(l.raHazHazDescription)},
                           {"LOCATION_NAME", nullIfEmpty(l.locationName)},
                           {"PERSON_FULL_NAME", nullIfEmpty(l.personFullName)},
                           {"RA_NBR", nullIfNone(l.raNbr)}};
    // The result is true only when saveRow found a value for every column of the Action procedure,
    // with none left over, and the write succeeded.
    return saveRow(QStringLiteral("ActionSave"), QString(), SaveProcedures::Action, params);
}
