// The audit trail behind "Log Database Changes": what it writes, what it refuses, its purge,
// its CSV, and the upgrade of a database made before it.
#include "ShellTestDb.h"
#include "TestEnv.h"
#include "data/AuditLog.h"
#include "data/DatabaseCreator.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Error.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/TFrmAction.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Audit rows as "OPERATION COLUMN old -> new", oldest first.
QStringList trail(shelldb::Sql &sql, const QString &table, const QString &key)
{
    const QString text = sql.scalar(QStringLiteral("SELECT LIST(OPERATION || ' ' || COALESCE(COLUMN_NAME, '') || ' ' || "
                                                   "COALESCE(OLD_VALUE, '<null>') || ' -> ' || COALESCE(NEW_VALUE, "
                                                   "'<null>'), '|~|') FROM (SELECT * FROM AUDIT_LOG WHERE TABLE_NAME = "
                                                   "'%1' AND RECORD_KEY = '%2' ORDER BY AUDIT_ID)")
                                        .arg(table, key))
                             .toString();
    return text.isEmpty() ? QStringList{} : text.split(QStringLiteral("|~|"));
}

// A CSV text (RFC 4180) as rows of fields.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows{{}};
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            rows.last() << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            rows.last() << field;
            field.clear();
            rows.append(QStringList{});
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

int crvadmin(const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("CRV_BIN_DIR") + QStringLiteral("/crvadmin"), args);
    p.waitForFinished(60000);
    if (out)
        *out = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

} // namespace

class TestAudit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        declareEditorWindows();
    }
    void init()
    {
        Messages::resetScript();
        Messages::clearLog();
    }

    // An edit in the action editor writes exactly the columns it changed, with who and in which role.
    void editorEditWritesItsChangedColumns_data()
    {
        QTest::addColumn<bool>("logging");
        QTest::newRow("logging on") << true;
        QTest::newRow("logging off") << false;
    }
    void editorEditWritesItsChangedColumns()
    {
        QFETCH(bool, logging);
        const QString path = shelldb::copy(true);
        {
            shelldb::Sql sql(path);
            sql.exec(QStringLiteral("UPDATE OPTIONS SET LOG = '%1'").arg(logging ? "Yes" : "No"));
        }
        TDMod dm;
        QVERIFY(runCommand([&] { dm.ConnectDatabase(path); }));
        QVERIFY(runCommand([&] { dm.OpenWorkspaceDataSets(7); }));
        Dataset *action = dm.pFIBDataSetAction;
        QVERIFY(action->locate("ACTION_NBR", 1));
        const QString before = action->value("ACTION_DESCRIPTION").toString();
        {
            TFrmAction w(dm);
            w.show();
            QVERIFY(runCommand([&] {
                action->edit();
                action->setValue("ACTION_DESCRIPTION", "Replace the filters every month");
                action->setValue("PRIORITY", "Low");
            }));
            w.okButton()->click();
            QVERIFY(!w.isVisible());
        }
        shelldb::Sql sql(path);
        const QStringList rows = trail(sql, "ACTION_LIST", "1");
        if (!logging) {
            QCOMPARE(rows, QStringList{});
            QCOMPARE(sql.scalar("SELECT COUNT(*) FROM AUDIT_LOG WHERE TABLE_NAME <> 'OPTIONS'").toInt(), 0);
            return;
        }
        const QString priorityBefore = "High"; // the demo action's priority
        QCOMPARE(rows, (QStringList{"UPDATE ACTION_DESCRIPTION " + before + " -> Replace the filters every month",
                                    "UPDATE PRIORITY " + priorityBefore + " -> Low"}));
        QCOMPARE(sql.scalar("SELECT LIST(DISTINCT USER_NAME || '/' || ROLE_NAME) FROM AUDIT_LOG WHERE TABLE_NAME = "
                            "'ACTION_LIST'")
                     .toString(),
                 QString("SYSDBA/SUPERVISOR"));
    }

    // A delete keeps the whole row; switching the flag is itself logged and takes effect at once.
    void deleteKeepsTheWholeRow()
    {
        const QString path = shelldb::copy(true);
        auto sqlHolder = std::make_unique<shelldb::Sql>(path);
        shelldb::Sql &sql = *sqlHolder;
        sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
        const QString notes = QStringLiteral("Line one, with \"quotes\"\nline two");
        sql.exec("UPDATE ACTION_LIST SET NOTES = '" + QString(notes).replace("'", "''") + "' WHERE ACTION_NBR = 2");
        sql.exec("DELETE FROM ACTION_LIST WHERE ACTION_NBR = 2");
        const QStringList rows = trail(sql, "ACTION_LIST", "2");
        const QStringList deleted = rows.filter(QRegularExpression("^DELETE "));
        const int columns = sql.scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ACTION_LIST' "
                                       "AND RDB$FIELD_NAME NOT IN ('CREATED_BY', 'CREATED_ON', 'UPDATED_BY', 'UPDATED_ON')")
                                .toInt();
        QCOMPARE(deleted.size(), columns);
        QVERIFY(deleted.contains("DELETE ACTION_NBR 2 -> <null>"));
        QVERIFY(rows.join('\n').contains("DELETE NOTES " + notes + " -> <null>"));
        QCOMPARE(trail(sql, "OPTIONS", "OPTIONS").last(), QString("UPDATE LOG No -> Yes"));

        // The CSV of crvadmin reads back value for value, quotes and line breaks included. The
        // embedded engine opens a file for one process at a time.
        sqlHolder.reset();
        const QString csv = testenv::tempDir() + "/trail.csv";
        QString out;
        QCOMPARE(crvadmin({"audit", "--db", path, "--table", "action_list", "--key", "2", "--csv", csv}, &out), 0);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QStringList> lines = parseCsv(QString::fromUtf8(f.readAll()));
        QCOMPARE(lines.first(), AuditLog::columns());
        QCOMPARE(lines.size() - 1, rows.size());
        QVERIFY(out.contains(QString("Wrote %1 audit rows").arg(rows.size())));
        bool seen = false;
        for (const QStringList &l : lines)
            seen = seen || (l.value(6) == "DELETE" && l.value(7) == "NOTES" && l.value(8) == notes);
        QVERIFY(seen);
    }

    // Nobody changes or removes audit rows through SQL; only the purge does, and it logs itself.
    void rowsAreReadOnlyAndPurgeLogsItself()
    {
        const QString path = shelldb::copy(true);
        auto sqlHolder = std::make_unique<shelldb::Sql>(path);
        shelldb::Sql &sql = *sqlHolder;
        sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
        // Two rows of an earlier year, put there past the trigger that stamps the time.
        sql.exec("ALTER TRIGGER AUDIT_LOG_BI INACTIVE");
        sql.exec("INSERT INTO AUDIT_LOG (AUDIT_ID, CHANGED_ON, TABLE_NAME, OPERATION) VALUES (-1, '2020-01-01', 'X', "
                 "'UPDATE')");
        sql.exec("INSERT INTO AUDIT_LOG (AUDIT_ID, CHANGED_ON, TABLE_NAME, OPERATION) VALUES (-2, '2020-06-01', 'X', "
                 "'UPDATE')");
        sql.exec("ALTER TRIGGER AUDIT_LOG_BI ACTIVE");
        const int all = sql.scalar("SELECT COUNT(*) FROM AUDIT_LOG").toInt();
        for (const char *statement : {"UPDATE AUDIT_LOG SET NEW_VALUE = 'forged'", "DELETE FROM AUDIT_LOG"}) {
            bool refused = false;
            try {
                sql.exec(QLatin1String(statement));
            } catch (const fb::Error &e) {
                refused = e.text().contains("Audit records cannot be changed or deleted");
            }
            QVERIFY2(refused, statement);
        }
        QCOMPARE(sql.scalar("SELECT COUNT(*) FROM AUDIT_LOG").toInt(), all);

        sqlHolder.reset();
        QString out;
        QCOMPARE(crvadmin({"audit", "purge", "--db", path, "--before", "2020-03-01"}, &out), 0);
        QVERIFY2(out.contains("Removed 1 audit rows written before 2020-03-01"), qPrintable(out));
        shelldb::Sql after(path);
        QCOMPARE(after.scalar("SELECT COUNT(*) FROM AUDIT_LOG WHERE AUDIT_ID = -2").toInt(), 1);
        QCOMPARE(after.scalar("SELECT NEW_VALUE FROM AUDIT_LOG WHERE OPERATION = 'PURGE'").toString(),
                 QString("rows before 2020-03-01 removed: 1"));
        QCOMPARE(crvadmin({"audit", "purge", "--db", path, "--before", "1 March"}), 2);
    }

    void refusedForSupervisorOnTheServer()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        shelldb::serverUser(file, "CRVAUDITSUP", "sup1", "SUPERVISOR");
        fb::Attachment att;
        att.attach(testenv::serverPath(file), fb::ConnectParams{"CRVAUDITSUP", "sup1", "SUPERVISOR"});
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, "UPDATE OPTIONS SET LOG = 'Yes'");
            tx.commit();
        }
        for (const char *statement : {"UPDATE AUDIT_LOG SET NEW_VALUE = 'forged'", "DELETE FROM AUDIT_LOG",
                                      "INSERT INTO AUDIT_LOG (TABLE_NAME, OPERATION) VALUES ('X', 'UPDATE')"}) {
            fb::Transaction tx(att);
            bool refused = false;
            try {
                att.executeImmediate(tx, QLatin1String(statement));
                tx.commit();
            } catch (const fb::Error &) {
                refused = true;
            }
            QVERIFY2(refused, statement);
        }
        // What the supervisor may do: read it, and see his own change in it.
        fb::Transaction tx(att);
        {
            fb::Statement st(tx, "SELECT USER_NAME, ROLE_NAME FROM AUDIT_LOG WHERE COLUMN_NAME = 'LOG' AND OPERATION = "
                                 "'UPDATE'");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toString(), QString("CRVAUDITSUP"));
            QCOMPARE(st.value(1).toString(), QString("SUPERVISOR"));
            st.close();
        }
        tx.commit();
        att.detach();
    }

    // A database made before the trail gets it from "crvadmin upgrade", once.
    void upgradeAddsTheTrail()
    {
        const QString path = testenv::newDatabasePath("old");
        {
            fb::Attachment att;
            att.create(path, testenv::sysdba());
            DatabaseCreator::applySchema(att, 1);
            QCOMPARE(DatabaseCreator::schemaVersion(att), 1);
            att.detach();
        }
        QString out;
        QCOMPARE(crvadmin({"upgrade", path}, &out), 0);
        QVERIFY2(out.contains(QString("from schema version 1 to %1").arg(DatabaseCreator::kSchemaVersion)), qPrintable(out));
        QCOMPARE(crvadmin({"upgrade", path}, &out), 0);
        QVERIFY2(out.contains(QString("already has schema version %1").arg(DatabaseCreator::kSchemaVersion)), qPrintable(out));
        shelldb::Sql sql(path);
        sql.exec("INSERT INTO OPTIONS (LOG) VALUES ('Yes')");
        sql.exec("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Stores')");
        QVERIFY(trail(sql, "DEPARTMENT", "Stores").contains("INSERT DEPARTMENT_NAME <null> -> Stores"));
        QCOMPARE(crvadmin({"upgrade", testenv::tempDir() + "/nothing-here.fdb"}), 1);
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestAudit)
#include "tst_audit.moc"
