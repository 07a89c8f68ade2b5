/*
 * Defines the datasets of the risk assessment screens as data: each function fills a DatasetDef
 * with fields, lookups and the SQL to read, insert, update, delete and refresh rows, and
 * riskDatasets gathers them into one vector. The datasets form a master and detail chain by name:
 * pFIBDataSetRA is the master of hazards and permits, and pFIBDataSetRAHaz is the master of each
 * hazard's protective equipment and people at risk. A detail's select is filtered by parameters
 * such as :RA_NBR, which are the field names listed in its links. The notAttached datasets list
 * the lookup entries not yet linked to the current master row, and the oneColumnList datasets hold
 * the lookup lists themselves.
 */
#include "data/DatasetDefs.h"
#include "data/defs/DefinitionHelpers.h"

using namespace defs;

namespace {

// Display format shared by the date fields of the assessment and outstanding lists; the hazard
// audit fields pass their own format instead.
const QString kDate = QStringLiteral("dd/mm/yyyy");

// Field order here is the column order used by the dataset, and whatever audit(Hidden) returns is
// appended after the assessment's own fields.
QVector<FieldDef> riskAssessmentFields()
{
    QVector<FieldDef> f{
        {.name = "RA_NBR", .label = "RA No.", .flags = ReadOnly},
        {.name = "RISK_ASSESSMENT_TYPE", .label = "Type", .flags = Required, .defaultValue = "General"},
        {.name = "RA_NAME", .label = "Risk Assessment Name", .flags = Required},
        {.name = "RA_SCOPE", .label = "Scope", .flags = Required | Hidden},
        {.name = "DEPARTMENT_NAME", .label = "Department", .flags = Required},
        {"LOCATION_NAME", "Location Name"},
        {.name = "ACTIVITY_FREQUENCY", .label = "Frequency", .flags = Hidden},
        {.name = "REFERENCE", .label = "Reference", .flags = Hidden},
        {.name = "PROCESS", .flags = Hidden},
        {.name = "NOTES", .flags = Hidden},
        {.name = "STATUS", .label = "Status", .flags = Required},
        {.name = "STATUS_DATE", .label = "Status Date", .format = kDate},
        {.name = "AUTHOR", .label = "Author", .flags = Required},
        {.name = "LAST_REVIEW_DATE", .label = "Last Review Date", .flags = Required, .format = kDate},
        // Shown read-only; the update sends back what was read so the database can move it on.
        {.name = "NEXT_REVIEW_DATE", .label = "Next Review", .flags = ReadOnly, .format = kDate},
    };
    return f + audit(Hidden);
}

// After RA_NBR and HAZARD_DESCRIPTION, the rating fields run in the same order as
// ExchangeFormat::hazardRatingColumns (HTP, then AD, EE, REP, six each), so the two lists must be
// kept in step.
QVector<FieldDef> raHazardFields()
{
    QVector<FieldDef> f{
        {.name = "RA_NBR", .label = "RA No.", .flags = Required},
        {.name = "HAZARD_DESCRIPTION", .label = "Hazard", .flags = Required},
        {.name = "LIKELIHOOD_HTP", .label = "Likelihood HTP", .flags = Required},
        {.name = "SEVERITY_HTP", .label = "Severity HTP", .flags = Required},
        {.name = "RISK_LEVEL_HTP", .label = "Risk Level HTP", .flags = Required},
        {.name = "HTP", .label = "Harm to People", .flags = Required},
        {.name = "CONTROL_MEASURE_HTP", .label = "Control Measure HTP", .flags = Required},
        {.name = "RESIDUAL_RISK_LEVEL_HTP", .label = "Residual Risk Level HTP", .flags = Required},
    };
    // Asset damage, environmental effect and reputation: optional, unlabelled.
    for (const QString &aspect : {QStringLiteral("AD"), QStringLiteral("EE"), QStringLiteral("REP")}) {
        // Each aspect adds six fields; for "EE" these are LIKELIHOOD_EE, SEVERITY_EE,
        // RISK_LEVEL_EE, EE, CONTROL_MEASURE_EE and RESIDUAL_RISK_LEVEL_EE.
        f += {
            {"LIKELIHOOD_" + aspect},      {"SEVERITY_" + aspect},
            {"RISK_LEVEL_" + aspect},      {aspect},
            {"CONTROL_MEASURE_" + aspect}, {"RESIDUAL_RISK_LEVEL_" + aspect},
        };
    }
    // The hazard's audit fields get this date and time format, not kDate.
    return f + audit(Hidden, QStringLiteral("dd.mm.yyyy hh:mm AMPM"));
}

DatasetDef riskAssessment()
{
    // numberedRecord builds the dataset from its name, its table and RA_NBR as its number column;
    // only fetchAll is set on top of that.
    DatasetDef d = numberedRecord(QStringLiteral("pFIBDataSetRA"), QStringLiteral("RISK_ASSESSMENT"),
                                  QStringLiteral("RA_NBR"), riskAssessmentFields());
    d.fetchAll = true;
    return d;
}

// Lists the assessments at one location; no insert, update or delete SQL is set, so the dataset
// only reads.
DatasetDef locRAView()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetLocRAView");
    d.fields = {
        {"RISK_ASSESSMENT_TYPE", "RA Type"},
        {"RA_NBR", "RA No."},
        {"RA_NAME", "Name"},
        {"STATUS", "Status"},
        {"STATUS_DATE"},
        {"LAST_REVIEW_DATE"},
        {"NEXT_REVIEW_DATE", "Next Review Date"},
    };
    // :LOCATION_NAME is filled from the master pFIBDataSetLocation, and opensWithMaster has the
    // list open along with that dataset.
    d.selectSql = select(names(d.fields), QStringLiteral("RISK_ASSESSMENT")) +
                  QStringLiteral(" WHERE LOCATION_NAME = :LOCATION_NAME");
    d.fetchAll = true;
    d.opensWithMaster = true;
    d.master = QStringLiteral("pFIBDataSetLocation");
    return d;
}

// Description and assessment are the hazard's identity: the update writes only the aspects.
DatasetDef raHaz()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetRAHaz");
    d.fields = raHazardFields();
    const QStringList cols = names(d.fields);
    // A hazard row is identified by its assessment number together with its description, so the
    // same description can appear once per assessment.
    const QStringList key{QStringLiteral("RA_NBR"), QStringLiteral("HAZARD_DESCRIPTION")};
    d.selectSql = select(cols, QStringLiteral("RA_HAZARD")) + QStringLiteral(" WHERE RA_NBR = :RA_NBR");
    // The insert writes every writable column, including both key columns, unlike the update
    // below.
    d.insertSql = insert(QStringLiteral("RA_HAZARD"), writable(cols));
    d.updateSql = update(QStringLiteral("RA_HAZARD"), writable(cols, key), key);
    d.deleteSql = remove(QStringLiteral("RA_HAZARD"), key);
    // The refresh finds the row again by its old key values and also stays within the current
    // master's RA_NBR.
    d.refreshSql = select(cols, QStringLiteral("RA_HAZARD")) + QStringLiteral(" WHERE ") + byOld(key) +
                   QStringLiteral(" AND RA_NBR = :RA_NBR");
    d.autoCommit = true;
    d.fetchAll = true;
    d.master = QStringLiteral("pFIBDataSetRA");
    // RA_NBR is the field shared with the master pFIBDataSetRA and fills the :RA_NBR parameter of
    // the select.
    d.links = {QStringLiteral("RA_NBR")};
    return d;
}

// The permit link has no column outside its key: every column is used both to set and to find the
// row, so an update replaces the whole row as one.
DatasetDef raPermit()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetRAPermit");
    d.fields = {{"RA_NBR"}, {.name = "PERMIT_DESCRIPTION", .label = "Required Permit", .flags = Required}};
    // PERMIT_DESCRIPTION is picked from pFIBDataSetPermit by its own description, which is both
    // key and shown result.
    d.lookups = {{.name = "LkupPermit",
                  .keyField = "PERMIT_DESCRIPTION",
                  .lookupDataset = "pFIBDataSetPermit",
                  .lookupKey = "PERMIT_DESCRIPTION",
                  .resultField = "PERMIT_DESCRIPTION",
                  .label = "Permit"}};
    const QStringList cols = names(d.fields);
    d.selectSql = select(cols, QStringLiteral("RA_PERMIT")) + QStringLiteral(" WHERE RA_NBR = :RA_NBR");
    d.insertSql = insert(QStringLiteral("RA_PERMIT"), cols);
    d.updateSql = update(QStringLiteral("RA_PERMIT"), cols, cols);
    d.deleteSql = remove(QStringLiteral("RA_PERMIT"), cols);
    d.refreshSql = select(cols, QStringLiteral("RA_PERMIT")) + QStringLiteral(" WHERE ") + byOld(cols);
    d.autoCommit = true;
    d.fetchAll = true;
    d.master = QStringLiteral("pFIBDataSetRA");
    d.links = {QStringLiteral("RA_NBR")};
    return d;
}

// The entries of a lookup list not yet attached to the master row.
DatasetDef notAttached(const QString &name, const QString &list, const FieldDef &column, const QString &links,
                       const QString &masterCondition, const QString &master)
{
    DatasetDef d;
    d.name = name;
    d.fields = {column};
    // The select takes column.name from the list table, leaving out every value already present in
    // the links table for rows meeting masterCondition; no write SQL is set, so this dataset only
    // reads.
    d.selectSql = select({column.name}, list) + QStringLiteral(" WHERE ") + column.name + QStringLiteral(" NOT IN (") +
                  select({column.name}, links) + QStringLiteral(" WHERE ") + masterCondition + QLatin1Char(')');
    // masterCondition's parameters are filled from this master, so the list changes as the master
    // row moves.
    d.master = master;
    return d;
}

// A hazard's protective equipment or people at risk: link rows that are added and removed, never changed.
DatasetDef hazardLink(const QString &name, const QString &table, const FieldDef &column, const LookupDef &lookup)
{
    DatasetDef d;
    d.name = name;
    d.fields = QVector<FieldDef>{{.name = "RA_NBR", .flags = Required | Hidden},
                                 {.name = "HAZARD_DESCRIPTION", .flags = Required | Hidden},
                                 column} +
               audit(Hidden);
    d.lookups = {lookup};
    const QStringList cols = names(d.fields);
    // The linked value is part of the key, so one hazard can hold many entries but each only once.
    const QStringList key{QStringLiteral("RA_NBR"), QStringLiteral("HAZARD_DESCRIPTION"), column.name};
    const QString masterCondition = QStringLiteral("RA_NBR = :RA_NBR AND HAZARD_DESCRIPTION = :HAZARD_DESCRIPTION");
    d.selectSql = select(cols, table) + QStringLiteral(" WHERE ") + masterCondition;
    // Only the three key columns are inserted; the audit fields are read back, not written.
    d.insertSql = insert(table, key);
    d.deleteSql = remove(table, key);
    // Like raHaz, the refresh finds the row by its old key values and keeps to the current hazard.
    d.refreshSql =
        select(cols, table) + QStringLiteral(" WHERE ") + byOld(key) + QStringLiteral(" AND ") + masterCondition;
    d.autoCommit = true;
    d.master = QStringLiteral("pFIBDataSetRAHaz");
    // Both link fields come from pFIBDataSetRAHaz and fill the :RA_NBR and :HAZARD_DESCRIPTION
    // parameters of masterCondition.
    d.links = {QStringLiteral("RA_NBR"), QStringLiteral("HAZARD_DESCRIPTION")};
    return d;
}

// Reads the OUTSTANDING_RISK_ASSESSMENTS source with no master, highest assessment number first.
DatasetDef outRA()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOutRA");
    d.fields = {
        {"RA_NBR", "RA No."},
        {"RA_NAME", "Risk Assessment Name"},
        {.name = "LAST_REVIEW_DATE", .label = "Last Review Date", .format = kDate},
        {.name = "NEXT_REVIEW_DATE", .label = "Next Review Date", .format = kDate},
        {"STATUS"},
        {.name = "STATUS_DATE", .label = "Status Date", .format = kDate},
    };
    d.selectSql = select(names(d.fields), QStringLiteral("OUTSTANDING_RISK_ASSESSMENTS")) +
                  QStringLiteral(" ORDER BY RA_NBR DESC");
    d.fetchAll = true;
    return d;
}

} // namespace

QVector<DatasetDef> riskDatasets()
{
    // Same condition that hazardLink builds for its own select, so each not-attached list excludes
    // exactly the entries linked to the current hazard; change both together.
    const QString byHazard = QStringLiteral("RA_NBR = :RA_NBR AND HAZARD_DESCRIPTION = :HAZARD_DESCRIPTION");
    return {
        riskAssessment(),
        locRAView(),
        raHaz(),
        raPermit(),
        notAttached(QStringLiteral("pFIBDataSetNotRAPermit"), QStringLiteral("PERMIT"),
                    {"PERMIT_DESCRIPTION", "Permit"}, QStringLiteral("RA_PERMIT"), QStringLiteral("RA_NBR = :RA_NBR"),
                    QStringLiteral("pFIBDataSetRA")),
        hazardLink(QStringLiteral("pFIBDataSetRAHazPPE"), QStringLiteral("RA_HAZ_PPE"),
                   {.name = "PPE_DESCRIPTION", .label = "PPE", .flags = Hidden},
                   {.name = "LkupPPE",
                    .keyField = "PPE_DESCRIPTION",
                    .lookupDataset = "pFIBDataSetPPE",
                    .lookupKey = "PPE_DESCRIPTION",
                    .resultField = "PPE_DESCRIPTION",
                    .label = "Personal Protection and Safety Equipment"}),
        notAttached(QStringLiteral("pFIBDataSetNotRAHazPPE"), QStringLiteral("PPE"),
                    {"PPE_DESCRIPTION", "PPE and Safety Equipment"}, QStringLiteral("RA_HAZ_PPE"), byHazard,
                    QStringLiteral("pFIBDataSetRAHaz")),
        hazardLink(QStringLiteral("pFIBDataSetRAHazPAR"), QStringLiteral("RA_HAZ_PAR"),
                   {.name = "PAR_DESCRIPTION", .label = "People at Risk", .flags = Required | Hidden},
                   {.name = "LkupPAR",
                    .keyField = "PAR_DESCRIPTION",
                    .lookupDataset = "pFIBDataSetPAR",
                    .lookupKey = "PAR_DESCRIPTION",
                    .resultField = "PAR_DESCRIPTION",
                    .label = "People at Risk"}),
        notAttached(QStringLiteral("pFIBDataSetNotRAHazPAR"), QStringLiteral("PEOPLE_AT_RISK"),
                    {"PAR_DESCRIPTION", "People at Risk"}, QStringLiteral("RA_HAZ_PAR"), byHazard,
                    QStringLiteral("pFIBDataSetRAHaz")),
        oneColumnList(QStringLiteral("pFIBDataSetHaz"), QStringLiteral("HAZARD"),
                      {.name = "HAZARD_DESCRIPTION", .label = "Hazard", .flags = Required}, true),
        oneColumnList(QStringLiteral("pFIBDataSetPermit"), QStringLiteral("PERMIT"),
                      {.name = "PERMIT_DESCRIPTION", .label = "Permit", .flags = Required}, true),
        oneColumnList(QStringLiteral("pFIBDataSetPPE"), QStringLiteral("PPE"),
                      {.name = "PPE_DESCRIPTION", .label = "PPE and Safety Equipment", .flags = Required}, false),
        oneColumnList(QStringLiteral("pFIBDataSetPAR"), QStringLiteral("PEOPLE_AT_RISK"),
                      {"PAR_DESCRIPTION", "People at Risk"}, true),
        outRA(),
    };
}
