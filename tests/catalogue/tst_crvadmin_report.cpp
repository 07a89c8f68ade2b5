// Headless printing as an administrator runs it: crvadmin report on a database file.
#include "../reports/PdfText.h"
#include "CatalogueDb.h"
#include "RunTool.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstCrvAdminReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    using Run = testenv::ToolRun;

    Run crvadmin(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        // Headless printing needs no display and no platform named by the caller.
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        return testenv::runTool("crvadmin", args, env);
    }

    QString out(const QString &name) const { return m_dir.filePath(name + ".pdf"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = catalogue::demoFile(catalogue::manyActions(60));
    }

    void cleanupTestCase() { QFile::remove(m_db); }

    void printsAListAndItsPageCount()
    {
        const Run r = crvadmin({"report", "ppReportActList", "--db", m_db, "--out", out("actions")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("3 pages"), qPrintable(r.out + r.err));
        QCOMPARE(pdftext::pages(out("actions")), 3);
        QVERIFY(pdftext::page(out("actions"), 1).contains("Page 1 of 3"));
        QCOMPARE(pdftext::page(out("actions")).count("Seeded action"), 60);
    }

    void filterPrintsOnlyMatchingRows()
    {
        const Run r = crvadmin(
            {"report", "ppReportActList", "--db", m_db, "--out", out("on-hold"), "--filter", "STATUS = 'On Hold'"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("1 page"), qPrintable(r.out + r.err));
        const QStringList lines = pdftext::lines(out("on-hold"));
        const QStringList rows = lines.filter(QRegularExpression("^\\d+ "));
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows.first().startsWith("4 Repair welding set earth lead On Hold"), qPrintable(rows.first()));
    }

    void filterWithoutRowsPrintsTheNoDataPage()
    {
        const Run r = crvadmin(
            {"report", "ppReportOutSkill", "--db", m_db, "--out", out("none"), "--filter", "FULL_NAME = 'Nobody'"});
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
        QCOMPARE(pdftext::info(out("org"), "Page size"), QString("612 x 792 pts (letter)"));
        QVERIFY(pdftext::page(out("org")).contains("Organisation Name: Harbour Engineering Ltd"));
    }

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
        QTest::newRow("filter without field") << QStringList{"ppReportActList", "--filter", "'On Hold'"} << 2
                                              << QStringList{"FIELD = 'value'"};
        QTest::newRow("unknown record") << QStringList{"ppReportOrg", "--record", "Nobody Ltd"} << 1
                                        << QStringList{"no record with ORG_NAME Nobody Ltd"};
        QTest::newRow("record of a list") << QStringList{"ppReportActList", "--record", "1"} << 2
                                          << QStringList{"list report"};
        QTest::newRow("missing database") << QStringList{"ppReportActList", "--db", "/nonexistent/x.fdb"} << 1
                                          << QStringList{"no database file"};
        QTest::newRow("no name") << QStringList{} << 2 << QStringList{"NAME"};
    }

    void refusesWhatItCannotPrint()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, says);
        const QString pdf = out("refused");
        QFile::remove(pdf);
        QStringList line{"report"};
        line << args;
        if (!args.contains("--db")) line << "--db" << m_db;
        line << "--out" << pdf;
        const Run r = crvadmin(line);
        QCOMPARE(r.exitCode, exitCode);
        for (const QString &s : says)
            QVERIFY2(r.err.contains(s), qPrintable(s + " not in: " + r.err));
        QVERIFY(!r.out.contains("page"));
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_GUILESS_MAIN(TstCrvAdminReport)
#include "tst_crvadmin_report.moc"
