// The record saves of the wizards' data module: each passes its record's values in the order
// of the procedure's parameters.
#include "wizards/TdmDM.h"

namespace {

QString yesNo(bool b) { return b ? QStringLiteral("Yes") : QStringLiteral("No"); }
QString ageText(const QString &age) { return age.isEmpty() ? QStringLiteral("0") : age; }

// "EXECUTE PROCEDURE P (:A, :B, ...)" for the names given.
template <typename P> QString executeProcedure(const QString &procedure, const P &params)
{
    QStringList names;
    for (const auto &p : params)
        names << QLatin1Char(':') + QLatin1String(p.name);
    return QStringLiteral("EXECUTE PROCEDURE ") + procedure + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

} // namespace

bool TdmDM::RASave(const TRiskAssessment &ra)
{
    const Params params = {{"ARA_NBR", ra.RA_NBR},
                           {"ARISK_ASSESSMENT_TYPE", asText(ra.riskAssessmentType)},
                           {"ARA_NAME", asText(ra.name)},
                           {"ARA_SCOPE", asText(ra.scope)},
                           {"ADEPARTMENT_NAME", nullIfEmpty(ra.departmentName)},
                           {"ALOCATION_NAME", nullIfEmpty(ra.locationName)},
                           {"AACTIVITY_FREQUENCY", asText(ra.activityFrequency)},
                           {"AREFERENCE", asText(ra.reference)},
                           {"APROCESS", asText(ra.process)},
                           {"ANOTES", asText(ra.notes)},
                           {"ASTATUS", asText(ra.status)},
                           {"ASTATUS_DATE", nullIfNoDate(ra.statusDate)},
                           {"AAUTHOR", asText(ra.author)},
                           {"ALAST_REVIEW_DATE", nullIfNoDate(ra.lastReviewDate)},
                           {"ANEXT_REVIEW_DATE", nullIfNoDate(ra.nextReviewDate)},
                           {"AOUTSTANDING_ACTION", asText(ra.outstandingAction)}};
    return save(QStringLiteral("RASave"), QString(),
                executeProcedure(QStringLiteral("P_RISK_ASSESSMENT_SAVE"), params), params);
}

bool TdmDM::RAHazardSave(int raNbr, const QString &hazard, const QStringList &ratings)
{
    static const QList<QByteArray> names = [] {
        QList<QByteArray> out;
        for (const QString &c : hazardRatingColumns())
            out << "A" + c.toLatin1();
        return out;
    }();
    Params params = {{"ARA_NBR", raNbr}, {"AHAZARD_DESCRIPTION", asText(hazard)}};
    for (int i = 0; i < names.size(); ++i)
        params.push_back({names.at(i).constData(), nullIfEmpty(ratings.value(i))});
    return save(QStringLiteral("RAHazardSave"), QString(),
                executeProcedure(QStringLiteral("P_RA_HAZARD_SAVE"), params), params,
                [&] { (void)HazardSave(hazard, hazard); });
}

bool TdmDM::RAHazPPESave(int raNbr, const QString &hazard, const QString &ppe)
{
    const Params params = {{"ARA_NBR", raNbr}, {"AHAZARD_DESCRIPTION", asText(hazard)}, {"APPE_DESCRIPTION", asText(ppe)}};
    return save(QStringLiteral("RAHazPPESave"), QString(),
                executeProcedure(QStringLiteral("P_RA_HAZ_PPE_SAVE"), params), params, [&] { (void)PPESave(ppe, ppe); });
}

bool TdmDM::RAHazPARSave(int raNbr, const QString &hazard, const QString &par)
{
    const Params params = {{"ARA_NBR", raNbr}, {"AHAZARD_DESCRIPTION", asText(hazard)}, {"APAR_DESCRIPTION", asText(par)}};
    return save(QStringLiteral("RAHazPARSave"), QString(),
                executeProcedure(QStringLiteral("P_RA_HAZ_PAR_SAVE"), params), params, [&] { (void)PARSave(par, par); });
}

bool TdmDM::RAPermitSave(int raNbr, const QString &permit)
{
    const Params params = {{"ARA_NBR", raNbr}, {"APERMIT_DESCRIPTION", asText(permit)}};
    return save(QStringLiteral("RAPermitSave"), QString(),
                executeProcedure(QStringLiteral("P_RA_PERMIT_SAVE"), params), params,
                [&] { (void)PermitSave(permit, permit); });
}

bool TdmDM::AccidentSave(const TAccidentRec &a)
{
    const Params params = {{"AACCIDENT_NBR", a.accidentNbr},
                           {"AAUTHOR_NAME", asText(a.authorName)},
                           {"AAUTHOR_JOB_TITLE", asText(a.authorJobTitle)},
                           {"AAUTHOR_TEL_NBR", asText(a.authorTelNbr)},
                           {"AINCIDENT_DATE", nullIfNoDate(a.incidentDate)},
                           {"AINCIDENT_TIME", nullIfNoTime(a.incidentTime)},
                           {"ADID_INCIDENT_HAPPEN_AT_ORG", asText(a.didIncidentHappenAtOrg)},
                           {"AWHERE_DID_INCIDENT_HAPPEN", asText(a.whereDidIncidentHappen)},
                           {"AINCIDENT_ADDR", asText(a.incidentAddr)},
                           {"ALOCAL_AUTHORITY", asText(a.localAuthority)},
                           {"AWHICH_DEPARTMENT", asText(a.whichDepartment)},
                           {"AWHAT_HAPPENED", asText(a.whatHappened)},
                           {"ADANGEROUS_OCCURRENCE_NBR", asText(a.dangerousOccurrenceNbr)},
                           {"AHEIGHT_OF_FALL", asText(a.heightOfFall)},
                           {"ADESCRIBE_WHAT_HAPPENED", asText(a.describeWhatHappened)},
                           {"ARIDDOR_REPORTABLE", asText(a.riddorReportable)},
                           {"AREPORT_DATE", nullIfNoDate(a.reportDate)},
                           {"ARIDDOR_HOW_REPORTED", asText(a.riddorHowReported)},
                           {"AADDITIONAL_INFORMATION", asText(a.additionalInformation)}};
    return save(QStringLiteral("AccidentSave"), QString(), executeProcedure(QStringLiteral("P_ACCIDENT_SAVE"), params),
                params);
}

bool TdmDM::AccidentIPSave(const TInjuredPersonRec &p)
{
    const Params params = {{"AACCIDENT_NBR", p.accidentNbr},
                           {"APERSON_NAME", asText(p.personName)},
                           {"AEMP_NBR", asText(p.empNbr)},
                           {"APERSON_ADDR", asText(p.personAddr)},
                           {"ATEL_NBR", asText(p.telNbr)},
                           {"AAGE", ageText(p.age)},
                           {"AGENDER", asText(p.gender)},
                           {"AJOB_TITLE", asText(p.jobTitle)},
                           {"ADEPARTMENT_NAME", asText(p.departmentName)},
                           {"AWAS_THE_PERSON", asText(p.wasThePerson)},
                           {"AWAS_THE_PERSON_DETAILS", asText(p.wasThePersonDetails)},
                           {"AINJURY", asText(p.injury)},
                           {"APART_OF_BODY", asText(p.partOfBody)},
                           {"AWAS_THE_INJURY", asText(p.wasTheInjury)},
                           {"AUNCONSIOUS", yesNo(p.unconscious)},
                           {"ANEED_RESUSCITATION", yesNo(p.needResuscitation)},
                           {"AHOSPITAL_24HR", yesNo(p.hospital24hr)}};
    return save(QStringLiteral("AccidentIPSave"), QString(),
                executeProcedure(QStringLiteral("P_ACCIDENT_INJURED_PERSON_SAVE"), params), params);
}

bool TdmDM::FirstAidSave(const TFirstAidTreatmentRec &f)
{
    const Params params = {{"AFA_NBR", f.faNbr},
                           {"ACRV_ACCIDENT_NBR", nullIfNone(f.crvAccidentNbr)},
                           {"AINCIDENT_DATE", nullIfNoDate(f.incidentDate)},
                           {"AINCIDENT_TIME", nullIfNoTime(f.incidentTime)},
                           {"APERSON_NAME", asText(f.personName)},
                           {"AEMP_NBR", asText(f.empNbr)},
                           {"APERSON_ADDR", asText(f.personAddr)},
                           {"ATEL_NBR", asText(f.telNbr)},
                           {"AAGE", ageText(f.age)},
                           {"AGENDER", asText(f.gender)},
                           {"AJOB_TITLE", nullIfEmpty(f.jobTitle)},
                           {"ADEPARTMENT_NAME", nullIfEmpty(f.departmentName)},
                           {"AINJURY_OR_CONDITION", asText(f.injuryOrCondition)},
                           {"ATREATMENT", asText(f.treatment)},
                           {"ANAME_OF_CARE_PROVIDER", asText(f.nameOfCareProvider)},
                           {"AAMBULANCE_REQUIRED", asText(f.ambulanceRequired)},
                           {"ANAME_AND_ADDR_OF_HOSPITAL", asText(f.nameAndAddrOfHospital)},
                           {"AANY_OTHER_INFORMATION", asText(f.anyOtherInformation)}};
    return save(QStringLiteral("FirstAidSave"), QString(),
                executeProcedure(QStringLiteral("P_FIRST_AID_TREATMENT_SAVE"), params), params);
}

bool TdmDM::DSEAssessmentSave(const TDSEAssessmentRec &d)
{
    const Params params = {{"ADSE_ASSESSMENT_NBR", d.dseAssessmentNbr},
                           {"AASSESSMENT_DATE", nullIfNoDate(d.assessmentDate)},
                           {"AEQUIPMENT_ID", asText(d.equipmentId)},
                           {"AASSESSOR_NAME", asText(d.assessorName)},
                           {"ADSE_USER_NAME", asText(d.dseUserName)},
                           {"AONLINE_ASSESSMENT", asText(d.onlineAssessment)},
                           {"ADOCUMENTATION_LOCATION", asText(d.documentationLocation)},
                           {"AATTENDED_TRG", asText(d.attendedTrg)},
                           {"ATRG_DATE", nullIfNoDate(d.trgDate)},
                           {"ARECEIVED_INFO", asText(d.receivedInfo)},
                           {"ARISK_STATUS", asText(d.riskStatus)},
                           {"AOUTSTANDING_PROBLEMS", asText(d.outstandingProblems)},
                           {"APROBLEM_DETAILS", asText(d.problemDetails)},
                           {"ANEXT_DSE_ASSESSMENT_DATE", nullIfNoDate(d.nextDSEAssessmentDate)},
                           {"ANOTES", asText(d.notes)}};
    return save(QStringLiteral("DSEAssessmentSave"), QString(),
                executeProcedure(QStringLiteral("P_DSE_ASSESSMENT_SAVE"), params), params);
}

bool TdmDM::DSEAssessmentQSave(int nbr, const QString &refId, const QString &question, const QString &answer,
                               const QString &comments)
{
    const Params params = {{"ADSE_ASSESSMENT_NBR", nbr},
                           {"AREF_ID", asText(refId)},
                           {"AQUESTION", asText(question)},
                           {"AANSWER", asText(answer)},
                           {"ACOMMENTS", asText(comments)}};
    return save(QStringLiteral("DSEAssessmentQSave"),
                QStringLiteral(" (AASNBR: ") + QString::number(nbr) + QStringLiteral(", ARefId: ") + refId +
                    QStringLiteral(", AQuestion: ") + question + QStringLiteral(", AAnswer: ") + answer +
                    QStringLiteral(", AComments: ") + comments + QLatin1Char(')'),
                executeProcedure(QStringLiteral("P_DSE_ASSESSMENT_QUESTION_SAVE"), params), params);
}

bool TdmDM::ActionSave(int actionNbr, const TActionRec &a, const QString &description, const QString &recordType,
                       const TActionLinks &l)
{
    const Params params = {{"AACTION_NBR", actionNbr},
                           {"AACTION_CATEGORY", asText(a.category)},
                           {"AACTION_DESCRIPTION", asText(description)},
                           {"AACTION_TO_BE_TAKEN", asText(a.actionToBeTaken)},
                           {"APRIORITY", asText(a.priority)},
                           {"ACOMPLETE_BY_DATE", nullIfNoDate(a.completeByDate)},
                           {"AOWNER_NAME", asText(a.owner)},
                           {"ASTATUS", asText(a.status)},
                           {"ASTATUS_DATE", nullIfNoDate(a.statusDate)},
                           {"ANOTES", asText(a.notes)},
                           {"AASSOCIATED_RECORD_TYPE", asText(recordType)},
                           {"AACCIDENT_NBR", nullIfNone(l.accidentNbr)},
                           {"ACOD_NBR", nullIfNone(l.codNbr)},
                           {"ADSE_ASSESSMENT_NBR", nullIfNone(l.dseAssessmentNbr)},
                           {"AEQUIPMENT_ID", nullIfEmpty(l.equipmentId)},
                           {"AEQUIPMENT_TEST_NBR", nullIfNone(l.equipmentTestNbr)},
                           {"AFA_NBR", nullIfNone(l.faNbr)},
                           {"ARA_HAZ_RA_NBR", nullIfNone(l.raHazRaNbr)},
                           {"ARA_HAZ_HAZ_DESCRIPTION", nullIfEmpty(l.raHazHazDescription)},
                           {"ALOCATION_NAME", nullIfEmpty(l.locationName)},
                           {"APERSON_FULL_NAME", nullIfEmpty(l.personFullName)},
                           {"ARA_NBR", nullIfNone(l.raNbr)}};
    return save(QStringLiteral("ActionSave"), QString(),
                executeProcedure(QStringLiteral("P_ACTION_LIST_SAVE"), params), params);
}
