// crvadmin list: every workspace list to CSV without a window, read back by a strict RFC 4180
// reader; the filter is the list's own, never SQL.
#include "CsvReader.h"
#include "RunTool.h"
#include "ShellTestDb.h"
#include "TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

// An unreadable or missing file gives an empty array, so a list that wrote nothing reads back as
// an empty table and the checks on it fail instead of stopping here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each name becomes one row of writesEveryList, which also requires the name to appear in the
// output of crvadmin list --help.
const char *const kLists[] = {
    "pFIBDataSetOrg",     "pFIBDataSetDepartment", "pFIBDataSetLocation",   "pFIBDataSetPerson", "pFIBDataSetEqpt",
    "pFIBDataSetRA",      "pFIBDataSetAction",     "pFIBDataSetAR",         "pFIBDataSetCOD",    "pFIBDataSetFA",
    "pFIBDataSetDSEAss",  "pFIBDataSetEqptTest",   "pFIBDataSetOutActions", "pFIBDataSetOutRA",  "pFIBDataSetOutDSE",
    "pFIBDataSetOutEqpt", "pFIBDataSetOutPer",     "pFIBDataSetOutRIDDOR"};

} // namespace

class TstCrvAdminList : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Each list writes NAME.csv into this folder, so tests that list the same name reuse one path.
    QTemporaryDir m_out;
    QString m_db;
    // initTestCase inserts this as an action description, and awkwardValueComesBackWhole and the
    // quotes-doubled filter row look for it.
    const QString m_awkward = QString::fromUtf8("O'Brien's rail, \"north\" stair\nthen Łódź café");

    testenv::ToolRun crvadmin(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool's configuration goes to the temporary folder, so every run shares it and none
        // reads the user's own.
        env.insert("XDG_CONFIG_HOME", m_config.path());
        return testenv::runTool("crvadmin", args, env);
    }

    // crvadmin list NAME into a new file; the CSV read back.
    testcsv::Table list(const QString &name, const QStringList &more = {}, testenv::ToolRun *run = nullptr)
    {
        const QString csv = m_out.filePath(name + QStringLiteral(".csv"));
        // Removing the old file first means a run that writes nothing cannot pass by reading a
        // previous run's CSV.
        QFile::remove(csv);
        const testenv::ToolRun r = crvadmin(QStringList{"list", name, "--db", m_db, "--out", csv} + more);
        if (run) *run = r;
        // A failed run only logs its error output; the table is still returned, and callers that
        // care compare exitCode themselves.
        if (r.exitCode != 0) qWarning("%s", qPrintable(r.err));
        return testcsv::read(readAll(csv));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_out.isValid());
        m_db = shelldb::copy(true, QStringLiteral("list"));
        shelldb::Sql sql(m_db);
        // SELECT FIRST 1 copies the category and owner of an existing action, so the sample
        // database needs at least one action; apostrophes are doubled for the SQL literal.
        sql.exec(QStringLiteral("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, OWNER_NAME, STATUS, "
                                "COMPLETE_BY_DATE) SELECT FIRST 1 ACTION_CATEGORY, '%1', OWNER_NAME, 'On Hold', "
                                "DATE '2008-02-01' FROM ACTION_LIST")
                     .arg(QString(m_awkward).replace(u'\'', QStringLiteral("''"))));
    }
    void cleanupTestCase() { QFile::remove(m_db); }

    // Every list the help names is written, whole and well formed.
    void writesEveryList_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : kLists)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void writesEveryList()
    {
        QFETCH(QString, name);
        testenv::ToolRun r;
        const testcsv::Table t = list(name, {}, &r);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QVERIFY(t.byteOrderMark);
        QVERIFY(!t.records.isEmpty() && t.records.first().size() > 1);
        // The heading record is not a row: 1 heading plus 12 records must print "Wrote 12 row",
        // which also matches "rows".
        QVERIFY2(r.out.contains(QStringLiteral("Wrote %1 row").arg(t.records.size() - 1)), qPrintable(r.out));
        QVERIFY(crvadmin({"list", "--help"}).out.contains(name));
    }

    // A value with an apostrophe, a comma, quotes, a line break and letters outside ASCII comes
    // back whole; its date is ISO.
    void awkwardValueComesBackWhole()
    {
        const testcsv::Table t = list(QStringLiteral("pFIBDataSetAction"));
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        // column() leaves out the heading, so row indexes the same position in every column of the
        // table.
        const qsizetype row = testcsv::column(t, QStringLiteral("Action Description")).indexOf(m_awkward);
        QVERIFY(row >= 0);
        QCOMPARE(testcsv::column(t, QStringLiteral("Complete by Date")).at(row), QStringLiteral("2008-02-01"));
    }

    // Text typed as a formula is written for a spreadsheet with a leading apostrophe; --raw
    // writes it as stored. A negative number (the RIDDOR list's days left) is a number either way.
    void formulaTextIsGuardedUnlessRaw()
    {
        // Eleven characters fit the 16-character column, so the stored value is not cut.
        const QString formula = QStringLiteral("=SUM(A1:A9)"); // the column holds 16 characters
        const QString db = shelldb::copy(true, QStringLiteral("list-formula"));
        shelldb::Sql(db).exec(
            QStringLiteral("UPDATE DEPARTMENT SET TEL_NBR1 = '%1' WHERE DEPARTMENT_NAME = 'Workshop'").arg(formula));
        // m_db is swapped to the copy only while the three lists run and restored before any
        // check, so a failing check cannot leave later tests reading a removed file.
        const QString saved = std::exchange(m_db, db);
        const testcsv::Table guarded = list(QStringLiteral("pFIBDataSetDepartment"));
        const testcsv::Table raw = list(QStringLiteral("pFIBDataSetDepartment"), {"--raw"});
        const testcsv::Table riddor = list(QStringLiteral("pFIBDataSetOutRIDDOR"));
        m_db = saved;
        QFile::remove(db);
        for (const testcsv::Table *t : {&guarded, &raw, &riddor})
            QVERIFY2(t->problem.isEmpty(), qPrintable(t->problem));
        const QString tel = QStringLiteral("Tel No. (1)");
        QVERIFY2(testcsv::column(guarded, tel).contains("'" + formula),
                 qPrintable(testcsv::column(guarded, tel).join('|')));
        QVERIFY(!testcsv::column(guarded, tel).contains(formula));
        QVERIFY(testcsv::column(raw, tel).contains(formula));
        // A leading minus on a number does not earn an apostrophe; the sample database gives one
        // RIDDOR row, with -2 days left.
        QCOMPARE(testcsv::column(riddor, QStringLiteral("Days Left")), QStringList{"-2"});
    }

    // The filter keeps the rows whose field has, or has not, the value as text; a value that
    // reads like SQL is only a value.
    void filterSelectsRows_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("equal");
        QTest::newRow("equal") << "STATUS = 'Complete'"
                               << "Complete" << true;
        QTest::newRow("not equal") << "STATUS <> 'Complete'"
                                   << "Complete" << false;
        // The filter's literal doubles each apostrophe, while value is compared against the CSV as
        // written.
        QTest::newRow("quotes doubled") << "ACTION_DESCRIPTION = '" + QString(m_awkward).replace("'", "''") + "'"
                                        << m_awkward << true;
        // The literal reads as the single value x' OR '1'='1, which no status holds, so expected
        // is empty and any row returned would show the text run as SQL.
        QTest::newRow("value that reads like SQL") << "STATUS = 'x'' OR ''1''=''1'"
                                                   << "x' OR '1'='1" << true;
    }
    void filterSelectsRows()
    {
        QFETCH(QString, filter);
        QFETCH(QString, value);
        QFETCH(bool, equal);
        // The field is the filter's first word, and heading is its title in the CSV.
        const QString field = filter.section(u' ', 0, 0);
        const QString heading = field == "STATUS" ? QStringLiteral("Status") : QStringLiteral("Action Description");
        const testcsv::Table all = list(QStringLiteral("pFIBDataSetAction"));
        QStringList expected;
        // Record r matches column index r - 1, because records keeps the heading at 0 and column()
        // does not; each row is identified by its first field.
        for (qsizetype r = 1; r < all.records.size(); ++r) {
            if ((testcsv::column(all, heading).at(r - 1) == value) == equal) expected << all.records.at(r).first();
        }
        testenv::ToolRun run;
        const testcsv::Table some = list(QStringLiteral("pFIBDataSetAction"), {"--filter", filter}, &run);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(some.problem.isEmpty(), qPrintable(some.problem));
        QStringList got;
        for (qsizetype r = 1; r < some.records.size(); ++r)
            got << some.records.at(r).first();
        QCOMPARE(got, expected);
        // Filtering keeps every heading, so the first record is the same with and without a
        // filter.
        QCOMPARE(some.records.first(), all.records.first());
    }

    // What cannot be written is refused with a reason, and no file is left.
    void refusesWhatItCannotWrite_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("unknown list") << QStringList{"pFIBDataSetNothing"} << 2
                                      << QStringList{"no list named pFIBDataSetNothing", "pFIBDataSetOutRIDDOR"};
        QTest::newRow("filter syntax") << QStringList{"pFIBDataSetAction", "--filter", "STATUS == 'x'"} << 2
                                       << QStringList{"FIELD = 'value'"};
        // A valid condition followed by more text is refused as a whole rather than partly
        // applied.
        QTest::newRow("SQL after the value") << QStringList{"pFIBDataSetAction", "--filter", "STATUS = 'x' OR 1=1"} << 2
                                             << QStringList{"FIELD = 'value'"};
        QTest::newRow("unknown field") << QStringList{"pFIBDataSetAction", "--filter", "COLOUR = 'Red'"} << 2
                                       << QStringList{"COLOUR, which is not a field of the list pFIBDataSetAction",
                                                      "ACTION_DESCRIPTION"};
        // With no arguments the line is list --db DB --out FILE, and the error must name the
        // missing NAME.
        QTest::newRow("no name") << QStringList{} << 2 << QStringList{"NAME"};
        QTest::newRow("missing database")
            << QStringList{"pFIBDataSetAction", "--db", "/nonexistent/x.fdb"} << 1 << QStringList{"no database file"};
    }
    void refusesWhatItCannotWrite()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, says);
        const QString csv = m_out.filePath("refused.csv");
        QFile::remove(csv);
        QStringList line{"list"};
        line << args;
        // The database is added only where the row gives none, so the missing-database row keeps
        // its own path.
        if (!args.contains("--db")) line << "--db" << m_db;
        line << "--out" << csv;
        const testenv::ToolRun r = crvadmin(line);
        QCOMPARE(r.exitCode, exitCode);
        for (const QString &s : says)
            QVERIFY2(r.err.contains(s), qPrintable(r.err));
        // Any refusal, whatever its exit code, leaves no CSV behind.
        QVERIFY(!QFile::exists(csv));
    }
};

// The tool runs in its own process, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TstCrvAdminList)
#include "tst_crvadmin_list.moc"
