/*
 * Runs crvadmin competence on a private copy of the sample database and parses its CSV with
 * testcsv::read. It checks each person's required or held skills, and their state, against dates
 * counted from today. It also checks the Workshop filter, the text form and its summary line, and
 * argument errors. Last, a database on an older schema must be upgraded before competence accepts
 * it.
 */
#include "CsvReader.h"
#include "RunTool.h"
#include "ShellTestDb.h"

#include <QDate>
#include <QFile>
#include <QTest>

// "crvadmin competence" on the sample database, read back as CSV.
class TstCrvAdminCompetence : public QObject
{
    Q_OBJECT

    using Run = testenv::ToolRun;
    // Path of the sample copy, made in initTestCase and removed in cleanupTestCase.
    QString m_demo;

    static Run crvadmin(const QStringList &args)
    {
        return testenv::runTool("crvadmin", args, QProcessEnvironment::systemEnvironment());
    }

private slots:
    void initTestCase() { m_demo = shelldb::copy(true, "competence-demo"); }
    void cleanupTestCase() { QFile::remove(m_demo); }

    // Every required or held skill of every person, with its state on the day.
    void csvListsRequiredAndHeld()
    {
        const Run r = crvadmin({"competence", "--db", m_demo, "--csv"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const testcsv::Table t = testcsv::read(r.out.toUtf8());
        // Any parse problem fails the test, showing its text.
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QList<QStringList> rows = t.records;
        // The heading comes first and is taken off, so only data lines are left to compare.
        QCOMPARE(rows.takeFirst(), (QStringList{"person", "appointment", "department", "skill", "required", "state",
                                                "qualified_on", "requalify_by"}));
        const QDate today = QDate::currentDate();
        // Expected dates move with the day the test runs: d(-330) is 330 days ago, d(10) is ten
        // days ahead, as ISO strings.
        const auto d = [&today](int days) { return today.addDays(days).toString(Qt::ISODate); };
        // The states covered are valid, missing (with both dates empty), expiring (requalify due
        // in 10 days) and expired (20 days ago); one valid skill has no requalify date at all.
        const QList<QStringList> expected{
            {"David   Hughes", "Workshop Supervisor", "Workshop", "Fire Warden", "yes", "valid", d(-330), d(400)},
            {"David   Hughes", "Workshop Supervisor", "Workshop", "First Aid at Work", "yes", "missing", "", ""},
            {"Helen   Marsh", "Welder Fabricator", "Workshop", "Coded Welder", "yes", "valid", d(-165), d(200)},
            {"Sarah Jane Collins", "Health and Safety Manager", "Office", "First Aid at Work", "yes", "expiring",
             d(-1085), d(10)},
            {"Sarah Jane Collins", "Health and Safety Manager", "Office", "Managing Safely Certificate", "yes", "valid",
             d(-400), ""},
            {"Mark Anthony Reid", "Forklift Driver", "Warehouse", "Counterbalance Forklift", "yes", "expired", d(-1115),
             d(-20)},
        };
        // Each line is looked up with contains, so the tool's line order is not checked.
        for (const QStringList &row : expected)
            QVERIFY2(rows.contains(row), qPrintable(row.join(',')));
        // Nothing is required of Tom or Priya, and they hold nothing: no line.
        for (const QStringList &row : rows)
            QVERIFY2(!row.at(0).startsWith("Priya") && !row.at(0).startsWith("Tom"), qPrintable(row.join(',')));
        // The counts match as well, so no line beyond the expected ones is present.
        QCOMPARE(rows.size(), expected.size());
    }

    // One department, and the text form with its counts.
    void departmentAndText()
    {
        // --department=Workshop here and the two-argument form below are both accepted.
        const Run csv = crvadmin({"competence", "--db", m_demo, "--department=Workshop", "--csv"});
        QCOMPARE(csv.exitCode, 0);
        const testcsv::Table t = testcsv::read(csv.out.toUtf8());
        // Four records: the heading and three Workshop lines, each checked in its department
        // column.
        QCOMPARE(t.records.size(), 4);
        for (const QStringList &row : t.records.mid(1))
            QCOMPARE(row.at(2), QString("Workshop"));

        const Run text = crvadmin({"competence", "--db", m_demo, "--department", "Workshop"});
        QCOMPARE(text.exitCode, 0);
        const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.first().startsWith("person"), qPrintable(text.out));
        // The text form has a heading, three lines and a summary.
        QCOMPARE(lines.size(), 5);
        // Two people in Workshop: one holds every required skill as valid, and one is missing one.
        QCOMPARE(lines.last(), QString("2 people, 1 fully qualified, 0 expiring, 0 expired, 1 missing"));
    }

    void mistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Status 2 is for arguments the tool rejects, 1 for a database file that does not exist.
        QTest::newRow("no database") << QStringList{"competence", "--csv"} << 2 << "competence needs --db PATH";
        QTest::newRow("no department name")
            << QStringList{"competence", "--db", "x.fdb", "--department"} << 2 << "--department needs a value";
        QTest::newRow("unknown department")
            << QStringList{"competence", "--db", "DEMO", "--department", "Moon"} << 2 << "there is no department Moon";
        QTest::newRow("missing file") << QStringList{"competence", "--db", testenv::tempDir() + "/none.fdb"} << 1
                                      << "does not exist";
    }
    void mistakes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        // An argument that is exactly DEMO becomes the path of the database copy before the run.
        args.replaceInStrings(QRegularExpression("^DEMO$"), m_demo);
        const Run r = crvadmin(args);
        QCOMPARE(r.exitCode, status);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        // A failed run writes nothing to stdout.
        QVERIFY(r.out.isEmpty());
    }

    // A database from before the requirements is told to upgrade; due still lists the rest.
    void olderSchemaIsRefused()
    {
        // competence refuses this older-schema copy and points to crvadmin upgrade, while due
        // still runs on it; after the upgrade, competence succeeds.
        const QString path = shelldb::olderSchema(5, "competence-old");
        const Run r = crvadmin({"competence", "--db", path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("crvadmin upgrade"), qPrintable(r.err));
        QCOMPARE(crvadmin({"due", "--db", path, "--csv"}).exitCode, 0);
        QCOMPARE(crvadmin({"upgrade", path}).exitCode, 0);
        QCOMPARE(crvadmin({"competence", "--db", path}).exitCode, 0);
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(TstCrvAdminCompetence)
#include "tst_crvadmin_competence.moc"
