/*
 * Checks on a live server that the SUPERVISOR, SYSUSER and VIEWER roles allow and refuse what the
 * schema means them to. initTestCase has SYSDBA create the database through the server, apply the
 * schema and seed the rows the tests name, then create one user per role whose name and password
 * carry a per-run suffix. Every test opens a new attachment as one role's user through as() and
 * compares the code it returns: 0 when the statement ran, fb::codes::noPermission when it was
 * refused. QtTest runs slots in declaration order, and triggersWorkForRoleUsers reads rows that
 * the SYSUSER data rows wrote earlier.
 */
#include "TestEnv.h"
#include "data/DatabaseCreator.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QTest>
#include <QUuid>

#include <memory>

// The three roles on a real server, one user each, on a database made through the server
// by the same schema code as "crvadmin create".
class TstSchemaRoles : public QObject
{
    Q_OBJECT

    QString m_file;
    // Eight upper-case hex digits of a fresh UUID, put into every user name and password, so each
    // run creates users of its own on the shared server.
    QString m_suffix;
    // SYSDBA attachment that created the database; it stays open until cleanupTestCase, which
    // drops the users and the database through it.
    std::unique_ptr<fb::Attachment> m_admin;

    // The first three letters keep the users apart (SUP, SYS, VIE); for example SUPERVISOR with
    // suffix 1A2B3C4D gives CRVT_SUP_1A2B3C4D.
    QString user(const QString &role) const { return "CRVT_" + role.left(3) + "_" + m_suffix; }

    // Runs one statement in its own transaction and commits it; any fb::Error reaches the caller,
    // so an initTestCase failure stops the case.
    static void exec(fb::Attachment &att, const QString &sql)
    {
        fb::Transaction tx(att);
        {
            // The inner block destroys the statement before the transaction commits.
            fb::Statement st(tx, sql);
            st.execute();
        }
        tx.commit();
    }

    // Runs one statement as the user of the role; the first error code, 0 when it ran.
    long as(const QString &role, const QString &sql, QVariant *result = nullptr)
    {
        // A new attachment per call, so the statement runs with this user's rights and role, never
        // with SYSDBA's.
        fb::Attachment att;
        // The password is "pw" plus the suffix, as set by CREATE OR ALTER USER in initTestCase;
        // the role is given when connecting.
        att.attach(testenv::serverPath(m_file), fb::ConnectParams{user(role), "pw" + m_suffix, role});
        fb::Transaction tx(att);
        // Only the statement and the commit are inside the try; an error while attaching is not
        // turned into a code and fails the test instead.
        try {
            {
                fb::Statement st(tx, sql);
                // For a SELECT, only the first column of the first row is kept; other statements
                // are executed, and an EXECUTE PROCEDURE that returns columns also fills result.
                if (st.hasCursor()) {
                    st.open();
                    if (st.fetch() && result)
                        *result = st.value(0);
                    st.close();
                } else {
                    st.execute();
                    if (result && !st.columns().isEmpty())
                        *result = st.value(0);
                }
            }
            // The commit is inside the try, so a refusal raised at commit also comes back as a
            // code.
            tx.commit();
            return 0;
        } catch (const fb::Error &e) {
            return e.code();
        }
    }

private slots:
    void initTestCase()
    {
        REQUIRE_SERVER();
        // Id128 gives 32 hex digits without braces or dashes; only the first eight are kept.
        m_suffix = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        m_file = testenv::newDatabasePath("roles");
        m_admin = std::make_unique<fb::Attachment>();
        const fb::ConnectParams sysdba{"SYSDBA", testenv::sysdbaPassword(), QString()};
        // Created through the server path, so the server opens the file and not this process.
        m_admin->create(testenv::serverPath(m_file), sysdba);
        DatabaseCreator::applySchema(*m_admin);
        // Seed rows that later statements refer to: department Dep, location Loc, person Ann Lee,
        // category Cat, equipment E1 and question Q1.
        for (const char *sql : {
                 "INSERT INTO OPTIONS DEFAULT VALUES",
                 "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Dep')",
                 "INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME) VALUES ('Loc', 'Dep')",
                 "INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME, DEPARTMENT_NAME) VALUES ('Ann', ' ', 'Lee', 'Dep')",
                 "INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Cat')",
                 "INSERT INTO EQUIPMENT (EQUIPMENT_ID, STATUS) VALUES ('E1', 'In Use')",
                 "INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q1', 'Question?')",
             })
            exec(*m_admin, sql);
        // CREATE OR ALTER does not fail when a user of that name already exists; the GRANT lets
        // the user connect with the role.
        for (const char *role : {"SUPERVISOR", "SYSUSER", "VIEWER"}) {
            exec(*m_admin, QStringLiteral("CREATE OR ALTER USER %1 PASSWORD 'pw%2'").arg(user(role), m_suffix));
            exec(*m_admin, QStringLiteral("GRANT %1 TO %2").arg(role, user(role)));
        }
        // The server opens the file itself; this process keeps only its network attachment.
    }

    void cleanupTestCase()
    {
        // m_admin is null when initTestCase stopped before creating it.
        if (!m_admin)
            return;
        // Each drop has its own try, so a missing user does not stop the other drops or the
        // database drop.
        for (const char *role : {"SUPERVISOR", "SYSUSER", "VIEWER"}) {
            try {
                exec(*m_admin, QStringLiteral("DROP USER %1").arg(user(role)));
            } catch (const fb::Error &) {
            }
        }
        // When dropping fails, the attachment is at least detached so it no longer holds the
        // database.
        try {
            m_admin->dropDatabase();
        } catch (const fb::Error &) {
            m_admin->detach();
        }
    }

    void everyRoleReads_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        // Three roles by ten relations give 30 rows, named like "VIEWER OUTSTANDING_DSE".
        for (const char *role : {"SUPERVISOR", "SYSUSER", "VIEWER"}) {
            for (const char *from : {"OPTIONS", "PERSON", "ACTION_LIST", "DSE_ASSESSMENT_QUESTION", "OUTSTANDING_ACTIONS",
                                     "OUTSTANDING_RISK_ASSESSMENTS", "OUTSTANDING_DSE", "OUTSTANDING_EQPT",
                                     "OUTSTANDING_SKILLS", "OUTSTANDING_RIDDOR"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(role, from)))
                    << role << QStringLiteral("SELECT COUNT(*) FROM %1").arg(from);
        }
    }
    void everyRoleReads()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        // Only that the SELECT runs is checked; the counts are not.
        QCOMPARE(as(role, sql), 0L);
    }

    void viewerOnlyReads_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert a department") << "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('V')";
        QTest::newRow("change a person") << "UPDATE PERSON SET TEL_NBR = '1'";
        QTest::newRow("delete a location") << "DELETE FROM LOCATION";
        QTest::newRow("change options") << "UPDATE OPTIONS SET RA_REVIEW_PERIOD = 1";
        QTest::newRow("number procedure") << "EXECUTE PROCEDURE P_GEN_ACTION_LIST_NBR";
        QTest::newRow("lookup procedure") << "EXECUTE PROCEDURE P_HAZARD_SAVE ('', 'V')";
    }
    void viewerOnlyReads()
    {
        QFETCH(QString, sql);
        // Every write and every procedure in the data set must be refused for VIEWER.
        QCOMPARE(as("VIEWER", sql), fb::codes::noPermission);
    }

    void sysuserWritesRecordsButNotOptions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<long>("code");
        // SYSUSER rows: the first ten must run (code 0) and the three on OPTIONS must be refused.
        QTest::newRow("record number from the sequence")
            << "INSERT INTO RISK_ASSESSMENT (RA_NAME, DEPARTMENT_NAME, AUTHOR, STATUS) VALUES ('S', 'Dep', 'Ann   Lee', 'Draft')"
            << 0L;
        QTest::newRow("question rows of a new assessment")
            << "INSERT INTO DSE_ASSESSMENT (ASSESSMENT_DATE, EQUIPMENT_ID) VALUES (CURRENT_DATE, 'E1')" << 0L;
        QTest::newRow("a failed test marks the item")
            << "INSERT INTO EQUIPMENT_TEST (EQUIPMENT_ID, TEST_DATE, TEST_RESULT) VALUES ('E1', CURRENT_DATE, 'Fail')" << 0L;
        QTest::newRow("action") << "INSERT INTO ACTION_LIST (ACTION_CATEGORY, OWNER_NAME, STATUS) VALUES ('Cat', 'Ann   Lee', 'Not Started')"
                                << 0L;
        QTest::newRow("lookup list") << "INSERT INTO HAZARD VALUES ('S')" << 0L;
        QTest::newRow("organisation") << "INSERT INTO ORGANISATION (ORG_NAME) VALUES ('S')" << 0L;
        QTest::newRow("rename that follows into users")
            << "UPDATE LOCATION SET LOCATION_NAME = 'Loc2' WHERE LOCATION_NAME = 'Loc'" << 0L;
        QTest::newRow("number procedure") << "EXECUTE PROCEDURE P_GEN_RISK_ASSESSMENT_NBR" << 0L;
        QTest::newRow("lookup procedure") << "EXECUTE PROCEDURE P_PPE_SAVE ('', 'Gloves')" << 0L;
        QTest::newRow("record procedure")
            << "EXECUTE PROCEDURE P_ACTION_LIST_SAVE (NULL, 'Cat', 'x', NULL, 'Low', NULL, 'Ann   Lee', 'Not Started', "
               "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"
            << 0L;
        // OPTIONS is closed to SYSUSER for update, insert and delete alike, though it may write
        // the other tables.
        QTest::newRow("change options") << "UPDATE OPTIONS SET RA_REVIEW_PERIOD = 1" << fb::codes::noPermission;
        QTest::newRow("add options") << "INSERT INTO OPTIONS DEFAULT VALUES" << fb::codes::noPermission;
        QTest::newRow("remove options") << "DELETE FROM OPTIONS" << fb::codes::noPermission;
    }
    void sysuserWritesRecordsButNotOptions()
    {
        QFETCH(QString, sql);
        QFETCH(long, code);
        QCOMPARE(as("SYSUSER", sql), code);
    }

    // Reads what the SYSUSER rows above wrote: the DSE_ASSESSMENT insert, the failed
    // EQUIPMENT_TEST and the RISK_ASSESSMENT insert. It checks that triggers fired for a role user
    // made the question rows, changed the status and stamped the creator.
    void triggersWorkForRoleUsers()
    {
        QVariant v;
        QCOMPARE(as("SYSUSER", "SELECT COUNT(*) FROM DSE_ASSESSMENT_QUESTION", &v), 0L);
        QVERIFY(v.toInt() >= 1);
        QCOMPARE(as("SYSUSER", "SELECT STATUS FROM EQUIPMENT WHERE EQUIPMENT_ID = 'E1'", &v), 0L);
        QCOMPARE(v.toString(), QString("Failed Test"));
        QCOMPARE(as("SYSUSER", "SELECT MAX(CREATED_BY) FROM RISK_ASSESSMENT", &v), 0L);
        // CREATED_BY must be the connecting user, for example CRVT_SYS_1A2B3C4D.
        QCOMPARE(v.toString(), user("SYSUSER"));
    }

    void supervisorDoesEverything_data()
    {
        QTest::addColumn<QString>("sql");
        // The delete row removes the department the insert row added, so their order matters.
        QTest::newRow("change options") << "UPDATE OPTIONS SET RA_REVIEW_PERIOD = 400";
        QTest::newRow("insert") << "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Sup')";
        QTest::newRow("delete") << "DELETE FROM DEPARTMENT WHERE DEPARTMENT_NAME = 'Sup'";
        QTest::newRow("procedure") << "EXECUTE PROCEDURE P_GEN_ACCIDENT_NBR";
    }
    void supervisorDoesEverything()
    {
        QFETCH(QString, sql);
        QCOMPARE(as("SUPERVISOR", sql), 0L);
    }

    void sysdbaHoldsSupervisor()
    {
        fb::Attachment att;
        // initTestCase grants nothing to SYSDBA; this checks that connecting with the SUPERVISOR
        // role gives that role.
        att.attach(testenv::serverPath(m_file), fb::ConnectParams{"SYSDBA", testenv::sysdbaPassword(), "SUPERVISOR"});
        fb::Transaction tx(att);
        fb::Statement st(tx, "SELECT CURRENT_ROLE FROM RDB$DATABASE");
        st.open();
        QVERIFY(st.fetch());
        // Trimmed so that any padding of the role name does not affect the comparison.
        QCOMPARE(st.value(0).toString().trimmed(), QString("SUPERVISOR"));
        st.close();
    }
};

// A QCoreApplication main, so the test needs no display.
QTEST_GUILESS_MAIN(TstSchemaRoles)
#include "tst_schema_roles.moc"
