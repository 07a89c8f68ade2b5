/*
 * Runs crvadmin due as separate processes on sample and empty databases and checks its CSV and
 * text output. initTestCase reads, once, each outstanding view's row count and the database's
 * CURRENT_DATE. The CSV test then expects that many lines of each kind, plus two Competence lines
 * from the required-skills rule, with overdue set when a due date falls before that day. Other
 * tests cover --within and --check, and rows inserted into ACCIDENT and ACCIDENT_INJURED_PERSON
 * that add or remove RIDDOR items. The last ones cover argument errors and databases on older
 * schemas.
 */
#include "RunTool.h"
#include "ShellTestDb.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QTest>

// "crvadmin due" as a scheduled job runs it, on a real sample database.
class TstCrvAdminDue : public QObject
{
    Q_OBJECT

    using Run = testenv::ToolRun;

    // Path of the sample copy, made in initTestCase and removed in cleanupTestCase.
    QString m_demo;
    // Today as the database sees it, so that expected dates and overdue flags follow the server's
    // day.
    QDate m_today;
    QHash<QString, int> m_viewRows; // kind -> rows of its outstanding view

    // The tool runs with the unchanged system environment.
    static Run crvadmin(const QStringList &args)
    {
        return testenv::runTool("crvadmin", args, QProcessEnvironment::systemEnvironment());
    }

    // The CSV's data lines, split (no field of the sample needs quoting).
    static QList<QStringList> csvRows(const QString &out)
    {
        QList<QStringList> rows;
        // The tool ends CSV lines with CRLF; splitting on it leaves no carriage return in the last
        // field, and the empty piece after the final line is skipped.
        for (const QString &line : out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            rows << line.split(QLatin1Char(','));
        return rows;
    }

    // Attaches, runs one statement in its own transaction, commits and detaches, so the tool's
    // next run sees the change; the transaction's scope closes before the detach.
    static void exec(const QString &path, const QString &sql)
    {
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        {
            fb::Transaction tx(att);
            att.executeImmediate(tx, sql);
            tx.commit();
        }
        att.detach();
    }

private slots:
    void initTestCase()
    {
        m_demo = shelldb::copy(true, "due-demo");
        fb::Attachment att;
        att.attach(m_demo, testenv::sysdba());
        fb::Transaction tx(att);
        // Each pair maps the kind as it is written in the CSV to the view that holds its
        // outstanding items.
        const QList<QPair<QString, QString>> views{
            {"Action", "OUTSTANDING_ACTIONS"}, {"RiskAssessment", "OUTSTANDING_RISK_ASSESSMENTS"},
            {"Equipment", "OUTSTANDING_EQPT"}, {"DSEAssessment", "OUTSTANDING_DSE"},
            {"Skill", "OUTSTANDING_SKILLS"},   {"RIDDOR", "OUTSTANDING_RIDDOR"}};
        for (const auto &[kind, view] : views) {
            // Each query also reads CURRENT_DATE; the date from the last one stays in m_today.
            fb::Statement st(tx, QStringLiteral("SELECT COUNT(*), CURRENT_DATE FROM ") + view);
            st.open();
            QVERIFY(st.fetch());
            m_viewRows.insert(kind, st.value(0).toInt());
            m_today = st.value(1).toDate();
            st.close();
        }
        tx.commit();
        att.detach();
    }
    void cleanupTestCase() { QFile::remove(m_demo); }

    // Every outstanding item of every kind, one CSV line each, the RIDDOR accident among them.
    void csvListsEveryKind()
    {
        const Run r = crvadmin({"due", "--db", m_demo, "--csv"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QList<QStringList> rows = csvRows(r.out);
        QCOMPARE(rows.takeFirst(), (QStringList{"kind", "record", "due", "overdue", "reason", "notify"}));
        QHash<QString, int> perKind;
        for (const QStringList &row : rows) {
            QCOMPARE(row.size(), 6);
            // Only RIDDOR lines carry a notify value, and it is "without delay"; every other line
            // leaves it empty.
            QVERIFY2(row.at(5).isEmpty() || (row.at(0) == "RIDDOR" && row.at(5) == "without delay"),
                     qPrintable(row.join(',')));
            ++perKind[row.at(0)];
            const QDate due = QDate::fromString(row.at(2), Qt::ISODate);
            // The due column is either empty or an ISO date.
            QVERIFY2(row.at(2).isEmpty() || due.isValid(), qPrintable(row.join(',')));
            // overdue is yes exactly when there is a due date before today; a line with no date
            // says no.
            QCOMPARE(row.at(3), QString(due.isValid() && due < m_today ? "yes" : "no"));
            QVERIFY2(!row.at(4).isEmpty(), qPrintable(row.join(',')));
        }
        for (auto it = m_viewRows.begin(); it != m_viewRows.end(); ++it) {
            QVERIFY2(it.value() > 0, qPrintable(it.key())); // the sample has something of each kind
            // Each view's kind appears in the CSV as many times as the view has rows.
            QCOMPARE(perKind.value(it.key()), it.value());
        }
        QVERIFY(rows.contains(QStringList{"RIDDOR", "1", m_today.addDays(-2).toString(Qt::ISODate), "yes",
                                          "Specified (major) injury", "without delay"}));
        // Required skills missing or expired, by the competence rule: missing ones have no date.
        QCOMPARE(perKind.size(), m_viewRows.size() + 1);
        QCOMPARE(perKind.value("Competence"), 2);
        QVERIFY(rows.contains(
            QStringList{"Competence", "David   Hughes|First Aid at Work", "", "no", "required skill missing", ""}));
        QVERIFY(rows.contains(QStringList{"Competence", "Mark Anthony Reid|Counterbalance Forklift",
                                          m_today.addDays(-20).toString(Qt::ISODate), "yes", "required skill expired",
                                          ""}));
        // Equipment that failed a test is listed even though it is due 360 days from now.
        QVERIFY(rows.contains(
            QStringList{"Equipment", "WS-04", m_today.addDays(360).toString(Qt::ISODate), "no", "failed a test", ""}));
    }

    // --within keeps what is due by then, overdue or outstanding whatever its date; --check
    // turns an overdue item into exit status 3.
    void withinAndCheck()
    {
        const Run all = crvadmin({"due", "--db", m_demo, "--csv"});
        const Run week = crvadmin({"due", "--db=" + m_demo, "--within", "7", "--csv", "--check"});
        // --check with at least one overdue item gives exit status 3.
        QCOMPARE(week.exitCode, 3);
        QList<QStringList> kept = csvRows(week.out);
        kept.removeFirst();
        QList<QStringList> dropped = csvRows(all.out);
        dropped.removeFirst();
        for (const QStringList &row : kept)
            dropped.removeOne(row);
        QVERIFY(!dropped.isEmpty());
        // Every line left out by --within 7 is due more than 7 days from today.
        for (const QStringList &row : dropped)
            QVERIFY2(QDate::fromString(row.at(2), Qt::ISODate) > m_today.addDays(7), qPrintable(row.join(',')));
        for (const QStringList &row : kept) {
            const QDate due = QDate::fromString(row.at(2), Qt::ISODate);
            // These lines are kept whatever their date: failed a test, not completed, and every
            // Competence line.
            const bool always =
                row.at(4) == "failed a test" || row.at(4) == "not completed" || row.at(0) == "Competence";
            QVERIFY2(always || !due.isValid() || due <= m_today.addDays(7), qPrintable(row.join(',')));
        }
        QVERIFY(kept.contains(QStringList{"RIDDOR", "1", m_today.addDays(-2).toString(Qt::ISODate), "yes",
                                          "Specified (major) injury", "without delay"}));

        // The text form: the same items under a heading, and a count.
        const Run text = crvadmin({"due", "--db", m_demo, "--within", "7"});
        QCOMPARE(text.exitCode, 0);
        const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.first().startsWith("kind"), qPrintable(text.out));
        // The text form puts a heading before the kept items and a summary after them.
        QCOMPARE(lines.size(), kept.size() + 2);
        // The summary starts with the item count, for example "12 items, ".
        QVERIFY2(lines.last().startsWith(QStringLiteral("%1 items, ").arg(kept.size())), qPrintable(lines.last()));
    }

    // Nothing outstanding: the heading alone, and --check passes.
    void emptyDatabase()
    {
        // shelldb::copy with false gives a database with nothing outstanding, as the heading-only
        // output below shows.
        const QString path = shelldb::copy(false, "due-empty");
        const Run r = crvadmin({"due", "--db", path, "--csv", "--check"});
        QCOMPARE(r.exitCode, 0);
        // The heading alone, ending in CRLF.
        QCOMPARE(r.out, QString("kind,record,due,overdue,reason,notify\r\n"));
        // A RIDDOR item reported in time leaves the list; one only marked reportable stays.
        exec(path, "INSERT INTO ACCIDENT (ACCIDENT_NBR, RIDDOR_REPORTABLE, INCIDENT_DATE, REPORT_DATE) "
                   "VALUES (5, 'Yes', CURRENT_DATE - 3, CURRENT_DATE)");
        exec(path, "INSERT INTO ACCIDENT (ACCIDENT_NBR, RIDDOR_REPORTABLE, INCIDENT_DATE) "
                   "VALUES (6, 'Yes', CURRENT_DATE - 3)");
        // Accident 5 has a report date and drops out; accident 6 is only marked reportable, so it
        // is due 7 days from today, which is 10 days after its incident 3 days ago.
        const Run one = crvadmin({"due", "--db", path, "--csv", "--check"});
        QCOMPARE(one.exitCode, 0);
        QCOMPARE(csvRows(one.out).mid(1), (QList<QStringList>{{"RIDDOR", "6", m_today.addDays(7).toString(Qt::ISODate),
                                                               "no", "Marked reportable", ""}}));
        // A decision that it is not reportable takes an accident off; one for another category does not.
        exec(path, "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (7, CURRENT_DATE - 3)");
        // Accident 7 gets one injured person with a stated injury, which brings it into the RIDDOR
        // rule.
        exec(path, "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) VALUES (7, 'A', "
                   "'An injury to an employee or self-employed person which prevented them doing their normal work "
                   "for more than 3 days')");
        // A not-reportable decision in the same category takes accident 7 off, leaving only the
        // heading and accident 6: two lines.
        exec(path, "UPDATE ACCIDENT SET RIDDOR_DECISION_REASON = 'Incapacity did not last more than 7 days', "
                   "RIDDOR_DECIDED_CATEGORY = 'Over-seven-day incapacity' WHERE ACCIDENT_NBR = 7");
        QCOMPARE(csvRows(crvadmin({"due", "--db", path, "--csv"}).out).size(), 2);
        // With the decided category changed to another one, accident 7 returns with its reason and
        // is due 12 days from today, which is 15 days after its incident 3 days ago.
        exec(path, "UPDATE ACCIDENT SET RIDDOR_DECIDED_CATEGORY = 'Death' WHERE ACCIDENT_NBR = 7");
        QVERIFY(csvRows(crvadmin({"due", "--db", path, "--csv"}).out)
                    .contains(QStringList{"RIDDOR", "7", m_today.addDays(12).toString(Qt::ISODate), "no",
                                          "Over-seven-day incapacity", ""}));
        QFile::remove(path);
    }

    // Status 2 is for arguments the tool rejects, including a word or a negative value for
    // --within, and 1 for a database file that does not exist.
    void mistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("no database") << QStringList{"due", "--csv"} << 2 << "due needs --db PATH";
        QTest::newRow("days not a number")
            << QStringList{"due", "--db", "x.fdb", "--within", "soon"} << 2 << "--within";
        QTest::newRow("negative days") << QStringList{"due", "--db", "x.fdb", "--within=-1"} << 2 << "--within";
        QTest::newRow("unknown option") << QStringList{"due", "--db", "x.fdb", "--mail"} << 2
                                        << "unknown option --mail";
        QTest::newRow("missing file") << QStringList{"due", "--db", testenv::tempDir() + "/none.fdb"} << 1
                                      << "does not exist";
    }
    void mistakes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const Run r = crvadmin(args);
        QCOMPARE(r.exitCode, status);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        // A failed run writes nothing to stdout.
        QVERIFY(r.out.isEmpty());
    }

    // A database from before the RIDDOR list is not half listed: it must be upgraded first. One
    // from before the notify column lists without it.
    void olderSchemaIsRefused()
    {
        // On this older schema, the accident with today's incident date and a fatality given as
        // the injury lists as one RIDDOR line with reason Death, due 10 days from today.
        const QString five = shelldb::olderSchema(5, "due-v5");
        exec(five, "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (1, CURRENT_DATE)");
        exec(five, "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) VALUES (1, 'A', "
                   "'A fatality')");
        const Run fromFive = crvadmin({"due", "--db", five, "--csv"});
        QCOMPARE(fromFive.exitCode, 0);
        QCOMPARE(csvRows(fromFive.out).mid(1),
                 (QList<QStringList>{{"RIDDOR", "1", m_today.addDays(10).toString(Qt::ISODate), "no", "Death", ""}}));
        QFile::remove(five);

        // due refuses this older schema with exit 1 and names crvadmin upgrade; after the upgrade
        // it succeeds.
        const QString path = shelldb::olderSchema(2, "due-old");
        const Run r = crvadmin({"due", "--db", path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("crvadmin upgrade"), qPrintable(r.err));
        QCOMPARE(crvadmin({"upgrade", path}).exitCode, 0);
        QCOMPARE(crvadmin({"due", "--db", path}).exitCode, 0);
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(TstCrvAdminDue)
#include "tst_crvadmin_due.moc"
