#include "data/AttachmentKinds.h"

#include "fb/Attachment.h"
#include "fb/Transaction.h"

namespace AttachmentKinds {

namespace {

QString keyExpression(const AttachmentKind &k, const QString &row)
{
    QStringList parts;
    for (const QString &c : k.keyColumns)
        parts << QStringLiteral("CAST(%1.%2 AS VARCHAR(200))").arg(row, c);
    return parts.join(QStringLiteral(" || '|' || "));
}

QString triggerName(const AttachmentKind &k)
{
    return QStringLiteral("AK_") + k.table.left(28);
}

} // namespace

const QVector<AttachmentKind> &all()
{
    // clang-format off
    static const QVector<AttachmentKind> kinds = {
        {"ACCIDENT", "accident", "ACCIDENT", {"ACCIDENT_NBR"}, "TFrmAR", "pFIBDataSetAR", {}},
        {"ACCIDENT_INJURED_PERSON", "injured-person", "ACCIDENT_INJURED_PERSON", {"ACCIDENT_NBR", "PERSON_NAME"},
         "TFrmAR", "pFIBDataSetAccPer", "ACCIDENT"},
        {"FIRST_AID_TREATMENT", "first-aid", "FIRST_AID_TREATMENT", {"FA_NBR"}, "TFrmFA", "pFIBDataSetFA", {}},
        {"CASE_OF_DISEASE", "disease", "CASE_OF_DISEASE", {"COD_NBR"}, "TFrmCOD", "pFIBDataSetCOD", {}},
        {"RISK_ASSESSMENT", "risk-assessment", "RISK_ASSESSMENT", {"RA_NBR"}, "TFrmRA", "pFIBDataSetRA", {}},
        {"RA_HAZARD", "hazard", "RA_HAZARD", {"RA_NBR", "HAZARD_DESCRIPTION"}, "TFrmRA", "pFIBDataSetRAHaz",
         "RISK_ASSESSMENT"},
        {"DSE_ASSESSMENT", "dse-assessment", "DSE_ASSESSMENT", {"DSE_ASSESSMENT_NBR"}, "TFrmDSEAss",
         "pFIBDataSetDSEAss", {}},
        {"EQUIPMENT", "equipment", "EQUIPMENT", {"EQUIPMENT_ID"}, "TFrmEqpt", "pFIBDataSetEqpt", {}},
        {"EQUIPMENT_TEST", "equipment-test", "EQUIPMENT_TEST", {"EQUIPMENT_TEST_NBR"}, "TFrmEqptTest",
         "pFIBDataSetEqptTest", {}},
        {"ACTION_LIST", "action", "ACTION_LIST", {"ACTION_NBR"}, "TFrmAction", "pFIBDataSetAction", {}},
        {"PERSON", "person", "PERSON", {"FULL_NAME"}, "TFrmPer", "pFIBDataSetPerson", {}},
        {"LOCATION", "location", "LOCATION", {"LOCATION_NAME"}, "TFrmLoc", "pFIBDataSetLocation", {}},
    };
    // clang-format on
    return kinds;
}

const AttachmentKind *find(const QString &nameOrLabel)
{
    for (const AttachmentKind &k : all())
        if (k.name.compare(nameOrLabel, Qt::CaseInsensitive) == 0 ||
            k.label.compare(nameOrLabel, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const AttachmentKind *forDataset(const QString &dataset)
{
    for (const AttachmentKind &k : all())
        if (k.dataset == dataset) return &k;
    return nullptr;
}

QString joinKey(const QStringList &values)
{
    return values.join(QLatin1Char('|'));
}

QStringList splitKey(const AttachmentKind &kind, const QString &key)
{
    QStringList parts;
    QString rest = key;
    for (int i = 1; i < kind.keyColumns.size(); ++i) {
        const qsizetype at = rest.indexOf(QLatin1Char('|'));
        if (at < 0) break;
        parts << rest.left(at);
        rest = rest.mid(at + 1);
    }
    parts << rest;
    return parts;
}

QStringList statementsFor(const AttachmentKind &k)
{
    // After the record's own triggers and the cascades of its key: a renamed person or
    // location keeps its files, a deleted record takes them along in its transaction.
    const QString oldKey = keyExpression(k, QStringLiteral("OLD")), newKey = keyExpression(k, QStringLiteral("NEW"));
    const QString trigger =
        QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2\nACTIVE AFTER UPDATE OR DELETE POSITION 100\n"
                       "AS\nBEGIN\n"
                       "  IF (DELETING) THEN\n"
                       "    DELETE FROM ATTACHMENT WHERE RECORD_KIND = '%3' AND RECORD_KEY = %4;\n"
                       "  ELSE IF (%5 IS DISTINCT FROM %4) THEN\n"
                       "    UPDATE ATTACHMENT SET RECORD_KEY = %5 WHERE RECORD_KIND = '%3' AND RECORD_KEY = %4;\n"
                       "END")
            .arg(triggerName(k), k.table, k.name, oldKey, newKey);
    return {trigger, QStringLiteral("GRANT SELECT, UPDATE, DELETE ON ATTACHMENT TO TRIGGER %1").arg(triggerName(k))};
}

void install(fb::Attachment &att)
{
    // The triggers are committed before they are granted anything.
    for (int pass = 0; pass < 2; ++pass) {
        fb::Transaction tx(att);
        for (const AttachmentKind &k : all()) {
            const QStringList sql = statementsFor(k);
            for (int i = 0; i < sql.size(); ++i)
                if ((i == 0) == (pass == 0)) att.executeImmediate(tx, sql.at(i));
        }
        tx.commit();
    }
}

} // namespace AttachmentKinds
