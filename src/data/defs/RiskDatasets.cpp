#include "data/DatasetDefs.h"
#include "data/defs/DefinitionHelpers.h"

using namespace defs;

namespace {

const QString kDate = QStringLiteral("dd/mm/yyyy");

QVector<FieldDef> riskAssessmentFields()
{
    QVector<FieldDef> f{
        {"RA_NBR", "RA No.", ReadOnly},
        {"RISK_ASSESSMENT_TYPE", "Type", Required, {}, 0, "General"},
        {"RA_NAME", "Risk Assessment Name", Required},
        {"RA_SCOPE", "Scope", Required | Hidden},
        {"DEPARTMENT_NAME", "Department", Required},
        {"LOCATION_NAME", "Location Name"},
        {"ACTIVITY_FREQUENCY", "Frequency", Hidden},
        {"REFERENCE", "Reference", Hidden},
        {"PROCESS", {}, Hidden},
        {"NOTES", {}, Hidden},
        {"STATUS", "Status", Required},
        {"STATUS_DATE", "Status Date", 0, kDate},
        {"AUTHOR", "Author", Required},
        {"LAST_REVIEW_DATE", "Last Review Date", Required, kDate},
        // Shown read-only; the update sends back what was read so the database can move it on.
        {"NEXT_REVIEW_DATE", "Next Review", ReadOnly, kDate},
    };
    return f + audit(Hidden);
}

QVector<FieldDef> raHazardFields()
{
    QVector<FieldDef> f{
        {"RA_NBR", "RA No.", Required},
        {"HAZARD_DESCRIPTION", "Hazard", Required},
        {"LIKELIHOOD_HTP", "Likelihood HTP", Required},
        {"SEVERITY_HTP", "Severity HTP", Required},
        {"RISK_LEVEL_HTP", "Risk Level HTP", Required},
        {"HTP", "Harm to People", Required},
        {"CONTROL_MEASURE_HTP", "Control Measure HTP", Required},
        {"RESIDUAL_RISK_LEVEL_HTP", "Residual Risk Level HTP", Required},
    };
    // Asset damage, environmental effect and reputation: optional, unlabelled.
    for (const QString &aspect : {QStringLiteral("AD"), QStringLiteral("EE"), QStringLiteral("REP")}) {
        f += {
            {"LIKELIHOOD_" + aspect},      {"SEVERITY_" + aspect},
            {"RISK_LEVEL_" + aspect},      {aspect},
            {"CONTROL_MEASURE_" + aspect}, {"RESIDUAL_RISK_LEVEL_" + aspect},
        };
    }
    return f + audit(Hidden, QStringLiteral("dd.mm.yyyy hh:mm AMPM"));
}

DatasetDef riskAssessment()
{
    DatasetDef d = numberedRecord(QStringLiteral("pFIBDataSetRA"), QStringLiteral("RISK_ASSESSMENT"),
                                  QStringLiteral("RA_NBR"), riskAssessmentFields());
    d.fetchAll = true;
    return d;
}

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
    const QStringList key{QStringLiteral("RA_NBR"), QStringLiteral("HAZARD_DESCRIPTION")};
    d.selectSql = select(cols, QStringLiteral("RA_HAZARD")) + QStringLiteral(" WHERE RA_NBR = :RA_NBR");
    d.insertSql = insert(QStringLiteral("RA_HAZARD"), writable(cols));
    d.updateSql = update(QStringLiteral("RA_HAZARD"), writable(cols, key), key);
    d.deleteSql = remove(QStringLiteral("RA_HAZARD"), key);
    d.refreshSql = select(cols, QStringLiteral("RA_HAZARD")) + QStringLiteral(" WHERE ") + byOld(key) +
                   QStringLiteral(" AND RA_NBR = :RA_NBR");
    d.autoCommit = true;
    d.fetchAll = true;
    d.master = QStringLiteral("pFIBDataSetRA");
    d.links = {QStringLiteral("RA_NBR")};
    return d;
}

DatasetDef raPermit()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetRAPermit");
    d.fields = {{"RA_NBR"}, {"PERMIT_DESCRIPTION", "Required Permit", Required}};
    d.lookups = {{"LkupPermit", "PERMIT_DESCRIPTION", "pFIBDataSetPermit", "PERMIT_DESCRIPTION", "PERMIT_DESCRIPTION",
                  "Permit", 0}};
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
    d.selectSql = select({column.name}, list) + QStringLiteral(" WHERE ") + column.name + QStringLiteral(" NOT IN (") +
                  select({column.name}, links) + QStringLiteral(" WHERE ") + masterCondition + QLatin1Char(')');
    d.master = master;
    return d;
}

// A hazard's protective equipment or people at risk: link rows that are added and removed, never changed.
DatasetDef hazardLink(const QString &name, const QString &table, const FieldDef &column, const LookupDef &lookup)
{
    DatasetDef d;
    d.name = name;
    d.fields =
        QVector<FieldDef>{{"RA_NBR", {}, Required | Hidden}, {"HAZARD_DESCRIPTION", {}, Required | Hidden}, column} +
        audit(Hidden);
    d.lookups = {lookup};
    const QStringList cols = names(d.fields);
    const QStringList key{QStringLiteral("RA_NBR"), QStringLiteral("HAZARD_DESCRIPTION"), column.name};
    const QString masterCondition = QStringLiteral("RA_NBR = :RA_NBR AND HAZARD_DESCRIPTION = :HAZARD_DESCRIPTION");
    d.selectSql = select(cols, table) + QStringLiteral(" WHERE ") + masterCondition;
    d.insertSql = insert(table, key);
    d.deleteSql = remove(table, key);
    d.refreshSql =
        select(cols, table) + QStringLiteral(" WHERE ") + byOld(key) + QStringLiteral(" AND ") + masterCondition;
    d.autoCommit = true;
    d.master = QStringLiteral("pFIBDataSetRAHaz");
    d.links = {QStringLiteral("RA_NBR"), QStringLiteral("HAZARD_DESCRIPTION")};
    return d;
}

DatasetDef outRA()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetOutRA");
    d.fields = {
        {"RA_NBR", "RA No."},
        {"RA_NAME", "Risk Assessment Name"},
        {"LAST_REVIEW_DATE", "Last Review Date", 0, kDate},
        {"NEXT_REVIEW_DATE", "Next Review Date", 0, kDate},
        {"STATUS"},
        {"STATUS_DATE", "Status Date", 0, kDate},
    };
    d.selectSql = select(names(d.fields), QStringLiteral("OUTSTANDING_RISK_ASSESSMENTS")) +
                  QStringLiteral(" ORDER BY RA_NBR DESC");
    d.fetchAll = true;
    return d;
}

} // namespace

QVector<DatasetDef> riskDatasets()
{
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
                   {"PPE_DESCRIPTION", "PPE", Hidden},
                   {"LkupPPE", "PPE_DESCRIPTION", "pFIBDataSetPPE", "PPE_DESCRIPTION", "PPE_DESCRIPTION",
                    "Personal Protection and Safety Equipment", 0}),
        notAttached(QStringLiteral("pFIBDataSetNotRAHazPPE"), QStringLiteral("PPE"),
                    {"PPE_DESCRIPTION", "PPE and Safety Equipment"}, QStringLiteral("RA_HAZ_PPE"), byHazard,
                    QStringLiteral("pFIBDataSetRAHaz")),
        hazardLink(QStringLiteral("pFIBDataSetRAHazPAR"), QStringLiteral("RA_HAZ_PAR"),
                   {"PAR_DESCRIPTION", "People at Risk", Required | Hidden},
                   {"LkupPAR", "PAR_DESCRIPTION", "pFIBDataSetPAR", "PAR_DESCRIPTION", "PAR_DESCRIPTION",
                    "People at Risk", 0}),
        notAttached(QStringLiteral("pFIBDataSetNotRAHazPAR"), QStringLiteral("PEOPLE_AT_RISK"),
                    {"PAR_DESCRIPTION", "People at Risk"}, QStringLiteral("RA_HAZ_PAR"), byHazard,
                    QStringLiteral("pFIBDataSetRAHaz")),
        oneColumnList(QStringLiteral("pFIBDataSetHaz"), QStringLiteral("HAZARD"),
                      {"HAZARD_DESCRIPTION", "Hazard", Required}, true),
        oneColumnList(QStringLiteral("pFIBDataSetPermit"), QStringLiteral("PERMIT"),
                      {"PERMIT_DESCRIPTION", "Permit", Required}, true),
        oneColumnList(QStringLiteral("pFIBDataSetPPE"), QStringLiteral("PPE"),
                      {"PPE_DESCRIPTION", "PPE and Safety Equipment", Required}, false),
        oneColumnList(QStringLiteral("pFIBDataSetPAR"), QStringLiteral("PEOPLE_AT_RISK"),
                      {"PAR_DESCRIPTION", "People at Risk"}, true),
        outRA(),
    };
}
