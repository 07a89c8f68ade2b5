// crvadmin retention and the safety representatives' report, run as an administrator would.
#include "PdfText.h"
#include "CsvReader.h"
#include "RunTool.h"
#include "SchemaDb.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test runs crvadmin as a separate process against a throwaway database, then checks its exit
// code, its standard output or error, and what the database holds afterwards.
class TstCrvAdminPrivacy : public QObject
{
    Q_OBJECT

    using Run = testenv::ToolRun;
    // Holds the tool's configuration home and the report PDF. Both go when the test object is
    // destroyed.
    QTemporaryDir m_dir;

    // Each run gets its own copy of the system environment. XDG_CONFIG_HOME points inside m_dir,
    // so the tool reads and writes settings there and not in the user's home. QT_QPA_PLATFORM and
    // DISPLAY are removed, so the tool runs with no display settings.
    Run crvadmin(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        return testenv::runTool("crvadmin", args, env);
    }

private slots:
    // Rules set from the command line, then the records past them as a table and as CSV.
    void setsRulesAndListsRecordsPastThem()
    {
        // The records sit at fixed distances from today. With accident=3, the accident four years
        // old is past retention and the one a year old is not. With person=2, Ann, who left four
        // years ago, is past it. Bob has no LEFT_ON, so no rule reaches him.
        SchemaDb db;
        const QDate today = QDate::currentDate();
        const QDate old = today.addYears(-4), recent = today.addYears(-1);
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (1, :D)", {{"D", old}});
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (2, :D)", {{"D", recent}});
        db.exec("INSERT INTO PERSON (FORENAME, SURNAME, LEFT_ON) VALUES ('Ann', 'Lee', :D)", {{"D", old}});
        db.exec("INSERT INTO PERSON (FORENAME, SURNAME) VALUES ('Bob', 'Still')");
        const QString path = db.path();
        // The test's own attachment is dropped before the tool runs against the same file.
        db.attachment().detach();

        Run r = crvadmin({"retention", "--db", path, "--csv"});
        QCOMPARE(r.exitCode, 0);
        // Before any rule is set, the output may be empty or any leading part of the header, but
        // it holds no record rows.
        QCOMPARE(r.out, QString("kind,record,date,retained_until\r\n").left(r.out.size()));

        // Both spellings of the option are taken: "--set X" and "--set=X". The table that follows
        // lists each kind with its years and the date retention runs from. A kind with no rule,
        // such as disease, shows "none".
        r = crvadmin({"retention", "--db", path, "--set", "accident=3", "--set=person=2"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QRegularExpression("accident\\s+3\\s+incident date")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QRegularExpression("disease\\s+none")), qPrintable(r.out));

        r = crvadmin({"retention", "--db", path, "--csv"});
        QCOMPARE(r.exitCode, 0);
        const testcsv::Table t = testcsv::read(r.out.toUtf8());
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        const QString o = old.toString(Qt::ISODate);
        // retained_until is the record's date plus its kind's years: accident 1 until old + 3, Ann
        // until old + 2. The person is keyed by FULL_NAME, with two spaces between forename and
        // surname.
        QCOMPARE(t.records, (QList<QStringList>{{"kind", "record", "date", "retained_until"},
                                                {"accident", "1", o, old.addYears(3).toString(Qt::ISODate)},
                                                {"person", "Ann  Lee", o, old.addYears(2).toString(Qt::ISODate)}}));

        r = crvadmin({"retention", "--db", path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.endsWith("2 records past retention\n"), qPrintable(r.out));

        // "none" removes the accident rule. The CSV then holds the header and Ann's row only,
        // which is two newline characters.
        r = crvadmin({"retention", "--db", path, "--set", "accident=none"});
        QCOMPARE(r.exitCode, 0);
        r = crvadmin({"retention", "--db", path, "--csv"});
        QCOMPARE(r.out.count('\n'), 2);

        // Applied: each kind's count, then nothing is past retention under its old name.
        r = crvadmin({"retention", "--db", path, "--set", "accident=3"});
        // Applying prints a count for every kind, including 0 for disease, and then the total.
        // Afterwards the CSV is header only, and a second apply anonymises 0 records.
        r = crvadmin({"retention", "--db", path, "--apply"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QRegularExpression("accident\\s+1\n")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QRegularExpression("disease\\s+0\n")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QRegularExpression("person\\s+1\n")), qPrintable(r.out));
        QVERIFY2(r.out.endsWith("2 records anonymised\n"), qPrintable(r.out));
        r = crvadmin({"retention", "--db", path, "--csv"});
        QCOMPARE(r.out, QString("kind,record,date,retained_until\r\n"));
        r = crvadmin({"retention", "--db", path, "--apply"});
        QVERIFY2(r.out.endsWith("0 records anonymised\n"), qPrintable(r.out));
        QFile::remove(path);
    }

    // A wrong command line changes nothing and says what is wrong.
    void refusesWrongCommandLines_data()
    {
        // "args" is appended after "retention --db path". "says" is a fragment that must appear on
        // standard error. Zero years and a non-number both fail the same range check.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown kind") << QStringList{"--set", "witness=3"} << "there is no kind of record witness";
        QTest::newRow("zero years") << QStringList{"--set", "accident=0"} << "from 1 to 200";
        QTest::newRow("not a number") << QStringList{"--set", "accident=three"} << "from 1 to 200";
        QTest::newRow("no equals") << QStringList{"--set", "accident"} << "needs KIND=YEARS";
        QTest::newRow("csv with set") << QStringList{"--set", "accident=3", "--csv"} << "does not go with --set";
        QTest::newRow("apply with csv") << QStringList{"--apply", "--csv"} << "--apply goes with neither";
        QTest::newRow("apply with set") << QStringList{"--set", "accident=3", "--apply"} << "--apply goes with neither";
    }
    // Every bad command line must exit with code 2 and leave RETENTION_RULE empty. Emptiness is
    // checked on a fresh attachment once the tool has exited.
    void refusesWrongCommandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        SchemaDb db;
        const QString path = db.path();
        db.attachment().detach();
        const Run r = crvadmin(QStringList{"retention", "--db", path} + args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        // The count is read in its own transaction, which is committed before the detach.
        fb::Transaction tx(att);
        {
            fb::Statement st(tx, "SELECT COUNT(*) FROM RETENTION_RULE");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toInt(), 0);
            st.close();
        }
        tx.commit();
        att.detach();
        QFile::remove(path);
    }

    // The safety representatives' report names only those who said Yes, read back from the PDF.
    void safetyRepsReportWithholdsWithoutConsent()
    {
        SchemaDb db;
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, WHAT_HAPPENED, WHICH_DEPARTMENT) "
                "VALUES (5, '2026-03-02', 'Slipped, tripped or fell', NULL)");
        // The three consent states are "Yes", "No " with a trailing space, and NULL. Only the
        // first may be named in the report.
        const char *const people[][3] = {{"Agreed Person", "1 Yes Road", "Yes"},
                                         {"Refused Person", "2 No Road", "No "},
                                         {"Unasked Person", "3 Blank Road", nullptr}};
        for (const auto &p : people)
            db.exec("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, PERSON_ADDR, AGE, INJURY, "
                    "CONSENT_SAFETY_REPS) VALUES (5, :N, :A, '33', 'Bruise', :C)",
                    {{"N", p[0]}, {"A", p[1]}, {"C", p[2] ? QVariant(p[2]) : QVariant()}});
        // The first aid patient is the person who refused. She is linked to accident 5 through
        // CRV_ACCIDENT_NBR, so her entry must be withheld too.
        db.exec("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, CRV_ACCIDENT_NBR, INCIDENT_DATE, PERSON_NAME) "
                "VALUES (6, 5, '2026-03-02', 'Refused Person')");
        const QString path = db.path();
        db.attachment().detach();
        const QString pdf = m_dir.filePath("reps.pdf");
        const Run r = crvadmin({"report", "ppReportAccSafetyReps", "--db", path, "--out", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = pdftext::page(pdf);
        QVERIFY2(text.contains("Accidents (for safety representatives)"), qPrintable(text));
        QVERIFY2(text.contains("Agreed Person") && text.contains("1 Yes Road"), qPrintable(text));
        // Each of the two injured persons without consent puts three "Withheld" in the text, and
        // the first aid patient one: 2 × 3 + 1 = 7.
        for (const char *hidden : {"Refused Person", "2 No Road", "Unasked Person", "3 Blank Road"})
            QVERIFY2(!text.contains(hidden), hidden);
        // Two injured persons and the first aid patient.
        QCOMPARE(text.count("Withheld"), 2 * 3 + 1);
        // Details that name no one, such as what happened and the injury, still appear.
        QVERIFY(text.contains("Slipped, tripped or fell"));
        QVERIFY(text.contains("Bruise"));
        QFile::remove(path);
    }
};

// Builds a main that runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstCrvAdminPrivacy)
#include "tst_crvadmin_privacy.moc"
