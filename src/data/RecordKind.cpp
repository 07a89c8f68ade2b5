/*
 * Declares the program's side of every record kind in one constexpr table: the datasets it loads,
 * its editor window and reports, the action type and column that tie actions to it, a department
 * query and the text a delete prompt names. Each value of RecordKindId has one entry.
 * RecordKinds::kind, byDataset and byActionType each scan the table in order and return references
 * or pointers into static storage, which stay valid for the whole run. The database side (table,
 * key columns) is not repeated here; RecordKind::facts fetches it from RecordKindFacts by the same
 * id.
 */
#include "data/RecordKind.h"

#include "data/Dataset.h"

#include <array>

namespace {

using K = RecordKindId;

// Reads one column of the record as a string for the delete prompts. The field names are ASCII
// literals, so wrapping them in QLatin1String needs no conversion.
QString plain(const Dataset &d, const char *field)
{
    return d.value(QLatin1String(field)).toString();
}

// Each kind's datasets, main one first. RecordKind::dataset returns only the front entry, so
// byDataset matches a kind by that entry alone.
constexpr DatasetId kOrg[] = {ds::Org};
constexpr DatasetId kDepartment[] = {ds::Department, ds::DepLocView};
constexpr DatasetId kLocation[] = {ds::Location, ds::LocRAView, ds::LocActions};
constexpr DatasetId kPerson[] = {ds::Person, ds::PersonSkill, ds::PerActions};
constexpr DatasetId kEquipment[] = {ds::Eqpt, ds::EqptDSEView, ds::EqptTestView, ds::EqptActions};
// RAHaz is listed here as a detail of the assessment and again first in kHazard. Because it comes
// first only in kHazard, byDataset finds Hazard for it, never RiskAssessment.
constexpr DatasetId kRiskAssessment[] = {ds::RA, ds::RAHaz, ds::RAPermit, ds::RAActions};
constexpr DatasetId kHazard[] = {ds::RAHaz, ds::RAHazPPE, ds::RAHazPAR, ds::RAHazActions};
constexpr DatasetId kDSEAssessment[] = {ds::DSEAss, ds::DSEAssQ};
constexpr DatasetId kEquipmentTest[] = {ds::EqptTest};
constexpr DatasetId kAccident[] = {ds::AR, ds::AccPer, ds::ARActions};
// AccPer is a detail of kAccident but the main dataset of the injured person. byDataset therefore
// resolves it to InjuredPerson.
constexpr DatasetId kInjuredPerson[] = {ds::AccPer, ds::AccPerFA};
constexpr DatasetId kFirstAid[] = {ds::FA, ds::FAActions};
constexpr DatasetId kCaseOfDisease[] = {ds::COD, ds::CODActions};
// Kinds with an empty actionType (Organisation, Department, InjuredPerson, Action) are skipped by
// byActionType and by RecordRules::associatedRecords. Hazard and InjuredPerson set opensIn to
// their holder and leave editor empty, so they are edited inside that holder's window.
constexpr DatasetId kAction[] = {ds::Action};

// In the order the actions' record types are listed.
constexpr std::array kKinds{
    RecordKind{.id = K::Organisation,
               .name = "Organisation",
               .numberText = "",
               .opensIn = K::Organisation,
               .workspace = Workspace::Organisation,
               .datasets = kOrg,
               .editor = win::Org,
               .report = rpt::Org,
               .listReport = rpt::Org,
               .actionType = "",
               .actionField = "",
               .departmentSql = "",
               .deleteWhat = nullptr},
    RecordKind{.id = K::Department,
               .name = "Department",
               .numberText = "",
               .opensIn = K::Department,
               .workspace = Workspace::Departments,
               .datasets = kDepartment,
               .editor = win::Dep,
               .report = rpt::Dep,
               .listReport = rpt::DepList,
               .actionType = "",
               .actionField = "",
               .departmentSql = "",
               .deleteWhat = [](const Dataset &d) { return plain(d, "DEPARTMENT_NAME"); }},
    RecordKind{.id = K::Location,
               .name = "Location",
               .numberText = "",
               .opensIn = K::Location,
               .workspace = Workspace::Locations,
               .datasets = kLocation,
               .editor = win::Loc,
               .report = rpt::Loc,
               .listReport = rpt::LocList,
               .actionType = "LOC",
               .actionField = "LOCATION_NAME",
               .departmentSql = "SELECT L.DEPARTMENT_NAME FROM LOCATION L WHERE L.LOCATION_NAME = %1",
               .deleteWhat = [](const Dataset &d) { return plain(d, "LOCATION_NAME"); }},
    RecordKind{.id = K::Person,
               .name = "Person",
               .numberText = "",
               .opensIn = K::Person,
               .workspace = Workspace::Personnel,
               .datasets = kPerson,
               .editor = win::Per,
               .report = rpt::Per,
               .listReport = rpt::PerList,
               .actionType = "PER",
               .actionField = "PERSON_FULL_NAME",
               .departmentSql = "SELECT P.DEPARTMENT_NAME FROM PERSON P WHERE P.FULL_NAME = %1",
               .deleteWhat = [](const Dataset &d) { return plain(d, "DISPLAY_NAME"); }},
    RecordKind{.id = K::Equipment,
               .name = "Equipment",
               .numberText = "Equipment Id. ",
               .opensIn = K::Equipment,
               .workspace = Workspace::Equipment,
               .datasets = kEquipment,
               .editor = win::Eqpt,
               .report = rpt::Eqpt,
               .listReport = rpt::EqptList,
               .actionType = "EQP",
               .actionField = "EQUIPMENT_ID",
               .departmentSql = "SELECT E.DEPARTMENT_NAME FROM EQUIPMENT E WHERE E.EQUIPMENT_ID = %1",
               .deleteWhat =
                   [](const Dataset &d) {
                       // The id and the description are joined by one space whatever their values.
                       // For example, id E12 with description Ladder gives "Equipment Id E12
                       // Ladder".
                       return QStringLiteral("Equipment Id ") + plain(d, "EQUIPMENT_ID") + QLatin1Char(' ') +
                              plain(d, "EQUIPMENT_DESCRIPTION");
                   }},
    RecordKind{
        .id = K::RiskAssessment,
        .name = "Risk Assessment",
        .numberText = "",
        .opensIn = K::RiskAssessment,
        .workspace = Workspace::RiskAssessments,
        .datasets = kRiskAssessment,
        .editor = win::RA,
        .report = rpt::RA,
        .listReport = rpt::RAList,
        .actionType = "RA",
        .actionField = "RA_NBR",
        .departmentSql = "SELECT R.DEPARTMENT_NAME FROM RISK_ASSESSMENT R WHERE R.RA_NBR = %1",
        .deleteWhat = [](const Dataset &d) { return plain(d, "RA_NBR") + QLatin1Char(' ') + plain(d, "RA_NAME"); }},
    // Kept inside its assessment: found there by the assessment's number.
    RecordKind{.id = K::Hazard,
               .name = "Hazard",
               .numberText = "",
               .opensIn = K::RiskAssessment,
               .workspace = Workspace::RiskAssessments,
               .datasets = kHazard,
               .editor = {},
               .report = rpt::RA,
               .listReport = rpt::RAList,
               .actionType = "RAH",
               .actionField = "RA_HAZ_RA_NBR",
               .departmentSql = "",
               .deleteWhat =
                   [](const Dataset &d) {
                       // Names the hazard by both columns of its key in kHazardKey, the holder's
                       // RA_NBR and its own HAZARD_DESCRIPTION. The description alone could match
                       // hazards in other assessments.
                       return QStringLiteral("Hazard ") + plain(d, "HAZARD_DESCRIPTION") +
                              QStringLiteral(" for Risk Assessment ") + plain(d, "RA_NBR");
                   }},
    RecordKind{.id = K::DSEAssessment,
               .name = "DSE Assessment",
               .numberText = "",
               .opensIn = K::DSEAssessment,
               .workspace = Workspace::DSEAssessments,
               .datasets = kDSEAssessment,
               .editor = win::DSEAss,
               .report = rpt::DSEAss,
               .listReport = rpt::DSEAssList,
               .actionType = "DSE",
               .actionField = "DSE_ASSESSMENT_NBR",
               .departmentSql =
                   "SELECT E.DEPARTMENT_NAME FROM DSE_ASSESSMENT D JOIN EQUIPMENT E ON E.EQUIPMENT_ID = D.EQUIPMENT_ID "
                   "WHERE D.DSE_ASSESSMENT_NBR = %1",
               .deleteWhat =
                   [](const Dataset &d) { return QStringLiteral("DSE Assessment ") + plain(d, "DSE_ASSESSMENT_NBR"); }},
    RecordKind{.id = K::EquipmentTest,
               .name = "Equipment Test",
               .numberText = "Test No. ",
               .opensIn = K::EquipmentTest,
               .workspace = Workspace::EquipmentTests,
               .datasets = kEquipmentTest,
               .editor = win::EqptTest,
               .report = rpt::ET,
               .listReport = rpt::ETList,
               .actionType = "ET",
               .actionField = "EQUIPMENT_TEST_NBR",
               .departmentSql =
                   "SELECT E.DEPARTMENT_NAME FROM EQUIPMENT_TEST T JOIN EQUIPMENT E ON E.EQUIPMENT_ID = T.EQUIPMENT_ID "
                   "WHERE T.EQUIPMENT_TEST_NBR = %1",
               // The test's own number and date identify it; the equipment text would name the wrong record.
               .deleteWhat =
                   [](const Dataset &d) {
                       // This is the only delete text that reads a column through Dataset::text
                       // rather than plain.
                       return QStringLiteral("Equipment Test ") + plain(d, "EQUIPMENT_TEST_NBR") +
                              QStringLiteral(" of ") + d.text(QStringLiteral("TEST_DATE"));
                   }},
    RecordKind{
        .id = K::Accident,
        .name = "Accident Report",
        .numberText = "Accident No. ",
        .opensIn = K::Accident,
        .workspace = Workspace::AccidentReports,
        .datasets = kAccident,
        .editor = win::AR,
        .report = rpt::Acc,
        .listReport = rpt::AccList,
        .actionType = "AR",
        .actionField = "ACCIDENT_NBR",
        .departmentSql = "SELECT X.WHICH_DEPARTMENT FROM ACCIDENT X WHERE X.ACCIDENT_NBR = %1",
        .deleteWhat = [](const Dataset &d) { return QStringLiteral("Incident No. ") + plain(d, "ACCIDENT_NBR"); }},
    // Kept inside its accident report.
    RecordKind{
        .id = K::InjuredPerson,
        .name = "Injured Person",
        .numberText = "",
        .opensIn = K::Accident,
        .workspace = Workspace::AccidentReports,
        .datasets = kInjuredPerson,
        .editor = {},
        .report = rpt::Acc,
        .listReport = rpt::AccList,
        .actionType = "",
        .actionField = "",
        .departmentSql = "",
        .deleteWhat = [](const Dataset &d) { return QStringLiteral("Injured Person ") + plain(d, "PERSON_NAME"); }},
    RecordKind{.id = K::FirstAid,
               .name = "First Aid Record",
               .numberText = "First Aid No. ",
               .opensIn = K::FirstAid,
               .workspace = Workspace::FirstAidReports,
               .datasets = kFirstAid,
               .editor = win::FA,
               .report = rpt::FA,
               .listReport = rpt::FAList,
               .actionType = "FA",
               .actionField = "FA_NBR",
               .departmentSql = "SELECT X.DEPARTMENT_NAME FROM FIRST_AID_TREATMENT X WHERE X.FA_NBR = %1",
               .deleteWhat = [](const Dataset &d) { return QStringLiteral("First Aid No. ") + plain(d, "FA_NBR"); }},
    RecordKind{
        .id = K::CaseOfDisease,
        .name = "Case of Disease",
        .numberText = "COD/F2508A No. ",
        .opensIn = K::CaseOfDisease,
        .workspace = Workspace::DiseaseReports,
        .datasets = kCaseOfDisease,
        .editor = win::COD,
        .report = rpt::COD,
        .listReport = rpt::CODList,
        .actionType = "COD",
        .actionField = "COD_NBR",
        .departmentSql = "",
        .deleteWhat = [](const Dataset &d) { return QStringLiteral("Disease Report No. ") + plain(d, "COD_NBR"); }},
    RecordKind{
        .id = K::Action,
        .name = "Action",
        .numberText = "",
        .opensIn = K::Action,
        .workspace = Workspace::Actions,
        .datasets = kAction,
        .editor = win::Action,
        .report = rpt::Act,
        .listReport = rpt::ActList,
        .actionType = "",
        .actionField = "",
        .departmentSql = "",
        .deleteWhat =
            [](const Dataset &d) { return plain(d, "ACTION_NBR") + QLatin1Char(' ') + plain(d, "ACTION_DESCRIPTION"); }},
};

} // namespace

namespace RecordKinds {

// Returns the table in declaration order. Callers that build derived lists, such as
// RecordRules::associatedRecords, inherit this order.
std::span<const RecordKind> all()
{
    return kKinds;
}

// Linear search by id. An id missing from the table trips the assertion in debug builds. Where
// assertions are compiled out, it falls back to the first entry, Organisation, rather than
// failing.
const RecordKind &kind(RecordKindId id)
{
    for (const RecordKind &k : kKinds) {
        if (k.id == id) return k;
    }
    Q_ASSERT_X(false, "RecordKinds::kind", "undeclared kind");
    return kKinds.front();
}

// Compares only each kind's main dataset and returns the first match, or null when none matches. A
// detail dataset such as DepLocView finds nothing.
const RecordKind *byDataset(const QString &dataset)
{
    for (const RecordKind &k : kKinds) {
        if (k.dataset() == dataset) return &k;
    }
    return nullptr;
}

// The *k.actionType test skips kinds whose type is empty, so an empty type never matches them. The
// comparison is case-sensitive: "AR" finds Accident and "ar" finds nothing.
const RecordKind *byActionType(const QString &type)
{
    for (const RecordKind &k : kKinds) {
        if (*k.actionType && type == QLatin1String(k.actionType)) return &k;
    }
    return nullptr;
}

} // namespace RecordKinds
