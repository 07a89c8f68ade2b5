#include "data/PersonalData.h"

namespace {

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

PersonalData::Kind declare(const char *name, const char *caption, const char *table, const char *personal,
                           const char *freeText, const char *health, const char *names)
{
    return {QLatin1String(name), QLatin1String(caption), QLatin1String(table), words(personal), words(freeText),
            words(health), words(names)};
}

} // namespace

const QVector<PersonalData::Kind> &PersonalData::map()
{
    // Departments, categories, dates and the Yes/No answers of the forms are not listed where
    // they identify nobody once the names and addresses are gone; the injuries are, as health data.
    static const QVector<Kind> kinds{
        declare("person", "Personnel", "PERSON",
             "FULL_NAME DISPLAY_NAME EMP_NBR TITLE FORENAME MIDDLE_NAME SURNAME GENDER DOB "
             "PROPERTY_REFERENCE STREET LOCALITY POSTAL_TOWN COUNTY POSTAL_CODE TEL_NBR MOBILE_NBR PAGER_NBR "
             "EMAIL_ADDR FB_USER_NAME "
             "NOK1_NAME NOK1_PROPERTY_REFERENCE NOK1_STREET NOK1_LOCALITY NOK1_POSTAL_TOWN NOK1_COUNTY "
             "NOK1_POSTAL_CODE NOK1_TEL_NBR NOK1_MOBILE_NBR "
             "NOK2_NAME NOK2_PROPERTY_REFERENCE NOK2_STREET NOK2_LOCALITY NOK2_POSTAL_TOWN NOK2_COUNTY "
             "NOK2_POSTAL_CODE NOK2_TEL_NBR NOK2_MOBILE_NBR",
             "NOTES", "", "FULL_NAME"),
        declare("accident", "Accident reports (author; witnesses are named in the description)", "ACCIDENT",
             "AUTHOR_NAME AUTHOR_JOB_TITLE AUTHOR_TEL_NBR", "DESCRIBE_WHAT_HAPPENED ADDITIONAL_INFORMATION", "",
             "AUTHOR_NAME"),
        declare("injured-person", "Injured persons of an accident", "ACCIDENT_INJURED_PERSON",
             "PERSON_NAME EMP_NBR PERSON_ADDR TEL_NBR AGE GENDER JOB_TITLE INJURY PART_OF_BODY WAS_THE_INJURY "
             "UNCONSIOUS NEED_RESUSCITATION HOSPITAL_24HR CONSENT_SAFETY_REPS",
             "WAS_THE_PERSON_DETAILS", "INJURY PART_OF_BODY WAS_THE_INJURY UNCONSIOUS NEED_RESUSCITATION HOSPITAL_24HR",
             "PERSON_NAME"),
        declare("first-aid", "First aid treatments (patient and first aider)", "FIRST_AID_TREATMENT",
             "PERSON_NAME EMP_NBR PERSON_ADDR TEL_NBR AGE GENDER JOB_TITLE INJURY_OR_CONDITION TREATMENT "
             "NAME_OF_CARE_PROVIDER AMBULANCE_REQUIRED NAME_AND_ADDR_OF_HOSPITAL CONSENT_SAFETY_REPS",
             "ANY_OTHER_INFORMATION", "INJURY_OR_CONDITION TREATMENT AMBULANCE_REQUIRED NAME_AND_ADDR_OF_HOSPITAL",
             "PERSON_NAME NAME_OF_CARE_PROVIDER"),
        declare("disease", "Cases of disease (author and affected person)", "CASE_OF_DISEASE",
             "AUTHOR_NAME AUTHOR_JOB_TITLE AUTHOR_TEL_NBR PERSON_NAME DOB JOB_TITLE GENDER "
             "WHERE_DO_THEY_NORM_WORK_ADDR DISEASE_REPORTING DR_NAME_AND_ADDR",
             "IS_THE_AFFECTED_PERSON_DETAILS DESCRIBE_WK_THAT_LED_TO_DISEASE ADDITIONAL_INFORMATION",
             "DISEASE_REPORTING DR_NAME_AND_ADDR DESCRIBE_WK_THAT_LED_TO_DISEASE", "AUTHOR_NAME PERSON_NAME"),
        declare("dse-assessment", "DSE assessments (user and assessor)", "DSE_ASSESSMENT",
                "DSE_USER_NAME ASSESSOR_NAME",
             "PROBLEM_DETAILS NOTES", "PROBLEM_DETAILS", "DSE_USER_NAME ASSESSOR_NAME"),
        declare("equipment-test", "Equipment tests (tester)", "EQUIPMENT_TEST", "TESTER_NAME", "NOTES", "",
                "TESTER_NAME"),
        // The wizards write the person into the description ("FA: 12 John Smith 01/01/2020").
        declare("action", "Actions (owner; the wizards name people in the description)", "ACTION_LIST",
             "OWNER_NAME PERSON_FULL_NAME", "ACTION_DESCRIPTION ACTION_TO_BE_TAKEN NOTES", "",
             "OWNER_NAME PERSON_FULL_NAME"),
    };
    return kinds;
}

const PersonalData::Kind *PersonalData::kind(const QString &name)
{
    for (const Kind &k : map())
        if (k.kind == name) return &k;
    return nullptr;
}
