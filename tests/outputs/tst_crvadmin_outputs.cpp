// Every file crvadmin writes, as an administrator names it: the database under another name,
// devices, a full disk.
#include "FullDisk.h"
#include "RunTool.h"
#include "ShellTestDb.h"
#include "TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened, so two
// unreadable files compare equal; the tests compare a database's digest before and after a run to
// show not one byte changed.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

// Reads the whole file, or gives an empty array if it cannot be opened; used to show the older
// file's content survived exactly.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The command line that writes to target, for each command that writes a file.
QStringList commandLine(const QString &command, const QString &db, const QString &target)
{
    // Each command gets its own flag for the file it writes, either --out or --csv; report and
    // list also name what they print, ppReportActList and pFIBDataSetAction.
    if (command == "report") return {"report", "ppReportActList", "--db", db, "--out", target};
    if (command == "export") return {"export", "--db", db, "--out", target, "--all"};
    if (command == "list") return {"list", "pFIBDataSetAction", "--db", db, "--out", target};
    // Any command name not matched above, audit included, gets the audit line.
    return {"audit", "--db", db, "--csv", target};
}

// Adds one row per writing command, named like "full disk, export"; the caller must have added the
// "command" column first.
void addCommandRows(const char *what)
{
    for (const char *command : {"report", "export", "audit", "list"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(command))))
            << QString::fromLatin1(command);
}

} // namespace

// Runs the built crvadmin as a child process against copies of the sample database and temporary
// files, devices, FIFOs and small mounted file systems, then checks the exit code, the error text
// and what is left on disk.
class TstCrvAdminOutputs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Path of the sample database, set once in initTestCase; tests that check its bytes afterwards
    // work on a copy instead.
    QString m_demo;

    // Points XDG_CONFIG_HOME at the test's own temporary directory so crvadmin reads and writes no
    // real user configuration; an empty workingDir is passed through unchanged.
    testenv::ToolRun crvadmin(const QStringList &args, const QString &workingDir = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_config.path());
        return testenv::runProgram(testenv::binDir() + "/crvadmin", args, env, workingDir);
    }

private slots:
    void initTestCase()
    {
        // The config directory must exist before any run uses it as XDG_CONFIG_HOME.
        QVERIFY(m_config.isValid());
        m_demo = shelldb::templatePath(true);
    }

    // The database named as the file to write, in every spelling, by every command: refused,
    // and the database is byte for byte what it was.
    void refusesTheDatabaseHoweverNamed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("spelling");
        // Five spellings times four commands gives 20 rows.
        for (const char *spelling : {"same path", "dot-dot", "symbolic link", "/proc/self/cwd", "hard link"}) {
            for (const char *command : {"report", "export", "audit", "list"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(spelling), QLatin1String(command))))
                    << QString::fromLatin1(command) << QString::fromLatin1(spelling);
        }
    }
    void refusesTheDatabaseHoweverNamed()
    {
        QFETCH(QString, command);
        QFETCH(QString, spelling);
        QTemporaryDir dir;
        const QString db = dir.filePath("db.fdb");
        QVERIFY(QFile::copy(m_demo, db));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // With no spelling matched, the target is the database path itself ("same path").
        QString target = db;
        if (spelling == "dot-dot") target = dir.filePath("sub/../db.fdb");
        if (spelling == "symbolic link") {
            target = dir.filePath("l.xml");
            QVERIFY(QFile::link(db, target));
        }
        // This path names the database only because the run below sets crvadmin's working
        // directory to dir, which /proc/self/cwd resolves to inside that process.
        if (spelling == "/proc/self/cwd") target = "/proc/self/cwd/db.fdb";
        if (spelling == "hard link") {
            target = dir.filePath("hard.xml");
            // A hard link shares the database's inode under another name, so only a check of the
            // file itself, not of its path, can tell them apart.
            QCOMPARE(::link(QFile::encodeName(db).constData(), QFile::encodeName(target).constData()), 0);
        }
        const QByteArray before = digest(db);
        // The listing includes system entries, so any temporary file, or a link removed or added,
        // shows up in the comparison afterwards.
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        const testenv::ToolRun r = crvadmin(commandLine(command, db, target), dir.path());
        // Exit code 2 marks a refused command line, unlike 1, which the other tests get for a
        // failed write.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("the database itself"), qPrintable(r.err));
        QCOMPARE(digest(db), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), entries);
    }

    // A device is written, never replaced by a plain file: one that takes the bytes, one that
    // fails every write.
    void writesDevicesInPlace_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("minor"); // 3 null, 7 full
        for (const char *command : {"report", "export", "audit", "list"}) {
            QTest::newRow(qPrintable(QStringLiteral("null device, %1").arg(QLatin1String(command))))
                << QString::fromLatin1(command) << 3;
            QTest::newRow(qPrintable(QStringLiteral("full device, %1").arg(QLatin1String(command))))
                << QString::fromLatin1(command) << 7;
        }
    }
    void writesDevicesInPlace()
    {
        QFETCH(QString, command);
        QFETCH(int, minor);
        QTemporaryDir dir;
        const QString node = dir.filePath("devnode");
        // Major 1 with the row's minor makes a character device; without the privilege to create
        // one the row is skipped rather than failed.
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, minor)) != 0)
            QSKIP("making a device node needs root");

        const testenv::ToolRun r = crvadmin(commandLine(command, m_demo, node));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(node).constData(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
        // The same device number after the run shows the node was neither replaced by a plain file
        // nor by another device.
        QCOMPARE(st.st_rdev, makedev(1, minor));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"devnode"});
        // The null device swallows every byte, so the command succeeds; the full device fails each
        // write, so the command must exit 1 with the system's message.
        if (minor == 3) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains("No space left on device"), qPrintable(r.err));
        }
    }

    // A pipe is written as it is: the CSV arrives on standard output.
    void writesAPipe()
    {
        // The CSV goes to the tool's own standard output, read back in r.out, which must begin
        // with the header row.
        const testenv::ToolRun r = crvadmin({"audit", "--db", m_demo, "--csv", "/dev/stdout"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.startsWith("AUDIT_ID,CHANGED_ON,"), qPrintable(r.out));
    }

    // Another Firebird database named as the file to write is not replaced by the output either.
    void refusesAnotherDatabase_data()
    {
        QTest::addColumn<QString>("command");
        addCommandRows("another database");
    }
    void refusesAnotherDatabase()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QString other = dir.filePath("other.fdb");
        QVERIFY(QFile::copy(shelldb::templatePath(false), other));
        const QByteArray before = digest(other);
        // Here the database to read is the sample and the target is a second, separate database
        // copy.
        const testenv::ToolRun r = crvadmin(commandLine(command, m_demo, other), dir.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("is a Firebird database"), qPrintable(r.err));
        QCOMPARE(digest(other), before);
        // Only the untouched other.fdb may remain: no temporary or partial output beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"other.fdb"});
    }

    // What a command writes to standard output is checked to the end, closing included: a device
    // that takes nothing, or a file on a full disk, fails the command.
    void standardOutputIsChecked_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("fullDisk");
        for (bool full : {false, true}) {
            const char *where = full ? "full disk" : "/dev/full";
            // Four command lines, each once against /dev/full and once against a file on a full
            // disk: eight rows.
            QTest::newRow(qPrintable(QStringLiteral("due, %1").arg(QLatin1String(where))))
                << QStringList{"due", "--db", "DB"} << full;
            QTest::newRow(qPrintable(QStringLiteral("due --csv, %1").arg(QLatin1String(where))))
                << QStringList{"due", "--db", "DB", "--csv"} << full;
            QTest::newRow(qPrintable(QStringLiteral("audit verify, %1").arg(QLatin1String(where))))
                << QStringList{"audit", "verify", "--db", "DB"} << full;
            QTest::newRow(qPrintable(QStringLiteral("help, %1").arg(QLatin1String(where)))) << QStringList{"--help"}
                                                                                              << full;
        }
    }
    void standardOutputIsChecked()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, fullDisk);
        // Only entries that are exactly "DB" are replaced by the sample database path; "--db" does
        // not match the anchored pattern.
        args.replaceInStrings(QRegularExpression("^DB$"), m_demo);
        QString target = QStringLiteral("/dev/full");
        std::unique_ptr<testenv::SmallDisk> disk;
        if (fullDisk) {
            disk = std::make_unique<testenv::SmallDisk>(64);
            if (!disk->valid()) QSKIP("mounting a small file system needs root");
            disk->fill();
            // Output goes to the filler file that used up the disk, so every byte written needs
            // space that is not there.
            target = disk->filePath("filler");
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_config.path());
        p.setProcessEnvironment(env);
        // Append keeps the filler's content; truncating it on open would free space and let the
        // writes succeed.
        p.setStandardOutputFile(target, QIODevice::Append);
        p.start(testenv::binDir() + "/crvadmin", args);
        QVERIFY(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // The same exit code and message are expected whether the failure comes from /dev/full or
        // from the full disk.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains("crvadmin: could not write to standard output: No space left on device"), qPrintable(err));
    }

    // Writing to a pipe nobody reads blocks; a signal still stops the command, with one line.
    void signalStopsABlockedWrite_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalStopsABlockedWrite()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString fifo = dir.filePath("nobody-reads");
        // Nothing ever opens this FIFO for reading, so crvadmin's opening or writing of it blocks.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_config.path());
        p.setProcessEnvironment(env);
        p.start(testenv::binDir() + "/crvadmin", commandLine("list", m_demo, fifo));
        QVERIFY(p.waitForStarted());
        // Still running after 1.5 seconds shows the command is blocked, not finished.
        QVERIFY(!p.waitForFinished(1500)); // blocked
        ::kill(pid_t(p.processId()), signal);
        const bool stopped = p.waitForFinished(20000);
        // A process the signal did not stop is killed so it does not outlive the test, and the
        // check below then fails.
        if (!stopped) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(stopped, "the signal did not stop it");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // NormalExit with 128 plus the signal number (143 for SIGTERM, 130 for SIGINT) shows
        // crvadmin caught the signal and exited itself instead of being killed by it.
        QCOMPARE(p.exitCode(), 128 + signal);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("crvadmin: stopped by %1; what was saved before stays saved\n")
                     .arg(QLatin1String(signal == SIGINT ? "SIGINT" : "SIGTERM")));
        // Only the FIFO remains, so nothing half written was left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"nobody-reads"});
    }

    // A database the account may only read, on a file system mounted read-only or as a file
    // that is read-only for that account: the message says which, not that a role is missing.
    void readOnlyDatabaseSaysSo_data()
    {
        QTest::addColumn<bool>("mount");
        QTest::addColumn<QString>("said");
        QTest::newRow("read-only mount") << true << "is on a read-only file system";
        QTest::newRow("read-only file") << false << "is read-only for this user";
    }
    void readOnlyDatabaseSaysSo()
    {
        QFETCH(bool, mount);
        QFETCH(QString, said);
        // Both rows need root: one remounts a file system, the other runs crvadmin under another
        // account.
        if (::geteuid() != 0) QSKIP("mounting and running as another account need root");
        // The disk is sized from the database: its size divided by 1024, plus 1024, so a
        // 10,485,760-byte file gives 11264.
        testenv::SmallDisk disk(int(QFileInfo(m_demo).size() / 1024) + 1024);
        if (!disk.valid()) QSKIP("mounting a small file system needs root");
        const QString db = disk.filePath("records.fdb");
        QVERIFY(QFile::copy(m_demo, db));
        QStringList prefix;
        if (mount) {
            // Remounts the file system holding the copy as read-only, while crvadmin still runs as
            // root.
            QCOMPARE(::mount(nullptr, QFile::encodeName(QFileInfo(db).absolutePath()).constData(), nullptr,
                             MS_REMOUNT | MS_RDONLY, nullptr),
                     0);
        } else {
            QCOMPARE(::chown(QFile::encodeName(db).constData(), 4242, 4242), 0);
            QCOMPARE(::chmod(QFile::encodeName(db).constData(), 0444), 0);
            // The file belongs to uid 4242 and is read-only for everyone; running through setpriv
            // as that uid and gid with no extra groups gives up root's rights, which would
            // otherwise get past the file mode.
            prefix = QStringList{"setpriv", "--reuid=4242", "--regid=4242", "--clear-groups", "--"};
        }
        const QByteArray before = digest(db);
        QTemporaryDir out;
        // The output directory must be writable by uid 4242, which keeps its config, home and
        // a.csv there.
        QCOMPARE(::chmod(QFile::encodeName(out.path()).constData(), 0777), 0);
        for (const QStringList &args : {QStringList{"due", "--db", db},
                                        QStringList{"list", "pFIBDataSetAction", "--db", db, "--out", out.filePath("a.csv")}}) {
            QStringList line = prefix;
            line << testenv::binDir() + "/crvadmin" << args;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", out.filePath("config"));
            env.insert("HOME", out.path());
            // FIREBIRD_LOCK is taken out of the environment crvadmin gets.
            env.remove("FIREBIRD_LOCK");
            // The first word is setpriv when switching accounts and crvadmin itself otherwise.
            const QString program = line.takeFirst();
            const testenv::ToolRun r = testenv::runProgram(program, line, env);
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(said), qPrintable(args.first() + ": " + r.err));
            // The message must name the read-only cause, not a missing role.
            QVERIFY2(!r.err.contains("Privilages"), qPrintable(r.err));
        }
        if (mount)
            QCOMPARE(::mount(nullptr, QFile::encodeName(QFileInfo(db).absolutePath()).constData(), nullptr, MS_REMOUNT, nullptr), 0);
        QCOMPARE(digest(db), before);
    }

    // On a full disk the older file stays whole, nothing is left beside it, and the command fails.
    void fullDiskKeepsTheOlderFile_data()
    {
        QTest::addColumn<QString>("command");
        addCommandRows("full disk");
    }
    void fullDiskKeepsTheOlderFile()
    {
        QFETCH(QString, command);
        testenv::SmallDisk disk(64);
        if (!disk.valid()) QSKIP("mounting a small file system needs root");
        const QString target = disk.filePath("older.out");
        const QByteArray older = "an older file the administrator keeps";
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(older), older.size());
        }
        disk.fill();
        const testenv::ToolRun r = crvadmin(commandLine(command, m_demo, target));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("No space left on device"), qPrintable(r.err));
        QCOMPARE(readAll(target), older);
        // Only the filler and the older file remain: no temporary output beside it.
        QCOMPARE(disk.entries(), (QStringList{"filler", "older.out"}));
    }
};

// The tests need no GUI, only child processes and files.
QTEST_GUILESS_MAIN(TstCrvAdminOutputs)
#include "tst_crvadmin_outputs.moc"
