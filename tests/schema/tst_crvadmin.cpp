/*
 * Runs the crvadmin tool as a separate process through testenv::runTool and checks its exit code,
 * stdout and stderr for create, help and command-line mistakes. It also checks what each run
 * leaves on disk: the new database's tables, files that must not be overwritten or left behind,
 * and the MRU entries in the INI settings file. XDG_CONFIG_HOME points at one temporary folder
 * both for this process and for each tool run, so RecentDatabases here reads and writes the same
 * file as the tool. Exit code 2 marks a wrong command line, and 1 a failure while working, such as
 * an existing file or a missing folder.
 */
#include "FullDisk.h"
#include "RunTool.h"
#include "TestEnv.h"
#include "data/RecentDatabases.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The admin tool as a user runs it, and the recent-databases list it shares with the program.
class TstCrvAdmin : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    using Run = testenv::ToolRun;

    // Starts the tool with the system environment but its own XDG_CONFIG_HOME: the test's
    // temporary folder, unless configHome names another, which
    // rememberSaysWhenTheListCannotBeWritten uses to give a folder that cannot be made.
    Run crvadmin(const QStringList &args, const QString &configHome = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome.isEmpty() ? m_config.path() : configHome);
        return testenv::runTool("crvadmin", args, env);
    }

    // The INI file under the config folder where both the tool and RecentDatabases keep the MRU1,
    // MRU2, … entries.
    QString settingsFile() const { return m_config.path() + "/Velmora/CRV.conf"; }

private slots:
    void initTestCase()
    {
        // Every settings path depends on this folder, so without it the whole run stops here.
        QVERIFY(m_config.isValid());
        // This process reads the same settings file as the tool it starts.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void createsAnEmptyDatabase()
    {
        const QString path = testenv::newDatabasePath("admin");
        const Run r = crvadmin({"create", path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(QFile::exists(path));
        {
            fb::Attachment att;
            att.attach(path, testenv::sysdba());
            fb::Transaction tx(att);
            // One query gives two numbers: the rows of three data tables added together, which
            // must be 0 since create without --demo loads no sample, and a count of 1 showing that
            // the schema's stored procedure was made.
            fb::Statement st(tx, "SELECT (SELECT COUNT(*) FROM ORGANISATION) + (SELECT COUNT(*) FROM OPTIONS) + "
                                 "(SELECT COUNT(*) FROM PERSON), (SELECT COUNT(*) FROM RDB$PROCEDURES "
                                 "WHERE RDB$PROCEDURE_NAME = 'P_ACTION_LIST_SAVE') FROM RDB$DATABASE");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toInt(), 0);
            QCOMPARE(st.value(1).toInt(), 1);
        }
        // Without --remember, the settings file is either absent or has no MRU1 entry.
        QVERIFY(!QFile::exists(settingsFile()) || !QSettings(settingsFile(), QSettings::IniFormat).contains("MRU1"));
        QFile::remove(path);
    }

    // Each row runs with no options, then with --demo and --remember, so neither option makes the
    // tool overwrite a file.
    void refusesToOverwrite_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("plain") << QStringList{};
        QTest::newRow("demo and remember") << QStringList{"--demo", "--remember"};
    }
    void refusesToOverwrite()
    {
        QFETCH(QStringList, options);
        const QString path = testenv::newDatabasePath("taken");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("somebody's file");
        }
        const Run r = crvadmin(QStringList{"create", path} + options);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("already exists"), qPrintable(r.err));
        // The error is one line: exactly one newline in stderr.
        QCOMPARE(r.err.count('\n'), 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The existing file keeps its bytes unchanged.
        QCOMPARE(f.readAll(), QByteArray("somebody's file"));
        f.close();
        QFile::remove(path);
    }

    // No space left, in the engine's own create step or later: nothing stays behind, so the next
    // attempt fails for the same reason instead of "already exists".
    void createOnAFullDiskLeavesNothing_data()
    {
        QTest::addColumn<int>("kilobytes");
        QTest::newRow("engine's create") << 300;
        QTest::newRow("schema and samples") << 2000;
    }
    void createOnAFullDiskLeavesNothing()
    {
        QFETCH(int, kilobytes);
        // The small file system's size is chosen so space runs out at the step the row names.
        testenv::SmallDisk disk(kilobytes);
        // Mounting needs root, so without it the test is skipped rather than failed.
        if (!disk.valid()) QSKIP("mounting a small file system needs root");
        const QString path = disk.filePath("full.fdb");
        // Two attempts: had the first left a partial file, the second would report "already
        // exists" instead of no space.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const Run r = crvadmin({"create", path, "--demo"});
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains("could not create " + path) && r.err.contains("No space left on device"),
                     qPrintable(r.err));
            QVERIFY(!r.out.contains("Created"));
            // The file system holds no entries after each failed attempt.
            QCOMPARE(disk.entries(), QStringList());
        }
    }

    void rememberSaysWhenTheListCannotBeWritten()
    {
        // A settings folder below a plain file cannot be made, not even by root.
        const QString blocker = m_config.filePath("not-a-folder");
        {
            QFile f(blocker);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString path = testenv::newDatabasePath("unremembered");
        // The config home lies below a plain file, so the tool cannot make the settings folder; it
        // still creates the database and prints Created, then exits 1 naming the settings file it
        // could not write.
        const Run r = crvadmin({"create", path, "--remember"}, blocker + "/config");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.contains("Created"));
        QVERIFY(!r.out.contains("recent-databases list"));
        QVERIFY2(r.err.contains("the database was created, but the recent-databases list was not changed") &&
                     r.err.contains(blocker + "/config/Velmora/CRV.conf"),
                 qPrintable(r.err));
        QVERIFY(QFile::exists(path));
        QFile::remove(path);
    }

    // Each row gives arguments, the expected exit code and a piece of the stderr text: 2 for
    // arguments the tool rejects, 1 for a target folder that does not exist.
    void commandLineMistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A folder that does not exist under the temp dir; the test below also checks that the
        // tool does not make it.
        const QString missing = testenv::tempDir() + "/no-such-folder/new.fdb";
        QTest::newRow("nothing") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{"drop", "x.fdb"} << 2 << "unknown command drop";
        QTest::newRow("no path") << QStringList{"create"} << 2 << "needs the PATH";
        QTest::newRow("two paths") << QStringList{"create", "a.fdb", "b.fdb"} << 2 << "one PATH";
        QTest::newRow("unknown option") << QStringList{"create", "a.fdb", "--force"} << 2 << "unknown option --force";
        QTest::newRow("missing folder") << QStringList{"create", missing, "--demo"} << 1 << "does not exist";
    }
    void commandLineMistakes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run r = crvadmin(args);
        QCOMPARE(r.exitCode, exitCode);
        // Every error message starts with the tool's name and a colon.
        QVERIFY2(r.err.startsWith("crvadmin: ") && r.err.contains(message), qPrintable(r.err));
        // a.fdb is relative, so it would land in the current folder; no row may create it.
        QVERIFY(!QFile::exists("a.fdb"));
        QVERIFY(!QFile::exists(testenv::tempDir() + "/no-such-folder"));
    }

    // Help goes to stdout with exit 0 and shows the usage line, both options and the rule that a
    // file is never overwritten.
    void helpDescribesCreate()
    {
        const Run r = crvadmin({"--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("crvadmin create PATH [--demo] [--remember]"));
        QVERIFY(r.out.contains("--demo"));
        QVERIFY(r.out.contains("--remember"));
        QVERIFY(r.out.contains("never overwritten"));
    }

    void rememberPutsTheNewDatabaseFirst()
    {
        // Cleaned so that it compares equal, as a plain string, with what the tool writes to MRU1.
        const QString path = QDir::cleanPath(testenv::newDatabasePath("remembered"));
        {
            QSettings s(settingsFile(), QSettings::IniFormat);
            s.clear();
            s.setValue("MRU1", "/data/one.fdb");
            s.setValue("MRU2", path.toUpper());
            s.setValue("MRU3", "/data/three.fdb");
            s.setValue("MRU4", "/data/four.fdb");
        }
        // MRU2 holds the same path in upper case, so after create with --remember the new path
        // goes to MRU1, the upper-case copy is dropped as the same path, and the others keep their
        // order (one, three, four), leaving no MRU5.
        const Run r = crvadmin({"create", path, "--demo", "--remember"});
        QCOMPARE(r.exitCode, 0);
        QSettings s(settingsFile(), QSettings::IniFormat);
        QCOMPARE(s.value("MRU1").toString(), path);
        QCOMPARE(s.value("MRU2").toString(), QString("/data/one.fdb"));
        QCOMPARE(s.value("MRU3").toString(), QString("/data/three.fdb"));
        QCOMPARE(s.value("MRU4").toString(), QString("/data/four.fdb"));
        QVERIFY(!s.contains("MRU5"));
        QFile::remove(path);
    }

    // Uses the list class directly: it keeps at most four paths, newest first, and treats paths
    // that differ only in letter case as one.
    void recentDatabasesList()
    {
        QFile::remove(settingsFile());
        RecentDatabases recent;
        recent.load();
        QVERIFY(recent.paths().isEmpty());
        for (const char *p : {"/a.fdb", "/b.fdb", "/c.fdb", "/d.fdb", "/e.fdb"})
            recent.add(p);
        // Five adds, four kept: /a.fdb, the oldest, falls off the end.
        QCOMPARE(recent.paths(), (QStringList{"/e.fdb", "/d.fdb", "/c.fdb", "/b.fdb"}));
        // The same path in other letter case counts once and shows the newer spelling.
        recent.add("/C.FDB");
        QCOMPARE(recent.paths(), (QStringList{"/C.FDB", "/e.fdb", "/d.fdb", "/b.fdb"}));
        QVERIFY(recent.save());

        // Saving a shorter list must also remove old entries beyond it: MRU2, left over from the
        // four-entry save, is gone afterwards.
        RecentDatabases shorter;
        shorter.setPaths({"/only.fdb"});
        QVERIFY(shorter.save());
        RecentDatabases reread;
        reread.load();
        QCOMPARE(reread.paths(), (QStringList{"/only.fdb"}));
        QSettings s(settingsFile(), QSettings::IniFormat);
        QVERIFY(!s.contains("MRU2"));
    }
};

QTEST_GUILESS_MAIN(TstCrvAdmin)
#include "tst_crvadmin.moc"
