/*
 * Declares the action datasets: the full action record, the category list, the outstanding-actions
 * list, and one action list per editor that shows actions. Field lists go to the defs builders,
 * which generate the statements from them. The columns listed here are therefore the columns those
 * statements read and write. The hidden link columns carry the record each action was raised
 * against, and actionDatasets returns the definitions in a fixed order.
 */
#include "data/DatasetDefs.h"
#include "data/defs/DefinitionHelpers.h"

using namespace defs;

namespace {

const QString kDate = QStringLiteral("dd/mm/yyyy");

// The columns that tie an action to the record it was raised against.
const QStringList &linkColumns()
{
    // Built once; actionFields and outActions both append these link columns in this order.
    static const QStringList cols{
        QStringLiteral("ACCIDENT_NBR"),
        QStringLiteral("COD_NBR"),
        QStringLiteral("DSE_ASSESSMENT_NBR"),
        QStringLiteral("EQUIPMENT_ID"),
        QStringLiteral("EQUIPMENT_TEST_NBR"),
        QStringLiteral("FA_NBR"),
        QStringLiteral("RA_HAZ_RA_NBR"),
        QStringLiteral("RA_HAZ_HAZ_DESCRIPTION"),
        QStringLiteral("LOCATION_NAME"),
        QStringLiteral("PERSON_FULL_NAME"),
        QStringLiteral("RA_NBR"),
    };
    return cols;
}

QVector<FieldDef> actionFields()
{
    // Brace-only entries are positional (name, then label); ASSOCIATED_RECORD_TYPE gets a name
    // alone.
    QVector<FieldDef> f{
        {.name = "ACTION_NBR", .label = "Action No.", .flags = ReadOnly},
        {.name = "ACTION_CATEGORY", .label = "Category", .flags = Required},
        {.name = "ACTION_DESCRIPTION", .label = "Action Description", .flags = Required},
        {.name = "ACTION_TO_BE_TAKEN", .label = "Action to be Taken", .flags = Required},
        {.name = "PRIORITY", .label = "Priority", .defaultValue = "None"},
        {.name = "COMPLETE_BY_DATE", .label = "Complete by Date", .format = kDate},
        {.name = "OWNER_NAME", .label = "Owner", .flags = Required},
        {.name = "STATUS", .label = "Status", .flags = Required},
        {.name = "STATUS_DATE", .label = "Status Date", .flags = ReadOnly, .format = kDate},
        {"NOTES", "Notes"},
        {"ASSOCIATED_RECORD_TYPE"},
    };
    for (const QString &c : linkColumns())
        f.append(FieldDef{.name = c, .flags = Hidden});
    // ACTION_LIST keeps its audit columns in the order ON, BY.
    const QVector<FieldDef> a = audit(0);
    // Indexes 1, 0, 3, 2 give CREATED_ON, CREATED_BY, UPDATED_ON, UPDATED_BY.
    return f + QVector<FieldDef>{a[1], a[0], a[3], a[2]};
}

// ACTION_NBR is sent (NULL) so the database numbers the action; the insert returns the number.
DatasetDef action()
{
    DatasetDef d = numberedRecord(QStringLiteral("pFIBDataSetAction"), QStringLiteral("ACTION_LIST"),
                                  QStringLiteral("ACTION_NBR"), actionFields());
    // This replaces the builder's insert, which leaves the number out. writable drops only the
    // audit columns, so ACTION_NBR is kept and returned. Update, delete and refresh stay as
    // numberedRecord made them, keyed on ACTION_NBR.
    d.insertSql = insert(QStringLiteral("ACTION_LIST"), writable(d.fields), QStringLiteral("ACTION_NBR"));
    return d;
}

DatasetDef actionCat()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetActionCat");
    // One visible column; the audit columns are read but hidden.
    d.fields = QVector<FieldDef>{{"ACTION_CATEGORY", "Category"}} + audit(Hidden);
    // The sole column is also the key, so the update sets ACTION_CATEGORY = :ACTION_CATEGORY WHERE
    // ACTION_CATEGORY = :OLD_ACTION_CATEGORY, which lets a category be renamed.
    const QStringList cols = names(d.fields), key{QStringLiteral("ACTION_CATEGORY")};
    d.selectSql = select(cols, QStringLiteral("ACTION_CATEGORY"));
    d.insertSql = insert(QStringLiteral("ACTION_CATEGORY"), key);
    d.updateSql = update(QStringLiteral("ACTION_CATEGORY"), key, key);
    d.deleteSql = remove(QStringLiteral("ACTION_CATEGORY"), key);
    // The refresh finds the row by the values it was read with.
    d.refreshSql = d.selectSql + QStringLiteral(" WHERE ") + byOld(key);
    d.autoCommit = true;
    d.fetchAll = true;
    return d;
}

DatasetDef outActions()
{
    // Read-only: no insert, update or delete statement is set, and autoCommit keeps its default.
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOutActions");
    d.fields = {
        {"ACTION_NBR", "Action No."},
        {"ACTION_CATEGORY", "Category"},
        {"ACTION_DESCRIPTION", "Action"},
        {"PRIORITY", "Priority"},
        {.name = "COMPLETE_BY_DATE", .label = "Complete by", .format = kDate},
        {"OWNER_NAME", "Owner"},
        {"STATUS", "Status"},
        {"ASSOCIATED_RECORD_TYPE", "Assoc. Record Type"},
    };
    // The link columns travel with each row without being shown.
    for (const QString &c : linkColumns())
        d.fields.append(FieldDef{.name = c, .flags = Hidden});
    // Reads the OUTSTANDING_ACTIONS source, newest action first.
    d.selectSql =
        select(names(d.fields), QStringLiteral("OUTSTANDING_ACTIONS")) + QStringLiteral(" ORDER BY ACTION_NBR DESC");
    d.fetchAll = true;
    return d;
}

// The actions of one record, shown in its editor. The first line of the select is the
// editor's base statement; the editor rebuilds the select from it with a status
// condition line, so it must stay a line of its own.
DatasetDef recordActions(const QString &name, const QString &master, const QString &baseStatement,
                         const QStringList &ownLinks)
{
    DatasetDef d;
    d.name = name;
    d.fields = {
        {"ACTION_NBR", "Action No."},
        {"ACTION_CATEGORY", "Category"},
        {"ACTION_DESCRIPTION", "Action Description"},
        {"PRIORITY", "Priority"},
        {.name = "COMPLETE_BY_DATE", .label = "Complete by Date", .format = kDate},
        {"OWNER_NAME", "Owner"},
        {"STATUS", "Status"},
    };
    // Only the columns that tie actions to this master are carried, and they stay hidden.
    for (const QString &c : ownLinks)
        d.fields.append(FieldDef{.name = c, .flags = Hidden});
    // The "\n" puts ORDER BY on a line of its own, so the base statement remains the whole first
    // line. For RA this gives "SELECT ACTION_NBR, ..., STATUS, RA_NBR FROM ACTION_LIST WHERE
    // RA_NBR = :RA_NBR", then " ORDER BY ACTION_NBR DESC".
    d.selectSql = baseStatement + QStringLiteral("\n ORDER BY ACTION_NBR DESC");
    d.autoCommit = true;
    // The master dataset is named. Some parameter names, such as :HAZARD_DESCRIPTION and
    // :FULL_NAME, differ from the ACTION_LIST columns they are compared with.
    d.master = master;
    return d;
}

} // namespace

QVector<DatasetDef> actionDatasets()
{
    // The trailing ", " lets each statement append its link columns straight after STATUS.
    const QString columns = QStringLiteral(
        "ACTION_NBR, ACTION_CATEGORY, ACTION_DESCRIPTION, PRIORITY, COMPLETE_BY_DATE, OWNER_NAME, STATUS, ");
    return {
        action(),
        actionCat(),
        outActions(),
        recordActions(QStringLiteral("pFIBDataSetRAActions"), QStringLiteral("pFIBDataSetRA"),
                      "SELECT " + columns + "RA_NBR FROM ACTION_LIST WHERE RA_NBR = :RA_NBR", {"RA_NBR"}),
        recordActions(QStringLiteral("pFIBDataSetRAHazActions"), QStringLiteral("pFIBDataSetRAHaz"),
                      "SELECT DISTINCT " + columns +
                          "RA_NBR, RA_HAZ_HAZ_DESCRIPTION FROM ACTION_LIST WHERE (RA_NBR = :RA_NBR AND "
                          "RA_HAZ_HAZ_DESCRIPTION = :HAZARD_DESCRIPTION) ",
                      {"RA_NBR", "RA_HAZ_HAZ_DESCRIPTION"}),
        recordActions(QStringLiteral("pFIBDataSetLocActions"), QStringLiteral("pFIBDataSetLocation"),
                      "SELECT " + columns + "LOCATION_NAME FROM ACTION_LIST WHERE LOCATION_NAME = :LOCATION_NAME ",
                      {"LOCATION_NAME"}),
        recordActions(QStringLiteral("pFIBDataSetEqptActions"), QStringLiteral("pFIBDataSetEqpt"),
                      "SELECT " + columns + "EQUIPMENT_ID FROM ACTION_LIST WHERE EQUIPMENT_ID = :EQUIPMENT_ID",
                      {"EQUIPMENT_ID"}),
        recordActions(QStringLiteral("pFIBDataSetCODActions"), QStringLiteral("pFIBDataSetCOD"),
                      "SELECT " + columns + "COD_NBR FROM ACTION_LIST WHERE COD_NBR = :COD_NBR ", {"COD_NBR"}),
        recordActions(QStringLiteral("pFIBDataSetFAActions"), QStringLiteral("pFIBDataSetFA"),
                      "SELECT " + columns + "FA_NBR FROM ACTION_LIST WHERE FA_NBR = :FA_NBR ", {"FA_NBR"}),
        recordActions(QStringLiteral("pFIBDataSetARActions"), QStringLiteral("pFIBDataSetAR"),
                      "SELECT " + columns + "ACCIDENT_NBR FROM ACTION_LIST WHERE ACCIDENT_NBR = :ACCIDENT_NBR ",
                      {"ACCIDENT_NBR"}),
        recordActions(QStringLiteral("pFIBDataSetPerActions"), QStringLiteral("pFIBDataSetPerson"),
                      "SELECT " + columns + "PERSON_FULL_NAME FROM ACTION_LIST WHERE PERSON_FULL_NAME = :FULL_NAME ",
                      {"PERSON_FULL_NAME"}),
    };
}
