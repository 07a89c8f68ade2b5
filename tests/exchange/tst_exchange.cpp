// Risk assessments moved between real databases through exchange files written and read by
// crvadmin export and import (the wizard's own exchange code, without a window). Every file
// written is checked against the published schema.
#include "ExchangeTestDb.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeReader.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Six columns for each of the four areas HTP, AD, EE and REP, 24 in all. The same text is used
// both in the insert of sourceWithRatings and in the selects, so value i lands in the i-th column
// here and roundTripKeepsEveryValue reads it back at index i-1.
const QString kRatingColumns = QStringLiteral(
    "LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP, CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP, "
    "LIKELIHOOD_AD, SEVERITY_AD, RISK_LEVEL_AD, AD, CONTROL_MEASURE_AD, RESIDUAL_RISK_LEVEL_AD, "
    "LIKELIHOOD_EE, SEVERITY_EE, RISK_LEVEL_EE, EE, CONTROL_MEASURE_EE, RESIDUAL_RISK_LEVEL_EE, "
    "LIKELIHOOD_REP, SEVERITY_REP, RISK_LEVEL_REP, REP, CONTROL_MEASURE_REP, RESIDUAL_RISK_LEVEL_REP");

// What must come across, keyed by the assessment's name rather than its number. An empty text
// comes back for a NULL one; department, location and author stay NULL.
QStringList assessments(const QString &db)
{
    // Rows are keyed and ordered by RA_NAME because RA_NBR differs between the source and the
    // target database. Department, location, author and the dates are left uncoalesced, so a NULL
    // there still shows as a NULL and is not taken for an empty text.
    return shelldb::Sql(db).texts(QStringLiteral(
        "select RA_NAME, RISK_ASSESSMENT_TYPE, coalesce(RA_SCOPE, ''), DEPARTMENT_NAME, LOCATION_NAME, "
        "coalesce(ACTIVITY_FREQUENCY, ''), coalesce(REFERENCE, ''), coalesce(PROCESS, ''), coalesce(NOTES, ''), "
        "STATUS, STATUS_DATE, AUTHOR, LAST_REVIEW_DATE, NEXT_REVIEW_DATE, OUTSTANDING_ACTION from RISK_ASSESSMENT "
        "order by RA_NAME"));
}

// Collects the rows of the four part tables as one list, each row led by its assessment's name.
// Two databases can then be compared without their numbers.
QStringList parts(const QString &db)
{
    // The ordering by the first three columns applies to each select on its own. That is why the
    // permit query pads a third column with an empty text.
    const QString join = QStringLiteral(" x join RISK_ASSESSMENT r on r.RA_NBR = x.RA_NBR order by 1, 2, 3");
    // The four lists are joined in a fixed order: hazards, people at risk, PPE, then permits. Only
    // the rows within each table are sorted.
    return shelldb::Sql(db).texts(QStringLiteral("select r.RA_NAME, x.HAZARD_DESCRIPTION, ") + kRatingColumns +
                                  QStringLiteral(" from RA_HAZARD") + join) +
           shelldb::Sql(db).texts(
               QStringLiteral("select r.RA_NAME, x.HAZARD_DESCRIPTION, x.PAR_DESCRIPTION from RA_HAZ_PAR") + join) +
           shelldb::Sql(db).texts(
               QStringLiteral("select r.RA_NAME, x.HAZARD_DESCRIPTION, x.PPE_DESCRIPTION from RA_HAZ_PPE") + join) +
           shelldb::Sql(db).texts(QStringLiteral("select r.RA_NAME, x.PERMIT_DESCRIPTION, '' from RA_PERMIT") + join);
}

// A demo database with one more assessment whose hazard has 24 different rating values.
QString sourceWithRatings()
{
    // Each call makes a new copy named from the given text, which becomes the shared source of
    // initTestCase.
    const QString db = shelldb::copy(true, QStringLiteral("exsrc"));
    shelldb::Sql sql(db);
    // The hazard is inserted first, so the RA_HAZARD row below names a hazard already present in
    // the database.
    sql.exec(QStringLiteral("insert into HAZARD (HAZARD_DESCRIPTION) values ('Rated in every area')"));
    // Takes the department of the first DEPARTMENT row and leaves location and author NULL. The
    // export then carries both a set department and empty fields. The review dates lie before 2000
    // and after 2030, so years on both sides of the century go through.
    sql.exec(QStringLiteral("insert into RISK_ASSESSMENT (RA_NAME, RISK_ASSESSMENT_TYPE, DEPARTMENT_NAME, "
                            "LOCATION_NAME, AUTHOR, STATUS, LAST_REVIEW_DATE, NEXT_REVIEW_DATE, OUTSTANDING_ACTION) "
                            "select first 1 'Every rating', 'Other', d.DEPARTMENT_NAME, null, null, 'Draft', "
                            "date '1999-12-31', date '2031-02-03', 'No' from DEPARTMENT d"));
    // The texts run from 'value 1' to 'value 24', so a value that comes back in the wrong column
    // shows its own number.
    QStringList values;
    for (int i = 1; i <= 24; ++i)
        values << QStringLiteral("'value %1'").arg(i);
    sql.exec(QStringLiteral("insert into RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, ") + kRatingColumns +
             QStringLiteral(") values ((select RA_NBR from RISK_ASSESSMENT where RA_NAME = 'Every rating'), "
                            "'Rated in every area', ") +
             values.join(QStringLiteral(", ")) + QLatin1Char(')'));
    return db;
}

// n copies of the file's first assessment, each named "Copy i", as one exchange file.
QString copies(const QString &xml, int n)
{
    // The lazy match over [\s\S] spans newlines but stops at the first closing tag, so only
    // assessment 0 is taken. With no match the block is empty and every copy is empty too.
    const QRegularExpression first(QStringLiteral("<RISK_ASSESSMENT0>[\\s\\S]*?</RISK_ASSESSMENT0>"));
    const QString block = first.match(xml).captured(0);
    // RECORDCOUNT is set to n, so the reader expects elements RISK_ASSESSMENT0 to
    // RISK_ASSESSMENTn-1 and finds exactly those.
    QString out = QStringLiteral("<RISK_ASSESSMENTS RECORDCOUNT=\"%1\">\n").arg(n);
    for (int i = 0; i < n; ++i) {
        QString b = block;
        // Matching "RISK_ASSESSMENT0>" renames both the opening and the closing tag, for example
        // to RISK_ASSESSMENT3 for i = 3. It leaves RISK_ASSESSMENTS and the child tags alone.
        b.replace(QStringLiteral("RISK_ASSESSMENT0>"), QStringLiteral("RISK_ASSESSMENT%1>").arg(i));
        // Each copy gets its own name, "Copy 0" to "Copy n-1", so no copy clashes with another in
        // the target.
        b.replace(QRegularExpression(QStringLiteral("<RA_NAME>[^<]*</RA_NAME>")),
                  QStringLiteral("<RA_NAME>Copy %1</RA_NAME>").arg(i));
        out += b + QLatin1Char('\n');
    }
    // Only the root element is written. Whatever the exported file held around its root is not
    // carried over.
    return out + QStringLiteral("</RISK_ASSESSMENTS>\n");
}

// Per imported assessment: its hazards, people at risk, PPE and permits.
QStringList partCounts(const QString &db)
{
    // Each row reads name|hazards|people at risk|PPE|permits. The rows are in RA_NBR order, which
    // is the order they were imported.
    return shelldb::Sql(db).texts(QStringLiteral(
        "select r.RA_NAME, (select count(*) from RA_HAZARD x where x.RA_NBR = r.RA_NBR), "
        "(select count(*) from RA_HAZ_PAR x where x.RA_NBR = r.RA_NBR), "
        "(select count(*) from RA_HAZ_PPE x where x.RA_NBR = r.RA_NBR), "
        "(select count(*) from RA_PERMIT x where x.RA_NBR = r.RA_NBR) from RISK_ASSESSMENT r order by r.RA_NBR"));
}

// Reads the number the next transaction will get, from the Firebird monitoring table. The
// difference between two reads counts the transactions started in between, including those of the
// reading connections themselves.
int nextTransaction(const QString &db)
{
    return shelldb::Sql(db).scalar(QStringLiteral("select MON$NEXT_TRANSACTION from MON$DATABASE")).toInt();
}

// Runs crvadmin with LC_ALL and LANG both set to the given locale. LC_ALL takes precedence over
// every other locale setting of the process.
testenv::ToolRun crvadminIn(const QString &locale, const QStringList &args)
{
    QProcessEnvironment env = exdb::toolEnv();
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    return testenv::runTool(QStringLiteral("crvadmin"), args, env);
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    // Builds the rated source database once and exports all four of its assessments to m_file.
    // Most of the later tests read that database or that file.
    void initTestCase()
    {
        // HOME points to a temporary folder, so the tool's log goes to Documents/crvadmin.log
        // inside it, where loadedIsLoggedAfterTheCheck reads it.
        qputenv("HOME", m_home.path().toLocal8Bit());
        m_source = sourceWithRatings();
        m_file = m_dir.filePath(QStringLiteral("all.xml"));
        const auto run = exdb::crvadmin({"export", "--db", m_source, "--out", m_file, "--all"});
        QCOMPARE(run.exitCode, 0);
        // The progress line is matched with its spelling as the tool prints it.
        QVERIFY(run.out.contains(QStringLiteral("Risk Assesment: Every rating")));
        // The four assessments are the three of the demo database plus 'Every rating'. The summary
        // must be the last output line.
        QVERIFY(run.out.endsWith(QStringLiteral("Export complete: 4 risk assessments written to ") + m_file +
                                 QLatin1Char('\n')));
        // An empty text means the written file passes the published schema.
        QCOMPARE(exdb::schemaErrors(m_file), QString());
    }

    void roundTripKeepsEveryValue();
    void missingValuesAddedOrLeftEmpty();
    void nullsAndAnAuthorWhoIsNoPerson();
    void importIntoTheSourceDatabase();
    void malformedFilesAreRefused_data();
    void malformedFilesAreRefused();
    void isoDatesAccepted();
    void hugeRecordCountSizesNothing();
    void datesSurviveLocales_data();
    void datesSurviveLocales();
    void refusedPartKeepsItsAssessmentOut();
    void oneTransactionPerAssessment();
    void killedImportLeavesWholeAssessments_data();
    void killedImportLeavesWholeAssessments();
    void dates_data();
    void dates();
    void exitCodes_data();
    void exitCodes();
    void loadedIsLoggedAfterTheCheck_data();
    void loadedIsLoggedAfterTheCheck();

private:
    // Temporary home for the tool's log; it is removed with the test object.
    QTemporaryDir m_home;
    // Folder for every exchange file the tests write.
    QTemporaryDir m_dir;
    QString m_source;
    QString m_file;
};

// copy(false, ...) gives the empty database that the other tests also import into. The import runs
// without --on-missing or --on-clash.
void TestExchange::roundTripKeepsEveryValue()
{
    const QString target = shelldb::copy(false, QStringLiteral("extgt"));
    const auto run = exdb::crvadmin({"import", "--db", target, "--in", m_file});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // Each assessment's progress is followed by its hazards, one per line.
    QVERIFY(run.out.contains(QStringLiteral("Risk Assessment: Every rating\nHazard: Rated in every area\n")));
    QVERIFY(run.out.endsWith(QStringLiteral("Import complete: 4 of 4 risk assessments imported, 0 skipped, 0 failed\n")));
    QCOMPARE(assessments(target), assessments(m_source));
    QCOMPARE(parts(target), parts(m_source));
    // Reads the 24 ratings of the one hazard that was rated in every area.
    const QStringList rated =
        shelldb::Sql(target).texts(QStringLiteral("select ") + kRatingColumns +
                                   QStringLiteral(" from RA_HAZARD where HAZARD_DESCRIPTION = 'Rated in every area'"));
    QCOMPARE(rated.size(), 1);
    // Splitting on '|' assumes no rating holds that character. value() returns an empty text for a
    // missing field, so a short row fails the comparison instead of crashing.
    for (int i = 1; i <= 24; ++i)
        QCOMPARE(rated.first().split(QLatin1Char('|')).value(i - 1), QStringLiteral("value %1").arg(i));
}

// An empty database lacks every department, location and author of the file: they are added
// with the file's values, or left empty when told so.
void TestExchange::missingValuesAddedOrLeftEmpty()
{
    const QString added = shelldb::copy(false, QStringLiteral("exadd"));
    QCOMPARE(exdb::crvadmin({"import", "--db", added, "--in", m_file, "--on-missing", "add"}).exitCode, 0);
    const QString people = QStringLiteral(
        "select FULL_NAME, TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER from PERSON where FULL_NAME in "
        "(select AUTHOR from RISK_ASSESSMENT) order by 1");
    // With "add", the PERSON rows the target gains for the authors must match the source's rows
    // field by field.
    QCOMPARE(shelldb::Sql(added).texts(people), shelldb::Sql(m_source).texts(people));
    // Guards against both lists being empty, which would let the comparison above pass with
    // nothing added.
    QVERIFY(!shelldb::Sql(added).texts(people).isEmpty());
    const QString places = QStringLiteral(
        "select l.LOCATION_NAME, l.DEPARTMENT_NAME from LOCATION l where l.LOCATION_NAME in "
        "(select LOCATION_NAME from RISK_ASSESSMENT) order by 1");
    QCOMPARE(shelldb::Sql(added).texts(places), shelldb::Sql(m_source).texts(places));
    // Only departments named by an assessment are added. count(distinct) leaves out NULL
    // departments, so they add nothing.
    QCOMPARE(shelldb::Sql(added).scalar(QStringLiteral("select count(*) from DEPARTMENT")).toInt(),
             shelldb::Sql(m_source)
                 .scalar(QStringLiteral("select count(distinct DEPARTMENT_NAME) from RISK_ASSESSMENT"))
                 .toInt());

    const QString empty = shelldb::copy(false, QStringLiteral("exempty"));
    QCOMPARE(exdb::crvadmin({"import", "--db", empty, "--in", m_file, "--on-missing", "empty"}).exitCode, 0);
    // All four assessments lose their department, location and author alike.
    QCOMPARE(
        shelldb::Sql(empty).texts(QStringLiteral("select count(*) from RISK_ASSESSMENT where DEPARTMENT_NAME is null "
                                                 "and LOCATION_NAME is null and AUTHOR is null")),
        QStringList{QStringLiteral("4")});
    QCOMPARE(shelldb::Sql(empty).scalar(QStringLiteral("select count(*) from PERSON")).toInt(), 0);
}

// NULL columns are written as empty elements and come back as empty texts and no dates; an
// assessment whose author is no person keeps its fields and hazards.
void TestExchange::nullsAndAnAuthorWhoIsNoPerson()
{
    // An empty copy holding one hazard and one assessment that has nothing but a name.
    const QString source = shelldb::copy(false, QStringLiteral("exnull"));
    {
        shelldb::Sql sql(source);
        sql.exec(QStringLiteral("insert into HAZARD (HAZARD_DESCRIPTION) values ('Noise')"));
        sql.exec(QStringLiteral("insert into RISK_ASSESSMENT (RA_NAME) values ('Nothing but a name')"));
        // Uses number 1 on the assumption that the first assessment in an empty copy gets that
        // number. The export below selects it with --ra 1.
        sql.exec(QStringLiteral("insert into RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION) values (1, 'Noise')"));
    }
    const QString file = m_dir.filePath(QStringLiteral("nulls.xml"));
    QCOMPARE(exdb::crvadmin({"export", "--db", source, "--out", file, "--ra", "1"}).exitCode, 0);
    QCOMPARE(exdb::schemaErrors(file), QString());
    const QString xml = exdb::readText(file);
    QVERIFY(xml.contains(QStringLiteral("<RA_NAME>Nothing but a name</RA_NAME>")));
    // A NULL text column is written as an empty element, as is an author who is no person.
    QVERIFY(xml.contains(QStringLiteral("<RA_SCOPE></RA_SCOPE>")));
    QVERIFY(xml.contains(QStringLiteral("<AUTHOR></AUTHOR>")));
    QVERIFY(xml.contains(QStringLiteral("<RA_HAZARDS RECORDCOUNT=\"1\">")));
    QVERIFY(xml.contains(QStringLiteral("<HAZARD_DESCRIPTION>Noise</HAZARD_DESCRIPTION>")));

    const QString target = shelldb::copy(false, QStringLiteral("exnulltgt"));
    QCOMPARE(exdb::crvadmin({"import", "--db", target, "--in", file}).exitCode, 0);
    // The text fields type, scope, frequency and notes come back as empty texts. Department,
    // author and both dates stay NULL.
    QCOMPARE(shelldb::Sql(target).texts(QStringLiteral(
                 "select RA_NAME, RISK_ASSESSMENT_TYPE, RA_SCOPE, DEPARTMENT_NAME, ACTIVITY_FREQUENCY, NOTES, AUTHOR, "
                 "LAST_REVIEW_DATE, NEXT_REVIEW_DATE from RISK_ASSESSMENT")),
             QStringList{QStringLiteral("Nothing but a name|||<null>|||<null>|<null>|<null>")});
    // A rating absent from the source comes back NULL, not as an empty text.
    QCOMPARE(shelldb::Sql(target).texts(QStringLiteral("select HAZARD_DESCRIPTION, LIKELIHOOD_HTP from RA_HAZARD")),
             QStringList{QStringLiteral("Noise|<null>")});
}

// The file's numbers are never reused; a name in use is renamed or skipped, and a skipped
// assessment still uses up its number.
void TestExchange::importIntoTheSourceDatabase()
{
    // The demo copy holds the three assessments that clash with the file by name.
    const QString db = shelldb::copy(true, QStringLiteral("exself"));
    const QString file = m_dir.filePath(QStringLiteral("self.xml"));
    QCOMPARE(exdb::crvadmin({"export", "--db", db, "--out", file, "--all"}).exitCode, 0);
    const QStringList before = exdb::counts(db);
    // gen_id with step 0 reads the generator without moving it.
    const int seq =
        shelldb::Sql(db).scalar(QStringLiteral("select gen_id(SEQ_RISK_ASSESSMENT, 0) from rdb$database")).toInt();

    // Skipping every assessment makes the exit code 1. No row is added, but the generator still
    // moves by 3, one step per skipped assessment.
    const auto skipped = exdb::crvadmin({"import", "--db", db, "--in", file, "--on-clash", "skip"});
    QCOMPARE(skipped.exitCode, 1);
    QCOMPARE(skipped.out.count(QStringLiteral("Risk Assessment SKIPPED!")), 3);
    QVERIFY(skipped.out.endsWith(QStringLiteral("Import complete: 0 of 3 risk assessments imported, 3 skipped, 0 failed\n")));
    QStringList expected = before;
    expected.last() = QStringLiteral("SEQ %1").arg(seq + 3);
    QCOMPARE(exdb::counts(db), expected);

    // The renamed copies get numbers seq+4 to seq+6, because seq+1 to seq+3 went to the skipped
    // ones. They keep the file's order and gain the suffix " - duplicate".
    const auto renamed = exdb::crvadmin({"import", "--db", db, "--in", file, "--on-clash", "rename"});
    QCOMPARE(renamed.exitCode, 0);
    QCOMPARE(shelldb::Sql(db).texts(
                 QStringLiteral("select RA_NBR, RA_NAME from RISK_ASSESSMENT where RA_NBR > %1 order by 1").arg(seq)),
             (QStringList{QStringLiteral("%1|Welding and Cutting in the Fabrication Bay - duplicate").arg(seq + 4),
                          QStringLiteral("%1|Forklift Operations at the Loading Dock - duplicate").arg(seq + 5),
                          QStringLiteral("%1|Office Workstations - duplicate").arg(seq + 6)}));
    // A second copy needs yet another name.
    QCOMPARE(exdb::crvadmin({"import", "--db", db, "--in", file, "--on-clash", "rename"}).exitCode, 0);
    // With " - duplicate" already taken, the third copy becomes " - duplicate 2".
    QCOMPARE(shelldb::Sql(db)
                 .scalar(QStringLiteral("select count(*) from RISK_ASSESSMENT where RA_NAME = "
                                        "'Office Workstations - duplicate 2'"))
                 .toInt(),
             1);
}

// Each row holds a regular expression applied to the exported file, its replacement, and a text
// that stderr must contain. QString::replace changes every match, not just the first. Messages
// ending in "(line " check only the prefix, because the line number depends on the file.
void TestExchange::malformedFilesAreRefused_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("message");
    QTest::newRow("not XML") << "^[\\s\\S]*$" << "these are not the risk assessments" << "not readable XML";
    // Removing everything from RISK_ASSESSMENT2 to the end leaves the elements unclosed, so the
    // XML itself cannot be read.
    QTest::newRow("cut short") << "<RISK_ASSESSMENT2>[\\s\\S]*$" << "" << "not readable XML";
    QTest::newRow("no RECORDCOUNT") << "<RISK_ASSESSMENTS RECORDCOUNT=\"4\">" << "<RISK_ASSESSMENTS>"
                                    << "attribute RECORDCOUNT is missing in RISK_ASSESSMENTS (line 2)";
    QTest::newRow("RECORDCOUNT not a number") << "RECORDCOUNT=\"4\">" << "RECORDCOUNT=\"four\">"
                                              << "attribute RECORDCOUNT of RISK_ASSESSMENTS is \"four\"";
    // RECORDCOUNT 5 over elements 0 to 3 makes RISK_ASSESSMENT4 the first one missing.
    QTest::newRow("an assessment missing") << "RECORDCOUNT=\"4\">" << "RECORDCOUNT=\"5\">"
                                           << "element RISK_ASSESSMENT4 is missing in RISK_ASSESSMENTS (line 2)";
    // The forklift assessment is element RISK_ASSESSMENT1 in the exported order.
    QTest::newRow("no RA_NAME") << "<RA_NAME>Forklift[^<]*</RA_NAME>" << ""
                                << "element RA_NAME is missing in RISK_ASSESSMENT1 (line ";
    QTest::newRow("no hazard description") << "<HAZARD_DESCRIPTION>Rated in every area</HAZARD_DESCRIPTION>" << ""
                                           << "element HAZARD_DESCRIPTION is missing in RA_HAZARD0 (line ";
    QTest::newRow("no permits group") << "<RA_PERMITS RECORDCOUNT=\"1\">[\\s\\S]*?</RA_PERMITS>" << ""
                                      << "element RA_PERMITS is missing in RISK_ASSESSMENT0 (line ";
    QTest::newRow("rating too long") << "<LIKELIHOOD_HTP>value 1</LIKELIHOOD_HTP>"
                                     << "<LIKELIHOOD_HTP>" + QString(300, QLatin1Char('x')) + "</LIKELIHOOD_HTP>"
                                     << "element LIKELIHOOD_HTP in RA_HAZARD0 holds 300 characters, more than the ";
    // 81 characters of U+00E9, which take 162 bytes in UTF-8.
    QTest::newRow("name too long") << "<RA_NAME>Every rating</RA_NAME>"
                                   << "<RA_NAME>" + QString(81, QChar(0x00e9)) + "</RA_NAME>"
                                   << "element RA_NAME in RISK_ASSESSMENT";
    // The entity is never read; without the refusal the name would come in empty.
    QTest::newRow("external entity")
        << "<RISK_ASSESSMENTS RECORDCOUNT=\"4\">([\\s\\S]*?)<RA_NAME>[^<]*</RA_NAME>"
        << "<!DOCTYPE RISK_ASSESSMENTS [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
           "<RISK_ASSESSMENTS RECORDCOUNT=\"4\">\\1<RA_NAME>&x;</RA_NAME>"
        << "the file declares the external entity \"x\"";
    // Replaces every non-empty next review date with a text that is no date.
    QTest::newRow("no date") << "<NEXT_REVIEW_DATE>[^<]+</NEXT_REVIEW_DATE>"
                             << "<NEXT_REVIEW_DATE>next spring</NEXT_REVIEW_DATE>"
                             << "element NEXT_REVIEW_DATE holds \"next spring\", which is no date (line ";
}

// A file without the exchange structure is refused as a whole with one message: nothing is
// written, and no number is used up, even in the last assessment.
void TestExchange::malformedFilesAreRefused()
{
    // Row data is fetched in the column order set in malformedFilesAreRefused_data.
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, message);
    const QString file = m_dir.filePath(QStringLiteral("bad.xml"));
    QString xml = exdb::readText(m_file);
    const QString changed = QString(xml).replace(QRegularExpression(pattern), replacement);
    // Ensures the pattern matched, so a row cannot pass on an unchanged file.
    QVERIFY(changed != xml);
    exdb::writeText(file, changed);
    const QString db = shelldb::copy(false, QStringLiteral("exbad"));
    const QStringList before = exdb::counts(db);
    // "rename" rules out a refusal caused by a name clash. The empty target would clash with
    // nothing anyway.
    const auto run = exdb::crvadmin({"import", "--db", db, "--in", file, "--on-clash", "rename"});
    // Exit code 2, no output, and exactly one line on stderr.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    // Unchanged counts include the generator's SEQ entry, so no number was drawn.
    QCOMPARE(exdb::counts(db), before);
}

// The count a file gives for itself sizes nothing: a file that claims 2,147,483,647 assessments
// and holds none is refused for the missing ones in little more memory than the file takes.
void TestExchange::hugeRecordCountSizesNothing()
{
    const QString file = m_dir.filePath(QStringLiteral("huge-count.xml"));
    // The count is the largest 32-bit signed value, and the file holds no assessment at all.
    exdb::writeText(file, QStringLiteral("<RISK_ASSESSMENTS RECORDCOUNT=\"2147483647\">\n</RISK_ASSESSMENTS>\n"));
    // ru_maxrss is the peak resident size, in kilobytes on Linux. Because it is a peak, growth
    // shows only when the reader goes past the process's earlier high mark.
    const auto peakKb = [] {
        struct rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return qint64(usage.ru_maxrss);
    };
    const qint64 before = peakKb();
    // Calls the reader in this process, not through crvadmin, so its memory shows up in this
    // process's peak.
    const auto read = ExchangeReader::readAll(file);
    QVERIFY(!read);
    const QString &error = read.error();
    const qint64 grown = peakKb() - before;
    QVERIFY2(error.startsWith(QStringLiteral("element RISK_ASSESSMENT0 is missing in RISK_ASSESSMENTS")),
             qPrintable(error));
    // 32 * 1024 KB allows 32 MB of growth.
    QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("the reader took %1 MB more").arg(grown / 1024)));
}

void TestExchange::isoDatesAccepted()
{
    QString xml = exdb::readText(m_file);
    // [^<]+ matches only non-empty dates, so empty dates stay empty while every set one becomes
    // 2027-06-30.
    xml.replace(QRegularExpression(QStringLiteral("<(STATUS_DATE|LAST_REVIEW_DATE|NEXT_REVIEW_DATE)>[^<]+<")),
                QStringLiteral("<\\1>2027-06-30<"));
    const QString file = m_dir.filePath(QStringLiteral("iso.xml"));
    exdb::writeText(file, xml);
    const QString db = shelldb::copy(false, QStringLiteral("exiso"));
    QCOMPARE(exdb::crvadmin({"import", "--db", db, "--in", file}).exitCode, 0);
    QCOMPARE(shelldb::Sql(db).texts(QStringLiteral("select distinct NEXT_REVIEW_DATE from RISK_ASSESSMENT")),
             QStringList{QStringLiteral("2027-06-30")});
    QCOMPARE(shelldb::Sql(db).texts(QStringLiteral("select distinct LAST_REVIEW_DATE from RISK_ASSESSMENT")),
             QStringList{QStringLiteral("2027-06-30")});
}

// Dates are written yyyy-MM-dd whatever the writer's locale, so they mean the same to a reader
// with another day and month order or with two-digit years, also far ahead.
void TestExchange::datesSurviveLocales_data()
{
    // The locale the export runs under, then the one the import runs under.
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("reader");
    QTest::newRow("day first to month first") << "en_AU.UTF-8" << "en_US.UTF-8";
    QTest::newRow("two-digit years on one machine") << "en_US.UTF-8" << "en_US.UTF-8";
    QTest::newRow("month first to day first") << "en_US.UTF-8" << "de_DE.UTF-8";
}

void TestExchange::datesSurviveLocales()
{
    QFETCH(QString, writer);
    QFETCH(QString, reader);
    const QString source = shelldb::copy(false, QStringLiteral("exlocsrc"));
    {
        shelldb::Sql sql(source);
        // 2027-03-04 is a valid date with day and month either way round, so a swap would go
        // unnoticed as an error and show only as a wrong value. 2050 checks a year that two digits
        // would leave ambiguous.
        sql.exec(QStringLiteral("insert into RISK_ASSESSMENT (RA_NAME, STATUS_DATE, LAST_REVIEW_DATE, NEXT_REVIEW_DATE) "
                                "values ('Dated', date '2027-03-04', date '2026-12-05', date '2050-03-01')"));
    }
    const QString file = m_dir.filePath(QStringLiteral("dated.xml"));
    QCOMPARE(crvadminIn(writer, {"export", "--db", source, "--out", file, "--ra", "1"}).exitCode, 0);
    // The date must appear in ISO form whatever the writer's locale.
    QVERIFY(exdb::readText(file).contains(QStringLiteral("<NEXT_REVIEW_DATE>2050-03-01</NEXT_REVIEW_DATE>")));
    QCOMPARE(exdb::schemaErrors(file), QString());
    const QString target = shelldb::copy(false, QStringLiteral("exloctgt"));
    QCOMPARE(crvadminIn(reader, {"import", "--db", target, "--in", file}).exitCode, 0);
    QCOMPARE(shelldb::Sql(target).texts(QStringLiteral("select STATUS_DATE, LAST_REVIEW_DATE, NEXT_REVIEW_DATE from "
                                                       "RISK_ASSESSMENT")),
             QStringList{QStringLiteral("2027-03-04|2026-12-05|2050-03-01")});
}

// A part the database refuses keeps its whole assessment out, lookup values and all; the other
// assessments come in whole, and the summary names the part.
void TestExchange::refusedPartKeepsItsAssessmentOut()
{
    // Takes the first PPE row of the source, ordered by the text "assessment|hazard|PPE".
    const QString refused =
        shelldb::Sql(m_source)
            .texts(QStringLiteral(
                "select first 1 r.RA_NAME || '|' || x.HAZARD_DESCRIPTION || '|' || x.PPE_DESCRIPTION from RA_HAZ_PPE x "
                "join RISK_ASSESSMENT r on r.RA_NBR = x.RA_NBR order by 1"))
            .value(0);
    const QStringList f = refused.split(QLatin1Char('|'));
    // Three fields confirm that none of the three texts itself held a '|'.
    QCOMPARE(f.size(), 3);
    const QString target = shelldb::copy(false, QStringLiteral("exrefuse"));
    {
        shelldb::Sql sql(target);
        // A check constraint makes the target refuse exactly that PPE description.
        sql.exec(QStringLiteral("alter table RA_HAZ_PPE add constraint CHK_TEST_PPE check (PPE_DESCRIPTION <> '%1')")
                     .arg(f.at(2)));
    }
    const auto run = exdb::crvadmin({"import", "--db", target, "--in", m_file});
    QCOMPARE(run.exitCode, 1);
    // The failure names the hazard and the PPE, right under its assessment's line.
    QVERIFY2(run.out.contains(QStringLiteral("Risk Assessment: %1\nHazPPE ADD FAILED!!! (%2: %3)\n")
                                  .arg(f.at(0), f.at(1), f.at(2))),
             qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("RISK ASSESSMENT ADD FAILED!!!\nNothing of this risk assessment was "
                                            "imported.\n----------\n")));
    // Every assessment with that equipment is refused.
    const QStringList out =
        shelldb::Sql(m_source).texts(QStringLiteral("select distinct r.RA_NAME from RA_HAZ_PPE x join "
                                                    "RISK_ASSESSMENT r on r.RA_NBR = x.RA_NBR where "
                                                    "x.PPE_DESCRIPTION = '%1'")
                                         .arg(f.at(2)));
    QVERIFY(run.out.contains(QStringLiteral("risk assessments imported, 0 skipped, %1 failed").arg(out.size())));
    // The expected parts are the source's parts minus those of the refused assessments. Each row
    // of parts() starts with the assessment's name.
    QStringList expected;
    for (const QString &line : parts(m_source)) {
        if (!out.contains(line.section(QLatin1Char('|'), 0, 0)))
            expected << line;
    }
    QCOMPARE(shelldb::Sql(target).scalar(QStringLiteral("select count(*) from RISK_ASSESSMENT")).toInt(),
             shelldb::Sql(m_source).scalar(QStringLiteral("select count(*) from RISK_ASSESSMENT")).toInt() -
                 out.size());
    QCOMPARE(parts(target), expected);
    // Even an assessment whose other parts were written leaves no row of the refused PPE.
    QCOMPARE(shelldb::Sql(target)
                 .scalar(QStringLiteral("select count(*) from RA_HAZ_PPE where PPE_DESCRIPTION = '%1'").arg(f.at(2)))
                 .toInt(),
             0);
}

// Each assessment is one transaction (the number drawn in it), not one per part.
void TestExchange::oneTransactionPerAssessment()
{
    // 40 copies of the first assessment. The bound of 2 * n = 80 leaves room beyond one
    // transaction per assessment.
    constexpr int n = 40;
    const QString file = m_dir.filePath(QStringLiteral("forty.xml"));
    exdb::writeText(file, copies(exdb::readText(m_file), n));
    const QString target = shelldb::copy(false, QStringLiteral("extx"));
    const int before = nextTransaction(target);
    const auto run = exdb::crvadmin({"import", "--db", target, "--in", file});
    QCOMPARE(run.exitCode, 0);
    const int used = nextTransaction(target) - before;
    QVERIFY2(used <= 2 * n, qPrintable(QStringLiteral("%1 transactions for %2 assessments").arg(used).arg(n)));
}

// An import killed half way has committed whole assessments only: each has every part.
// Killed, or stopped by a signal it can take: every assessment in the database is whole; a
// stop it can take ends the import at once with one line, and no assessment reported failed.
void TestExchange::killedImportLeavesWholeAssessments_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGKILL") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestExchange::killedImportLeavesWholeAssessments()
{
    QFETCH(int, signal);
    // 1500 copies keep the import busy long enough for it to be signalled after five assessments.
    constexpr int n = 1500;
    const QString xml = exdb::readText(m_file);
    const QString file = m_dir.filePath(QStringLiteral("many.xml"));
    exdb::writeText(file, copies(xml, n));
    const QString target = shelldb::copy(false, QStringLiteral("exkill"));
    // What one whole copy holds, from a file of one.
    const QString oneFile = m_dir.filePath(QStringLiteral("one.xml"));
    exdb::writeText(oneFile, copies(xml, 1));
    const QString oneDb = shelldb::copy(false, QStringLiteral("exkillone"));
    QCOMPARE(exdb::crvadmin({"import", "--db", oneDb, "--in", oneFile}).exitCode, 0);
    // Everything after the name in one copy's row of part counts.
    const QString whole = partCounts(oneDb).value(0).section(QLatin1Char('|'), 1);
    // The copy must have at least one hazard, so the comparison below checks real parts.
    QVERIFY(!whole.startsWith(QLatin1String("0|")));

    QProcess proc;
    proc.setProcessEnvironment(exdb::toolEnv());
    // Started directly rather than through the exdb helper, so the test can signal it while it
    // runs. The binary is taken from CRV_BIN_DIR, or else ../bin next to the test.
    proc.start(qEnvironmentVariable("CRV_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")) +
                   QStringLiteral("/crvadmin"),
               {"import", "--db", target, "--in", file});
    QVERIFY(proc.waitForStarted());
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    // Reads output until five assessments have ended with their separator line, 120 s have passed,
    // or the process has stopped.
    while (out.count("----------\n") < 5 && waited.elapsed() < 120000 && proc.state() == QProcess::Running) {
        proc.waitForReadyRead(200);
        out += proc.readAllStandardOutput();
    }
    ::kill(pid_t(proc.processId()), signal);
    QVERIFY2(proc.waitForFinished(20000), "the import did not stop");
    QVERIFY2(out.count("----------\n") >= 5, out.constData());
    // SIGTERM and SIGINT are handled: a normal exit with code 128 + signal, for example 143 for
    // SIGTERM, and one line on stderr.
    if (signal != SIGKILL) {
        const QString err = QString::fromUtf8(proc.readAllStandardError());
        QCOMPARE(proc.exitStatus(), QProcess::NormalExit);
        QCOMPARE(proc.exitCode(), 128 + signal);
        QCOMPARE(err, QStringLiteral("crvadmin: stopped by %1; what was saved before stays saved\n")
                          .arg(QLatin1String(signal == SIGINT ? "SIGINT" : "SIGTERM")));
    } else {
        proc.waitForFinished();
    }

    // Whatever was committed must be at least the five assessments reported, and fewer than all
    // 1500.
    const QStringList imported = partCounts(target);
    QVERIFY(imported.size() >= 5);
    QVERIFY2(imported.size() < n, "the import finished before it was killed");
    // Each committed assessment holds exactly the parts of one whole copy.
    for (const QString &line : imported)
        QCOMPARE(line.section(QLatin1Char('|'), 1), whole);
}

void TestExchange::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QDate>("date");
    const QDate d(2031, 2, 3);
    // QLocale() is the test process's default locale, so these rows use the short form of whatever
    // locale it runs under.
    QTest::newRow("short format") << QLocale().toString(d, QLocale::ShortFormat) << true << d;
    // The short format may have a two-digit year, which must still resolve to 1999.
    QTest::newRow("last century") << QLocale().toString(QDate(1999, 12, 31), QLocale::ShortFormat) << true
                                  << QDate(1999, 12, 31);
    QTest::newRow("ISO") << "2031-02-03" << true << d;
    // Empty and blank texts parse as no date and succeed.
    QTest::newRow("empty") << "" << true << QDate();
    QTest::newRow("blank") << "  " << true << QDate();
    // The trailing 'x' makes the whole text unparsable, and day 30 of February is not a valid ISO
    // date.
    QTest::newRow("no date") << "31/02/2031x" << false << QDate();
    QTest::newRow("ISO out of range") << "2031-02-30" << false << QDate();
}

void TestExchange::dates()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QDate, date);
    // got starts as a real date, so the empty rows pass only if parseDate overwrites it with a
    // null date.
    QDate got(1, 1, 1);
    QCOMPARE(ExchangeFormat::parseDate(text, &got), ok);
    if (ok)
        QCOMPARE(got, date);
    // Each valid date must survive dateText followed by parseDate unchanged.
    if (date.isValid())
        QCOMPARE(ExchangeFormat::parseDate(ExchangeFormat::dateText(date), &got) && got == date, true);
}

void TestExchange::exitCodes_data()
{
    // Arguments hold @dir, @db, @empty and @file, which exitCodes replaces before running. 2 marks
    // a refused command or file, 1 a failure or partial import, 0 success.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("export without --db") << QStringList{"export", "--out", "@dir/x.xml", "--all"} << 2 << "needs --db";
    QTest::newRow("export to an empty name") << QStringList{"export", "--db", "@db", "--out", "", "--all"} << 2
                                             << "needs --out FILE";
    QTest::newRow("export without a choice") << QStringList{"export", "--db", "@db", "--out", "@dir/x.xml"} << 2
                                             << "either --all or --ra";
    QTest::newRow("export of no such number") << QStringList{"export", "--db", "@db", "--out", "@dir/x.xml", "--ra", "99"}
                                              << 2 << "no risk assessment 99";
    QTest::newRow("export to an unwritable folder")
        << QStringList{"export", "--db", "@db", "--out", "/proc/no-such-folder/x.xml", "--ra", "1"} << 1
        << "the export failed: /proc/no-such-folder/x.xml cannot be written";
    // Exports two assessments, numbers 2 and 1, given after one --ra.
    QTest::newRow("export") << QStringList{"export", "--db", "@db", "--out", "@dir/x.xml", "--ra", "2", "1"} << 0 << "";
    QTest::newRow("import with a wrong choice") << QStringList{"import", "--db", "@db", "--in", "@file", "--on-clash", "ask"}
                                                << 2 << "--on-clash takes skip or rename";
    QTest::newRow("import of no file") << QStringList{"import", "--db", "@db", "--in", "@dir/none.xml"} << 2
                                       << "cannot be imported: the file cannot be read";
    QTest::newRow("import of every item") << QStringList{"import", "--db", "@empty", "--in", "@file"} << 0 << "";
    // The source already holds every name in the file, so assessments are skipped and the exit
    // code is 1.
    QTest::newRow("import with skips") << QStringList{"import", "--db", "@db", "--in", "@file"} << 1 << "";
    QTest::newRow("import into no database") << QStringList{"import", "--db", "@dir/none.fdb", "--in", "@file"} << 1
                                             << "cannot open";
}

void TestExchange::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    // A new empty copy for each row, so "import of every item" always starts empty.
    const QString empty = shelldb::copy(false, QStringLiteral("excode"));
    for (QString &a : args) {
        a.replace(QStringLiteral("@dir"), m_dir.path());
        a.replace(QStringLiteral("@db"), m_source);
        a.replace(QStringLiteral("@empty"), empty);
        a.replace(QStringLiteral("@file"), m_file);
    }
    const auto run = exdb::crvadmin(args);
    // An empty expected text is contained in any stderr, so those rows check only the exit code.
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(run.exitCode, exitCode);
}

void TestExchange::loadedIsLoggedAfterTheCheck_data()
{
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    // Each list must appear in the log in this order, and no text of the third list may appear.
    QTest::newRow("whole") << false
                           << QStringList{"D : [TfrmEIWizard] [XMLLoad] Try load XML document",
                                          "D : [TfrmEIWizard] [XMLLoad] XML loaded",
                                          "D : [TfrmEIWizard] [XMLLoad] Load Risk Assessments Start",
                                          "D : [TfrmEIWizard] [XMLLoad] Finish"}
                           << QStringList{"[XMLLoad] Error"};
    // The last assessment is cut off: nothing of the file was loaded, so nothing says it was.
    QTest::newRow("cut short") << true
                               << QStringList{"D : [TfrmEIWizard] [XMLLoad] Try load XML document",
                                              "E : [TfrmEIWizard] [XMLLoad] Error: the file is not readable XML"}
                               << QStringList{"XML loaded", "Load Risk Assessments Start"};
}

void TestExchange::loadedIsLoggedAfterTheCheck()
{
    QFETCH(bool, cutShort);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    QString xml = exdb::readText(m_file);
    // Keeps the 18-character opening tag of the last assessment plus two more characters, so the
    // file ends inside that element.
    if (cutShort) xml.truncate(xml.indexOf(QStringLiteral("<RISK_ASSESSMENT3>")) + 20);
    const QString file = m_dir.filePath(QStringLiteral("logged.xml"));
    exdb::writeText(file, xml);
    const QString db = shelldb::copy(false, QStringLiteral("exlog"));
    // Import into a fresh copy. A cut file exits with 2, a whole one with 0.
    const auto run = exdb::crvadmin({"import", "--db", db, "--in", file, "--on-clash", "rename"});
    QCOMPARE(run.exitCode, cutShort ? 2 : 0);
    // The log lies under the HOME set in initTestCase.
    QFile logFile(m_home.filePath(QStringLiteral("Documents/crvadmin.log")));
    QVERIFY2(logFile.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(logFile.fileName()));
    const QString log = QString::fromUtf8(logFile.readAll());
    qsizetype from = 0;
    for (const QString &line : expected) {
        // Each search starts where the previous line was found, which enforces the order.
        from = log.indexOf(line, from);
        QVERIFY2(from >= 0, qPrintable(line + QStringLiteral(" missing or out of order in\n") + log));
    }
    for (const QString &text : absent)
        QVERIFY2(!log.contains(text), qPrintable(text + QStringLiteral(" logged in\n") + log));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
