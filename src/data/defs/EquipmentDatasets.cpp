/*
 * Describes the equipment register's datasets, and equipmentDatasets gathers ten of them into one
 * list. Each function fills a DatasetDef with its fields, SQL text, formats and links. The
 * equipment dataset, named pFIBDataSetEqpt, is the hub: tests and DSE assessments look up its
 * columns by EQUIPMENT_ID, and the two per-item views name it as their master, so that name must
 * match in every place it is written. Each field list serves both an editable record and a
 * per-item view, which hides the columns it does not declare. The two outstanding lists have only
 * a select statement.
 */
#include "data/DatasetDefs.h"
#include "data/defs/DefinitionHelpers.h"

using namespace defs;

namespace {

// Used as the format of the date fields in the record definitions and, through equipmentFormats,
// as each dataset's dateFormat.
const QString kDate = QStringLiteral("dd/mm/yyyy");
const QString kNo = QStringLiteral("No "); // the Yes/No columns start as "No" with a trailing blank

// The audit columns from audit(Hidden) are appended after the declared ones, so they come last in
// the lists that names builds for the statements.
QVector<FieldDef> equipmentFields()
{
    QVector<FieldDef> f{
        {.name = "EQUIPMENT_ID", .label = "Equipment Id", .flags = Required},
        {"SERIAL_NUMBER", "Serial No."},
        {.name = "EQUIPMENT_DESCRIPTION", .label = "Description", .flags = Required},
        {.name = "DSE_IND", .label = "DSE Ind.", .flags = Required, .defaultValue = kNo},
        {.name = "DEPARTMENT_NAME", .label = "Department", .flags = Required},
        {.name = "LOCATION_NAME", .label = "Location", .flags = Required},
        {"SUB_LOCATION", "Sub Location"},
        {.name = "STATUS", .label = "Status", .flags = Required},
        {.name = "NEXT_TEST_DATE", .label = "Next Test Date", .format = kDate},
        {.name = "NOTES", .flags = Hidden},
    };
    return f + audit(Hidden);
}

// Besides pFIBDataSetEqptTest, this list is the full column set of pFIBDataSetEqptTestView, so a
// column added here shows up there as a hidden field unless the view declares it.
QVector<FieldDef> equipmentTestFields()
{
    QVector<FieldDef> f{
        {.name = "EQUIPMENT_TEST_NBR", .label = "Test No.", .flags = ReadOnly},
        {.name = "TEST_DATE", .label = "Test Date", .flags = Required, .format = kDate},
        {.name = "TESTER_NAME", .label = "Tester's Name", .flags = Required},
        {.name = "EQUIPMENT_ID", .label = "Equipment Id", .flags = Required},
        {"DOCUMENTATION_LOCATION", "Documentation"},
        {.name = "TEST_RESULT", .label = "Test Result", .flags = Required},
        {"FAIL_DETAILS", "Fail Details"},
        {"NOTES"},
    };
    return f + audit(Hidden);
}

// Also the full column set of pFIBDataSetEqptDSEView: a column added here is fetched by that view
// and hidden there unless the view declares it.
QVector<FieldDef> dseAssessmentFields()
{
    QVector<FieldDef> f{
        {.name = "DSE_ASSESSMENT_NBR", .label = "DSE Assess. No.", .flags = ReadOnly},
        {.name = "ASSESSMENT_DATE", .label = "Assessment Date", .flags = Required, .format = kDate},
        {.name = "EQUIPMENT_ID", .label = "Equipment Id.", .flags = Required, .defaultValue = "0"},
        {.name = "ASSESSOR_NAME", .label = "Assessor Name", .flags = Required},
        {.name = "DSE_USER_NAME", .label = "DSE User", .flags = Required},
        {.name = "ONLINE_ASSESSMENT", .label = "Online Assessment", .defaultValue = kNo},
        {"DOCUMENTATION_LOCATION", "Documentation "},
        {.name = "ATTENDED_TRG", .label = "Attended Trg", .defaultValue = kNo},
        {.name = "TRG_DATE", .label = "Trg Date", .format = kDate},
        {.name = "RECEIVED_INFO", .label = "Recived Info.", .defaultValue = kNo},
        {.name = "RISK_STATUS", .label = "Risk Status", .flags = Required},
        {.name = "OUTSTANDING_PROBLEMS", .label = "Outstanding Problems", .flags = Required, .defaultValue = kNo},
        {.name = "PROBLEM_DETAILS", .label = "Problem Details", .flags = Hidden},
        {.name = "NEXT_DSE_ASSESSMENT_DATE", .label = "Next Assess. Date", .format = kDate},
        {.name = "NOTES", .label = "Notes", .flags = Hidden},
    };
    return f + audit(Hidden);
}

// The tested or assessed item's details, from the equipment dataset.
QVector<LookupDef> equipmentLookups()
{
    // Every lookup matches this dataset's EQUIPMENT_ID to the same column of pFIBDataSetEqpt and
    // brings back one column. The five differ only in name, result column and label.
    const QString eqpt = QStringLiteral("pFIBDataSetEqpt"), id = QStringLiteral("EQUIPMENT_ID");
    return {
        {.name = "LkupEqptSerial",
         .keyField = id,
         .lookupDataset = eqpt,
         .lookupKey = id,
         .resultField = "SERIAL_NUMBER",
         .label = "Eqpt. Serial"},
        {.name = "LkupEqptDescription",
         .keyField = id,
         .lookupDataset = eqpt,
         .lookupKey = id,
         .resultField = "EQUIPMENT_DESCRIPTION",
         .label = "Eqpt. Description"},
        {.name = "LkupEqptDep",
         .keyField = id,
         .lookupDataset = eqpt,
         .lookupKey = id,
         .resultField = "DEPARTMENT_NAME",
         .label = "Eqpt. Dept"},
        {.name = "LkupEqptLoc",
         .keyField = id,
         .lookupDataset = eqpt,
         .lookupKey = id,
         .resultField = "LOCATION_NAME",
         .label = "Eqpt. Location"},
        {.name = "LkupEqptSubLoc",
         .keyField = id,
         .lookupDataset = eqpt,
         .lookupKey = id,
         .resultField = "SUB_LOCATION",
         .label = "Eqpt. Sub-Location"},
    };
}

// The date and time formats are fixed, while the timestamp is passed in. Callers pass either
// "dd/mm/yyyy hh:mm" or the same text with a trailing blank.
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
    // The key is the equipment id alone, and the update, the delete and the refresh all match on
    // it.
    const QStringList cols = names(d.fields), key{QStringLiteral("EQUIPMENT_ID")};
    d.selectSql = select(cols, QStringLiteral("EQUIPMENT"));
    d.insertSql = insert(QStringLiteral("EQUIPMENT"), writable(cols));
    d.updateSql = update(QStringLiteral("EQUIPMENT"), writable(cols), key);
    d.deleteSql = remove(QStringLiteral("EQUIPMENT"), key);
    // The plain select has no ORDER BY, so a WHERE can follow it directly. byOld supplies the
    // condition on the key.
    d.refreshSql = d.selectSql + QStringLiteral(" WHERE ") + byOld(key);
    d.autoCommit = true;
    equipmentFormats(d, QStringLiteral("dd/mm/yyyy hh:mm "));
    return d;
}

// Tests and DSE assessments concern one item and show its details.
DatasetDef numbered(const QString &name, const QString &table, const QString &number, const QVector<FieldDef> &fields)
{
    DatasetDef d = numberedRecord(name, table, number, fields);
    // Assigned after numberedRecord returns, so these lookups replace whatever lookups the record
    // was given.
    d.lookups = equipmentLookups();
    return d;
}

// An item's tests or DSE assessments. The columns beyond the declared ones stay out of lists.
DatasetDef perItemView(const QString &name, const QString &table, QVector<FieldDef> fields,
                       const QVector<FieldDef> &tableFields)
{
    DatasetDef d;
    d.name = name;
    // Example for the test view: its six declared names leave DOCUMENTATION_LOCATION, NOTES and
    // the audit columns unmatched. Those are appended after the declared fields with their label
    // and format, but with Hidden in place of their own flags.
    const QStringList declared = names(fields);
    for (const FieldDef &f : tableFields) {
        if (!declared.contains(f.name))
            fields.append(FieldDef{.name = f.name, .label = f.label, .flags = Hidden, .format = f.format});
    }
    d.fields = fields;
    // The select names every column of the table list, in that list's order, not just the shown
    // ones, so the hidden extras are fetched as well. The parameter carries the name of the
    // master's key column.
    d.selectSql = select(names(tableFields), table) + QStringLiteral(" WHERE EQUIPMENT_ID = :EQUIPMENT_ID");
    d.fetchAll = true;
    d.opensWithMaster = true;
    // The view is tied to the equipment dataset by the name equipment() gives it.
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
            {.name = "DSE_ASSESSMENT_NBR", .flags = Hidden},
            {.name = "REF_ID", .label = "Ref.", .flags = Required},
            {.name = "QUESTION", .label = "Question", .flags = Required, .width = 240},
            {.name = "ANSWER", .label = "Answer", .flags = Required, .defaultValue = kNo},
            {"COMMENTS", "Comments"},
        } +
        audit(Hidden);
    const QStringList cols = names(d.fields);
    // One assessment holds many rows, so a row is told apart only by the assessment number
    // together with the question reference.
    const QStringList key{QStringLiteral("DSE_ASSESSMENT_NBR"), QStringLiteral("REF_ID")};
    const QString table = QStringLiteral("DSE_ASSESSMENT_QUESTION");
    d.selectSql =
        select(cols, table) + QStringLiteral(" WHERE DSE_ASSESSMENT_NBR = :DSE_ASSESSMENT_NBR ORDER BY REF_ID");
    // No insert or delete statement is set, so rows are never added or removed through this
    // dataset.
    d.updateSql = update(table, {QStringLiteral("ANSWER"), QStringLiteral("COMMENTS")}, key);
    // selectSql ends in ORDER BY, so the refresh rebuilds the bare select before adding the
    // old-key match and the master's assessment number.
    d.refreshSql = select(cols, table) + QStringLiteral(" WHERE ") + byOld(key) +
                   QStringLiteral(" AND DSE_ASSESSMENT_NBR = :DSE_ASSESSMENT_NBR");
    d.autoCommit = true;
    d.master = QStringLiteral("pFIBDataSetDSEAss");
    // Names the column shared with pFIBDataSetDSEAss, the master set on the line above.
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
            {.name = "REF_ID", .label = "Reference", .flags = Required},
            {.name = "QUESTION", .label = "Question", .flags = Required, .width = 240},
            {"COMMENTS", "Comment"},
        } +
        audit(Hidden);
    const QStringList cols = names(d.fields), key{QStringLiteral("REF_ID")};
    const QString table = QStringLiteral("DSE_ASSESSMENT_QUESTION_LIST");
    d.selectSql = select(cols, table);
    d.insertSql = insert(table, writable(cols));
    // Unlike equipment(), this update also hands the key to writable, in line with the reference
    // being fixed once saved.
    d.updateSql = update(table, writable(cols, key), key);
    d.deleteSql = remove(table, key);
    d.refreshSql = d.selectSql + QStringLiteral(" WHERE ") + byOld(key);
    d.autoCommit = true;
    // The whole question list is fetched at once.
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
    // Newest assessment numbers come first. Only a select statement is set, so nothing is written
    // through this list.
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
    // Same shape as outDSE, but no ordering is asked for.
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
    // Nine columns are declared for the list, four of them hidden. perItemView adds the other six
    // DSE_ASSESSMENT columns and the audit columns as hidden fields.
    DatasetDef eqptDSEView = perItemView(QStringLiteral("pFIBDataSetEqptDSEView"), QStringLiteral("DSE_ASSESSMENT"),
                                         {
                                             {"DSE_ASSESSMENT_NBR", "Assess. No."},
                                             {"ASSESSMENT_DATE", "Date"},
                                             {"ASSESSOR_NAME", "Assessor"},
                                             {"DSE_USER_NAME", "User"},
                                             {"OUTSTANDING_PROBLEMS", "Outstanding Probs."},
                                             {.name = "EQUIPMENT_ID", .flags = Hidden},
                                             {.name = "RISK_STATUS", .flags = Hidden},
                                             {.name = "PROBLEM_DETAILS", .flags = Hidden},
                                             {.name = "NEXT_DSE_ASSESSMENT_DATE", .flags = Hidden},
                                         },
                                         dseAssessmentFields());
    equipmentFormats(eqptDSEView, QStringLiteral("dd/mm/yyyy hh:mm"));
    // Six columns are declared, two hidden. DOCUMENTATION_LOCATION, NOTES and the audit columns
    // are added hidden.
    DatasetDef eqptTestView = perItemView(QStringLiteral("pFIBDataSetEqptTestView"), QStringLiteral("EQUIPMENT_TEST"),
                                          {
                                              {"EQUIPMENT_TEST_NBR", "Test No."},
                                              {"TEST_DATE", "Date"},
                                              {"TESTER_NAME", "Tester"},
                                              {"TEST_RESULT", "Result"},
                                              {.name = "EQUIPMENT_ID", .flags = Hidden},
                                              {.name = "FAIL_DETAILS", .flags = Hidden},
                                          },
                                          equipmentTestFields());
    equipmentFormats(eqptTestView, QStringLiteral("dd/mm/yyyy hh:mm "));
    // The datasets built above are returned with the ones made inline. The single-column equipment
    // description list comes from oneColumnList.
    return {
        dseAss,
        dseAssQ(),
        dseQuestions(),
        equipment(),
        oneColumnList(QStringLiteral("pFIBDataSetEqptList"), QStringLiteral("EQUIPMENT_LIST"),
                      {.name = "EQUIPMENT_DESCRIPTION", .label = "Equipment Description", .flags = Required}, true),
        eqptTest,
        eqptDSEView,
        eqptTestView,
        outDSE(),
        outEqpt(),
    };
}
