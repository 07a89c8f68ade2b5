/*
 * Describes the organisation's datasets: the organisation and its options, departments, locations,
 * people and their skills, and skill and task requirements. Several tables appear twice. They are
 * built by the same helper once as an editable dataset and once, under another name, as a list
 * without write statements: pFIBDataSetDepartment and pFIBDataSetLUDep, for example. Detail
 * datasets name their master by its dataset name and take the master's column as a query
 * parameter, so renaming a dataset means changing every master field that refers to it. Where a
 * select ends in ORDER BY, its refresh rebuilds the bare select before adding WHERE.
 */
#include "data/DatasetDefs.h"
#include "data/defs/DefinitionHelpers.h"

using namespace defs;

namespace {

const QString kDate = QStringLiteral("dd/mm/yyyy");

// The audit columns here get 0 rather than Hidden.
QVector<FieldDef> organisationFields()
{
    QVector<FieldDef> f{
        {.name = "ORG_NAME", .label = "Organisation Name", .flags = Required},
        {"TYPE_OF_WORK", "Type of Work"},
        {"PROPERTY_REFERENCE"},
        {"STREET"},
        {"LOCALITY"},
        {"POSTAL_TOWN"},
        {"COUNTY"},
        {"POSTAL_CODE"},
        {"TEL_NBR1"},
        {"TEL_NBR2"},
        {"FAX_NBR"},
        {"EMAIL_ADDR1"},
        {"EMAIL_ADDR2"},
        {"WEB_SITE"},
        {"POLICE_TEL_NBR"},
        {"AMBULANCE_TEL_NBR"},
        {"FIRE_TEL_NBR"},
        {"SECURITY_TEL_NBR"},
        {"NOTES"},
    };
    return f + audit(0);
}

// The options row has no audit columns. ATTACHMENT_LIMIT_MB is appended last only when
// attachmentLimit is set, so the column lists built from this hold ten or eleven names.
QVector<FieldDef> optionsFields(bool attachmentLimit)
{
    QVector<FieldDef> f{
        {.name = "RA_REMINDER_PERIOD", .defaultValue = "30"},
        {.name = "RA_REVIEW_PERIOD", .defaultValue = "365"},
        {.name = "SKILL_QUAL_REMINDER_PERIOD", .defaultValue = "30"},
        {.name = "EQPT_REMINDER_PERIOD", .defaultValue = "30"},
        {.name = "EQPT_TEST_PERIOD", .defaultValue = "365"},
        {.name = "DSE_REMINDER_PERIOD", .defaultValue = "30"},
        {.name = "DSE_ASSESSMENT_PERIOD", .defaultValue = "365"},
        {.name = "ACTION_REMINDER_PERIOD", .defaultValue = "30"},
        {.name = "LOG", .flags = Required, .defaultValue = "No"},
        {"CENTRAL_REPORTING_EMAIL"},
    };
    if (attachmentLimit)
        f.append(FieldDef{.name = "ATTACHMENT_LIMIT_MB", .defaultValue = "25"});
    return f;
}

QVector<FieldDef> departmentFields()
{
    QVector<FieldDef> f{
        {.name = "DEPARTMENT_NAME", .label = "Department Name", .flags = Required},
        {"DEPARTMENT_MANAGER", "Department Manager"},
        {"PROPERTY_REFERENCE", "Property Reference"},
        {"STREET", "Street"},
        {"LOCALITY", "Locality"},
        {"POSTAL_TOWN", "Postal Town"},
        {"COUNTY", "County"},
        {"POSTAL_CODE", "Postcode"},
        {"TEL_NBR1", "Tel No. (1)"},
        {"TEL_NBR2", "Tel No. (2)"},
        {"FAX_NBR", "Fax No."},
        {"EMAIL_ADDR1", "eMail Address (1)"},
        {"EMAIL_ADDR2", "eMail Address (2)"},
        {"WEB_SITE", "Web"},
        {.name = "NOTES", .label = "Notes", .flags = Hidden},
    };
    return f + audit(Hidden);
}

// Every field except HOW_TO_GET_THERE and NOTES carries KeepEmpty, the audit columns included,
// alongside the dataset's keepEmptyTexts set in keptTextList.
QVector<FieldDef> locationFields()
{
    QVector<FieldDef> f{
        {.name = "LOCATION_NAME", .label = "Location Name", .flags = KeepEmpty, .width = 30},
        {.name = "DEPARTMENT_NAME", .label = "Department Name", .flags = KeepEmpty, .width = 30},
        {"HOW_TO_GET_THERE"},
        {.name = "TEL_NBR", .label = "Tel. No.", .flags = KeepEmpty},
        {.name = "NOTES", .flags = Hidden},
    };
    return f + audit(Hidden | KeepEmpty);
}

// The columns go in this order: the fixed ones, LEFT_ON when asked for, the two next-of-kin
// groups, then audit.
QVector<FieldDef> personFields(bool leftOn)
{
    QVector<FieldDef> f{
        {.name = "FULL_NAME", .label = "Name", .flags = ReadOnly},
        {.name = "DISPLAY_NAME", .label = "Persons Name", .flags = ReadOnly},
        {"EMP_NBR", "Employee No."},
        {.name = "TITLE", .label = "Title", .flags = Required | Hidden},
        {.name = "FORENAME", .label = "Forename", .flags = Required | Hidden},
        {"MIDDLE_NAME", "Middle Name"},
        {.name = "SURNAME", .label = "Surname", .flags = Required | Hidden},
        {.name = "GENDER", .label = "Gender", .flags = Required},
        {.name = "APPOINTMENT", .label = "Appointment", .flags = Required},
        {.name = "DEPARTMENT_NAME", .label = "Department", .flags = Required},
        {.name = "DOB", .label = "D.O.B.", .flags = Hidden, .format = kDate},
        {.name = "PROPERTY_REFERENCE", .label = "Property Reference", .flags = Hidden},
        {.name = "STREET", .label = "Street", .flags = Hidden},
        {.name = "LOCALITY", .label = "Locality", .flags = Hidden},
        {.name = "POSTAL_TOWN", .label = "Postal Town", .flags = Hidden},
        {.name = "COUNTY", .label = "County", .flags = Hidden},
        {.name = "POSTAL_CODE", .label = "Postal Code", .flags = Hidden},
        {"TEL_NBR", "Tel. No."},
        {"MOBILE_NBR", "Mob. No."},
        {"PAGER_NBR", "Pager No."},
        {"EMAIL_ADDR", "Email Addr."},
        {.name = "NOTES", .flags = Hidden},
        {.name = "FB_USER_NAME", .label = "Firebird User Name", .flags = Hidden},
    };
    // The person's retention runs from the day they left.
    if (leftOn) f.append({.name = "LEFT_ON", .label = "Left on", .flags = Hidden, .format = kDate});
    // Both next of kin carry the same labels.
    for (const QString &nok : {QStringLiteral("NOK1_"), QStringLiteral("NOK2_")}) {
        // Each pass adds nine columns, eighteen in all. For example, NOK1_NAME and NOK2_NAME are
        // both labelled "NOK Name".
        f += {
            {nok + "NAME", "NOK Name"},
            {nok + "PROPERTY_REFERENCE", "NOK Property Reference"},
            {nok + "STREET", "NOK Street"},
            {nok + "LOCALITY", "NOK Locality"},
            {nok + "POSTAL_TOWN", "NOK Postal Town"},
            {nok + "COUNTY", "NOK County"},
            {nok + "POSTAL_CODE", "NOK Postal Code"},
            {nok + "TEL_NBR", "NOK Tel. No."},
            {nok + "MOBILE_NBR", "NOK Mobile No."},
        };
    }
    return f + audit(Hidden);
}

QVector<FieldDef> personSkillFields()
{
    QVector<FieldDef> f{
        {"FULL_NAME", "Name"},
        {.name = "SKILL_DESCRIPTION", .label = "Skill", .flags = Required},
        {.name = "QUALIFICATION_DATE", .label = "Qual. Date", .format = kDate},
        {.name = "REQUALIFICATION_DATE", .label = "Re-Qual. Date", .format = kDate},
    };
    return f + audit(0);
}

DatasetDef org()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOrg");
    d.fields = organisationFields();
    // The organisation is keyed by ORG_NAME. Its select has no ORDER BY, so the refresh appends
    // WHERE to it directly.
    const QStringList cols = names(d.fields), key{QStringLiteral("ORG_NAME")};
    d.selectSql = select(cols, QStringLiteral("ORGANISATION"));
    d.insertSql = insert(QStringLiteral("ORGANISATION"), writable(cols));
    d.updateSql = update(QStringLiteral("ORGANISATION"), writable(cols), key);
    d.deleteSql = remove(QStringLiteral("ORGANISATION"), key);
    d.refreshSql = d.selectSql + QStringLiteral(" WHERE ") + byOld(key);
    d.autoCommit = true;
    return d;
}

} // namespace

// The one OPTIONS row has no key: it is found by everything it held when read.
DatasetDef optionsDefinition(bool attachmentLimit)
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOptions");
    d.fields = optionsFields(attachmentLimit);
    const QStringList cols = names(d.fields);
    d.selectSql = select(cols, QStringLiteral("OPTIONS"));
    // The insert and the update use every column rather than writable's list. The update is given
    // that same list as its key, and the refresh matches all of them through byOld. With
    // attachmentLimit set, that is eleven columns each way. No delete statement is set.
    d.insertSql = insert(QStringLiteral("OPTIONS"), cols);
    d.updateSql = update(QStringLiteral("OPTIONS"), cols, cols);
    d.refreshSql = d.selectSql + QStringLiteral(" WHERE ") + byOld(cols);
    d.autoCommit = true;
    d.fetchAll = true;
    return d;
}

namespace {

// Used for both the editable department dataset and the pFIBDataSetLUDep lookup list. It sets no
// write statements and orders rows by name.
DatasetDef departmentList(const QString &name)
{
    DatasetDef d;
    d.name = name;
    d.fields = departmentFields();
    d.selectSql = select(names(d.fields), QStringLiteral("DEPARTMENT")) + QStringLiteral(" ORDER BY DEPARTMENT_NAME");
    d.autoCommit = true;
    d.fetchAll = true;
    d.timestampFormat = QStringLiteral("dd mmm yyyy hh:mm ");
    return d;
}

DatasetDef department()
{
    DatasetDef d = departmentList(QStringLiteral("pFIBDataSetDepartment"));
    const QStringList cols = names(d.fields), key{QStringLiteral("DEPARTMENT_NAME")};
    d.insertSql = insert(QStringLiteral("DEPARTMENT"), writable(cols));
    d.updateSql = update(QStringLiteral("DEPARTMENT"), writable(cols), key);
    d.deleteSql = remove(QStringLiteral("DEPARTMENT"), key);
    // selectSql ends in ORDER BY DEPARTMENT_NAME, after which no WHERE can be appended, so the
    // refresh rebuilds the bare select.
    d.refreshSql = select(cols, QStringLiteral("DEPARTMENT")) + QStringLiteral(" WHERE ") + byOld(key);
    return d;
}

DatasetDef depLocView()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetDepLocView");
    d.fields = {{"LOCATION_NAME", "Location"}, {"TEL_NBR", "Telephone No."}};
    // The locations of the selected department. The parameter carries the master's key name, and
    // opensWithMaster ties the view to pFIBDataSetDepartment.
    d.selectSql = select(names(d.fields), QStringLiteral("LOCATION")) +
                  QStringLiteral(" WHERE DEPARTMENT_NAME = :DEPARTMENT_NAME");
    d.fetchAll = true;
    d.opensWithMaster = true;
    d.master = QStringLiteral("pFIBDataSetDepartment");
    return d;
}

// PERSON and LOCATION: fetched whole, empty texts kept, and their own timestamp and number formats.
DatasetDef keptTextList(const QString &name, const QVector<FieldDef> &fields, const QString &table,
                        const QString &order = {})
{
    DatasetDef d;
    d.name = name;
    d.fields = fields;
    // order defaults to empty, and then the select has no ORDER BY. A given order must begin with
    // its own blank, as " ORDER BY FULL_NAME" does.
    d.selectSql = select(names(d.fields), table) + order;
    d.autoCommit = true;
    d.fetchAll = true;
    d.keepEmptyTexts = true;
    d.timestampFormat = QStringLiteral("dd mmm yyyy hh:mm");
    d.numberFormat = QStringLiteral("#,##0.0");
    return d;
}

DatasetDef locationBase(const QString &name)
{
    // No order is passed, so callers can append a WHERE straight to selectSql, as location() and
    // luLoc() do.
    return keptTextList(name, locationFields(), QStringLiteral("LOCATION"));
}

// A renamed location keeps its records: the references to it follow the new name.
DatasetDef location()
{
    DatasetDef d = locationBase(QStringLiteral("pFIBDataSetLocation"));
    const QStringList cols = names(d.fields), key{QStringLiteral("LOCATION_NAME")};
    d.insertSql = insert(QStringLiteral("LOCATION"), writable(cols));
    d.updateSql = update(QStringLiteral("LOCATION"), writable(cols), key);
    d.deleteSql = remove(QStringLiteral("LOCATION"), key);
    d.refreshSql = d.selectSql + QStringLiteral(" WHERE ") + byOld(key);
    return d;
}

DatasetDef luLoc()
{
    DatasetDef d = locationBase(QStringLiteral("pFIBDataSetLULoc"));
    // Filters by the department selected in pFIBDataSetLUDep, the lookup list, not in the editable
    // department dataset.
    d.selectSql += QStringLiteral(" WHERE DEPARTMENT_NAME = :DEPARTMENT_NAME");
    d.master = QStringLiteral("pFIBDataSetLUDep");
    return d;
}

DatasetDef personList(const QString &name, bool leftOn = false)
{
    // leftOn defaults to false, so pFIBDataSetLUPer has no LEFT_ON column. The ORDER BY added here
    // is why personDefinition rebuilds the select for its refresh.
    return keptTextList(name, personFields(leftOn), QStringLiteral("PERSON"), QStringLiteral(" ORDER BY FULL_NAME"));
}

} // namespace

// FULL_NAME is computed by the database, so a posted row is found again by its name parts.
DatasetDef personDefinition(bool leftOnColumn)
{
    DatasetDef d = personList(QStringLiteral("pFIBDataSetPerson"), leftOnColumn);
    const QStringList cols = names(d.fields), key{QStringLiteral("FULL_NAME")};
    // The ReadOnly FULL_NAME and DISPLAY_NAME are handed to writable for the list that the insert
    // and the update share.
    const QStringList written = writable(cols, {QStringLiteral("FULL_NAME"), QStringLiteral("DISPLAY_NAME")});
    d.insertSql = insert(QStringLiteral("PERSON"), written);
    d.updateSql = update(QStringLiteral("PERSON"), written, key);
    d.deleteSql = remove(QStringLiteral("PERSON"), key);
    // Built from the bare select because selectSql is ordered. The match is on the old forename,
    // middle name and surname, not on the FULL_NAME key.
    d.refreshSql = select(cols, QStringLiteral("PERSON")) + QStringLiteral(" WHERE ") +
                   byOld({QStringLiteral("FORENAME"), QStringLiteral("MIDDLE_NAME"), QStringLiteral("SURNAME")});
    return d;
}

namespace {

DatasetDef personSkill()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetPersonSkill");
    d.fields = personSkillFields();
    const QStringList cols = names(d.fields);
    const QStringList key{QStringLiteral("FULL_NAME"), QStringLiteral("SKILL_DESCRIPTION")};
    // Rows are the current person's skills. The parameter carries the master's name column, which
    // links also names.
    d.selectSql = select(cols, QStringLiteral("PERSON_SKILL")) + QStringLiteral(" WHERE FULL_NAME = :FULL_NAME");
    d.insertSql = insert(QStringLiteral("PERSON_SKILL"), writable(cols));
    // A skill row never changes person, so the person is found by the name the row holds now:
    // after the person is renamed in the same sitting that is the new name.
    d.updateSql = update(QStringLiteral("PERSON_SKILL"), writable(cols, {QStringLiteral("FULL_NAME")}),
                         {QStringLiteral("SKILL_DESCRIPTION")}) +
                  QStringLiteral(" AND FULL_NAME = :FULL_NAME");
    // The delete matches both columns, so only this person's row for the skill is removed, not
    // other people's rows for the same skill.
    d.deleteSql = remove(QStringLiteral("PERSON_SKILL"), key);
    // selectSql already holds a WHERE, so the refresh starts from the bare select and then adds
    // the person condition after the old-key match.
    d.refreshSql = select(cols, QStringLiteral("PERSON_SKILL")) + QStringLiteral(" WHERE ") + byOld(key) +
                   QStringLiteral(" AND FULL_NAME = :FULL_NAME");
    d.autoCommit = true;
    d.fetchAll = true;
    d.master = QStringLiteral("pFIBDataSetPerson");
    d.links = {QStringLiteral("FULL_NAME")};
    d.timestampFormat = QStringLiteral("dd mmm yyyy hh:mm");
    return d;
}

DatasetDef outPer()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOutPer");
    d.fields = {
        {"FULL_NAME", "Name"},
        {"SKILL_DESCRIPTION", "Skill"},
        {.name = "QUALIFICATION_DATE", .label = "Qual. Date", .format = kDate},
        {.name = "REQUALIFICATION_DATE", .label = "Re-Qual. Date", .format = kDate},
    };
    // Only a select over OUTSTANDING_SKILLS is set, with no ordering.
    d.selectSql = select(names(d.fields), QStringLiteral("OUTSTANDING_SKILLS"));
    d.fetchAll = true;
    return d;
}

// Numbered by the database: a requirement is found again by its number, so an empty department
// (every department) needs no matching of its own.
DatasetDef skillReq()
{
    const QVector<FieldDef> fields{
        {.name = "REQUIREMENT_ID", .label = "No.", .flags = Hidden | ReadOnly},
        {.name = "APPOINTMENT", .label = "Appointment", .flags = Required, .width = 30},
        {.name = "DEPARTMENT_NAME", .label = "Department", .width = 24},
        {.name = "SKILL_DESCRIPTION", .label = "Skill or Qualification", .flags = Required, .width = 30},
    };
    // The fields passed in already carry the audit columns, and REQUIREMENT_ID is Hidden and
    // ReadOnly.
    DatasetDef d = numberedRecord(QStringLiteral("pFIBDataSetSkillReq"), QStringLiteral("SKILL_REQUIREMENT"),
                                  QStringLiteral("REQUIREMENT_ID"), fields + audit(Hidden));
    // selectSql is replaced after numberedRecord returns, to add the ordering. Within one
    // appointment, NULLS FIRST lists a requirement with no department before the requirements of
    // named departments.
    d.selectSql = select(names(d.fields), QStringLiteral("SKILL_REQUIREMENT")) +
                  QStringLiteral(" ORDER BY APPOINTMENT, DEPARTMENT_NAME NULLS FIRST, SKILL_DESCRIPTION");
    d.fetchAll = true;
    return d;
}

// Both columns are the key, and either may be changed.
DatasetDef taskSkill()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetTaskSkill");
    d.fields = QVector<FieldDef>{
                   {.name = "TASK", .label = "Task", .flags = Required, .width = 16},
                   {.name = "SKILL_DESCRIPTION", .label = "Skill or Qualification", .flags = Required, .width = 30},
               } +
               audit(Hidden);
    const QStringList cols = names(d.fields), key{QStringLiteral("TASK"), QStringLiteral("SKILL_DESCRIPTION")};
    d.selectSql = select(cols, QStringLiteral("TASK_SKILL")) + QStringLiteral(" ORDER BY TASK, SKILL_DESCRIPTION");
    d.insertSql = insert(QStringLiteral("TASK_SKILL"), writable(cols));
    d.updateSql = update(QStringLiteral("TASK_SKILL"), writable(cols), key);
    d.deleteSql = remove(QStringLiteral("TASK_SKILL"), key);
    // selectSql ends in ORDER BY, so the refresh rebuilds the bare select before the old-key match
    // on both columns.
    d.refreshSql = select(cols, QStringLiteral("TASK_SKILL")) + QStringLiteral(" WHERE ") + byOld(key);
    d.autoCommit = true;
    d.fetchAll = true;
    return d;
}

} // namespace

QVector<DatasetDef> organisationDatasets()
{
    // The skill list is built before the return. The fourteen datasets are returned in the order
    // listed, with optionsDefinition and personDefinition called with their defaults.
    DatasetDef skill = oneColumnList(
        QStringLiteral("pFIBDataSetSkill"), QStringLiteral("SKILL"),
        {.name = "SKILL_DESCRIPTION", .label = "Skill or Qualification Description", .flags = Required, .width = 50},
        true);
    return {
        org(),         optionsDefinition(), department(), departmentList(QStringLiteral("pFIBDataSetLUDep")), depLocView(),
        location(),    luLoc(),   personDefinition(), personList(QStringLiteral("pFIBDataSetLUPer")),     skill,
        personSkill(), outPer(),  skillReq(), taskSkill(),
    };
}
