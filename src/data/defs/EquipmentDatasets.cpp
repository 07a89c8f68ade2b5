#include "data/DatasetDefs.h"
#include "data/defs/DefinitionHelpers.h"

using namespace defs;

namespace {

const QString kDate = QStringLiteral("dd/mm/yyyy");
const QString kNo = QStringLiteral("No "); // the Yes/No columns start as "No" with a trailing blank

QVector<FieldDef> equipmentFields()
{
    QVector<FieldDef> f{
        {"EQUIPMENT_ID", "Equipment Id", Required},
        {"SERIAL_NUMBER", "Serial No."},
        {"EQUIPMENT_DESCRIPTION", "Description", Required},
        {"DSE_IND", "DSE Ind.", Required, {}, 0, kNo},
        {"DEPARTMENT_NAME", "Department", Required},
        {"LOCATION_NAME", "Location", Required},
        {"SUB_LOCATION", "Sub Location"},
        {"STATUS", "Status", Required},
        {"NEXT_TEST_DATE", "Next Test Date", 0, kDate},
        {"NOTES", {}, Hidden},
    };
    return f + audit(Hidden);
}

QVector<FieldDef> equipmentTestFields()
{
    QVector<FieldDef> f{
        {"EQUIPMENT_TEST_NBR", "Test No.", ReadOnly},
        {"TEST_DATE", "Test Date", Required, kDate},
        {"TESTER_NAME", "Tester's Name", Required},
        {"EQUIPMENT_ID", "Equipment Id", Required},
        {"DOCUMENTATION_LOCATION", "Documentation"},
        {"TEST_RESULT", "Test Result", Required},
        {"FAIL_DETAILS", "Fail Details"},
        {"NOTES"},
    };
    return f + audit(Hidden);
}

QVector<FieldDef> dseAssessmentFields()
{
    QVector<FieldDef> f{
        {"DSE_ASSESSMENT_NBR", "DSE Assess. No.", ReadOnly},
        {"ASSESSMENT_DATE", "Assessment Date", Required, kDate},
        {"EQUIPMENT_ID", "Equipment Id.", Required, {}, 0, "0"},
        {"ASSESSOR_NAME", "Assessor Name", Required},
        {"DSE_USER_NAME", "DSE User", Required},
        {"ONLINE_ASSESSMENT", "Online Assessment", 0, {}, 0, kNo},
        {"DOCUMENTATION_LOCATION", "Documentation "},
        {"ATTENDED_TRG", "Attended Trg", 0, {}, 0, kNo},
        {"TRG_DATE", "Trg Date", 0, kDate},
        {"RECEIVED_INFO", "Recived Info.", 0, {}, 0, kNo},
        {"RISK_STATUS", "Risk Status", Required},
        {"OUTSTANDING_PROBLEMS", "Outstanding Problems", Required, {}, 0, kNo},
        {"PROBLEM_DETAILS", "Problem Details", Hidden},
        {"NEXT_DSE_ASSESSMENT_DATE", "Next Assess. Date", 0, kDate},
        {"NOTES", "Notes", Hidden},
    };
    return f + audit(Hidden);
}

// The tested or assessed item's details, from the equipment dataset.
QVector<LookupDef> equipmentLookups()
{
    const QString eqpt = QStringLiteral("pFIBDataSetEqpt"), id = QStringLiteral("EQUIPMENT_ID");
    return {
        {"LkupEqptSerial", id, eqpt, id, "SERIAL_NUMBER", "Eqpt. Serial", 0},
        {"LkupEqptDescription", id, eqpt, id, "EQUIPMENT_DESCRIPTION", "Eqpt. Description", 0},
        {"LkupEqptDep", id, eqpt, id, "DEPARTMENT_NAME", "Eqpt. Dept", 0},
        {"LkupEqptLoc", id, eqpt, id, "LOCATION_NAME", "Eqpt. Location", 0},
        {"LkupEqptSubLoc", id, eqpt, id, "SUB_LOCATION", "Eqpt. Sub-Location", 0},
    };
}

void equipmentFormats(DatasetDef &d, const QString &timestamp)
{
    d.dateFormat = kDate;
    d.timeFormat = QStringLiteral("hh:mm");
    d.timestampFormat = timestamp;
}

DatasetDef equipment()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetEqpt");
    d.fields = equipmentFields();
    const QStringList cols = names(d.fields), key{QStringLiteral("EQUIPMENT_ID")};
    d.selectSql = select(cols, QStringLiteral("EQUIPMENT"));
    d.insertSql = insert(QStringLiteral("EQUIPMENT"), writable(cols));
    d.updateSql = update(QStringLiteral("EQUIPMENT"), writable(cols), key);
    d.deleteSql = remove(QStringLiteral("EQUIPMENT"), key);
    d.refreshSql = d.selectSql + QStringLiteral(" WHERE ") + byOld(key);
    d.autoCommit = true;
    equipmentFormats(d, QStringLiteral("dd/mm/yyyy hh:mm "));
    return d;
}

// Tests and DSE assessments concern one item and show its details.
DatasetDef numbered(const QString &name, const QString &table, const QString &number, const QVector<FieldDef> &fields)
{
    DatasetDef d = numberedRecord(name, table, number, fields);
    d.lookups = equipmentLookups();
    return d;
}

// An item's tests or DSE assessments. The columns beyond the declared ones stay out of lists.
DatasetDef perItemView(const QString &name, const QString &table, QVector<FieldDef> fields,
                       const QVector<FieldDef> &tableFields)
{
    DatasetDef d;
    d.name = name;
    const QStringList declared = names(fields);
    for (const FieldDef &f : tableFields) {
        if (!declared.contains(f.name)) fields.append(FieldDef{f.name, f.label, Hidden, f.format});
    }
    d.fields = fields;
    d.selectSql = select(names(tableFields), table) + QStringLiteral(" WHERE EQUIPMENT_ID = :EQUIPMENT_ID");
    d.fetchAll = true;
    d.opensWithMaster = true;
    d.master = QStringLiteral("pFIBDataSetEqpt");
    return d;
}

// The answers of one assessment: rows come from the database when the assessment is
// inserted; the program only changes ANSWER and COMMENTS.
DatasetDef dseAssQ()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetDSEAssQ");
    d.fields =
        QVector<FieldDef>{
            {"DSE_ASSESSMENT_NBR", {}, Hidden},
            {"REF_ID", "Ref.", Required},
            {"QUESTION", "Question", Required, {}, 240},
            {"ANSWER", "Answer", Required, {}, 0, kNo},
            {"COMMENTS", "Comments"},
        } +
        audit(Hidden);
    const QStringList cols = names(d.fields);
    const QStringList key{QStringLiteral("DSE_ASSESSMENT_NBR"), QStringLiteral("REF_ID")};
    const QString table = QStringLiteral("DSE_ASSESSMENT_QUESTION");
    d.selectSql =
        select(cols, table) + QStringLiteral(" WHERE DSE_ASSESSMENT_NBR = :DSE_ASSESSMENT_NBR ORDER BY REF_ID");
    d.updateSql = update(table, {QStringLiteral("ANSWER"), QStringLiteral("COMMENTS")}, key);
    d.refreshSql = select(cols, table) + QStringLiteral(" WHERE ") + byOld(key) +
                   QStringLiteral(" AND DSE_ASSESSMENT_NBR = :DSE_ASSESSMENT_NBR");
    d.autoCommit = true;
    d.master = QStringLiteral("pFIBDataSetDSEAss");
    d.links = {QStringLiteral("DSE_ASSESSMENT_NBR")};
    return d;
}

// The standard questions; a question's reference is fixed once saved.
DatasetDef dseQuestions()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetDSEQuestions");
    d.fields =
        QVector<FieldDef>{
            {"REF_ID", "Reference", Required},
            {"QUESTION", "Question", Required, {}, 240},
            {"COMMENTS", "Comment"},
        } +
        audit(Hidden);
    const QStringList cols = names(d.fields), key{QStringLiteral("REF_ID")};
    const QString table = QStringLiteral("DSE_ASSESSMENT_QUESTION_LIST");
    d.selectSql = select(cols, table);
    d.insertSql = insert(table, writable(cols));
    d.updateSql = update(table, writable(cols, key), key);
    d.deleteSql = remove(table, key);
    d.refreshSql = d.selectSql + QStringLiteral(" WHERE ") + byOld(key);
    d.autoCommit = true;
    d.fetchAll = true;
    return d;
}

DatasetDef outDSE()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOutDSE");
    d.fields = {
        {"DSE_ASSESSMENT_NBR", "DSE Assess No."},
        {"ASSESSMENT_DATE", "Assess Date"},
        {"EQUIPMENT_ID", "Eqpt. Identifier"},
        {"EQUIPMENT_DESCRIPTION", "Eqpt. Description"},
        {"DSE_USER_NAME", "DSE User"},
        {"NEXT_DSE_ASSESSMENT_DATE", "Next Assessment Date"},
        {"OUTSTANDING_PROBLEMS", "Outstanding Problems"},
        {"DEPARTMENT_NAME", "Department"},
        {"LOCATION_NAME", "Location"},
        {"SUB_LOCATION", "Sub. Location"},
    };
    d.selectSql = select(names(d.fields), QStringLiteral("OUTSTANDING_DSE")) +
                  QStringLiteral(" ORDER BY DSE_ASSESSMENT_NBR DESC");
    d.fetchAll = true;
    return d;
}

DatasetDef outEqpt()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOutEqpt");
    d.fields = {
        {"EQUIPMENT_ID", "Equipment Identifier"}, {"SERIAL_NUMBER", "Serial No."},
        {"EQUIPMENT_DESCRIPTION", "Description"}, {"DSE_IND", "DSE"},
        {"DEPARTMENT_NAME", "Department"},        {"LOCATION_NAME", "Location"},
        {"SUB_LOCATION", "Sub Location"},         {"STATUS", "Status"},
        {"NEXT_TEST_DATE", "Next Test Date"},
    };
    d.selectSql = select(names(d.fields), QStringLiteral("OUTSTANDING_EQPT"));
    d.fetchAll = true;
    return d;
}

} // namespace

QVector<DatasetDef> equipmentDatasets()
{
    DatasetDef dseAss = numbered(QStringLiteral("pFIBDataSetDSEAss"), QStringLiteral("DSE_ASSESSMENT"),
                                 QStringLiteral("DSE_ASSESSMENT_NBR"), dseAssessmentFields());
    equipmentFormats(dseAss, QStringLiteral("dd/mm/yyyy hh:mm"));
    DatasetDef eqptTest = numbered(QStringLiteral("pFIBDataSetEqptTest"), QStringLiteral("EQUIPMENT_TEST"),
                                   QStringLiteral("EQUIPMENT_TEST_NBR"), equipmentTestFields());
    equipmentFormats(eqptTest, QStringLiteral("dd/mm/yyyy hh:mm "));
    DatasetDef eqptDSEView = perItemView(QStringLiteral("pFIBDataSetEqptDSEView"), QStringLiteral("DSE_ASSESSMENT"),
                                         {
                                             {"DSE_ASSESSMENT_NBR", "Assess. No."},
                                             {"ASSESSMENT_DATE", "Date"},
                                             {"ASSESSOR_NAME", "Assessor"},
                                             {"DSE_USER_NAME", "User"},
                                             {"OUTSTANDING_PROBLEMS", "Outstanding Probs."},
                                             {"EQUIPMENT_ID", {}, Hidden},
                                             {"RISK_STATUS", {}, Hidden},
                                             {"PROBLEM_DETAILS", {}, Hidden},
                                             {"NEXT_DSE_ASSESSMENT_DATE", {}, Hidden},
                                         },
                                         dseAssessmentFields());
    equipmentFormats(eqptDSEView, QStringLiteral("dd/mm/yyyy hh:mm"));
    DatasetDef eqptTestView = perItemView(QStringLiteral("pFIBDataSetEqptTestView"), QStringLiteral("EQUIPMENT_TEST"),
                                          {
                                              {"EQUIPMENT_TEST_NBR", "Test No."},
                                              {"TEST_DATE", "Date"},
                                              {"TESTER_NAME", "Tester"},
                                              {"TEST_RESULT", "Result"},
                                              {"EQUIPMENT_ID", {}, Hidden},
                                              {"FAIL_DETAILS", {}, Hidden},
                                          },
                                          equipmentTestFields());
    equipmentFormats(eqptTestView, QStringLiteral("dd/mm/yyyy hh:mm "));
    return {
        dseAss,
        dseAssQ(),
        dseQuestions(),
        equipment(),
        oneColumnList(QStringLiteral("pFIBDataSetEqptList"), QStringLiteral("EQUIPMENT_LIST"),
                      {"EQUIPMENT_DESCRIPTION", "Equipment Description", Required}, true),
        eqptTest,
        eqptDSEView,
        eqptTestView,
        outDSE(),
        outEqpt(),
    };
}
