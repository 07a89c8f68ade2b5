// "crvadmin upgrade" stopped at every step, by an error or by a kill: the database is still the
// old one, whole and sound, and the next run finishes the upgrade.
#include "FullDisk.h"
#include "RunTool.h"
#include "ShellTestDb.h"
#include "data/DatabaseCreator.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// First column of the first row as an int, in a transaction of its own; -1 when there is no row,
// while a NULL value gives 0 from QVariant::toInt.
int intValue(fb::Attachment &att, const QString &sql)
{
    fb::Transaction tx(att);
    int v = -1;
    {
        fb::Statement st(tx, sql);
        st.open();
        if (st.fetch()) v = st.value(0).toInt();
        st.close();
    }
    tx.commit();
    return v;
}

// All statements share one transaction and are committed together; an error throws before commit
// is reached.
void execute(fb::Attachment &att, const QStringList &statements)
{
    fb::Transaction tx(att);
    for (const QString &sql : statements)
        att.executeImmediate(tx, sql);
    tx.commit();
}

// Tables with their columns, constraints, indexes and triggers, as one text to compare.
QString schemaFingerprint(fb::Attachment &att)
{
    QStringList parts;
    fb::Transaction tx(att);
    // Five catalogue queries, each ordered by its only column, so two databases with the same
    // objects give the same text whatever order they were made in. INTEG_ constraints and RDB$
    // indexes have names the server makes up, which differ between databases; privileges are taken
    // only for the listed relations and procedures.
    for (const char *sql :
         {"SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
          "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
          "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
          "SELECT TRIM(RDB$CONSTRAINT_NAME) || ' ' || TRIM(RDB$CONSTRAINT_TYPE) FROM RDB$RELATION_CONSTRAINTS "
          "WHERE RDB$CONSTRAINT_NAME NOT STARTING WITH 'INTEG_' ORDER BY 1",
          "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
          "AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1",
          "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
          "SELECT TRIM(RDB$USER) || ' ' || TRIM(RDB$PRIVILEGE) || ' ' || TRIM(RDB$RELATION_NAME) "
          "FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME IN ('SKILL_REQUIREMENT', 'TASK_SKILL', 'ATTACHMENT', "
          "'RETENTION_RULE', 'P_AUDIT_REDACT', 'AUDIT_REDACTED', 'AUDIT_REDACT_ROW') "
          "ORDER BY 1"}) {
        fb::Statement st(tx, QLatin1String(sql));
        st.open();
        while (st.fetch())
            parts << st.value(0).toString();
        st.close();
    }
    tx.commit();
    // Joined with newlines so that a mismatch can be split back into lines and compared line by
    // line.
    return parts.join(QLatin1Char('\n'));
}

// Thrown by the step hook; a type of its own, so the test catches only the stop it injected and no
// fb::Error.
struct StopHere
{
    int step;
};

} // namespace

class TstUpgrade : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_old; // a database of the first schema version, with a record
    // Count of user relations, generators and triggers in the seeded old database, taken in
    // initTestCase; static because verifyOld is static.
    static inline int m_oldObjects = 0;

    // Removes an earlier copy and its ".upgrade-part" first, since QFile::copy does not overwrite
    // and a leftover part file would be counted against the run; returns an empty string when the
    // copy fails.
    QString freshCopy(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        QFile::remove(path + ".upgrade-part");
        if (!QFile::copy(m_old, path)) return {};
        return path;
    }

    // What a finished upgrade gives: the current version, the record kept, changes logged.
    static void verifyUpgraded(const QString &path)
    {
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        // The current version, and the Stores department added in initTestCase still there.
        QCOMPARE(DatabaseCreator::schemaVersion(att), DatabaseCreator::kSchemaVersion);
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM DEPARTMENT WHERE DEPARTMENT_NAME = 'Stores'"), 1);
        // The reminder settings' one row, with its defaults, and the sends logged though logging is off.
        QCOMPARE(intValue(att, "SELECT LEAD_ACTIONS + ESCALATE_AFTER FROM REMINDER_SETTINGS WHERE SETTINGS_ID = 1"),
                 21);
        // The REMINDER_SENT insert must be logged with no OPTIONS row yet.
        execute(att, {"INSERT INTO REMINDER_SENT (RECIPIENT, STATUS) VALUES ('a@example.org', 'Sent')"});
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM AUDIT_LOG WHERE TABLE_NAME = 'REMINDER_SENT'") > 0, true);
        // An OPTIONS row with LOG 'Yes' goes in first, so the department insert after it must be
        // logged.
        execute(att, {"INSERT INTO OPTIONS (LOG) VALUES ('Yes')",
                      "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Workshop')"});
        QVERIFY(intValue(att, "SELECT COUNT(*) FROM AUDIT_LOG WHERE TABLE_NAME = 'DEPARTMENT'") > 0);
        // The RIDDOR decision: its columns, the list without decided accidents, the trail logging it.
        execute(att, {"INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (1, CURRENT_DATE)",
                      "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) "
                      "VALUES (1, 'Someone', 'A fatality')"});
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM OUTSTANDING_RIDDOR WHERE NOTIFY = 'Without delay'"), 1);
        execute(att, {"UPDATE ACCIDENT SET RIDDOR_DECISION_REASON = 'Not caused by a work activity', "
                      "RIDDOR_DECIDED_CATEGORY = 'Death', HSE_REFERENCE = 'REF-1' WHERE ACCIDENT_NBR = 1"});
        // A decided accident leaves OUTSTANDING_RIDDOR.
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM OUTSTANDING_RIDDOR"), 0);
        // The statement does not set RIDDOR_DECIDED_BY; the database fills it with the current
        // user.
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM ACCIDENT WHERE RIDDOR_DECIDED_BY = CURRENT_USER"), 1);
        // Exactly one UPDATE entry for each of the three changed columns.
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM AUDIT_LOG WHERE TABLE_NAME = 'ACCIDENT' AND OPERATION = 'UPDATE' AND COLUMN_NAME IN "
                               "('RIDDOR_DECISION_REASON', 'RIDDOR_DECIDED_CATEGORY', 'HSE_REFERENCE')"),
                 3);
        // No retention rule until one is set; the rules and the consent answers are logged.
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM RETENTION_RULE"), 0);
        execute(att, {"INSERT INTO RETENTION_RULE (KIND, YEARS) VALUES ('accident', 3)",
                      "UPDATE ACCIDENT_INJURED_PERSON SET CONSENT_SAFETY_REPS = 'Yes' WHERE ACCIDENT_NBR = 1"});
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM AUDIT_LOG WHERE TABLE_NAME = 'RETENTION_RULE'") > 0, true);
        QCOMPARE(intValue(att, "SELECT COUNT(*) FROM AUDIT_LOG WHERE COLUMN_NAME = 'CONSENT_SAFETY_REPS' "
                               "AND OPERATION = 'UPDATE'"),
                 1);
        // The trail's redaction: a listed row loses its value, one entry says so, and nothing else
        // may change a row afterwards.
        const int row = intValue(att, "SELECT MIN(AUDIT_ID) FROM AUDIT_LOG WHERE COLUMN_NAME = 'CONSENT_SAFETY_REPS' "
                                        "AND OPERATION = 'UPDATE'");
        // The row is listed and the procedure run for kind 'accident', key '1' in the same
        // transaction.
        execute(att, {QStringLiteral("INSERT INTO AUDIT_REDACT_ROW (AUDIT_ID, OLD_GOES, NEW_GOES) VALUES (%1, 1, 1)")
                          .arg(row),
                      "EXECUTE PROCEDURE P_AUDIT_REDACT 'accident', '1'"});
        // That entry must be marked REDACTED_BY = 1 with its new value replaced.
        QCOMPARE(intValue(att, QStringLiteral("SELECT COUNT(*) FROM AUDIT_LOG WHERE AUDIT_ID = %1 AND REDACTED_BY = 1 "
                                              "AND NEW_VALUE = '[redacted]'")
                                   .arg(row)),
                 1);
        QCOMPARE(intValue(att, "SELECT ROWS_REDACTED FROM AUDIT_REDACTED WHERE RECORD_KEY = '1'"), 1);
        // Any later change to a redacted entry must raise an error.
        QVERIFY_THROWS_EXCEPTION(fb::Error,
                                 execute(att, {"UPDATE AUDIT_LOG SET NEW_VALUE = 'again' WHERE REDACTED_BY = 1"}));
        // Detached so this process no longer holds the file when gfix or crvadmin use it next.
        att.detach();
    }

    // The old database whole: its version, its record, nothing of the next version half-made.
    static void verifyOld(const QString &path, const QString &what)
    {
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        // Every file checked here is a copy of m_old, a version 1 database.
        QVERIFY2(DatabaseCreator::schemaVersion(att) == 1, qPrintable(what));
        QVERIFY2(intValue(att, "SELECT COUNT(*) FROM DEPARTMENT WHERE DEPARTMENT_NAME = 'Stores'") == 1, qPrintable(what));
        // The same sum as in initTestCase; a higher count means objects of the next version were
        // left behind.
        QVERIFY2(intValue(att, "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0) + "
                               "(SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0) + "
                               "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0) FROM RDB$DATABASE") ==
                     m_oldObjects,
                 qPrintable(what + ": objects of the next version are there"));
        att.detach();
    }

    // The engine's own check of every page and index, system tables included.
    void verifyPages(const QString &path, const QString &what)
    {
        // -v -full checks every page and index; -n only reports and changes nothing. A sound file
        // gives exit code 0 and no output at all.
        const testenv::ToolRun r = run("gfix", {"-v", "-full", "-n", "-user", "SYSDBA", "-password", "masterkey", path});
        QVERIFY2(r.exitCode == 0 && r.out.trimmed().isEmpty() && r.err.trimmed().isEmpty(),
                 qPrintable(what + ": " + r.out + r.err));
    }

    testenv::ToolRun run(const QString &program, const QStringList &args)
    {
        // Each tool gets a config directory inside the temporary directory, so nothing it reads or
        // writes there comes from the user's own config.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        return testenv::runProgram(program, args, env);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_old = shelldb::olderSchema(1);
        fb::Attachment att;
        att.attach(m_old, testenv::sysdba());
        // The record that verifyUpgraded and verifyOld look for; the object count is taken after
        // it, which an insert does not change.
        execute(att, {"INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Stores')"});
        m_oldObjects = intValue(att, "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0) + "
                                     "(SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0) + "
                                     "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0) FROM RDB$DATABASE");
        att.detach();
    }

    // Only m_old needs removing; the copies go with m_dir.
    void cleanupTestCase() { QFile::remove(m_old); }
    // Cleared after every test, so a throwing hook left by a failed test cannot reach the next
    // one.
    void cleanup() { DatabaseCreator::setUpgradeStepHook({}); }

    // Stopped after each step in turn, by an error (the run cleans up) and by a kill (it
    // cannot): the file is the old database, whole and sound, and a second run, through a
    // link, finishes it. The steps are counted, so versions added later are covered too.
    void stoppedAtEveryStepThenFinished()
    {
        // A first, full run counts the steps with a hook that throws nothing.
        int steps = 0;
        {
            const QString path = freshCopy("count.fdb");
            DatabaseCreator::setUpgradeStepHook([&steps](int) { ++steps; });
            // upgradeFile returns the version it started from, here 1.
            QCOMPARE(DatabaseCreator::upgradeFile(path), 1);
            DatabaseCreator::setUpgradeStepHook({});
            verifyUpgraded(path);
        }
        // The copy, a script, the version's own code, the copy on disk.
        QVERIFY2(steps >= 4, qPrintable(QString::number(steps)));

        // Every step number is tried in both ways, so 2 × steps stopped runs.
        for (const char *how : {"error", "kill"}) {
            for (int k = 1; k <= steps; ++k) {
                const QString what = QStringLiteral("%1 after step %2").arg(QLatin1String(how)).arg(k);
                const QString path = freshCopy(QStringLiteral("stopped-%1-%2.fdb").arg(QLatin1String(how)).arg(k));
                QVERIFY(!path.isEmpty());
                if (QLatin1String(how) == QLatin1String("error")) {
                    // The hook throws at step k only; StopHere has to leave upgradeFile for
                    // stopped to become true.
                    DatabaseCreator::setUpgradeStepHook([k](int step) {
                        if (step == k) throw StopHere{step};
                    });
                    bool stopped = false;
                    try {
                        DatabaseCreator::upgradeFile(path);
                    } catch (const StopHere &) {
                        stopped = true;
                    }
                    DatabaseCreator::setUpgradeStepHook({});
                    QVERIFY2(stopped, qPrintable(what));
                    QVERIFY2(!QFile::exists(path + ".upgrade-part"), qPrintable(what));
                } else {
                    // The helper is given the file and the step number; exit code 3 is required,
                    // and any other code fails the row.
                    const testenv::ToolRun r = run(QCoreApplication::applicationDirPath() + "/upgrade_stopper",
                                                   {path, QString::number(k)});
                    QVERIFY2(r.exitCode == 3, qPrintable(what + ": " + r.err));
                }
                verifyOld(path, what);
                verifyPages(path, what);
                // A QVERIFY inside verifyOld or verifyPages leaves only that helper, so the loop
                // is ended here after a failure.
                if (QTest::currentTestFailed()) return;

                // The second run goes through a symbolic link; the link must still be one
                // afterwards, so the file it points to was changed and not the link.
                const QString link = path + ".link";
                QVERIFY(QFile::link(path, link));
                const testenv::ToolRun again = run(testenv::binDir() + "/crvadmin", {"upgrade", link});
                QVERIFY2(again.exitCode == 0, qPrintable(what + ": " + again.err));
                QVERIFY2(again.out.contains(QStringLiteral("from schema version 1 to %1").arg(DatabaseCreator::kSchemaVersion)),
                         qPrintable(what + ": " + again.out));
                QVERIFY(QFileInfo(link).isSymLink());
                QVERIFY2(!QFile::exists(path + ".upgrade-part"), qPrintable(what));
                verifyUpgraded(path);
                verifyPages(path, what);
            }
        }
    }

    // From each earlier version (also one that has no scripts of its own here) to the current one.
    void upgradedFromEveryEarlierVersion_data()
    {
        QTest::addColumn<int>("version");
        // One row per earlier version, 1 up to kSchemaVersion − 1.
        for (int v = 1; v < DatabaseCreator::kSchemaVersion; ++v)
            QTest::addRow("version %d", v) << v;
    }
    void upgradedFromEveryEarlierVersion()
    {
        QFETCH(int, version);
        // The name keeps each version's file apart.
        const QString path = shelldb::olderSchema(version, QStringLiteral("from-v%1").arg(version));
        {
            fb::Attachment att;
            att.attach(path, testenv::sysdba());
            execute(att, {"INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Stores')"});
            att.detach();
        }
        QCOMPARE(DatabaseCreator::upgradeFile(path), version);
        verifyUpgraded(path);
        QFile::remove(path);
    }

    // From each earlier version the upgrade gives what a new database has: the skill
    // requirements and the attachments with their constraints, triggers and grants included.
    void everyEarlierVersionGetsWhatANewOneHas_data()
    {
        QTest::addColumn<int>("version");
        for (int v = 1; v < DatabaseCreator::kSchemaVersion; ++v)
            QTest::addRow("from %d", v) << v;
    }
    void everyEarlierVersionGetsWhatANewOneHas()
    {
        QFETCH(int, version);
        const QString path = shelldb::olderSchema(version);
        QCOMPARE(DatabaseCreator::upgradeFile(path), version);
        fb::Attachment made, upgraded;
        // made is the database that a new installation gets.
        made.attach(shelldb::templatePath(false), testenv::sysdba());
        upgraded.attach(path, testenv::sysdba());
        const QString want = schemaFingerprint(made), got = schemaFingerprint(upgraded);
        // These checks make sure the expected text itself holds the new objects, so a short or
        // empty fingerprint cannot pass by matching an equally short one. Lines follow the query
        // formats, for example "SUPERVISOR U RETENTION_RULE" is user, privilege and relation.
        QVERIFY(want.contains("SKILL_REQUIREMENT.DEPARTMENT_KEY"));
        QVERIFY(want.contains("AT_TASK_SKILL"));
        QVERIFY(want.contains("AT_ATTACHMENT"));
        QVERIFY(want.contains("AK_ACCIDENT_INJURED_PERSON"));
        QVERIFY(want.contains("AK_PERSON D ATTACHMENT"));
        QVERIFY(want.contains("AT_RETENTION_RULE"));
        QVERIFY(want.contains("PERSON.LEFT_ON"));
        QVERIFY(want.contains("SUPERVISOR U RETENTION_RULE"));
        QVERIFY(want.contains("SUPERVISOR X P_AUDIT_REDACT"));
        QVERIFY(want.contains("AUDIT_LOG.REDACTED_BY"));
        // On a mismatch each line missing from either side is reported on its own, which is easier
        // to read than one long text.
        if (got != want) {
            const QStringList w = want.split('\n'), g = got.split('\n');
            for (const QString &line : w)
                QVERIFY2(g.contains(line), qPrintable("missing after the upgrade: " + line));
            for (const QString &line : g)
                QVERIFY2(w.contains(line), qPrintable("only after the upgrade: " + line));
        }
        execute(
            upgraded,
            {"INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('PAT Testing')",
             "INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) VALUES ('Electrician', 'PAT Testing')"});
        // The insert leaves DEPARTMENT_KEY out, and the upgraded column must then hold ''.
        QCOMPARE(intValue(upgraded, "SELECT COUNT(*) FROM SKILL_REQUIREMENT WHERE DEPARTMENT_KEY = ''"), 1);
        made.detach();
        upgraded.detach();
        QFile::remove(path);
    }

    // No room beside the database for the copy: the upgrade fails and leaves nothing behind.
    void fullDiskLeavesTheOldDatabase()
    {
        // Sized from the old file: for example a 4 194 304-byte file gives 4096 + 512 = 4608.
        testenv::SmallDisk disk(int(QFileInfo(m_old).size() / 1024) + 512);
        if (!disk.valid()) QSKIP("mounting a small file system needs root");
        const QString path = disk.filePath("old.fdb");
        QVERIFY(QFile::copy(m_old, path));
        // The filler takes the remaining room, so the copy beside the database cannot be written.
        disk.fill();
        const testenv::ToolRun r = run(testenv::binDir() + "/crvadmin", {"upgrade", path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("No space left on device"), qPrintable(r.err));
        // Only the filler and the database are left, so no ".upgrade-part" stayed behind.
        QCOMPARE(disk.entries(), (QStringList{"filler", "old.fdb"}));
        verifyOld(path, "full disk");
    }

    // Run by an account other than root: the owner's upgrade keeps the owner, the group (one
    // of the owner's other groups) and the mode; a member of the group who does not own the
    // file is refused before anything is done, told who can run it.
    void keepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<uint>("runAs");
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("the owner, the file in another of his groups") << 4242u << true;
        QTest::newRow("a member of the group") << 4545u << false;
    }
    void keepsOwnerGroupAndMode()
    {
        QFETCH(uint, runAs);
        QFETCH(bool, upgraded);
        // setpriv can only switch to other accounts when run as root.
        if (::geteuid() != 0) QSKIP("running as other accounts needs root");
        const uid_t owner = 4242;
        // The owner 4242 and a member 4545 both get 4343 as their only extra group; the file is
        // put in that group.
        const gid_t group = 4343;
        QTemporaryDir dir(QDir::tempPath() + "/crv-owner-XXXXXX");
        QVERIFY(dir.isValid());
        // A mode of 0777 lets an account that is not root create files in the directory, such as
        // the part file.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString path = dir.filePath("shared.fdb");
        QVERIFY(QFile::copy(m_old, path));
        const QByteArray file = QFile::encodeName(path);
        QCOMPARE(::chown(file.constData(), owner, group), 0);
        // Mode 0660 lets the group write the file, so the member could write it and must be
        // refused for not owning it.
        QCOMPARE(::chmod(file.constData(), 0660), 0);
        struct stat before{};
        // The inode taken before the run shows later whether the file was replaced.
        QCOMPARE(::stat(file.constData(), &before), 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        // HOME is moved into the temporary directory as well, so the tool does not write into
        // root's home.
        env.insert("HOME", dir.path());
        env.remove("FIREBIRD_LOCK");
        // Real and effective uid and gid become runAs, and the only extra group is 4343.
        const testenv::ToolRun r = testenv::runProgram(
            "setpriv", {QStringLiteral("--reuid=%1").arg(runAs), QStringLiteral("--regid=%1").arg(runAs),
                        QStringLiteral("--groups=%1").arg(group), "--", testenv::binDir() + "/crvadmin", "upgrade", path},
            env);
        struct stat after{};
        QCOMPARE(::stat(file.constData(), &after), 0);
        // Owner, group and mode must be the same after the run, whether it upgraded or refused.
        QCOMPARE(after.st_uid, owner);
        QCOMPARE(after.st_gid, group);
        QCOMPARE(after.st_mode & 07777, mode_t(0660));
        QVERIFY(!QFile::exists(path + ".upgrade-part"));
        if (upgraded) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            verifyUpgraded(path);
            return;
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("belongs to 4242") && r.err.contains("run the upgrade as 4242 or as root"),
                 qPrintable(r.err));
        // The same inode shows that the refused run never replaced the file.
        QCOMPARE(after.st_ino, before.st_ino);
        verifyOld(path, "refused");
    }

    // A database that is open cannot be swapped under its users: refused, left as it was.
    void refusesADatabaseInUse()
    {
        const QString path = freshCopy("in-use.fdb");
        fb::Attachment att;
        // This process keeps the file open while crvadmin runs and detaches only after it, before
        // verifyOld.
        att.attach(path, testenv::sysdba());
        const testenv::ToolRun r = run(testenv::binDir() + "/crvadmin", {"upgrade", path});
        att.detach();
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("is open in the program or on a server"), qPrintable(r.err));
        verifyOld(path, "in use");
        QVERIFY(!QFile::exists(path + ".upgrade-part"));
    }
};

QTEST_GUILESS_MAIN(TstUpgrade)
#include "tst_upgrade.moc"
