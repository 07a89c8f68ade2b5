#include "data/DatasetDefs.h"
#include "data/defs/DefinitionHelpers.h"

using namespace defs;

namespace {

const QString kDate = QStringLiteral("dd/mm/yyyy");
const QString kNo = QStringLiteral("No "); // the Yes/No columns start as "No" with a trailing blank

QVector<FieldDef> accidentFields()
{
    QVector<FieldDef> f{
        {"ACCIDENT_NBR", "Accident No.", ReadOnly},
        {"AUTHOR_NAME", "Author", Required},
        {"AUTHOR_JOB_TITLE", "Job Title", Required | Hidden},
        {"AUTHOR_TEL_NBR", "Tel. No.", Required | Hidden},
        {"NAME_OF_ORG", {}, Required | Hidden},
        {"ORG_ADDR", {}, Hidden},
        {"WHAT_DOES_ORG_DO", {}, Required | Hidden},
        {"INCIDENT_DATE", "Incident Date", Required, kDate},
        {"INCIDENT_TIME", "Incident Time", Required, "hh:mm"},
        {"DID_INCIDENT_HAPPEN_AT_ORG_ADDR", "Did the incident happen at your address", Required | Hidden, {}, 0, kNo},
        {"WHERE_DID_INCIDENT_HAPPEN", {}, Hidden},
        {"INCIDENT_ADDR", "Incident Address", Hidden},
        {"LOCAL_AUTHORITY", "Local authority", Hidden},
        {"WHICH_DEPARTMENT", "Department", Hidden},
        {"WHAT_HAPPENED", "What happened", Required | Hidden},
        {"DANGEROUS_OCCURRENCE_NBR", "Dangerous occurrence No.", Hidden},
        {"HEIGHT_OF_FALL", "Height of fall", Hidden},
        {"DESCRIBE_WHAT_HAPPENED", "Describe what happened", Required | Hidden},
        {"RIDDOR_REPORTABLE", "RIDDOR Reportable", Required, {}, 0, kNo},
        {"REPORT_DATE", "Report Date", 0, kDate},
        {"RIDDOR_HOW_REPORTED", {}, Hidden},
        {"ADDITIONAL_INFORMATION", {}, Hidden},
    };
    return f + audit(Hidden);
}

QVector<FieldDef> injuredPersonFields()
{
    QVector<FieldDef> f{
        {"ACCIDENT_NBR"},
        {"PERSON_NAME", "Person Name", Required},
        {"EMP_NBR"},
        {"PERSON_ADDR", "Persons Address", Required},
        {"TEL_NBR", "Telephone No.", Required},
        {"AGE", "Age", Required},
        {"GENDER", "Gender", Required},
        {"JOB_TITLE", "Job Title", Required},
        {"DEPARTMENT_NAME", "Department"},
        {"WAS_THE_PERSON", "Was the person", Required},
        {"WAS_THE_PERSON_DETAILS"},
        {"INJURY", "What was the injury", Required},
        {"PART_OF_BODY", "What part of the body", Required},
        {"WAS_THE_INJURY", "Was the injury", Required},
        {"UNCONSIOUS", "became unconscious", Required, {}, 0, kNo},
        {"NEED_RESUSCITATION", {}, Required, {}, 0, kNo},
        {"HOSPITAL_24HR", {}, Required, {}, 0, kNo},
    };
    return f + audit(0);
}

QVector<FieldDef> firstAidFields()
{
    QVector<FieldDef> f{
        {"FA_NBR", "First Aid No.", ReadOnly},
        {"CRV_ACCIDENT_NBR", "CRV Accident No."},
        {"INCIDENT_DATE", "Incident Date", Required, kDate},
        {"INCIDENT_TIME", "Incident Time", Required, "hh:nn"},
        {"PERSON_NAME", "Persons Name", Required},
        {"EMP_NBR", "Employee No.", Hidden},
        {"PERSON_ADDR", "Persons Address", Required | Hidden},
        {"TEL_NBR", "Tel. No.", Required | Hidden},
        {"AGE", "Age", Required | Hidden},
        {"GENDER", "Gender", Required | Hidden},
        {"JOB_TITLE", "Job Title"},
        {"DEPARTMENT_NAME", "Dept. Name"},
        {"INJURY_OR_CONDITION", "Injury or Condition", Required | Hidden},
        {"TREATMENT", "Treatment", Required | Hidden},
        {"NAME_OF_CARE_PROVIDER", "Name of Care Provider", Required | Hidden},
        {"AMBULANCE_REQUIRED", "Ambulance Required", Required | Hidden, {}, 0, kNo},
        {"NAME_AND_ADDR_OF_HOSPITAL", "Name and Address of Hospital", Hidden},
        {"ANY_OTHER_INFORMATION", "Further Information", Hidden},
    };
    return f + audit(Hidden);
}

QVector<FieldDef> caseOfDiseaseFields()
{
    QVector<FieldDef> f{
        {"COD_NBR", "COD No.", ReadOnly},
        {"AUTHOR_NAME", "Author", Required},
        {"AUTHOR_JOB_TITLE", "Job Title", Required | Hidden},
        {"AUTHOR_TEL_NBR", "Tel. No.", Required | Hidden},
        {"NAME_OF_ORG", "Organisation Name", Required | Hidden},
        {"ORG_ADDR", "Organisation Address", Required | Hidden},
        {"AFF_PERSON_WORK_AT_THIS_ADDR", "Does affected person work at this address", Required | Hidden, {}, 0, kNo},
        {"WHERE_DO_THEY_NORM_WORK_ADDR", "Where do they normally work", Hidden},
        {"WHAT_DOES_ORG_DO", "What does Organisation do", Required | Hidden},
        {"PERSON_NAME", "Persons Name", Required},
        {"DOB", "Date of Birth", Required | Hidden, kDate},
        {"JOB_TITLE", "Job Title", Required},
        {"GENDER", "Gender", Required | Hidden},
        {"IS_THE_AFFECTED_PERSON", "Is the affected person", Required | Hidden},
        {"IS_THE_AFFECTED_PERSON_DETAILS", "Affected person details", Hidden},
        {"DISEASE_REPORTING", "The disease you are reporting", Required | Hidden},
        {"DR_STATEMENT_DATE", "Doctors statement date", Required | Hidden, kDate},
        {"DR_NAME_AND_ADDR", "Doctors Name and Address", Required | Hidden},
        {"DESCRIBE_WK_THAT_LED_TO_DISEASE", "Discribe the work that led to the disease", Required | Hidden},
        {"REPORT_DATE", "Report Date", Required, kDate},
        {"ADDITIONAL_INFORMATION", {}, Hidden},
    };
    return f + audit(Hidden);
}

DatasetDef accPer()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetAccPer");
    d.fields = injuredPersonFields();
    const QStringList cols = names(d.fields);
    const QStringList key{QStringLiteral("ACCIDENT_NBR"), QStringLiteral("PERSON_NAME")};
    const QString table = QStringLiteral("ACCIDENT_INJURED_PERSON");
    d.selectSql = select(cols, table) + QStringLiteral(" WHERE ACCIDENT_NBR = :ACCIDENT_NBR");
    d.insertSql = insert(table, writable(cols));
    d.updateSql = update(table, writable(cols), key);
    d.deleteSql = remove(table, key);
    d.refreshSql = select(cols, table) + QStringLiteral(" WHERE ") + byOld(key) +
                   QStringLiteral(" AND ACCIDENT_NBR = :ACCIDENT_NBR");
    d.autoCommit = true;
    d.fetchAll = true;
    d.master = QStringLiteral("pFIBDataSetAR");
    d.links = {QStringLiteral("ACCIDENT_NBR")};
    return d;
}

DatasetDef accPerFA()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetAccPerFA");
    d.fields = {
        {"FA_NBR", "First Aid No."},
        {"INJURY_OR_CONDITION", "Injury or Condition"},
        {"TREATMENT", "Treatment"},
        {"NAME_OF_CARE_PROVIDER", "Name of Care Provider"},
        {"AMBULANCE_REQUIRED", "Ambulance Required", 0, {}, 0, kNo},
        {"NAME_AND_ADDR_OF_HOSPITAL", "Name and Address of Hospital"},
    };
    d.selectSql = select(names(d.fields), QStringLiteral("FIRST_AID_TREATMENT")) +
                  QStringLiteral(" WHERE CRV_ACCIDENT_NBR = :ACCIDENT_NBR AND PERSON_NAME = :PERSON_NAME");
    d.master = QStringLiteral("pFIBDataSetAccPer");
    return d;
}

// The accidents to report under RIDDOR, soonest deadline first.
DatasetDef outRiddor()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOutRIDDOR");
    d.fields = {
        {"ACCIDENT_NBR", "Accident No."},
        {"INCIDENT_DATE", "Incident Date", 0, kDate},
        {"CATEGORY", "Category"},
        {"DUE_DATE", "Report by", 0, kDate},
        {"DAYS_LEFT", "Days Left"},
        {"RIDDOR_REPORTABLE", "RIDDOR Reportable", Hidden},
    };
    d.selectSql = select(names(d.fields), QStringLiteral("OUTSTANDING_RIDDOR")) +
                  QStringLiteral(" ORDER BY DUE_DATE, ACCIDENT_NBR");
    d.fetchAll = true;
    return d;
}

} // namespace

QVector<DatasetDef> incidentDatasets()
{
    DatasetDef fa = numberedRecord(QStringLiteral("pFIBDataSetFA"), QStringLiteral("FIRST_AID_TREATMENT"),
                                   QStringLiteral("FA_NBR"), firstAidFields());
    fa.timestampFormat = QStringLiteral("dd mmm yyyy hh:mm");
    return {
        numberedRecord(QStringLiteral("pFIBDataSetAR"), QStringLiteral("ACCIDENT"), QStringLiteral("ACCIDENT_NBR"),
                       accidentFields()),
        accPer(),
        accPerFA(),
        fa,
        numberedRecord(QStringLiteral("pFIBDataSetCOD"), QStringLiteral("CASE_OF_DISEASE"), QStringLiteral("COD_NBR"),
                       caseOfDiseaseFields()),
        outRiddor(),
    };
}
