// Headless printing as an administrator runs it: crvadmin report on a database file.
#include "CatalogueDb.h"
#include "FullDisk.h"
#include "PdfText.h"
#include "RunTool.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

// Runs the crvadmin tool as a separate process against one seeded copy of the sample database,
// made once in initTestCase. Each test checks the exit code, stdout and stderr, and the PDF the
// tool leaves, which is read back as text through pdftext.
class TstCrvAdminReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the sample database copy with 60 extra seeded actions, shared by the tests and
    // deleted in cleanupTestCase.
    QString m_db;

    using Run = testenv::ToolRun;

    // Each run gets XDG_CONFIG_HOME inside m_dir, so whatever settings the tool reads or writes
    // stay in the temporary folder and not in the user's own configuration.
    Run crvadmin(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        // Headless printing needs no display and no platform named by the caller.
        env.remove("QT_QPA_PLATFORM");
        // With the display variables gone as well, the tool cannot reach any display server, as on
        // a machine without one.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        return testenv::runTool("crvadmin", args, env);
    }

    // Output path for a name inside m_dir, e.g. out("actions") gives <m_dir>/actions.pdf; the same
    // name always gives the same path, so a test can read back what the tool wrote.
    QString out(const QString &name) const { return m_dir.filePath(name + ".pdf"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // manyActions(60) inserts rows "Seeded action 01" to "Seeded action 60";
        // printsAListAndItsPageCount relies on these rows, together with the sample actions,
        // filling exactly three pages.
        m_db = catalogue::demoFile(catalogue::manyActions(60));
    }

    // Only the database is removed here; m_dir and the PDFs in it go when the QTemporaryDir is
    // destroyed.
    void cleanupTestCase() { QFile::remove(m_db); }

    void printsAListAndItsPageCount()
    {
        const Run r = crvadmin({"report", "ppReportActList", "--db", m_db, "--out", out("actions")});
        QCOMPARE(r.exitCode, 0);
        // The message shows both streams, so a failure shows everything the tool said.
        QVERIFY2(r.out.contains("3 pages"), qPrintable(r.out + r.err));
        QCOMPARE(pdftext::pages(out("actions")), 3);
        QVERIFY(pdftext::page(out("actions"), 1).contains("Page 1 of 3"));
        // Without a page number, page() reads the whole document, so each of the 60 seeded rows
        // must appear exactly once across the three pages.
        QCOMPARE(pdftext::page(out("actions")).count("Seeded action"), 60);
    }

    void filterPrintsOnlyMatchingRows()
    {
        const Run r = crvadmin(
            {"report", "ppReportActList", "--db", m_db, "--out", out("on-hold"), "--filter", "STATUS = 'On Hold'"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("1 page"), qPrintable(r.out + r.err));
        const QStringList lines = pdftext::lines(out("on-hold"));
        // Table rows are the lines that start with a number and a space, which leaves out headings
        // and footers; exactly one row must match the filter.
        const QStringList rows = lines.filter(QRegularExpression("^\\d+ "));
        QCOMPARE(rows.size(), 1);
        // lines() squeezes whitespace, so the row's columns come back separated by single spaces.
        QVERIFY2(rows.first().startsWith("4 Repair welding set earth lead On Hold"), qPrintable(rows.first()));
    }

    void filterWithoutRowsPrintsTheNoDataPage()
    {
        const Run r = crvadmin(
            {"report", "ppReportOutSkill", "--db", m_db, "--out", out("none"), "--filter", "FULL_NAME = 'Nobody'"});
        // A filter that matches nothing is not an error: the run succeeds and prints a single
        // no-data page.
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("No data found for this report."));
        QCOMPARE(pdftext::pages(out("none")), 1);
        QVERIFY(pdftext::page(out("none")).contains("No data found for this report."));
    }

    void printsTheChosenRecord()
    {
        const Run r = crvadmin(
            {"report", "ppReportOrg", "--db", m_db, "--out", out("org"), "--record", "Harbour Engineering Ltd"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("1 page"), qPrintable(r.out + r.err));
        // pdfinfo reports the size of the single-record page, which must be US Letter.
        QCOMPARE(pdftext::info(out("org"), "Page size"), QString("612 x 792 pts (letter)"));
        QVERIFY(pdftext::page(out("org")).contains("Organisation Name: Harbour Engineering Ltd"));
    }

    // Columns: the arguments after "report", the exit code expected, and texts stderr must
    // contain. In these rows, 2 marks a command line the tool rejects, and 1 a run that fails on
    // the data or the file.
    void refusesWhatItCannotPrint_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("says");

        QTest::newRow("unknown report") << QStringList{"ppReportNothing"} << 2
                                        << QStringList{"no report named ppReportNothing", "ppReportActList",
                                                       "ppReportOrg"};
        QTest::newRow("unknown filter field")
            << QStringList{"ppReportActList", "--filter", "COLOUR = 'Red'"} << 2
            << QStringList{"COLOUR", "not a field", "ACTION_DESCRIPTION"};
        QTest::newRow("filter syntax") << QStringList{"ppReportActList", "--filter", "STATUS == 'On Hold'"} << 2
                                       << QStringList{"FIELD = 'value'"};
        // The non-ASCII field name must come back intact in the message.
        QTest::newRow("filter field with an accent")
            << QStringList{"ppReportActList", "--filter", QString::fromUtf8("STÄTUS = 'On Hold'")} << 2
            << QStringList{QString::fromUtf8("the filter names STÄTUS, which is not a field")};
        QTest::newRow("filter without field") << QStringList{"ppReportActList", "--filter", "'On Hold'"} << 2
                                              << QStringList{"FIELD = 'value'"};
        QTest::newRow("unknown record") << QStringList{"ppReportOrg", "--record", "Nobody Ltd"} << 1
                                        << QStringList{"no record with ORG_NAME Nobody Ltd"};
        QTest::newRow("record of a list") << QStringList{"ppReportActList", "--record", "1"} << 2
                                          << QStringList{"list report"};
        QTest::newRow("missing database") << QStringList{"ppReportActList", "--db", "/nonexistent/x.fdb"} << 1
                                          << QStringList{"no database file"};
        // With no arguments, the run gets only --db and --out, so the report name is missing and
        // the usage text names NAME.
        QTest::newRow("no name") << QStringList{} << 2 << QStringList{"NAME"};
    }

    void refusesWhatItCannotPrint()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, says);
        const QString pdf = out("refused");
        // Removed first, so its absence afterwards shows that this run wrote nothing.
        QFile::remove(pdf);
        QStringList line{"report"};
        line << args;
        // The shared database is added only when the row names none, so the missing-database row
        // keeps its own path.
        if (!args.contains("--db")) line << "--db" << m_db;
        line << "--out" << pdf;
        const Run r = crvadmin(line);
        QCOMPARE(r.exitCode, exitCode);
        for (const QString &s : says)
            QVERIFY2(r.err.contains(s), qPrintable(s + " not in: " + r.err));
        // No page-count summary may be printed when the run is refused.
        QVERIFY(!r.out.contains("page"));
        QVERIFY(!QFile::exists(pdf));
    }

    // The database named again as --out, in any spelling, is refused before anything is opened.
    void refusesTheDatabaseAsOutput_data()
    {
        // The column out is a path relative to a fresh folder; an empty value means the database's
        // own path.
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("makeLink"); // "symbolic", "hard" or none
        QTest::newRow("same path") << QString() << QString();
        // It ends in a slash, so the database name is appended: sub/../records.fdb, which leads
        // back to the database through the sub folder made below.
        QTest::newRow("other spelling") << "sub/../" << QString();
        QTest::newRow("symbolic link") << "link.fdb" << "symbolic";
        QTest::newRow("hard link") << "hard.fdb" << "hard";
    }
    void refusesTheDatabaseAsOutput()
    {
        QFETCH(QString, out);
        QFETCH(QString, makeLink);
        // A copy in its own folder, so the links made here never touch m_db or m_dir.
        QTemporaryDir dir;
        const QString db = dir.filePath("records.fdb");
        QVERIFY(QFile::copy(m_db, db));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // "" gives records.fdb, "sub/../" gives sub/../records.fdb, and "link.fdb" stays link.fdb.
        QString target = dir.filePath(out.endsWith('/') ? out + "records.fdb" : out.isEmpty() ? "records.fdb" : out);
        if (makeLink == "symbolic") QVERIFY(QFile::link(db, target));
        // QFile::link makes a symbolic link, so the hard link comes from POSIX link(), which
        // returns 0 on success.
        if (makeLink == "hard")
            QCOMPARE(::link(QFile::encodeName(db).constData(), QFile::encodeName(target).constData()), 0);
        // A hash taken before and compared after catches any write to the database, even one that
        // keeps its size.
        const QByteArray before = digest(db);

        const Run r = crvadmin({"report", "ppReportActList", "--db", db, "--out", target});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("is the database itself"), qPrintable(r.err));
        QVERIFY(!r.out.contains("page"));
        QCOMPARE(digest(db), before);
        // The folder holds only the database, plus the link when one was made, so the refusal
        // created no file next to them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), makeLink.isEmpty() ? 1 : 2);
    }

    // A PDF that could not be written whole is a failure, and an older file stays as it was.
    void writeFailures_data()
    {
        QTest::addColumn<QString>("where"); // "device", "full disk" or "missing folder"
        QTest::addColumn<QString>("says");
        QTest::newRow("device without space") << "device" << "No space left on device";
        QTest::newRow("full disk over an older PDF") << "full disk" << "No space left on device";
        QTest::newRow("missing folder") << "missing folder" << "could not write";
    }
    // The target defaults to a file in a folder that does not exist; /dev/full fails every write
    // with "No space left on device"; the small disk holds an older PDF and is then filled, so the
    // new report cannot fit.
    void writeFailures()
    {
        QFETCH(QString, where);
        QFETCH(QString, says);
        std::unique_ptr<testenv::SmallDisk> disk;
        QString target = m_dir.filePath("no-such-folder/actions.pdf");
        const QByteArray older = "%PDF-1.4 an older report";
        if (where == "device") target = "/dev/full";
        if (where == "full disk") {
            disk = std::make_unique<testenv::SmallDisk>(64);
            // Skipped, not failed, when tmpfs cannot be mounted.
            if (!disk->valid()) QSKIP("mounting a small file system needs root");
            target = disk->filePath("actions.pdf");
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(older);
            f.close();
            // Filled only after the older PDF is written, so that file is already on the disk.
            disk->fill();
        }
        const Run r = crvadmin({"report", "ppReportActList", "--db", m_db, "--out", target});
        QCOMPARE(r.exitCode, 1);
        // The message must name the target and carry the system's error text.
        QVERIFY2(r.err.contains("crvadmin: could not write " + target) && r.err.contains(says), qPrintable(r.err));
        QVERIFY(!r.out.contains("page"));
        // /dev/full must still be a device: the tool did not put a regular file in its place.
        if (where == "device") QVERIFY(!QFileInfo(target).isFile());
        if (where == "full disk") {
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), older);
            // The older PDF is kept byte for byte, and no partial or temporary file is left beside
            // it.
            QCOMPARE(disk->entries(), (QStringList{"actions.pdf", "filler"}));
        }
        // The tool did not create the missing folder.
        if (where == "missing folder") QVERIFY(!QFileInfo::exists(m_dir.filePath("no-such-folder")));
    }

    // An older PDF reached through a link is replaced; the link stays a link.
    void replacesAnOlderPdfThroughALink()
    {
        const QString real = out("older");
        {
            // The file closes at the end of this scope, before the tool runs.
            QFile f(real);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 an older report");
        }
        const QString link = m_dir.filePath("latest.pdf");
        QVERIFY(QFile::link(real, link));
        const Run r = crvadmin({"report", "ppReportActList", "--db", m_db, "--out", link});
        QCOMPARE(r.exitCode, 0);
        // The link is still a symbolic link, and the file it points to now holds the three-page
        // report.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(pdftext::pages(real), 3);
    }

    void refusesAnotherProgramsDatabase()
    {
        const QString other = testenv::newDatabasePath("other-program");
        {
            // Shares a table name with ours, as another program's database may.
            fb::Attachment att;
            // A database made from scratch with two tables, one of them named like ours, to check
            // that a shared table name is not enough to pass as a records database.
            att.create(other, testenv::sysdba());
            shelldb::Sql(att).execAll(
                {"CREATE TABLE ORGANISATION (ORG_NAME VARCHAR(60))", "CREATE TABLE INVOICE (INVOICE_NBR INTEGER)"});
            att.detach();
        }
        const Run r = crvadmin({"report", "ppReportActList", "--db", other, "--out", out("other")});
        // The tool refuses it with exit code 1, names the file, and writes no PDF.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("crvadmin: The file " + other +
                                " is a Firebird database, but not a records database of Corvane.\n"),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(out("other")));
        QFile::remove(other);
    }

private:
    // SHA-256 of a file's bytes; a file that cannot be opened gives an empty result.
    static QByteArray digest(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&f);
        return hash.result();
    }
};

// No GUI application is created: the test only starts processes and reads files.
QTEST_GUILESS_MAIN(TstCrvAdminReport)
#include "tst_crvadmin_report.moc"
