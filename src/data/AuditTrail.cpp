#include "data/AuditTrail.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>

namespace AuditTrail {

namespace {

// The audit columns say who wrote last; the trail itself already does.
const QStringList kSkipped{QStringLiteral("CREATED_BY"), QStringLiteral("CREATED_ON"), QStringLiteral("UPDATED_BY"),
                           QStringLiteral("UPDATED_ON")};
const QStringList kOwnTables{QStringLiteral("AUDIT_LOG"),       QStringLiteral("AUDIT_UNUSED"),
                             QStringLiteral("AUDIT_SEAL"),      QStringLiteral("AUDIT_SEAL_ROW"),
                             QStringLiteral("AUDIT_SEAL_MARK"), QStringLiteral("SCHEMA_INFO"),
                             QStringLiteral("AUDIT_REDACTED")};

// Names are at most 31 characters; the longest table name has 28.
QString triggerName(const QString &table) { return QStringLiteral("AT_") + table.left(28); }

QString asText(const Column &c, const QString &row)
{
    const QString ref = row + QLatin1Char('.') + c.name;
    if (c.text)
        return QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR %2) AS VARCHAR(%2))").arg(ref).arg(kValueLength);
    return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(ref).arg(kValueLength);
}

QString keyText(const Table &t, const QString &row)
{
    if (t.keyColumns.isEmpty())
        return QStringLiteral("'%1'").arg(t.name);
    QStringList parts;
    for (const QString &k : t.keyColumns)
        parts << QStringLiteral("COALESCE(CAST(%1.%2 AS VARCHAR(200)), '')").arg(row, k);
    return QStringLiteral("SUBSTRING(") + parts.join(QStringLiteral(" || '|' || ")) + QStringLiteral(" FROM 1 FOR 250)");
}

// A changed column of an update. What one transaction changes again in the same column of the
// same record goes into the row its first change wrote (the new value and the time), as the
// record itself keeps one version per transaction: a bulk change of one row writes one trail
// row, not one per statement. The context variable only says where to look; the row is taken
// only when it is this transaction's own row of that record and column, else a new row is written.
// With AUDIT_PENDING, a repeated change puts the value there and the commit copies it into the
// trail row once: rewriting the wide trail row at every statement was most of a bulk change's cost.
QString coalescedUpdate(const Table &t, const Column &c, const QString &insertRow, bool pending)
{
    const QString value = asText(c, QStringLiteral("NEW"));
    QString repeated;
    if (pending)
        repeated =
            QStringLiteral("        EXECUTE PROCEDURE P_AUDIT_PENDING :I, '%1', '%2', :K, %3 RETURNING_VALUES :I;\n")
                .arg(t.name, c.name, value);
    else
        repeated = QStringLiteral("        UPDATE AUDIT_LOG SET NEW_VALUE = %1, CHANGED_ON = CURRENT_TIMESTAMP\n"
                                  "          WHERE AUDIT_ID = :I AND RDB$RECORD_VERSION = CURRENT_TRANSACTION AND "
                                  "TABLE_NAME = '%2' AND COLUMN_NAME = '%3' AND OPERATION = 'UPDATE' AND "
                                  "RECORD_KEY = :K;\n"
                                  "        IF (ROW_COUNT = 0) THEN\n          I = NULL;\n")
                       .arg(value, t.name, c.name);
    return QStringLiteral("    IF (NEW.%1 IS DISTINCT FROM OLD.%1) THEN\n    BEGIN\n"
                          "      I = RDB$GET_CONTEXT('USER_TRANSACTION', '%2');\n"
                          "      IF (I IS NOT NULL) THEN\n"
                          "      BEGIN\n%3"
                          "      END\n"
                          "      IF (I IS NULL) THEN\n      BEGIN\n        %4"
                          "        RDB$SET_CONTEXT('USER_TRANSACTION', '%2', I);\n"
                          "      END\n    END\n")
        .arg(c.name, QStringLiteral("CRV_AT:%1:%2").arg(t.name, c.name), repeated, insertRow);
}

// The trigger and the grants it needs.
QStringList finishStatements(const Table &t, const QString &trigger, bool readsSwitch)
{
    QStringList out{trigger, QStringLiteral("GRANT INSERT ON AUDIT_LOG TO TRIGGER %1").arg(triggerName(t.name)),
                    QStringLiteral("GRANT USAGE ON SEQUENCE SEQ_AUDIT_LOG TO TRIGGER %1").arg(triggerName(t.name)),
                    QStringLiteral("GRANT SELECT ON OPTIONS TO TRIGGER %1").arg(triggerName(t.name))};
    if (readsSwitch)
        out << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO TRIGGER %2").arg(QLatin1String(kSwitchedOff), triggerName(t.name));
    return out;
}

} // namespace

QStringList statementsFor(const Table &t, bool switchedOff, bool sealed, bool pending)
{
    // A reminder sent is proof someone was told: it is logged whether or not logging is on.
    const bool always = t.name == QLatin1String("OPTIONS") || t.name == QLatin1String("REMINDER_SENT");
    bool stamped = true;
    for (const QString &c : kSkipped)
        stamped = stamped && std::any_of(t.columns.cbegin(), t.columns.cend(), [&](const Column &x) { return x.name == c; });
    QString body;
    // Last of the table's before-triggers, so that the values logged and stamped are the ones stored.
    body += QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2\nACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 32000\n"
                           "AS\nDECLARE K VARCHAR(250);\nDECLARE I BIGINT;\nDECLARE I0 BIGINT;\nBEGIN\n")
                .arg(triggerName(t.name), t.name);
    if (stamped) {
        // Whatever a statement or an earlier trigger put in the audit columns, the stored values are the database's.
        body += QStringLiteral("  IF (INSERTING) THEN\n  BEGIN\n"
                               "    NEW.CREATED_BY = CURRENT_USER;\n    NEW.CREATED_ON = CURRENT_TIMESTAMP;\n  END\n"
                               "  ELSE IF (UPDATING) THEN\n  BEGIN\n"
                               "    NEW.CREATED_BY = OLD.CREATED_BY;\n    NEW.CREATED_ON = OLD.CREATED_ON;\n  END\n"
                               "  IF (NOT DELETING) THEN\n  BEGIN\n"
                               "    NEW.UPDATED_BY = CURRENT_USER;\n    NEW.UPDATED_ON = CURRENT_TIMESTAMP;\n  END\n");
    }
    if (!always && switchedOff) {
        // Zero once a switch-off is committed (nobody else can move it): with logging off this is
        // all a write costs. Otherwise the flag in OPTIONS decides, read once per transaction:
        // a session can forge the remembered "Yes", which only ever logs more.
        body += QStringLiteral("  IF (GEN_ID(%1, 0) = 0) THEN\n    EXIT;\n"
                               "  IF (RDB$GET_CONTEXT('USER_TRANSACTION', '%2') IS DISTINCT FROM 'Yes') THEN\n  BEGIN\n"
                               "    IF ((SELECT FIRST 1 LOG FROM OPTIONS) IS DISTINCT FROM 'Yes') THEN\n      EXIT;\n"
                               "    RDB$SET_CONTEXT('USER_TRANSACTION', '%2', 'Yes');\n")
                    .arg(QLatin1String(kSwitchedOff), QLatin1String(kLoggingOn));
        if (!sealed)
            body += QStringLiteral("    IF (RDB$GET_CONTEXT('USER_TRANSACTION', '%1') IS NULL) THEN\n"
                                   "      RDB$SET_CONTEXT('USER_TRANSACTION', '%1', GEN_ID(SEQ_AUDIT_LOG, 0) + 1);\n")
                        .arg(QLatin1String(kFirstTaken));
        body += QStringLiteral("  END\n");
    } else if (!always) {
        body += QStringLiteral("  IF ((SELECT FIRST 1 LOG FROM OPTIONS) IS DISTINCT FROM 'Yes') THEN\n    EXIT;\n");
    }
    // One AUDIT_LOG row: the operation, the column, its old and new value as text.
    auto line = [&](const QString &op, const Column &c, const QString &oldValue, const QString &newValue) {
        return QStringLiteral("I = NEXT VALUE FOR SEQ_AUDIT_LOG;\n"
                              "      INSERT INTO AUDIT_LOG (AUDIT_ID, CHANGED_ON, USER_NAME, ROLE_NAME, TABLE_NAME, "
                              "RECORD_KEY, OPERATION, COLUMN_NAME, OLD_VALUE, NEW_VALUE)\n"
                              "      VALUES (:I, CURRENT_TIMESTAMP, CURRENT_USER, CURRENT_ROLE, '%1', :K, '%2', '%3', "
                              "%4, %5);\n")
            .arg(t.name, op, c.name, oldValue, newValue);
    };
    const QString null = QStringLiteral("NULL");
    QString inserted, updated, deleted;
    const QString firstTaken = sealed ? QString() : QStringLiteral("    I0 = I;\n");
    for (const Column &c : t.columns) {
        if (kSkipped.contains(c.name))
            continue;
        const bool first = inserted.isEmpty();
        inserted += QStringLiteral("    ") + line(QStringLiteral("INSERT"), c, null, asText(c, QStringLiteral("NEW")));
        if (sealed)
            updated += coalescedUpdate(t, c,
                                       line(QStringLiteral("UPDATE"), c, asText(c, QStringLiteral("OLD")),
                                            asText(c, QStringLiteral("NEW"))),
                                       pending);
        else
            updated += QStringLiteral("    IF (NEW.%1 IS DISTINCT FROM OLD.%1) THEN\n    BEGIN\n      ").arg(c.name) +
                       line(QStringLiteral("UPDATE"), c, asText(c, QStringLiteral("OLD")),
                            asText(c, QStringLiteral("NEW"))) +
                       QStringLiteral("      IF (I0 IS NULL) THEN\n        I0 = I;\n    END\n");
        deleted += QStringLiteral("    ") + line(QStringLiteral("DELETE"), c, asText(c, QStringLiteral("OLD")), null);
        if (first) {
            inserted += firstTaken;
            deleted += firstTaken;
        }
    }
    body += QStringLiteral("  IF (INSERTING) THEN\n  BEGIN\n    K = %1;\n").arg(keyText(t, QStringLiteral("NEW")));
    body += inserted;
    body += QStringLiteral("  END\n  ELSE IF (UPDATING) THEN\n  BEGIN\n    K = %1;\n").arg(keyText(t, QStringLiteral("NEW")));
    body += updated;
    body += QStringLiteral("  END\n  ELSE\n  BEGIN\n    K = %1;\n").arg(keyText(t, QStringLiteral("OLD")));
    body += deleted;
    body += QStringLiteral("  END\n");
    // Once the trail is sealed, the seal settles numbers nobody committed from the transactions'
    // ends; before, the numbers this transaction took went into the note its rollback left.
    if (sealed) {
        QStringList out = finishStatements(t, body + QStringLiteral("END"), switchedOff && !always)
                          << QStringLiteral("GRANT SELECT, UPDATE ON AUDIT_LOG TO TRIGGER %1").arg(triggerName(t.name));
        if (pending)
            out << QStringLiteral("GRANT EXECUTE ON PROCEDURE P_AUDIT_PENDING TO TRIGGER %1").arg(triggerName(t.name));
        return out;
    }
    // The numbers this transaction took, for the note its rollback leaves (verify tells them from
    // removed rows). Where the first is noted on finding logging on, it may take in a few numbers
    // of others taken meanwhile.
    body += QStringLiteral("  IF (I IS NOT NULL) THEN\n  BEGIN\n");
    if (!switchedOff || always)
        body += QStringLiteral("    IF (RDB$GET_CONTEXT('USER_TRANSACTION', '%1') IS NULL) THEN\n"
                               "      RDB$SET_CONTEXT('USER_TRANSACTION', '%1', I0);\n")
                    .arg(QLatin1String(kFirstTaken));
    body += QStringLiteral("    RDB$SET_CONTEXT('USER_TRANSACTION', '%1', I);\n  END\nEND").arg(QLatin1String(kLastTaken));
    return finishStatements(t, body, switchedOff && !always);
}

QList<Table> recordTables(fb::Attachment &att)
{
    QList<Table> tables;
    fb::Transaction tx(att);
    {
        fb::Statement st(tx, QStringLiteral(
                                 "SELECT TRIM(R.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                                 "F.RDB$FIELD_SUB_TYPE FROM RDB$RELATIONS R "
                                 "JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                                 "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                 "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
                                 "AND R.RDB$RELATION_TYPE = 0 "
                                 "ORDER BY R.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"));
        st.open();
        while (st.fetch()) {
            const QString table = st.value(0).toString();
            if (kOwnTables.contains(table))
                continue;
            if (tables.isEmpty() || tables.last().name != table)
                tables.append(Table{table, {}, {}});
            const int type = st.value(2).toInt();
            const int subType = st.value(3).toInt();
            Column c;
            c.name = st.value(1).toString();
            c.blob = type == 261;
            c.text = type == 14 || type == 37 || (c.blob && subType == 1);
            // File contents and pictures: the trail keeps what names them (name, size, hash), never the bytes.
            if (c.blob && !c.text)
                continue;
            tables.last().columns.append(c);
        }
        st.close();
    }
    {
        fb::Statement st(tx, QStringLiteral("SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) "
                                            "FROM RDB$RELATION_CONSTRAINTS RC "
                                            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                            "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                            "ORDER BY RC.RDB$RELATION_NAME, S.RDB$FIELD_POSITION"));
        st.open();
        while (st.fetch()) {
            for (Table &t : tables)
                if (t.name == st.value(0).toString())
                    t.keyColumns << st.value(1).toString();
        }
        st.close();
    }
    tx.commit();
    return tables;
}

void install(fb::Attachment &att)
{
    const QList<Table> tables = recordTables(att);
    bool switchedOff = false;
    bool sealed = false;
    bool pending = false;
    {
        fb::Transaction tx(att);
        {
            fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '%1'")
                                     .arg(QLatin1String(kSwitchedOff)));
            st.open();
            switchedOff = st.fetch();
            st.close();
        }
        {
            fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AUDIT_SEAL'"));
            st.open();
            sealed = st.fetch();
            st.close();
        }
        {
            fb::Statement st(tx,
                             QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AUDIT_PENDING'"));
            st.open();
            pending = st.fetch();
            st.close();
        }
        tx.commit();
    }
    // The triggers are committed before they are granted anything.
    for (int pass = 0; pass < 2; ++pass) {
        fb::Transaction tx(att);
        for (const Table &t : tables) {
            const QStringList sql = statementsFor(t, switchedOff, sealed, pending);
            for (int i = 0; i < sql.size(); ++i)
                if ((i == 0) == (pass == 0))
                    att.executeImmediate(tx, sql.at(i));
        }
        tx.commit();
    }
}

} // namespace AuditTrail
