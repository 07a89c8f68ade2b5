/*
 * Describes the incident datasets: accidents, the people injured in them and their first aid,
 * first aid records, cases of disease and the RIDDOR deadlines list. Accident, first aid and case
 * of disease records are numbered records built from the field lists here. The injured person
 * dataset is built by hand, because its key is the accident number together with the person's
 * name. Flags passed to accidentDefinition, injuredPersonDefinition and firstAidDefinition decide
 * whether the RIDDOR columns, DEATH_NOTED_ON and the consent column are included. incidentDatasets
 * calls each of these with its defaults. Injured people follow pFIBDataSetAR, and their first aid
 * rows follow them.
 */
#include "data/DatasetDefs.h"
#include "data/defs/DefinitionHelpers.h"

using namespace defs;

namespace {

const QString kDate = QStringLiteral("dd/mm/yyyy");
const QString kNo = QStringLiteral("No "); // the Yes/No columns start as "No" with a trailing blank

// Declared ahead of its definition because accidentFields, defined first, calls it.
QVector<FieldDef> riddorFields();

// With riddorColumns set, the six RIDDOR columns go between the report columns and the audit
// columns, so audit stays last either way. Everything except number, author, date, time, RIDDOR
// Reportable and report date is Hidden.
QVector<FieldDef> accidentFields(bool riddorColumns)
{
    QVector<FieldDef> f{
        {.name = "ACCIDENT_NBR", .label = "Accident No.", .flags = ReadOnly},
        {.name = "AUTHOR_NAME", .label = "Author", .flags = Required},
        {.name = "AUTHOR_JOB_TITLE", .label = "Job Title", .flags = Required | Hidden},
        {.name = "AUTHOR_TEL_NBR", .label = "Tel. No.", .flags = Required | Hidden},
        {.name = "NAME_OF_ORG", .flags = Required | Hidden},
        {.name = "ORG_ADDR", .flags = Hidden},
        {.name = "WHAT_DOES_ORG_DO", .flags = Required | Hidden},
        {.name = "INCIDENT_DATE", .label = "Incident Date", .flags = Required, .format = kDate},
        {.name = "INCIDENT_TIME", .label = "Incident Time", .flags = Required, .format = "hh:mm"},
        {.name = "DID_INCIDENT_HAPPEN_AT_ORG_ADDR",
         .label = "Did the incident happen at your address",
         .flags = Required | Hidden,
         .defaultValue = kNo},
        {.name = "WHERE_DID_INCIDENT_HAPPEN", .flags = Hidden},
        {.name = "INCIDENT_ADDR", .label = "Incident Address", .flags = Hidden},
        {.name = "LOCAL_AUTHORITY", .label = "Local authority", .flags = Hidden},
        {.name = "WHICH_DEPARTMENT", .label = "Department", .flags = Hidden},
        {.name = "WHAT_HAPPENED", .label = "What happened", .flags = Required | Hidden},
        {.name = "DANGEROUS_OCCURRENCE_NBR", .label = "Dangerous occurrence No.", .flags = Hidden},
        {.name = "HEIGHT_OF_FALL", .label = "Height of fall", .flags = Hidden},
        {.name = "DESCRIBE_WHAT_HAPPENED", .label = "Describe what happened", .flags = Required | Hidden},
        {.name = "RIDDOR_REPORTABLE", .label = "RIDDOR Reportable", .flags = Required, .defaultValue = kNo},
        {.name = "REPORT_DATE", .label = "Report Date", .format = kDate},
        {.name = "RIDDOR_HOW_REPORTED", .flags = Hidden},
        {.name = "ADDITIONAL_INFORMATION", .flags = Hidden},
    };
    if (riddorColumns) f += riddorFields();
    return f + audit(Hidden);
}

// Only RIDDOR_DECIDED_BY and RIDDOR_DECIDED_ON are ReadOnly. The reference, the death report date
// and the decision's reason and category stay editable.
QVector<FieldDef> riddorFields()
{
    return {
        {.name = "HSE_REFERENCE", .label = "HSE Reference", .flags = Hidden},
        {.name = "DEATH_REPORT_DATE", .label = "Death Report Date", .flags = Hidden, .format = kDate},
        // A decision that the accident is not reportable; who and when are the database's.
        {.name = "RIDDOR_DECISION_REASON", .flags = Hidden},
        {.name = "RIDDOR_DECIDED_CATEGORY", .flags = Hidden},
        {.name = "RIDDOR_DECIDED_BY", .flags = Hidden | ReadOnly},
        {.name = "RIDDOR_DECIDED_ON", .flags = Hidden | ReadOnly, .format = kDate},
    };
}

// The injured person's or patient's answer to sharing their details with safety representatives.
FieldDef consentField()
{
    // Used by both injuredPersonFields and firstAidFields, so both tables get the same column name
    // and label.
    return {.name = "CONSENT_SAFETY_REPS", .label = "Consent to share with safety representatives", .flags = Hidden};
}

// The audit columns here get 0 rather than Hidden, so unlike the accident's audit columns they are
// not hidden. With both flags set, the order is: the fixed columns, DEATH_NOTED_ON, the consent
// column, then audit.
QVector<FieldDef> injuredPersonFields(bool riddorColumns, bool consentColumn)
{
    QVector<FieldDef> f{
        {"ACCIDENT_NBR"},
        {.name = "PERSON_NAME", .label = "Person Name", .flags = Required},
        {"EMP_NBR"},
        {.name = "PERSON_ADDR", .label = "Persons Address", .flags = Required},
        {.name = "TEL_NBR", .label = "Telephone No.", .flags = Required},
        {.name = "AGE", .label = "Age", .flags = Required},
        {.name = "GENDER", .label = "Gender", .flags = Required},
        {.name = "JOB_TITLE", .label = "Job Title", .flags = Required},
        {"DEPARTMENT_NAME", "Department"},
        {.name = "WAS_THE_PERSON", .label = "Was the person", .flags = Required},
        {"WAS_THE_PERSON_DETAILS"},
        {.name = "INJURY", .label = "What was the injury", .flags = Required},
        {.name = "PART_OF_BODY", .label = "What part of the body", .flags = Required},
        {.name = "WAS_THE_INJURY", .label = "Was the injury", .flags = Required},
        {.name = "UNCONSIOUS", .label = "became unconscious", .flags = Required, .defaultValue = kNo},
        {.name = "NEED_RESUSCITATION", .flags = Required, .defaultValue = kNo},
        {.name = "HOSPITAL_24HR", .flags = Required, .defaultValue = kNo},
    };
    // The day a death after the accident was reported came to light; the database's to set.
    if (riddorColumns) f.append({.name = "DEATH_NOTED_ON", .flags = Hidden | ReadOnly, .format = kDate});
    if (consentColumn) f.append(consentField());
    return f + audit(0);
}

// CRV_ACCIDENT_NBR is the column accPerFA matches against an accident number to show an injured
// person's first aid. The consent column, when asked for, goes just before audit.
QVector<FieldDef> firstAidFields(bool consentColumn)
{
    QVector<FieldDef> f{
        {.name = "FA_NBR", .label = "First Aid No.", .flags = ReadOnly},
        {"CRV_ACCIDENT_NBR", "CRV Accident No."},
        {.name = "INCIDENT_DATE", .label = "Incident Date", .flags = Required, .format = kDate},
        {.name = "INCIDENT_TIME", .label = "Incident Time", .flags = Required, .format = "hh:nn"},
        {.name = "PERSON_NAME", .label = "Persons Name", .flags = Required},
        {.name = "EMP_NBR", .label = "Employee No.", .flags = Hidden},
        {.name = "PERSON_ADDR", .label = "Persons Address", .flags = Required | Hidden},
        {.name = "TEL_NBR", .label = "Tel. No.", .flags = Required | Hidden},
        {.name = "AGE", .label = "Age", .flags = Required | Hidden},
        {.name = "GENDER", .label = "Gender", .flags = Required | Hidden},
        {"JOB_TITLE", "Job Title"},
        {"DEPARTMENT_NAME", "Dept. Name"},
        {.name = "INJURY_OR_CONDITION", .label = "Injury or Condition", .flags = Required | Hidden},
        {.name = "TREATMENT", .label = "Treatment", .flags = Required | Hidden},
        {.name = "NAME_OF_CARE_PROVIDER", .label = "Name of Care Provider", .flags = Required | Hidden},
        {.name = "AMBULANCE_REQUIRED", .label = "Ambulance Required", .flags = Required | Hidden, .defaultValue = kNo},
        {.name = "NAME_AND_ADDR_OF_HOSPITAL", .label = "Name and Address of Hospital", .flags = Hidden},
        {.name = "ANY_OTHER_INFORMATION", .label = "Further Information", .flags = Hidden},
    };
    if (consentColumn) f.append(consentField());
    return f + audit(Hidden);
}

// Only number, author, person's name, job title and report date are left visible. The doctor's,
// disease and organisation details are Hidden.
QVector<FieldDef> caseOfDiseaseFields()
{
    QVector<FieldDef> f{
        {.name = "COD_NBR", .label = "COD No.", .flags = ReadOnly},
        {.name = "AUTHOR_NAME", .label = "Author", .flags = Required},
        {.name = "AUTHOR_JOB_TITLE", .label = "Job Title", .flags = Required | Hidden},
        {.name = "AUTHOR_TEL_NBR", .label = "Tel. No.", .flags = Required | Hidden},
        {.name = "NAME_OF_ORG", .label = "Organisation Name", .flags = Required | Hidden},
        {.name = "ORG_ADDR", .label = "Organisation Address", .flags = Required | Hidden},
        {.name = "AFF_PERSON_WORK_AT_THIS_ADDR",
         .label = "Does affected person work at this address",
         .flags = Required | Hidden,
         .defaultValue = kNo},
        {.name = "WHERE_DO_THEY_NORM_WORK_ADDR", .label = "Where do they normally work", .flags = Hidden},
        {.name = "WHAT_DOES_ORG_DO", .label = "What does Organisation do", .flags = Required | Hidden},
        {.name = "PERSON_NAME", .label = "Persons Name", .flags = Required},
        {.name = "DOB", .label = "Date of Birth", .flags = Required | Hidden, .format = kDate},
        {.name = "JOB_TITLE", .label = "Job Title", .flags = Required},
        {.name = "GENDER", .label = "Gender", .flags = Required | Hidden},
        {.name = "IS_THE_AFFECTED_PERSON", .label = "Is the affected person", .flags = Required | Hidden},
        {.name = "IS_THE_AFFECTED_PERSON_DETAILS", .label = "Affected person details", .flags = Hidden},
        {.name = "DISEASE_REPORTING", .label = "The disease you are reporting", .flags = Required | Hidden},
        {.name = "DR_STATEMENT_DATE", .label = "Doctors statement date", .flags = Required | Hidden, .format = kDate},
        {.name = "DR_NAME_AND_ADDR", .label = "Doctors Name and Address", .flags = Required | Hidden},
        {.name = "DESCRIBE_WK_THAT_LED_TO_DISEASE",
         .label = "Discribe the work that led to the disease",
         .flags = Required | Hidden},
        {.name = "REPORT_DATE", .label = "Report Date", .flags = Required, .format = kDate},
        {.name = "ADDITIONAL_INFORMATION", .flags = Hidden},
    };
    return f + audit(Hidden);
}

} // namespace

DatasetDef injuredPersonDefinition(bool riddorColumns, bool consentColumn)
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetAccPer");
    d.fields = injuredPersonFields(riddorColumns, consentColumn);
    const QStringList cols = names(d.fields);
    // The update, the delete and the refresh all match on both the accident number and the
    // person's name.
    const QStringList key{QStringLiteral("ACCIDENT_NBR"), QStringLiteral("PERSON_NAME")};
    const QString table = QStringLiteral("ACCIDENT_INJURED_PERSON");
    // The insert and the update share this one list, so both write the same columns.
    // DEATH_NOTED_ON, which the database sets, is handed to writable with them.
    const QStringList written = writable(cols, {QStringLiteral("DEATH_NOTED_ON")});
    // Rows are those of the current accident: the parameter carries the master's key name, and
    // links names the same column.
    d.selectSql = select(cols, table) + QStringLiteral(" WHERE ACCIDENT_NBR = :ACCIDENT_NBR");
    d.insertSql = insert(table, written);
    d.updateSql = update(table, written, key);
    d.deleteSql = remove(table, key);
    // selectSql already holds a WHERE, so the refresh rebuilds the bare select, adds the old-key
    // match and repeats the accident condition.
    d.refreshSql = select(cols, table) + QStringLiteral(" WHERE ") + byOld(key) +
                   QStringLiteral(" AND ACCIDENT_NBR = :ACCIDENT_NBR");
    d.autoCommit = true;
    d.fetchAll = true;
    d.master = QStringLiteral("pFIBDataSetAR");
    d.links = {QStringLiteral("ACCIDENT_NBR")};
    return d;
}

namespace {

DatasetDef accPerFA()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetAccPerFA");
    d.fields = {
        {"FA_NBR", "First Aid No."},
        {"INJURY_OR_CONDITION", "Injury or Condition"},
        {"TREATMENT", "Treatment"},
        {"NAME_OF_CARE_PROVIDER", "Name of Care Provider"},
        {.name = "AMBULANCE_REQUIRED", .label = "Ambulance Required", .defaultValue = kNo},
        {"NAME_AND_ADDR_OF_HOSPITAL", "Name and Address of Hospital"},
    };
    // A person's first aid rows are those whose CRV_ACCIDENT_NBR and PERSON_NAME equal the
    // master's ACCIDENT_NBR and PERSON_NAME. Only a select is set, so these rows are not written
    // from here.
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
        {.name = "INCIDENT_DATE", .label = "Incident Date", .format = kDate},
        {"CATEGORY", "Category"},
        {"NOTIFY", "Notify"},
        {.name = "DUE_DATE", .label = "Report by", .format = kDate},
        {"DAYS_LEFT", "Days Left"},
        {.name = "RIDDOR_REPORTABLE", .label = "RIDDOR Reportable", .flags = Hidden},
    };
    // Rows that share a due date fall back to accident number order.
    d.selectSql = select(names(d.fields), QStringLiteral("OUTSTANDING_RIDDOR")) +
                  QStringLiteral(" ORDER BY DUE_DATE, ACCIDENT_NBR");
    d.fetchAll = true;
    return d;
}

} // namespace

// A call without an argument, as in incidentDatasets, uses the default declared with this
// function.
DatasetDef accidentDefinition(bool riddorColumns)
{
    return numberedRecord(QStringLiteral("pFIBDataSetAR"), QStringLiteral("ACCIDENT"), QStringLiteral("ACCIDENT_NBR"),
                          accidentFields(riddorColumns));
}

DatasetDef firstAidDefinition(bool consentColumn)
{
    DatasetDef fa = numberedRecord(QStringLiteral("pFIBDataSetFA"), QStringLiteral("FIRST_AID_TREATMENT"),
                                   QStringLiteral("FA_NBR"), firstAidFields(consentColumn));
    // Assigned after numberedRecord returns, so it replaces any timestamp format that call set.
    fa.timestampFormat = QStringLiteral("dd mmm yyyy hh:mm");
    return fa;
}

// Six datasets. The accident, injured person and first aid builders are called with their
// defaults.
QVector<DatasetDef> incidentDatasets()
{
    return {
        accidentDefinition(),
        injuredPersonDefinition(),
        accPerFA(),
        firstAidDefinition(),
        numberedRecord(QStringLiteral("pFIBDataSetCOD"), QStringLiteral("CASE_OF_DISEASE"), QStringLiteral("COD_NBR"),
                       caseOfDiseaseFields()),
        outRiddor(),
    };
}
