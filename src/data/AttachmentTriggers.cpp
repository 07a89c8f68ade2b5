#include "data/AttachmentTriggers.h"

#include "data/RecordKindFacts.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"

namespace AttachmentTriggers {

namespace {

QString keyExpression(const RecordKindFacts &k, const QString &row)
{
    QStringList parts;
    for (const char *c : k.keyColumns)
        parts << QStringLiteral("CAST(%1.%2 AS VARCHAR(200))").arg(row, QLatin1String(c));
    return parts.join(QStringLiteral(" || '|' || "));
}

QString triggerName(const RecordKindFacts &k)
{
    return QStringLiteral("AK_") + QLatin1String(k.table).left(28);
}

} // namespace

QStringList statementsFor(const RecordKindFacts &k)
{
    // After the record's own triggers and the cascades of its key: a renamed person or
    // location keeps its files, a deleted record takes them along in its transaction.
    const QString oldKey = keyExpression(k, QStringLiteral("OLD")), newKey = keyExpression(k, QStringLiteral("NEW"));
    const QString table = QLatin1String(k.table);
    const QString trigger =
        QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2\nACTIVE AFTER UPDATE OR DELETE POSITION 100\n"
                       "AS\nBEGIN\n"
                       "  IF (DELETING) THEN\n"
                       "    DELETE FROM ATTACHMENT WHERE RECORD_KIND = '%3' AND RECORD_KEY = %4;\n"
                       "  ELSE IF (%5 IS DISTINCT FROM %4) THEN\n"
                       "    UPDATE ATTACHMENT SET RECORD_KEY = %5 WHERE RECORD_KIND = '%3' AND RECORD_KEY = %4;\n"
                       "END")
            .arg(triggerName(k), table, table, oldKey, newKey);
    return {trigger, QStringLiteral("GRANT SELECT, UPDATE, DELETE ON ATTACHMENT TO TRIGGER %1").arg(triggerName(k))};
}

void install(fb::Attachment &att)
{
    // The triggers are committed before they are granted anything.
    for (int pass = 0; pass < 2; ++pass) {
        fb::Transaction tx(att);
        for (const RecordKindFacts &k : RecordKindFacts::all()) {
            if (!k.takesAttachments) continue;
            const QStringList sql = statementsFor(k);
            for (int i = 0; i < sql.size(); ++i)
                if ((i == 0) == (pass == 0)) att.executeImmediate(tx, sql.at(i));
        }
        tx.commit();
    }
}

} // namespace AttachmentTriggers
