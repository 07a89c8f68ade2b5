// The sealed audit trail: numbers nobody committed are not removals, whoever forges what; a
// sealed row removed or changed is found, even when the database owner covers his tracks; the
// anchor file finds a trail remade together with its seals; the program seals when it closes.
#include "ShellTestDb.h"
#include "TestEnv.h"
#include "data/AuditSeal.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

// Runs the crvadmin tool found in the directory named by CRV_BIN_DIR and returns its exit code,
// which the tests compare against 0, 1 or 2. When out is given, it receives everything the tool
// printed.
int crvadmin(const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    // Merging the channels puts the tool's error text into *out as well, and the tests match that
    // text with contains or startsWith.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("CRV_BIN_DIR") + QStringLiteral("/crvadmin"), args);
    // Waits up to two minutes. The result of the wait is not checked; a tool that hangs shows up
    // as a wrong exit code or wrong text.
    p.waitForFinished(120000);
    if (out) *out = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

// A demo database logging changes, with a few changes to three actions in the trail.
QString loggedDatabase()
{
    // Logging is switched on before the three rounds below, so their updates leave rows in
    // AUDIT_LOG that later seals and verifies work on.
    const QString path = shelldb::copy(true, QStringLiteral("seal"));
    shelldb::Sql sql(path);
    sql.exec(QStringLiteral("UPDATE OPTIONS SET LOG = 'Yes'"));
    // PRIORITY alternates by round (1 Low, 2 High, 3 Low), so each round changes a value again
    // along with NOTES.
    for (int round = 1; round <= 3; ++round)
        sql.exec(QStringLiteral("UPDATE ACTION_LIST SET NOTES = 'round %1', PRIORITY = '%2' WHERE ACTION_NBR <= 3")
                     .arg(round)
                     .arg(round % 2 ? QStringLiteral("Low") : QStringLiteral("High")));
    return path;
}

// Reads the single value of the query as a 64-bit integer. A NULL result, such as MAX over no
// rows, becomes 0 through toLongLong.
qint64 number(shelldb::Sql &sql, const QString &select)
{
    return sql.scalar(select).toLongLong();
}

// Run as "--writer PATH": takes trail numbers in a transaction left open, commits a change in
// another (so the numbers taken are on disk), says so, and waits to be killed.
int writer(const QString &path)
{
    fb::Attachment att;
    att.attach(path, testenv::sysdba());
    // tx is never committed or rolled back. The process is killed while it is open, so the numbers
    // its update took never get their rows.
    fb::Transaction tx(att);
    att.executeImmediate(tx, QStringLiteral("UPDATE ACTION_LIST SET NOTES = 'cut off' WHERE ACTION_NBR = 1"));
    fb::Transaction other(att);
    att.executeImmediate(other, QStringLiteral("UPDATE ACTION_LIST SET NOTES = 'saved' WHERE ACTION_NBR = 2"));
    // Only this second transaction commits, and the comment above ties that commit to the taken
    // numbers reaching the disk.
    other.commit();
    // The parent waits for this exact line before it kills the process, so the flush is needed.
    // Without it the line could sit in the buffer.
    std::printf("logging\n");
    std::fflush(stdout);
    // Sleeps longer than the parent's waits, so the process ends only by the kill.
    QThread::sleep(300);
    return 0;
}

} // namespace

class TestAuditSeal : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs before every test, so any settings the program reads or writes go to this
    // temporary directory instead of the user's own configuration.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

    // A number taken by a change that never committed leaves no row; the seal after it says so
    // and verify, before and after, finds nothing removed. A removal after the seal is found.
    void uncommittedNumbersAreNoRemoval_data()
    {
        // Each row names one way a change takes trail numbers and then leaves them without
        // committed rows.
        QTest::addColumn<QString>("how");
        QTest::newRow("rolled back") << "rollback";
        QTest::newRow("a failed statement, then commit") << "failed";
        QTest::newRow("the program killed while logging") << "kill";
    }
    void uncommittedNumbersAreNoRemoval()
    {
        QFETCH(QString, how);
        const QString path = loggedDatabase();
        qint64 before = 0;
        {
            shelldb::Sql sql(path);
            // GEN_ID with an increment of 0 reads the sequence without advancing it. This value
            // marks where the trail stood before the lost numbers.
            before = number(sql, "SELECT GEN_ID(SEQ_AUDIT_LOG, 0) FROM RDB$DATABASE");
        }
        if (how == "kill") {
            QProcess p;
            // Starts this same test executable in writer mode, which main recognises before QTest
            // runs.
            p.start(QCoreApplication::applicationFilePath(), {"--writer", path});
            QVERIFY(p.waitForReadyRead(60000));
            QCOMPARE(p.readLine().trimmed(), QByteArray("logging"));
            // The writer's transaction is still open when it is killed.
            p.kill();
            QVERIFY(p.waitForFinished(30000));
        } else {
            fb::Attachment att;
            att.attach(path, testenv::sysdba());
            fb::Transaction tx(att);
            att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'undone' WHERE ACTION_NBR = 1");
            if (how == "failed") {
                // The trigger has taken its numbers when the foreign key refuses the row.
                QVERIFY_THROWS_EXCEPTION(fb::Error, att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'failed', "
                                                                             "ACTION_CATEGORY = 'No such category' "
                                                                             "WHERE ACTION_NBR = 2"));
                // The first update commits. The numbers the trigger took for the refused statement
                // stay unused.
                tx.commit();
            } else {
                tx.rollback();
            }
            att.detach();
        }
        qint64 after = 0;
        {
            shelldb::Sql sql(path);
            // A committed change after the lost numbers gives the trail rows above the gap, so the
            // seal must reach past it.
            sql.exec("UPDATE ACTION_LIST SET PRIORITY = 'Medium' WHERE ACTION_NBR = 3");
            after = number(sql, "SELECT GEN_ID(SEQ_AUDIT_LOG, 0) FROM RDB$DATABASE");
            const qint64 rows = number(sql, QString("SELECT COUNT(*) FROM AUDIT_LOG WHERE AUDIT_ID > %1").arg(before));
            // For example, if before is 40, after is 52 and 8 rows lie above 40, then 4 numbers
            // have no row. Equality would mean nothing was lost.
            QVERIFY2(after - before > rows, "the change should have left numbers without rows");
        }
        QString out;
        // verify must already pass before any seal, with the unused numbers not counted as
        // removals.
        QCOMPARE(crvadmin({"audit", "verify", "--db", path}, &out), 0);
        QCOMPARE(crvadmin({"audit", "seal", "--db", path}, &out), 0);
        // The seal reaches the sequence's current value, which includes the trailing numbers the
        // gap left behind.
        QVERIFY2(out.startsWith(QString("Sealed the audit trail up to number %1").arg(after)), qPrintable(out));
        QCOMPARE(crvadmin({"audit", "verify", "--db", path}, &out), 0);
        QVERIFY2(out.startsWith("The audit trail is whole: "), qPrintable(out));
        // The summary must report a nonzero count of numbers never committed.
        QVERIFY2(!out.contains(" 0 numbers never committed"), qPrintable(out));

        // The seal did not blind verify: the owner's removal of a sealed row shows.
        qint64 gone = 0;
        {
            shelldb::Sql sql(path);
            // The highest row at or below before is a row from loggedDatabase, which the seal
            // above now covers.
            gone = number(sql, QString("SELECT MAX(AUDIT_ID) FROM AUDIT_LOG WHERE AUDIT_ID <= %1").arg(before));
            // The purge context variable is set within the delete's own transaction before the row
            // is removed, the way the database owner could do it.
            sql.exec(QString("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT_PURGE', '1'); "
                             "DELETE FROM AUDIT_LOG WHERE AUDIT_ID = %1; END")
                         .arg(gone));
        }
        // Exit code 1 means findings. The first line must name the removed row.
        QCOMPARE(crvadmin({"audit", "verify", "--db", path}, &out), 1);
        QVERIFY2(out.startsWith(QString("Audit row %1 was removed after it was sealed\n").arg(gone)), qPrintable(out));
    }

    // What only the database owner can do to the trail, each found by verify; the trail remade
    // with its seals is found only against the anchor file.
    void ownersTamperingIsFound_data()
    {
        QTest::addColumn<QStringList>("statements"); // %1 a sealed row, %2 the last sealed number, %3 tomorrow
        QTest::addColumn<bool>("sealAgain");
        QTest::addColumn<int>("exitWithoutAnchor");
        QTest::addColumn<QString>("found");
        // %1 is filled here with the WHERE condition, and that condition's own %1 is filled with
        // the victim when the statements run.
        const QString remove = "EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT_PURGE', '1'); "
                               "DELETE FROM AUDIT_LOG WHERE %1; END";
        // A rollback note claiming numbers 1 to 999999999 as unused must not excuse a sealed row
        // that is gone.
        QTest::newRow("a row removed, a rollback note added")
            << QStringList{remove.arg("AUDIT_ID = %1"),
                           "INSERT INTO AUDIT_UNUSED (FIRST_ID, LAST_ID, REASON) VALUES (1, 999999999, 'ROLLBACK')"}
            << false << 1 << "Audit row %1 was removed after it was sealed\n";
        // Rows above the victim are removed and the sequence is restarted at the victim's number.
        // Verify must report both the removal and the numbering below the last sealed number.
        QTest::newRow("the newest rows removed, the sequence restarted")
            << QStringList{remove.arg("AUDIT_ID > %1"), "ALTER SEQUENCE SEQ_AUDIT_LOG RESTART WITH %1"} << false << 1
            << "were removed after they were sealed\nThe trail's numbering was set back to %1, below the sealed number "
               "%2\n";
        // A forged PURGE row whose text claims that rows before tomorrow were removed. Verify must
        // reject that claim.
        QTest::newRow("a row removed, a purge entry added")
            << QStringList{remove.arg("AUDIT_ID = %1"),
                           "INSERT INTO AUDIT_LOG (AUDIT_ID, CHANGED_ON, TABLE_NAME, OPERATION, COLUMN_NAME, "
                           "OLD_VALUE, "
                           "NEW_VALUE) VALUES (NEXT VALUE FOR SEQ_AUDIT_LOG, CURRENT_TIMESTAMP, 'AUDIT_LOG', 'PURGE', "
                           "'AUDIT_ID', '999999999', 'rows before %3 removed: 1')"}
            << false << 1 << "claims a purge";
        // The BU trigger on AUDIT_LOG is made inactive first so that the sealed row can be updated
        // at all.
        QTest::newRow("a sealed value changed")
            << QStringList{"ALTER TRIGGER AUDIT_LOG_BU INACTIVE",
                           "UPDATE AUDIT_LOG SET NEW_VALUE = 'forged' WHERE AUDIT_ID = %1"}
            << false << 1 << "Audit row %1 was changed after it was sealed\n";
        QTest::newRow("a sealed value changed under a redaction that never was")
            << QStringList{"ALTER TRIGGER AUDIT_LOG_BU INACTIVE",
                           "UPDATE AUDIT_LOG SET NEW_VALUE = '[redacted]', REDACTED_BY = 999 WHERE AUDIT_ID = %1"}
            << false << 1 << "Audit row %1 was changed after it was sealed\n";
        // Once every seal is cleared and the trail is sealed again, the database agrees with
        // itself. Verify without the anchor exits 0, and only the anchor's first seal shows the
        // difference.
        QTest::newRow("a row removed with every seal, the trail sealed again")
            << QStringList{"ALTER TRIGGER AUDIT_SEAL_BUD INACTIVE", "ALTER TRIGGER AUDIT_SEAL_ROW_BUD INACTIVE",
                           "DELETE FROM AUDIT_SEAL_ROW", "DELETE FROM AUDIT_SEAL", remove.arg("AUDIT_ID = %1")}
            << true << 0 << "Seal 1 (up to number %2) of the anchor file differs from the database's\n";
    }
    void ownersTamperingIsFound()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, sealAgain);
        QFETCH(int, exitWithoutAnchor);
        QFETCH(QString, found);
        const QString path = loggedDatabase();
        // The millisecond timestamp keeps each data row's anchor file new.
        const QString anchor = testenv::tempDir() + "/anchor-" + QString::number(QDateTime::currentMSecsSinceEpoch());
        QString out;
        QCOMPARE(crvadmin({"audit", "seal", "--db", path, "--anchor", anchor}, &out), 0);
        QVERIFY2(out.contains("Seal 1 is kept in"), qPrintable(out));
        qint64 victim = 0, last = 0;
        {
            shelldb::Sql sql(path);
            // The first seal must cover the whole sequence, so last equals the sequence's current
            // value.
            last = number(sql, "SELECT MAX(LAST_ID) FROM AUDIT_SEAL");
            QCOMPARE(last, number(sql, "SELECT GEN_ID(SEQ_AUDIT_LOG, 0) FROM RDB$DATABASE"));
            // Taking two below the newest ACTION_LIST row keeps the victim sealed and leaves rows
            // above it for the "AUDIT_ID > %1" case. The victim must also be above 1.
            victim = number(sql, "SELECT MAX(AUDIT_ID) FROM AUDIT_LOG WHERE TABLE_NAME = 'ACTION_LIST'") - 2;
            QVERIFY(victim > 1);
            const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
            // Placeholders are replaced in each statement, and the statements run in the order the
            // data row lists them.
            for (const QString &s : std::as_const(statements))
                sql.exec(QString(s)
                             .replace("%1", QString::number(victim))
                             .replace("%2", QString::number(last))
                             .replace("%3", tomorrow));
        }
        // Only the row that clears the seals seals again, so that verify without the anchor sees a
        // consistent trail.
        if (sealAgain) QCOMPARE(crvadmin({"audit", "seal", "--db", path}, &out), 0);
        found.replace("%1", QString::number(victim)).replace("%2", QString::number(last));
        // When the expected exit is 0, verify reports the trail whole, so its text is checked only
        // for nonzero exits.
        QCOMPARE(crvadmin({"audit", "verify", "--db", path}, &out), exitWithoutAnchor);
        if (exitWithoutAnchor != 0) QVERIFY2(out.contains(found), qPrintable(out));
        // With the anchor, every row's tampering must be found and reported as NOT whole.
        QCOMPARE(crvadmin({"audit", "verify", "--db", path, "--anchor", anchor}, &out), 1);
        QVERIFY2(out.contains(found), qPrintable(out));
        QVERIFY2(out.contains("The audit trail is NOT whole"), qPrintable(out));
    }

    // The anchor file takes seals only: another file is never replaced, and a seal already
    // kept is not written twice.
    void anchorFileHoldsSealsOnly()
    {
        const QString path = loggedDatabase();
        const QString other = testenv::tempDir() + "/notes-" + QString::number(QDateTime::currentMSecsSinceEpoch());
        {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("my notes\n");
        }
        QString out;
        // An anchor whose first line is not a seal is refused with exit 1. The check after it
        // confirms the file was not rewritten.
        QCOMPARE(crvadmin({"audit", "seal", "--db", path, "--anchor", other}, &out), 1);
        QVERIFY2(out.contains("line 1 is not a seal"), qPrintable(out));
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("my notes\n"));
        QCOMPARE(crvadmin({"audit", "verify", "--db", path, "--anchor", other}, &out), 1);
        // Naming the database itself as the anchor gives exit 2, a different code from a finding.
        QCOMPARE(crvadmin({"audit", "seal", "--db", path, "--anchor", path}, &out), 2);

        // A name that does not exist yet, so the first seal creates the file.
        const QString anchor = other + ".seals";
        QCOMPARE(crvadmin({"audit", "seal", "--db", path, "--anchor", anchor}), 0);
        // The second seal finds nothing new, and the anchor still holds one line after two seal
        // runs.
        QCOMPARE(crvadmin({"audit", "seal", "--db", path, "--anchor", anchor}, &out), 0);
        QVERIFY2(out.startsWith("Nothing new to seal"), qPrintable(out));
        QFile a(anchor);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll().count('\n'), 1);
        QCOMPARE(crvadmin({"audit", "verify", "--db", path, "--anchor", anchor}, &out), 0);
        // verify reports how many of the anchor's seals match the database's.
        QVERIFY2(out.contains("1 of 1 seals of the anchor file match"), qPrintable(out));
    }

    // Two users on the server: a seal leaves the numbers of a change still open to a later seal,
    // and a user's forged rollback note explains nothing.
    void sealWaitsForOpenChanges()
    {
        REQUIRE_SERVER();
        // The server copy gets a second login besides the owner. The writer and closing
        // attachments use it, and the owner attachment uses the sysdba password.
        const QString file = shelldb::serverCopy();
        shelldb::serverUser(file, "CRVSEALSYS", "pw5", "SYSUSER");
        const fb::ConnectParams user{"CRVSEALSYS", "pw5", "SYSUSER"};
        fb::Attachment owner;
        owner.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
        // Runs one statement in its own transaction and commits it.
        auto exec = [](fb::Attachment &att, const QString &sql) {
            fb::Transaction tx(att);
            att.executeImmediate(tx, sql);
            tx.commit();
        };
        exec(owner, "UPDATE OPTIONS SET LOG = 'Yes'");
        fb::Attachment writer, closing;
        writer.attach(testenv::serverPath(file), user);
        closing.attach(testenv::serverPath(file), user);
        {
            fb::Transaction tx(writer);
            // The forged context variables and the change are rolled back together. The rollback
            // is the unused number that verify later counts.
            att_forge(writer, tx);
            tx.rollback();
        }
        // open stays uncommitted across the first seal, so its numbers are taken but have no
        // visible row yet.
        fb::Transaction open(writer);
        writer.executeImmediate(open, "UPDATE ACTION_LIST SET NOTES = 'still open' WHERE ACTION_NBR = 2");
        exec(closing, "UPDATE ACTION_LIST SET NOTES = 'committed' WHERE ACTION_NBR = 3");

        const AuditSeal::Sealed first = AuditSeal::seal(closing);
        // The first seal reports those open numbers as pending instead of sealing past them as
        // removed.
        QVERIFY(first.pending > 0);
        open.commit();
        // Once open commits, the next seal covers its row and leaves nothing pending.
        const AuditSeal::Sealed second = AuditSeal::seal(closing);
        QCOMPARE(second.pending, 0);
        AuditSeal::Report r = AuditSeal::verify(owner);
        QVERIFY(r.findings.isEmpty());
        QCOMPARE(r.unsealed, 0);
        // unused counts the rolled back change from the forged session above.
        QVERIFY(r.unused > 0); // the rolled back change

        // Still, the owner's removal is found: the forged note counts for nothing.
        qint64 gone = 0;
        {
            fb::Transaction tx(owner);
            // This is the row written by the change that was still open at the first seal.
            fb::Statement st(tx, "SELECT MAX(AUDIT_ID) FROM AUDIT_LOG WHERE NEW_VALUE = 'still open'");
            st.execute();
            gone = st.value(0).toLongLong();
        }
        QVERIFY(gone > 0);
        exec(owner, QString("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT_PURGE', '1'); "
                            "DELETE FROM AUDIT_LOG WHERE AUDIT_ID = %1; END")
                        .arg(gone));
        r = AuditSeal::verify(owner);
        // Exactly one finding, of kind Removed, starting at the deleted row.
        QCOMPARE(r.findings.size(), 1);
        QCOMPARE(r.findings.first().kind, AuditSeal::Finding::Removed);
        QCOMPARE(r.findings.first().first, gone);
        writer.detach();
        closing.detach();
        owner.detach();
    }

    // The program seals what its session wrote when it closes.
    void closingTheDatabaseSeals()
    {
        const QString path = loggedDatabase();
        TDMod dm;
        // runCommand wraps the connect. The change below goes through a separate connection while
        // dm stays attached.
        QVERIFY(runCommand([&] { dm.ConnectDatabase(path); }));
        {
            shelldb::Sql sql(path);
            sql.exec("UPDATE ACTION_LIST SET NOTES = 'before closing' WHERE ACTION_NBR = 1");
        }
        // Detaching is what seals. Afterwards the latest seal must reach the sequence's current
        // value.
        dm.detach();
        shelldb::Sql sql(path);
        QCOMPARE(number(sql, "SELECT MAX(LAST_ID) FROM AUDIT_SEAL"),
                 number(sql, "SELECT GEN_ID(SEQ_AUDIT_LOG, 0) FROM RDB$DATABASE"));
    }

private:
    // A session sets the numbers the rollback note once came from, changes a row and rolls back.
    static void att_forge(fb::Attachment &att, fb::Transaction &tx)
    {
        // Sets the numbers the rollback note once came from, covering 1 to 999999999, in the
        // session's own transaction before the change.
        att.executeImmediate(tx, "EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT_FIRST', 1); "
                                 "RDB$SET_CONTEXT('USER_TRANSACTION', 'CRV_AUDIT_LAST', 999999999); END");
        att.executeImmediate(tx, "UPDATE ACTION_LIST SET NOTES = 'undone' WHERE ACTION_NBR = 1");
    }

    // Temporary directory used as XDG_CONFIG_HOME; it lives as long as the test object.
    QTemporaryDir m_config;
};

// A hand-written main replaces QTEST_MAIN so that writer mode can run without starting QTest.
int main(int argc, char **argv)
{
    // Writer mode needs exactly "--writer PATH" and returns before any application object is made.
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0) return writer(QString::fromLocal8Bit(argv[2]));
    // QTest::qExec sees the same arguments, so any other arguments go to QTest as usual.
    QCoreApplication app(argc, argv);
    TestAuditSeal t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_auditseal.moc"
