/*
 * Holds the database side of each record kind in one constexpr table: its table name, ordered key
 * columns, label, whether it keeps files, and space-separated column lists for personal,
 * free-text, health and name data. RecordKindFacts::of looks a kind up by id and
 * RecordKindFacts::all exposes the table in declaration order; RecordKind reaches these through
 * facts(), table() and key(). In the entries as written, every health column also appears in that
 * kind's personal or freeText list, and every names column appears in personal. Entries that omit
 * .names keep its empty default.
 */
#include "data/RecordKindFacts.h"

#include <QtGlobal>

#include <array>

namespace {

using K = RecordKindId;

// Kinds that stand alone have a one-column key.
constexpr const char *kAccidentKey[] = {"ACCIDENT_NBR"};
// The injured person leads with its accident's key, so RecordKind::key, which takes
// keyColumns.back(), gives PERSON_NAME. That column tells one injured person from another within a
// single ACCIDENT_NBR.
constexpr const char *kInjuredPersonKey[] = {"ACCIDENT_NBR", "PERSON_NAME"};
constexpr const char *kFirstAidKey[] = {"FA_NBR"};
constexpr const char *kCaseOfDiseaseKey[] = {"COD_NBR"};
constexpr const char *kRiskAssessmentKey[] = {"RA_NBR"};
// Likewise for the hazard: back() is HAZARD_DESCRIPTION. An action raised against a hazard ("RAH")
// is still looked up through the assessment's RA_NBR, because associatedRecords uses the holder's
// key.
constexpr const char *kHazardKey[] = {"RA_NBR", "HAZARD_DESCRIPTION"};
constexpr const char *kDSEAssessmentKey[] = {"DSE_ASSESSMENT_NBR"};
constexpr const char *kEquipmentKey[] = {"EQUIPMENT_ID"};
constexpr const char *kEquipmentTestKey[] = {"EQUIPMENT_TEST_NBR"};
constexpr const char *kActionKey[] = {"ACTION_NBR"};
// The person is keyed by FULL_NAME. RecordKind's department query for a person selects on
// P.FULL_NAME, and the Action entry lists PERSON_FULL_NAME among its names.
constexpr const char *kPersonKey[] = {"FULL_NAME"};
constexpr const char *kLocationKey[] = {"LOCATION_NAME"};
// Organisation and Department close the table with takesAttachments false and an empty label. That
// puts them after every kind that keeps files, which is the order all() hands out.
constexpr const char *kOrganisationKey[] = {"ORG_NAME"};
constexpr const char *kDepartmentKey[] = {"DEPARTMENT_NAME"};

// In the order crvadmin lists the kinds that keep files; the records without files come last.
// Departments, categories, dates and the Yes/No answers of the forms are not listed as personal
// where they identify nobody once the names and addresses are gone; the injuries are, as health data.
constexpr std::array kFacts{
    RecordKindFacts{.id = K::Accident,
                    .table = "ACCIDENT",
                    .keyColumns = kAccidentKey,
                    .label = "accident",
                    .takesAttachments = true,
                    .personalCaption = "Accident reports (author; witnesses are named in the description)",
                    .personal = "AUTHOR_NAME AUTHOR_JOB_TITLE AUTHOR_TEL_NBR",
                    .freeText = "DESCRIBE_WHAT_HAPPENED ADDITIONAL_INFORMATION",
                    .health = "",
                    .names = "AUTHOR_NAME"},
    RecordKindFacts{
        .id = K::InjuredPerson,
        .table = "ACCIDENT_INJURED_PERSON",
        .keyColumns = kInjuredPersonKey,
        .label = "injured-person",
        .takesAttachments = true,
        .personalCaption = "Injured persons of an accident",
        .personal = "PERSON_NAME EMP_NBR PERSON_ADDR TEL_NBR AGE GENDER JOB_TITLE INJURY PART_OF_BODY WAS_THE_INJURY "
                    "UNCONSIOUS NEED_RESUSCITATION HOSPITAL_24HR CONSENT_SAFETY_REPS",
        .freeText = "WAS_THE_PERSON_DETAILS",
        .health = "INJURY PART_OF_BODY WAS_THE_INJURY UNCONSIOUS NEED_RESUSCITATION HOSPITAL_24HR",
                    .names = "PERSON_NAME"},
    RecordKindFacts{.id = K::FirstAid,
                    .table = "FIRST_AID_TREATMENT",
                    .keyColumns = kFirstAidKey,
                    .label = "first-aid",
                    .takesAttachments = true,
                    .personalCaption = "First aid treatments (patient and first aider)",
                    .personal =
                        "PERSON_NAME EMP_NBR PERSON_ADDR TEL_NBR AGE GENDER JOB_TITLE INJURY_OR_CONDITION TREATMENT "
                        "NAME_OF_CARE_PROVIDER AMBULANCE_REQUIRED NAME_AND_ADDR_OF_HOSPITAL CONSENT_SAFETY_REPS",
                    .freeText = "ANY_OTHER_INFORMATION",
                    .health = "INJURY_OR_CONDITION TREATMENT AMBULANCE_REQUIRED NAME_AND_ADDR_OF_HOSPITAL",
                    .names = "PERSON_NAME NAME_OF_CARE_PROVIDER"},
    RecordKindFacts{.id = K::CaseOfDisease,
                    .table = "CASE_OF_DISEASE",
                    .keyColumns = kCaseOfDiseaseKey,
                    .label = "disease",
                    .takesAttachments = true,
                    .personalCaption = "Cases of disease (author and affected person)",
                    .personal = "AUTHOR_NAME AUTHOR_JOB_TITLE AUTHOR_TEL_NBR PERSON_NAME DOB JOB_TITLE GENDER "
                                "WHERE_DO_THEY_NORM_WORK_ADDR DISEASE_REPORTING DR_NAME_AND_ADDR",
                    .freeText = "IS_THE_AFFECTED_PERSON_DETAILS DESCRIBE_WK_THAT_LED_TO_DISEASE ADDITIONAL_INFORMATION",
                    .health = "DISEASE_REPORTING DR_NAME_AND_ADDR DESCRIBE_WK_THAT_LED_TO_DISEASE",
                    .names = "AUTHOR_NAME PERSON_NAME"},
    RecordKindFacts{.id = K::RiskAssessment,
                    .table = "RISK_ASSESSMENT",
                    .keyColumns = kRiskAssessmentKey,
                    .label = "risk-assessment",
                    .takesAttachments = true,
                    .personalCaption = "",
                    .personal = "",
                    .freeText = "",
                    .health = ""},
    RecordKindFacts{.id = K::Hazard,
                    .table = "RA_HAZARD",
                    .keyColumns = kHazardKey,
                    .label = "hazard",
                    .takesAttachments = true,
                    .personalCaption = "",
                    .personal = "",
                    .freeText = "",
                    .health = ""},
    RecordKindFacts{.id = K::DSEAssessment,
                    .table = "DSE_ASSESSMENT",
                    .keyColumns = kDSEAssessmentKey,
                    .label = "dse-assessment",
                    .takesAttachments = true,
                    .personalCaption = "DSE assessments (user and assessor)",
                    .personal = "DSE_USER_NAME ASSESSOR_NAME",
                    .freeText = "PROBLEM_DETAILS NOTES",
                    .health = "PROBLEM_DETAILS",
                    .names = "DSE_USER_NAME ASSESSOR_NAME"},
    RecordKindFacts{.id = K::Equipment,
                    .table = "EQUIPMENT",
                    .keyColumns = kEquipmentKey,
                    .label = "equipment",
                    .takesAttachments = true,
                    .personalCaption = "",
                    .personal = "",
                    .freeText = "",
                    .health = ""},
    RecordKindFacts{.id = K::EquipmentTest,
                    .table = "EQUIPMENT_TEST",
                    .keyColumns = kEquipmentTestKey,
                    .label = "equipment-test",
                    .takesAttachments = true,
                    .personalCaption = "Equipment tests (tester)",
                    .personal = "TESTER_NAME",
                    .freeText = "NOTES",
                    .health = "",
                    .names = "TESTER_NAME"},
    // The wizards write the person into the description ("FA: 12 John Smith 01/01/2020").
    RecordKindFacts{.id = K::Action,
                    .table = "ACTION_LIST",
                    .keyColumns = kActionKey,
                    .label = "action",
                    .takesAttachments = true,
                    .personalCaption = "Actions (owner; the wizards name people in the description)",
                    .personal = "OWNER_NAME PERSON_FULL_NAME",
                    .freeText = "ACTION_DESCRIPTION ACTION_TO_BE_TAKEN NOTES",
                    .health = "",
                    .names = "OWNER_NAME PERSON_FULL_NAME"},
    RecordKindFacts{.id = K::Person,
                    .table = "PERSON",
                    .keyColumns = kPersonKey,
                    .label = "person",
                    .takesAttachments = true,
                    .personalCaption = "Personnel",
                    .personal = "FULL_NAME DISPLAY_NAME EMP_NBR TITLE FORENAME MIDDLE_NAME SURNAME GENDER DOB "
                                "PROPERTY_REFERENCE STREET LOCALITY POSTAL_TOWN COUNTY POSTAL_CODE TEL_NBR MOBILE_NBR "
                                "PAGER_NBR EMAIL_ADDR FB_USER_NAME "
                                "NOK1_NAME NOK1_PROPERTY_REFERENCE NOK1_STREET NOK1_LOCALITY NOK1_POSTAL_TOWN "
                                "NOK1_COUNTY NOK1_POSTAL_CODE NOK1_TEL_NBR NOK1_MOBILE_NBR "
                                "NOK2_NAME NOK2_PROPERTY_REFERENCE NOK2_STREET NOK2_LOCALITY NOK2_POSTAL_TOWN "
                                "NOK2_COUNTY NOK2_POSTAL_CODE NOK2_TEL_NBR NOK2_MOBILE_NBR",
                    .freeText = "NOTES",
                    .health = "",
                    .names = "FULL_NAME"},
    RecordKindFacts{.id = K::Location,
                    .table = "LOCATION",
                    .keyColumns = kLocationKey,
                    .label = "location",
                    .takesAttachments = true,
                    .personalCaption = "",
                    .personal = "",
                    .freeText = "",
                    .health = ""},
    RecordKindFacts{.id = K::Organisation,
                    .table = "ORGANISATION",
                    .keyColumns = kOrganisationKey,
                    .label = "",
                    .takesAttachments = false,
                    .personalCaption = "",
                    .personal = "",
                    .freeText = "",
                    .health = ""},
    RecordKindFacts{.id = K::Department,
                    .table = "DEPARTMENT",
                    .keyColumns = kDepartmentKey,
                    .label = "",
                    .takesAttachments = false,
                    .personalCaption = "",
                    .personal = "",
                    .freeText = "",
                    .health = ""},
};

} // namespace

// Returns the table in declaration order: the kinds that keep files first, in the order the file
// listing uses, then the two that keep none.
std::span<const RecordKindFacts> RecordKindFacts::all()
{
    return kFacts;
}

// Linear search by id. An undeclared id asserts in debug builds and otherwise falls back to the
// first entry, which here is Accident, not Organisation as in RecordKinds::kind.
const RecordKindFacts &RecordKindFacts::of(RecordKindId id)
{
    for (const RecordKindFacts &f : kFacts) {
        if (f.id == id) return f;
    }
    Q_ASSERT_X(false, "RecordKindFacts::of", "undeclared kind");
    return kFacts.front();
}
