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

// What an upgrade must leave as a new database has it: the triggers, the grants, the trail's columns.
const char *const kTriggers =
    "SELECT LIST(T, ',') FROM (SELECT TRIM(RDB$TRIGGER_NAME) || ':' || RDB$TRIGGER_TYPE || ':' || "
    "RDB$TRIGGER_SEQUENCE || ':' || COALESCE(RDB$TRIGGER_INACTIVE, 0) || ':' || HASH(RDB$TRIGGER_SOURCE) AS T FROM "
    "RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$TRIGGER_NAME)";
const char *const kGrants = "SELECT LIST(G, ',') FROM (SELECT TRIM(RDB$USER) || ':' || TRIM(RDB$PRIVILEGE) || ':' || "
                            "TRIM(RDB$RELATION_NAME) AS G FROM RDB$USER_PRIVILEGES WHERE RDB$USER <> 'SYSDBA' ORDER "
                            "BY 1)";
const char *const kTrailColumns =
    "SELECT LIST(C, ',') FROM (SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) AS C FROM "
    "RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME STARTING WITH 'AUDIT_' UNION ALL SELECT 'index ' || "
    "TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME STARTING WITH 'AUDIT_' ORDER BY 1)";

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
        QVERIFY(runCommand([&] { dm.OpenWorkspaceDataSets(Workspace::Actions); }));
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

    // A column of a record changed again in the same transaction, with no change of that column
    // in another record between, goes into the row of its first change, as the record keeps one
    // version per transaction; a hint forged by the session can only make the trigger write a new
    // row, never move a change into another row.
    void repeatedChangesInOneTransactionShareARow()
    {
        const QString path = shelldb::copy(true);
        QString before;
        {
            shelldb::Sql sql(path);
            sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
            before = sql.scalar("SELECT NOTES FROM ACTION_LIST WHERE ACTION_NBR = 1").toString();
        }
        const QString pointAt = "EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AT:ACTION_LIST:%1', "
                                "(SELECT MAX(AUDIT_ID) FROM AUDIT_LOG WHERE RECORD_KEY = '%2' AND COLUMN_NAME = 'NOTES')); "
                                "END";
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'one' WHERE ACTION_NBR = 1");
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'two', PRIORITY = 'Low' WHERE ACTION_NBR = 1");
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'three' WHERE ACTION_NBR = 2");
            att.executeImmediate(tx, pointAt.arg("PRIORITY", "2"));
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'four', PRIORITY = 'High' WHERE ACTION_NBR = 1");
            tx.commit();
        }
        {
            // The row of the transaction before is committed: a change now is a row of its own.
            fb::Transaction tx(att);
            att.executeImmediate(tx, pointAt.arg("NOTES", "1"));
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'five' WHERE ACTION_NBR = 1");
            tx.commit();
        }
        att.detach();
        shelldb::Sql sql(path);
        // Record 2's change came between: record 1's next change of the notes is a row of its own.
        QCOMPARE(trail(sql, "ACTION_LIST", "1"),
                 (QStringList{"UPDATE NOTES " + (before.isEmpty() ? QString("<null>") : before) + " -> two",
                              "UPDATE PRIORITY High -> Low", "UPDATE PRIORITY Low -> High", "UPDATE NOTES two -> four",
                              "UPDATE NOTES four -> five"}));
        QCOMPARE(trail(sql, "ACTION_LIST", "2").filter("NOTES").size(), 1);
        QVERIFY(trail(sql, "ACTION_LIST", "2").filter("NOTES").first().endsWith("-> three"));
    }

    // The last value of a repeated change reaches its row when the transaction commits: with a
    // commit that retains it too, never a value of a statement that failed or was rolled back,
    // and another attachment's changes of the same column meanwhile stay in rows of their own.
    void repeatedChangeKeepsTheLastValueCommitted()
    {
        const QString path = shelldb::copy(true);
        {
            shelldb::Sql sql(path);
            sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
            sql.exec("UPDATE ACTION_LIST SET NOTES = 'start' WHERE ACTION_NBR IN (1, 2)");
        }
        fb::Attachment mine;
        mine.attach(path, testenv::sysdba());
        fb::Attachment other;
        other.attach(path, testenv::sysdba());
        {
            fb::Transaction tx(mine);
            fb::Transaction theirs(other);
            mine.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'a1' WHERE ACTION_NBR = 1");
            other.executeImmediate(theirs, "UPDATE ACTION_LIST SET NOTES = 'b1' WHERE ACTION_NBR = 2");
            mine.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'a2' WHERE ACTION_NBR = 1");
            other.executeImmediate(theirs, "UPDATE ACTION_LIST SET NOTES = 'b2' WHERE ACTION_NBR = 2");
            mine.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'a3' WHERE ACTION_NBR = 1");
            // A statement that fails takes its value with it.
            bool refused = false;
            try {
                mine.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'failed', ACTION_NBR = -1 WHERE ACTION_NBR = 1");
            } catch (const fb::Error &) {
                refused = true;
            }
            QVERIFY(refused);
            tx.commitRetaining();
            other.executeImmediate(theirs, "UPDATE ACTION_LIST SET NOTES = 'b3' WHERE ACTION_NBR = 2");
            theirs.rollback();
            // After the commit that retained the transaction, a change is a row of its own.
            mine.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'a4' WHERE ACTION_NBR = 1");
            mine.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'a5' WHERE ACTION_NBR = 1");
            tx.commit();
        }
        {
            fb::Transaction theirs(other);
            other.executeImmediate(theirs, "UPDATE ACTION_LIST SET NOTES = 'b4' WHERE ACTION_NBR = 2");
            other.executeImmediate(theirs, "UPDATE ACTION_LIST SET NOTES = 'b5' WHERE ACTION_NBR = 2");
            theirs.commit();
        }
        mine.detach();
        other.detach();
        shelldb::Sql sql(path);
        // The first row of each is the change to "start" before.
        QCOMPARE(trail(sql, "ACTION_LIST", "1").filter("UPDATE NOTES").mid(1),
                 (QStringList{"UPDATE NOTES start -> a3", "UPDATE NOTES a3 -> a5"}));
        QCOMPARE(trail(sql, "ACTION_LIST", "2").filter("UPDATE NOTES").mid(1), QStringList{"UPDATE NOTES start -> b5"});
    }

    // Nobody changes or removes audit rows through SQL; only the purge does, and it logs itself.
    void rowsAreReadOnlyAndPurgeLogsItself()
    {
        const QString path = shelldb::copy(true);
        auto sqlHolder = std::make_unique<shelldb::Sql>(path);
        shelldb::Sql &sql = *sqlHolder;
        sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
        // Two rows of an earlier year, put there by the owner.
        sql.exec("INSERT INTO AUDIT_LOG (AUDIT_ID, CHANGED_ON, TABLE_NAME, OPERATION) VALUES (-1, '2020-01-01', 'X', "
                 "'UPDATE')");
        sql.exec("INSERT INTO AUDIT_LOG (AUDIT_ID, CHANGED_ON, TABLE_NAME, OPERATION) VALUES (-2, '2020-06-01', 'X', "
                 "'UPDATE')");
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
        // The embedded engine knows every caller as SYSDBA: the purge names the account too.
        QCOMPARE(after.scalar("SELECT USER_NAME || '|' || OS_USER || '|' || OLD_VALUE FROM AUDIT_LOG WHERE OPERATION = "
                              "'PURGE'")
                     .toString(),
                 "SYSDBA|" + AuditLog::currentOsUser() + "|-1");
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
        for (const char *statement :
             {"UPDATE AUDIT_LOG SET NEW_VALUE = 'forged'", "DELETE FROM AUDIT_LOG",
              "INSERT INTO AUDIT_LOG (TABLE_NAME, OPERATION) VALUES ('X', 'UPDATE')",
              "INSERT INTO AUDIT_PENDING (AUDIT_ID, TABLE_NAME, COLUMN_NAME, CHANGED_ON) VALUES (1, 'X', 'Y', "
              "CURRENT_TIMESTAMP)",
              "EXECUTE PROCEDURE P_AUDIT_PENDING 1, 'OPTIONS', 'LOG', 'OPTIONS', 'forged'"}) {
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
        // What the supervisor may do: read it, and see his own change in it, a repeated one too.
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'sup one' WHERE ACTION_NBR = 1");
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'sup two' WHERE ACTION_NBR = 1");
            tx.commit();
        }
        fb::Transaction tx(att);
        {
            fb::Statement st(tx, "SELECT NEW_VALUE FROM AUDIT_LOG WHERE TABLE_NAME = 'ACTION_LIST' AND RECORD_KEY = "
                                 "'1' AND COLUMN_NAME = 'NOTES' AND USER_NAME = 'CRVAUDITSUP'");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toString(), QString("sup two"));
            QVERIFY(!st.fetch());
            st.close();
        }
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

    // The flag lives in OPTIONS only: a writer who sets the context variables the triggers once
    // used (or forges the rollback note's) neither stops the logging nor breaks his rollback.
    void sessionCannotSwitchLoggingOff_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("SUPERVISOR") << "SUPERVISOR";
        QTest::newRow("SYSUSER") << "SYSUSER";
    }
    void sessionCannotSwitchLoggingOff()
    {
        REQUIRE_SERVER();
        QFETCH(QString, role);
        const QString file = shelldb::serverCopy();
        const QString user = "CRVAUDIT" + role.left(3);
        shelldb::serverUser(file, user, "pw1", role);
        {
            fb::Attachment owner;
            owner.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
            fb::Transaction tx(owner);
            owner.executeImmediate(tx, "UPDATE OPTIONS SET LOG = 'Yes'");
            tx.commit();
            owner.detach();
        }
        fb::Attachment att;
        att.attach(testenv::serverPath(file), fb::ConnectParams{user, "pw1", role});
        const QString forge = "EXECUTE BLOCK AS BEGIN "
                              "RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT', 'No'); "
                              "RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT_FIRST', 'none'); "
                              "RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT_LAST', 'none'); END";
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, forge);
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'unseen?' WHERE ACTION_NBR = 1");
            att.executeImmediate(tx, "DELETE FROM ACTION_LIST WHERE ACTION_NBR = 2");
            tx.commit();
        }
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, forge);
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'undone' WHERE ACTION_NBR = 1");
            tx.rollback();
        }
        // Nor can he move what the triggers keep about the flag.
        for (const char *statement : {"SELECT GEN_ID(SEQ_AUDIT_LOGGING, -1) FROM RDB$DATABASE",
                                      "INSERT INTO AUDIT_SWITCH (LOG) VALUES ('No')",
                                      "INSERT INTO AUDIT_UNUSED (FIRST_ID, LAST_ID, REASON) VALUES (1, 9, 'ROLLBACK')"}) {
            fb::Transaction tx(att);
            bool refused = false;
            try {
                fb::Statement st(tx, QLatin1String(statement));
                st.execute();
                tx.commit();
            } catch (const fb::Error &) {
                refused = true;
            }
            QVERIFY2(refused, statement);
        }
        fb::Transaction tx(att);
        {
            fb::Statement st(tx, "SELECT COUNT(*), MIN(USER_NAME), MIN(ROLE_NAME) FROM AUDIT_LOG WHERE TABLE_NAME = "
                                 "'ACTION_LIST' AND ((RECORD_KEY = '1' AND OPERATION = 'UPDATE' AND COLUMN_NAME = "
                                 "'NOTES' AND NEW_VALUE = 'unseen?') OR (RECORD_KEY = '2' AND OPERATION = 'DELETE' "
                                 "AND COLUMN_NAME = 'ACTION_NBR'))");
            st.execute();
            QCOMPARE(st.value(0).toInt(), 2);
            QCOMPARE(st.value(1).toString(), user);
            QCOMPARE(st.value(2).toString(), role);
        }
        tx.commit();
        att.detach();
    }

    // Switching logging on counts at once; switching it off counts from its commit, and not at
    // all when it is rolled back.
    void switchOffCountsFromItsCommit()
    {
        const QString path = shelldb::copy(true);
        shelldb::Sql sql(path);
        auto logged = [&](const QString &notes) {
            sql.exec("UPDATE ACTION_LIST SET NOTES = '" + notes + "' WHERE ACTION_NBR = 1");
            return sql.scalar("SELECT COUNT(*) FROM AUDIT_LOG WHERE TABLE_NAME = 'ACTION_LIST' AND NEW_VALUE = '" +
                              notes + "'")
                       .toInt() == 1;
        };
        sql.exec("UPDATE OPTIONS SET LOG = 'No'");
        QVERIFY(!logged("off"));
        sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
        QVERIFY(logged("on"));
        {
            fb::Attachment att;
            att.attach(path, testenv::sysdba());
            fb::Transaction tx(att);
            att.executeImmediate(tx, "UPDATE OPTIONS SET LOG = 'No'");
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'while switching off' WHERE ACTION_NBR = 1");
            tx.rollback();
            att.detach();
        }
        QVERIFY(logged("off undone"));
        sql.exec("UPDATE OPTIONS SET LOG = 'No'");
        QVERIFY(!logged("off again"));
    }

    // The purge runs for a SUPERVISOR on the server, and logs him.
    void supervisorPurgesOnTheServer()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        shelldb::serverUser(file, "CRVPURGESUP", "pw2", "SUPERVISOR");
        fb::Attachment att;
        att.attach(testenv::serverPath(file), fb::ConnectParams{"CRVPURGESUP", "pw2", "SUPERVISOR"});
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, "UPDATE OPTIONS SET LOG = 'Yes'");
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'before the purge' WHERE ACTION_NBR = 1");
            tx.commit();
        }
        int all = 0;
        {
            fb::Transaction tx(att);
            fb::Statement st(tx, "SELECT COUNT(*) FROM AUDIT_LOG");
            st.execute();
            all = st.value(0).toInt();
        }
        QVERIFY(all >= 2);
        QCOMPARE(AuditLog::purge(att, QDate::currentDate().addDays(1), "someone"), all);
        fb::Transaction tx(att);
        {
            fb::Statement st(tx, "SELECT COUNT(*), MAX(USER_NAME || '|' || ROLE_NAME || '|' || OS_USER || '|' || "
                                 "NEW_VALUE) FROM AUDIT_LOG");
            st.execute();
            QCOMPARE(st.value(0).toInt(), 1);
            QCOMPARE(st.value(1).toString(), "CRVPURGESUP|SUPERVISOR|someone|rows before " +
                                                 QDate::currentDate().addDays(1).toString(Qt::ISODate) +
                                                 " removed: " + QString::number(all));
        }
        tx.commit();
        att.detach();
    }

    // "crvadmin audit verify" accepts numbers removed by a purge or taken by undone changes, and
    // names any other number that has no row, in the middle of the trail or at its end.
    void verifyFindsRemovedRows_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("nothing") << QString() << 0;
        QTest::newRow("a row in the middle") << "first" << 1;
        QTest::newRow("the newest row") << "last" << 1;
    }
    void verifyFindsRemovedRows()
    {
        QFETCH(QString, removed);
        QFETCH(int, exitCode);
        const QString path = shelldb::copy(true);
        qint64 gone = 0;
        {
            shelldb::Sql sql(path);
            sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
            // Old rows for the purge to remove.
            for (const char *day : {"2020-01-01", "2020-02-01"})
                sql.exec(QString("INSERT INTO AUDIT_LOG (AUDIT_ID, CHANGED_ON, TABLE_NAME, OPERATION) VALUES (NEXT "
                                 "VALUE FOR SEQ_AUDIT_LOG, '%1', 'X', 'UPDATE')")
                             .arg(QLatin1String(day)));
            sql.exec("UPDATE ACTION_LIST SET NOTES = 'kept' WHERE ACTION_NBR = 1");
            // A change undone, first to its savepoint, then with its transaction.
            fb::Attachment att;
            att.attach(path, testenv::sysdba());
            {
                fb::Transaction tx(att);
                att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'undone' WHERE ACTION_NBR = 1");
                bool failed = false;
                try {
                    att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'undone too', ACTION_CATEGORY = 'No such category' "
                                             "WHERE ACTION_NBR = 2");
                } catch (const fb::Error &) {
                    failed = true;
                }
                QVERIFY(failed);
                tx.rollback();
            }
            att.detach();
            sql.exec("UPDATE ACTION_LIST SET PRIORITY = 'Low' WHERE ACTION_NBR = 1");
        }
        QString out;
        QCOMPARE(crvadmin({"audit", "purge", "--db", path, "--before", "2021-01-01"}, &out), 0);
        QVERIFY2(out.contains("Removed 2 audit rows"), qPrintable(out));
        if (!removed.isEmpty()) {
            // What only the owner can do, to rows sealed before.
            {
                shelldb::Sql sql(path);
                sql.exec("UPDATE ACTION_LIST SET PRIORITY = 'High' WHERE ACTION_NBR = 1");
            }
            QCOMPARE(crvadmin({"audit", "seal", "--db", path}, &out), 0);
            shelldb::Sql sql(path);
            gone = sql.scalar(QString("SELECT %1(AUDIT_ID) FROM AUDIT_LOG WHERE TABLE_NAME = 'ACTION_LIST'")
                                  .arg(removed == "first" ? "MIN" : "MAX"))
                       .toLongLong();
            sql.exec(QString("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT_PURGE', '1'); "
                             "DELETE FROM AUDIT_LOG WHERE AUDIT_ID = %1; END")
                         .arg(gone));
        }
        QCOMPARE(crvadmin({"audit", "verify", "--db", path}, &out), exitCode);
        if (exitCode == 0) {
            // The purge sealed the trail first: its two rows count as purged, the undone change's
            // numbers as never committed.
            QVERIFY2(out.startsWith("The audit trail is whole: "), qPrintable(out));
            QVERIFY2(out.contains(" 2 rows purged"), qPrintable(out));
            QVERIFY2(!out.contains(" 0 numbers never committed"), qPrintable(out));
        } else {
            QVERIFY2(out.startsWith(QString("Audit row %1 was removed after it was sealed\n").arg(gone)), qPrintable(out));
        }
    }

    // A database made before the trail, or before its checks, is brought by "crvadmin upgrade"
    // to what a new database has, once; numbers handed out before are not taken for gaps.
    void upgradeGivesWhatANewDatabaseHas_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("without the trail") << 1;
        QTest::newRow("trail logging after each write") << 2;
        QTest::newRow("trail before its seals") << 5;
    }
    void upgradeGivesWhatANewDatabaseHas()
    {
        QFETCH(int, version);
        const QString path = shelldb::olderSchema(version);
        if (version == 5) {
            // Rows, a rollback's numbers and its note as that version left them: the upgrade seals them.
            shelldb::Sql sql(path);
            sql.exec("INSERT INTO OPTIONS (LOG) VALUES ('Yes')");
            sql.exec("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Yard')");
            fb::Attachment att;
            att.attach(path, testenv::sysdba());
            fb::Transaction tx(att);
            att.executeImmediate(tx, "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Undone')");
            tx.rollback();
            att.detach();
            QCOMPARE(sql.scalar("SELECT COUNT(*) FROM AUDIT_UNUSED").toInt(), 1);
        }
        if (version == 2) {
            shelldb::Sql sql(path);
            // As that version made them: logging after the write, the stamps left to triggers of their own.
            sql.exec("CREATE OR ALTER TRIGGER AT_SKILL FOR SKILL ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION "
                     "32000 AS BEGIN END");
            sql.exec("INSERT INTO OPTIONS (LOG) VALUES ('Yes')");
            sql.exec("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Yard')");
        }
        QString out;
        QCOMPARE(crvadmin({"upgrade", path}, &out), 0);
        QVERIFY2(out.contains(QString("from schema version %1 to %2").arg(version).arg(DatabaseCreator::kSchemaVersion)),
                 qPrintable(out));
        QCOMPARE(crvadmin({"upgrade", path}, &out), 0);
        QVERIFY2(out.contains(QString("already has schema version %1").arg(DatabaseCreator::kSchemaVersion)),
                 qPrintable(out));
        {
            shelldb::Sql made(shelldb::templatePath(false));
            shelldb::Sql sql(path);
            for (const char *what : {kTriggers, kGrants, kTrailColumns})
                QCOMPARE(sql.scalar(QLatin1String(what)).toString(), made.scalar(QLatin1String(what)).toString());
            if (version == 1)
                sql.exec("INSERT INTO OPTIONS (LOG) VALUES ('Yes')");
            sql.exec("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Stores')");
            QVERIFY(trail(sql, "DEPARTMENT", "Stores").contains("INSERT DEPARTMENT_NAME <null> -> Stores"));
            QCOMPARE(sql.scalar("SELECT CREATED_BY || '|' || UPDATED_BY FROM DEPARTMENT WHERE DEPARTMENT_NAME = "
                                "'Stores'")
                         .toString(),
                     QString("SYSDBA|SYSDBA"));
        }
        QCOMPARE(crvadmin({"audit", "verify", "--db", path}, &out), 0);
        QVERIFY2(out.startsWith("The audit trail is whole"), qPrintable(out));
        if (version == 5) {
            // What the older version wrote is under the upgrade's seal; only the row written since is not.
            QVERIFY2(!out.contains(" 0 numbers never committed") && !out.contains(" 0 rows after the last seal"),
                     qPrintable(out));
        }
        QCOMPARE(crvadmin({"upgrade", testenv::tempDir() + "/nothing-here.fdb"}), 1);
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestAudit)
#include "tst_audit.moc"
