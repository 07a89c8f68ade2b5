/*
 * Checks, on fresh databases, what the schema itself enforces: the tables present, their keys and
 * references, the numbers it hands out, the columns its triggers fill in, the outstanding views
 * and the stored procedures' parameters. Each test slot builds its own SchemaDb, so no test sees
 * rows from another. Setup goes through exec and run, reads go through scalar, rows and count, and
 * a refused statement is checked by comparing the code from failure with an fb::codes value.
 * fillWorld, when a test calls it, must come first, because later steps count or delete the rows
 * it adds. The last test goes around SchemaDb and calls DatabaseCreator::createFile directly.
 */
#include "SchemaDb.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

// The records database contract, checked on databases made by the same code as
// "crvadmin create", through the client layer.
class TstSchema : public QObject
{
    Q_OBJECT

    static QVariantMap p(std::initializer_list<std::pair<QString, QVariant>> values)
    {
        // Builds the named parameter map that exec, scalar, rows and count take.
        // QVariantMap::insert replaces an existing key, so if a name is given twice the last value
        // wins.
        QVariantMap m;
        // Order does not matter to the result, since the map is keyed by name and the statement
        // binds each :NAME by its key.
        for (const auto &v : values)
            m.insert(v.first, v.second);
        // An empty list gives an empty map, which is the same as passing no parameters.
        return m;
    }

    // Asks the server for its date rather than reading the client clock, so date checks agree with
    // what CURRENT_DATE gives inside triggers and views, even around midnight or across time
    // zones.
    static QDate today(SchemaDb &db) { return db.scalar("SELECT CURRENT_DATE FROM RDB$DATABASE").toDate(); }

    // Runs each statement on its own, in list order; the order matters wherever a later row names
    // an earlier one.
    static void run(SchemaDb &db, const QStringList &statements)
    {
        // No transaction grouping is added here: each statement goes through exec just as a single
        // call would.
        for (const auto &sql : statements)
            db.exec(sql);
    }

    // One of everything, each row naming the ones before it.
    static void fillWorld(SchemaDb &db)
    {
        // The order follows the references. The department exists before its location and person,
        // and the manager is set only after the person exists. The full name 'Ann   Lee' has three
        // spaces: forename, a space, the blank middle name, a space, then the surname. Each of the
        // nine actions links to a different kind of record, so every master here has a row that
        // names it. The tests count on this: deleting any master is refused, and renaming the
        // category or the owner touches all nine. The injured person's name is not a PERSON row.
        run(db, {
            "INSERT INTO OPTIONS DEFAULT VALUES",
            "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Dep')",
            "INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME) VALUES ('Loc', 'Dep')",
            "INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME, TITLE, GENDER, DEPARTMENT_NAME) "
            "VALUES ('Ann', ' ', 'Lee', 'Ms', 'Female', 'Dep')",
            "UPDATE DEPARTMENT SET DEPARTMENT_MANAGER = 'Ann   Lee'",
            "INSERT INTO SKILL VALUES ('Skill')",
            "INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION) VALUES ('Ann   Lee', 'Skill')",
            "INSERT INTO HAZARD VALUES ('Haz')",
            "INSERT INTO PERMIT VALUES ('Perm')",
            "INSERT INTO PPE VALUES ('Ppe')",
            "INSERT INTO PEOPLE_AT_RISK VALUES ('Par')",
            "INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, DEPARTMENT_NAME, LOCATION_NAME, AUTHOR, STATUS) "
            "VALUES (1, 'RA', 'Dep', 'Loc', 'Ann   Lee', 'Draft')",
            "INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION) VALUES (1, 'Haz')",
            "INSERT INTO RA_PERMIT (RA_NBR, PERMIT_DESCRIPTION) VALUES (1, 'Perm')",
            "INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (1, 'Haz', 'Ppe')",
            "INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (1, 'Haz', 'Par')",
            "INSERT INTO ACCIDENT (ACCIDENT_NBR, AUTHOR_NAME) VALUES (1, 'Ann   Lee')",
            "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME) VALUES (1, 'Bob Visitor')",
            "INSERT INTO FIRST_AID_TREATMENT (FA_NBR, CRV_ACCIDENT_NBR, PERSON_NAME) VALUES (1, 1, 'Bob Visitor')",
            "INSERT INTO CASE_OF_DISEASE (COD_NBR, AUTHOR_NAME) VALUES (1, 'Ann   Lee')",
            "INSERT INTO EQUIPMENT_LIST VALUES ('Kit')",
            "INSERT INTO EQUIPMENT (EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, DEPARTMENT_NAME, LOCATION_NAME, STATUS) "
            "VALUES ('E1', 'Kit', 'Dep', 'Loc', 'In Use')",
            "INSERT INTO EQUIPMENT_TEST (EQUIPMENT_TEST_NBR, EQUIPMENT_ID, TESTER_NAME, TEST_DATE, TEST_RESULT) "
            "VALUES (1, 'E1', 'Ann   Lee', DATE '2024-05-01', 'Pass')",
            "INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q1', 'Question?')",
            "INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, EQUIPMENT_ID, ASSESSOR_NAME, DSE_USER_NAME, "
            "ASSESSMENT_DATE) VALUES (1, 'E1', 'Ann   Lee', 'Ann   Lee', DATE '2024-05-01')",
            "INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Cat')",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, ASSOCIATED_RECORD_TYPE, RA_NBR, "
            "RA_HAZ_RA_NBR, RA_HAZ_HAZ_DESCRIPTION) VALUES (1, 'Cat', 'Ann   Lee', 'RAH', 1, 1, 'Haz')",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, LOCATION_NAME) "
            "VALUES (2, 'Cat', 'Ann   Lee', 'Loc')",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, EQUIPMENT_ID) "
            "VALUES (3, 'Cat', 'Ann   Lee', 'E1')",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, PERSON_FULL_NAME) "
            "VALUES (4, 'Cat', 'Ann   Lee', 'Ann   Lee')",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, ACCIDENT_NBR) "
            "VALUES (5, 'Cat', 'Ann   Lee', 1)",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, FA_NBR) VALUES (6, 'Cat', 'Ann   Lee', 1)",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, COD_NBR) VALUES (7, 'Cat', 'Ann   Lee', 1)",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, DSE_ASSESSMENT_NBR) "
            "VALUES (8, 'Cat', 'Ann   Lee', 1)",
            "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, OWNER_NAME, EQUIPMENT_TEST_NBR) "
            "VALUES (9, 'Cat', 'Ann   Lee', 1)",
        });
    }

    // The record tables, 30 names, without the audit, reminder, attachment, retention and
    // schema-version tables. Several tests check totals derived from this size, so adding a name
    // here changes their expected numbers.
    static const QStringList &allTables()
    {
        // A function-local static is built once, on first call, and the same list is returned by
        // reference after that.
        static const QStringList t = {
            "ORGANISATION", "OPTIONS", "DEPARTMENT", "LOCATION", "PERSON", "SKILL", "PERSON_SKILL", "HAZARD",
            "PERMIT", "PPE", "PEOPLE_AT_RISK", "RISK_ASSESSMENT", "RA_HAZARD", "RA_PERMIT", "RA_HAZ_PPE",
            "RA_HAZ_PAR", "ACCIDENT", "ACCIDENT_INJURED_PERSON", "FIRST_AID_TREATMENT", "CASE_OF_DISEASE",
            "EQUIPMENT_LIST", "EQUIPMENT", "EQUIPMENT_TEST", "DSE_ASSESSMENT", "DSE_ASSESSMENT_QUESTION_LIST",
            "DSE_ASSESSMENT_QUESTION", "ACTION_CATEGORY", "ACTION_LIST", "SKILL_REQUIREMENT", "TASK_SKILL"};
        // Callers append to a copy (allTables() + ...), never to this list itself.
        return t;
    }

private slots:
    // ---- the new database -------------------------------------------------------------

    void newDatabaseIsEmptyUtf8Dialect3()
    {
        // A default SchemaDb is a new, empty database; SchemaDb(true) is the sample one.
        SchemaDb db;
        // The dialect comes from the monitoring table of the current attachment.
        QCOMPARE(db.scalar("SELECT MON$SQL_DIALECT FROM MON$DATABASE").toInt(), 3);
        // TRIM is needed because system-table names and character set names come back
        // blank-padded.
        QCOMPARE(db.scalar("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString(), QString("UTF8"));
        // Only user base tables are collected: the system flag filters out catalog tables, and a
        // non-null view BLR filters out views such as the outstanding ones.
        QStringList tables;
        for (const auto &r : db.rows("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"))
            tables.append(r.first().toString());
        // Beside the record tables: the audit trail, its unused numbers, the flag's last switch in
        // a transaction, the trail's seals, a repeated change's value until the commit, the schema
        // version, the e-mail reminders' settings and sends, the files kept with records, the
        // retention rules (none on a new database, nor in the sample), and the trail's redactions
        // with the rows one of them is given.
        QStringList expected = allTables() + QStringList{"AUDIT_LOG",          "AUDIT_SWITCH",      "AUDIT_UNUSED",
                                                         "AUDIT_SEAL",         "AUDIT_SEAL_ROW",    "AUDIT_SEAL_MARK",
                                                         "AUDIT_PENDING",      "SCHEMA_INFO",       "REMINDER_SENT",
                                                         "REMINDER_SENT_ITEM", "REMINDER_SETTINGS", "ATTACHMENT",
                                                         "RETENTION_RULE",     "AUDIT_REDACTED",    "AUDIT_REDACT_ROW"};
        // Both sides are sorted, because the catalog returns tables in no set order and
        // QStringList equality depends on order.
        tables.sort();
        expected.sort();
        // A new table has to be added to allTables or to the extra list above, or this test fails.
        QCOMPARE(tables, expected);
        // Only the record tables and ATTACHMENT must be empty; the audit and schema-version tables
        // are not checked, because creating the database may already write to them.
        for (const auto &t : allTables() + QStringList{"ATTACHMENT"})
            QVERIFY2(db.count(t) == 0, qPrintable(t));
    }

    // The first check counts user columns of field type 14 and expects none.
    void textColumnsAreVarchar()
    {
        // CHAR would pad "No" to "No " and "Yes" stays "Yes": values must come back as written.
        SchemaDb db;
        // Joins each user column to its domain in RDB$FIELDS, because the type is stored on the
        // domain, not on the column.
        QCOMPARE(db.count("RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                          "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                          "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE = 14"),
                 0);
        // Here and in the insert below, only one column is given, so the other columns take their
        // defaults; these tables accept that.
        db.exec("INSERT INTO OPTIONS (LOG) VALUES ('No')");
        db.exec("INSERT INTO ACCIDENT (RIDDOR_REPORTABLE) VALUES ('No ')");
        // The three-letter value with a trailing space, inserted below, must keep its space, and
        // the two-letter value must not gain one; both compare exactly.
        QCOMPARE(db.scalar("SELECT LOG FROM OPTIONS").toString(), QString("No"));
        QCOMPARE(db.scalar("SELECT RIDDOR_REPORTABLE FROM ACCIDENT").toString(), QString("No "));
    }

    // The defaults of the settings row, which the reminder periods and the outstanding views
    // depend on. A database without the row behaves as if every period were 0, as later tests
    // show.
    void optionsRowStartsWithInitialValues()
    {
        SchemaDb db;
        // DEFAULT VALUES takes every column's declared default, so the result below is the
        // schema's own list of starting values.
        db.exec("INSERT INTO OPTIONS DEFAULT VALUES");
        const auto r = db.rows("SELECT RA_REMINDER_PERIOD, RA_REVIEW_PERIOD, SKILL_QUAL_REMINDER_PERIOD, "
                               "EQPT_REMINDER_PERIOD, EQPT_TEST_PERIOD, DSE_REMINDER_PERIOD, DSE_ASSESSMENT_PERIOD, "
                               "ACTION_REMINDER_PERIOD, LOG, CENTRAL_REPORTING_EMAIL, ATTACHMENT_LIMIT_MB FROM OPTIONS")
                           .first();
        // In column order, the reminder and review periods in days are 30, 365, 30, 30, 365, 30,
        // 365 and 30. LOG is 'No', there is no central e-mail address (a null QVariant), and the
        // attachment limit is 25.
        QCOMPARE(r, (QVariantList{30, 365, 30, 30, 365, 30, 365, 30, QString("No"), QVariant(), 25}));
    }

    // ---- keys ---------------------------------------------------------------------------

    void everyKeyIsAConstraint()
    {
        // A bare unique index raises a code the error reporter does not know.
        SchemaDb db;
        // Looks for user unique indices that no key or unique constraint owns.
        QCOMPARE(db.count("RDB$INDICES I WHERE I.RDB$UNIQUE_FLAG = 1 AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
                          "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C "
                          "WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"),
                 0);
        // Counts primary keys on user tables only, leaving out the system, monitoring and security
        // tables by their name prefixes.
        const int keyed = db.count("RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                   "AND RDB$RELATION_NAME NOT STARTING WITH 'RDB$' AND RDB$RELATION_NAME NOT STARTING WITH 'MON$' "
                                   "AND RDB$RELATION_NAME NOT STARTING WITH 'SEC$'");
        // all but OPTIONS, and AUDIT_LOG, AUDIT_SEAL, AUDIT_SEAL_ROW, AUDIT_PENDING, the reminders' three,
        // ATTACHMENT, RETENTION_RULE, AUDIT_REDACTED and AUDIT_REDACT_ROW
        QCOMPARE(keyed, allTables().size() - 1 + 4 + 3 + 2 + 2);
    }

    // Each row gives the statements that set up a key's first holder and a second statement that
    // must collide with it.
    void duplicatesAreRefused_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("duplicate");
        QTest::newRow("department") << QStringList{"INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('A')"}
                                    << "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('A')";
        // The second insert adds a title, and the same forename, middle name and surname still
        // give the same full name, so the key is on that name, not on the whole row.
        QTest::newRow("person by full name")
            << QStringList{"INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME) VALUES ('Jo', ' ', 'Ng')"}
            << "INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME, TITLE) VALUES ('Jo', ' ', 'Ng', 'Dr')";
        QTest::newRow("skill of a person")
            << QStringList{"INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME) VALUES ('Jo', ' ', 'Ng')",
                           "INSERT INTO SKILL VALUES ('S')",
                           "INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION) VALUES ('Jo   Ng', 'S')"}
            << "INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION) VALUES ('Jo   Ng', 'S')";
        QTest::newRow("hazard of an assessment")
            << QStringList{"INSERT INTO HAZARD VALUES ('H')", "INSERT INTO RISK_ASSESSMENT (RA_NBR) VALUES (1)",
                           "INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION) VALUES (1, 'H')"}
            << "INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION) VALUES (1, 'H')";
        // One accident cannot list the same injured person name twice, even though these names are
        // free text and not PERSON references.
        QTest::newRow("two injured persons of one name")
            << QStringList{"INSERT INTO ACCIDENT (ACCIDENT_NBR) VALUES (1)",
                           "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME) VALUES (1, 'Al')"}
            << "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME) VALUES (1, 'Al')";
        // A supplied number that is already taken is refused, not replaced by a generated one.
        QTest::newRow("supplied record number")
            << QStringList{"INSERT INTO ACTION_LIST (ACTION_NBR) VALUES (7)"} << "INSERT INTO ACTION_LIST (ACTION_NBR) VALUES (7)";
        // The reference alone is the key: the question text differs, 'a' against 'b'.
        QTest::newRow("DSE question reference")
            << QStringList{"INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q', 'a')"}
            << "INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q', 'b')";
        QTest::newRow("equipment id") << QStringList{"INSERT INTO EQUIPMENT (EQUIPMENT_ID) VALUES ('E')"}
                                      << "INSERT INTO EQUIPMENT (EQUIPMENT_ID) VALUES ('E')";
    }
    // The setup must succeed in full; only the last statement is expected to fail, and with the
    // unique-key code, not a foreign-key or other error.
    void duplicatesAreRefused()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, duplicate);
        SchemaDb db;
        run(db, setup);
        // Comparing the exact code matters because the program's error reporter tells the two
        // kinds of key failure apart by this code.
        QCOMPARE(db.failure(duplicate), fb::codes::uniqueKey);
    }

    // ---- record numbers -------------------------------------------------------------------

    void recordNumbers_data()
    {
        // generator is empty for the tables whose numbers have no procedure that hands them out in
        // advance.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("generator");
        QTest::newRow("risk assessment") << "RISK_ASSESSMENT" << "RA_NBR" << "P_GEN_RISK_ASSESSMENT_NBR";
        QTest::newRow("accident") << "ACCIDENT" << "ACCIDENT_NBR" << "P_GEN_ACCIDENT_NBR";
        QTest::newRow("first aid") << "FIRST_AID_TREATMENT" << "FA_NBR" << "P_GEN_FIRST_AID_NBR";
        QTest::newRow("DSE assessment") << "DSE_ASSESSMENT" << "DSE_ASSESSMENT_NBR" << "P_GEN_DSE_ASSESSMENT_NBR";
        QTest::newRow("action") << "ACTION_LIST" << "ACTION_NBR" << "P_GEN_ACTION_LIST_NBR";
        QTest::newRow("case of disease") << "CASE_OF_DISEASE" << "COD_NBR" << "";
        QTest::newRow("equipment test") << "EQUIPMENT_TEST" << "EQUIPMENT_TEST_NBR" << "";
    }
    // Every numbered table fills its number when the statement sends NULL, and RETURNING reads
    // back what was stored.
    void recordNumbers()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, generator);
        SchemaDb db;
        // The same prepared text serves both cases: :N is NULL for a generated number or a value
        // for a supplied one.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (:N) RETURNING %2").arg(table, column);
        auto insertNumber = [&](const QVariant &n) { return db.scalar(insert, p({{"N", n}})).toInt(); };

        // A new database starts each sequence at 1, and each table has its own sequence.
        QCOMPARE(insertNumber(QVariant()), 1);
        QCOMPARE(insertNumber(QVariant()), 2);
        if (!generator.isEmpty()) {
            // A number handed out first and stored later never meets an assigned one.
            const int handed = db.scalar("EXECUTE PROCEDURE " + generator).toInt();
            QCOMPARE(handed, 3);
            QCOMPARE(insertNumber(QVariant()), 4);
            QCOMPARE(insertNumber(handed), 3);
        }
        // A supplied number is stored as it is, and later numbers go past it.
        QCOMPARE(insertNumber(40000), 40000);
        QCOMPARE(insertNumber(QVariant()), 40001);
        QCOMPARE(insertNumber(12), 12);
        QCOMPARE(insertNumber(QVariant()), 40002);
        // A failed generator's -1 must not become a record.
        QCOMPARE(db.failure(QStringLiteral("INSERT INTO %1 (%2) VALUES (-1)").arg(table, column)), 335544558L);
        // Without a generator the rows are 1, 2, 40000, 40001, 12 and 40002, which is 6. With one,
        // 4 and the handed-out 3 are added, which is 8. The refused -1 is in neither count.
        QCOMPARE(db.count(table), generator.isEmpty() ? 6 : 8);
    }

    // ---- audit columns --------------------------------------------------------------------

    void auditColumnsAreTheDatabases()
    {
        // The time is taken from the server before the insert, so it can be compared with the
        // trigger's stamp, which comes from the same clock.
        SchemaDb db;
        const QDateTime before = db.scalar("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE").toDateTime();
        // The statement sends false creator, creation time, updater and update time. The trigger
        // must overwrite all four with the connected user and the current time.
        db.exec("INSERT INTO DEPARTMENT (DEPARTMENT_NAME, CREATED_BY, CREATED_ON, UPDATED_BY, UPDATED_ON) "
                "VALUES ('A', 'MALLORY', TIMESTAMP '2001-01-01 00:00', 'MALLORY', TIMESTAMP '2001-01-01 00:00')");
        auto audit = [&] {
            return db.rows("SELECT CREATED_BY, CREATED_ON, UPDATED_BY, UPDATED_ON FROM DEPARTMENT").first();
        };
        const auto inserted = audit();
        QCOMPARE(inserted.at(0).toString(), QString("SYSDBA"));
        // The comparison is >= rather than equality, because the stamp is set inside the
        // statement, after this reading.
        QVERIFY(inserted.at(1).toDateTime() >= before);
        QCOMPARE(inserted.at(2).toString(), QString("SYSDBA"));
        QVERIFY(inserted.at(3).toDateTime() >= before);

        // The 20 ms pause ensures that the update's stamp is strictly later than the insert's;
        // without it the > check below could fail on a fast machine.
        QTest::qWait(20);
        db.exec("UPDATE DEPARTMENT SET STREET = 'x', CREATED_BY = 'MALLORY', CREATED_ON = TIMESTAMP '2001-01-01 00:00', "
                "UPDATED_BY = 'MALLORY', UPDATED_ON = TIMESTAMP '2001-01-01 00:00'");
        const auto updated = audit();
        // On update the creator and creation time keep their inserted values even though the
        // statement sent others, while the updater and update time are refreshed.
        QCOMPARE(updated.at(0), inserted.at(0));
        QCOMPARE(updated.at(1), inserted.at(1));
        QCOMPARE(updated.at(2).toString(), QString("SYSDBA"));
        QVERIFY(updated.at(3).toDateTime() > inserted.at(3).toDateTime());

        // Rows written by procedures and by triggers are stamped the same way.
        db.exec("EXECUTE PROCEDURE P_HAZARD_SAVE ('', 'Noise')");
        // A question in the list makes the assessment saved next get a question row written by a
        // trigger, so the stamp is checked on a trigger-written row too.
        db.exec("INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q', 'q')");
        // Number 5 is supplied and the rest are NULL apart from the date; the procedure inserts
        // the assessment row.
        db.exec("EXECUTE PROCEDURE P_DSE_ASSESSMENT_SAVE (5, CURRENT_DATE, NULL, NULL, NULL, NULL, NULL, NULL, "
                "NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        QCOMPARE(db.scalar("SELECT CREATED_BY FROM DSE_ASSESSMENT").toString(), QString("SYSDBA"));
        QCOMPARE(db.scalar("SELECT UPDATED_BY FROM DSE_ASSESSMENT_QUESTION").toString(), QString("SYSDBA"));
    }

    // Any base table with a CREATED_BY column needs an active trigger whose name starts with AT_;
    // the query lists those without one.
    void everyAuditedTableHasItsTrigger()
    {
        SchemaDb db;
        const auto missing = db.rows(
            "SELECT TRIM(RF.RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "WHERE RF.RDB$FIELD_NAME = 'CREATED_BY' AND R.RDB$VIEW_BLR IS NULL AND NOT EXISTS ("
            "  SELECT 1 FROM RDB$TRIGGERS T WHERE T.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "  AND T.RDB$TRIGGER_NAME STARTING WITH 'AT_' AND T.RDB$TRIGGER_INACTIVE = 0)");
        // On failure the message names the first table missing a trigger, so the table can be
        // found without running the query by hand.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.isEmpty() ? QString() : missing.first().first().toString()));
        // The count of stamped base tables is fixed at 27, so adding a stamped table changes this
        // number, and the new table needs an AT_ trigger.
        QCOMPARE(db.count("RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'CREATED_BY' AND RDB$RELATION_NAME IN "
                          "(SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL)"),
                 27); // the record tables, the reminders' settings and sends, the skill requirements and task
                      // skills, the attachments, the retention rules
    }

    // ---- person names ---------------------------------------------------------------------

    void personNames_data()
    {
        // Every part is a QVariant, so that a null middle name can be told apart from an empty or
        // blank one.
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QVariant>("forename");
        QTest::addColumn<QVariant>("middle");
        QTest::addColumn<QVariant>("surname");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("displayName");
        // A blank middle name keeps its space, so the full name has three spaces between forename
        // and surname. The display name is the title, forename and surname with single spaces and
        // no middle name.
        QTest::newRow("blank middle name") << QVariant("Mr") << QVariant("John") << QVariant(" ") << QVariant("Smith")
                                           << "John   Smith" << "Mr John Smith";
        // An empty middle name and a null one both give two spaces: forename, a space, nothing, a
        // space, surname.
        QTest::newRow("empty middle name") << QVariant("Mr") << QVariant("John") << QVariant("") << QVariant("Smith")
                                           << "John  Smith" << "Mr John Smith";
        QTest::newRow("no middle name") << QVariant("Mr") << QVariant("John") << QVariant() << QVariant("Smith")
                                        << "John  Smith" << "Mr John Smith";
        QTest::newRow("all parts") << QVariant("Dr") << QVariant("Ann") << QVariant("Marie") << QVariant("Lee")
                                   << "Ann Marie Lee" << "Dr Ann Lee";
        // With a blank forename and an empty title, the full name is a space, a blank, a space and
        // a blank before the surname, which is four spaces, and the display name drops the empty
        // parts, leaving the surname alone.
        QTest::newRow("blank forename, no title") << QVariant("") << QVariant(" ") << QVariant(" ") << QVariant("Lee")
                                                  << "    Lee" << "Lee";
        // With the longest parts, the full name is 20 + 1 + 20 + 1 + 20 = 62 characters. The
        // display name would be 80 + 1 + 20 = 101 characters, and it is cut to its first 80, which
        // are all title.
        const QString f(20, 'F'), m(20, 'M'), s(20, 'S'), t(80, 'T');
        QTest::newRow("longest parts") << QVariant(t) << QVariant(f) << QVariant(m) << QVariant(s)
                                       << f + " " + m + " " + s << (t + " " + f).left(80);
    }
    // FULL_NAME and DISPLAY_NAME are worked out by the database from the parts, on insert and
    // after each rename.
    void personNames()
    {
        QFETCH(QVariant, title);
        QFETCH(QVariant, forename);
        QFETCH(QVariant, middle);
        QFETCH(QVariant, surname);
        QFETCH(QString, fullName);
        QFETCH(QString, displayName);
        SchemaDb db;
        // What a statement sends for the computed columns does not count.
        db.exec("INSERT INTO PERSON (FULL_NAME, DISPLAY_NAME, TITLE, FORENAME, MIDDLE_NAME, SURNAME) "
                "VALUES ('ignored', 'ignored', :T, :F, :M, :S)",
                p({{"T", title}, {"F", forename}, {"M", middle}, {"S", surname}}));
        // Only one person is inserted, so the first row is that person.
        const auto r = db.rows("SELECT FULL_NAME, DISPLAY_NAME FROM PERSON").first();
        QCOMPARE(r.at(0).toString(), fullName);
        QCOMPARE(r.at(1).toString(), displayName);
        // DISPLAY_NAME must never be longer than 80 characters, whatever the parts' lengths.
        QVERIFY(r.at(1).toString().size() <= 80);
    }

    // Changing a name part changes the full name, and the change has to cascade into every column
    // that refers to a person by full name.
    void renamedPersonFollowsEverywhere()
    {
        SchemaDb db;
        fillWorld(db);
        // The full name is the key that other tables refer to, so the update goes through the key.
        db.exec("UPDATE PERSON SET SURNAME = 'Lee-Smith' WHERE FULL_NAME = 'Ann   Lee'");
        QCOMPARE(db.scalar("SELECT FULL_NAME FROM PERSON").toString(), QString("Ann   Lee-Smith"));
        // The quotes are part of the string, because it is pasted straight into the WHERE clauses
        // below.
        const QString n = "'Ann   Lee-Smith'";
        QCOMPARE(db.count("DEPARTMENT WHERE DEPARTMENT_MANAGER = " + n), 1);
        QCOMPARE(db.count("PERSON_SKILL WHERE FULL_NAME = " + n), 1);
        QCOMPARE(db.count("RISK_ASSESSMENT WHERE AUTHOR = " + n), 1);
        QCOMPARE(db.count("ACCIDENT WHERE AUTHOR_NAME = " + n), 1);
        QCOMPARE(db.count("CASE_OF_DISEASE WHERE AUTHOR_NAME = " + n), 1);
        QCOMPARE(db.count("EQUIPMENT_TEST WHERE TESTER_NAME = " + n), 1);
        QCOMPARE(db.count("DSE_ASSESSMENT WHERE ASSESSOR_NAME = " + n + " AND DSE_USER_NAME = " + n), 1);
        // All nine actions in fillWorld have this person as owner, so all nine must follow the
        // rename. Only action 4 also links to the person as its record.
        QCOMPARE(db.count("ACTION_LIST WHERE OWNER_NAME = " + n), 9);
        QCOMPARE(db.count("ACTION_LIST WHERE PERSON_FULL_NAME = " + n), 1);
        // Renaming onto another person's name is refused by the key.
        db.exec("INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME) VALUES ('Ann', ' ', 'Lee')");
        // Renaming the first person back would give two rows the same full name; the key refuses
        // it with the unique-key code.
        QCOMPARE(db.failure("UPDATE PERSON SET SURNAME = 'Lee' WHERE SURNAME = 'Lee-Smith'"), fb::codes::uniqueKey);
    }

    // ---- dates the database keeps ------------------------------------------------------------

    void statusDateFollowsStatus_data()
    {
        // Both tables keep STATUS and STATUS_DATE under the same rule, so one test body checks
        // both, with the table name and its key column.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("risk assessment") << "RISK_ASSESSMENT" << "RA_NBR";
        QTest::newRow("action") << "ACTION_LIST" << "ACTION_NBR";
    }
    // STATUS_DATE is the writer's value except when STATUS changes, and then it becomes the
    // database's current date.
    void statusDateFollowsStatus()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        SchemaDb db;
        const QDate now = today(db);
        // The table and key are pasted into the SQL with arg, and the row number is added with a
        // second arg.
        auto statusDate = [&](int n) {
            return db.scalar(QStringLiteral("SELECT STATUS_DATE FROM %1 WHERE %2 = %3").arg(table, key).arg(n))
                .toDate();
        };
        // With no date given, a new row gets today's date.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, STATUS) VALUES (1, 'Draft')").arg(table, key));
        QCOMPARE(statusDate(1), now);
        // A date given on insert is kept as it is.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, STATUS, STATUS_DATE) VALUES (2, 'Draft', DATE '2020-02-02')")
                    .arg(table, key));
        QCOMPARE(statusDate(2), QDate(2020, 2, 2));
        // Writing the row back unchanged, as the program does, keeps the date.
        db.exec(QStringLiteral("UPDATE %1 SET STATUS = 'Draft', STATUS_DATE = DATE '2020-02-02' WHERE %2 = 2")
                    .arg(table, key));
        QCOMPARE(statusDate(2), QDate(2020, 2, 2));
        // The status changes here, so the date given with it is replaced by today. A caller
        // therefore cannot back-date a status change.
        db.exec(QStringLiteral("UPDATE %1 SET STATUS = 'Complete', STATUS_DATE = DATE '2020-02-02' WHERE %2 = 2")
                    .arg(table, key));
        QCOMPARE(statusDate(2), now);
    }

    // NEXT_REVIEW_DATE defaults to LAST_REVIEW_DATE plus the review period from the settings row.
    // With no settings row the period counts as 0.
    void nextReviewDate_data()
    {
        QTest::addColumn<bool>("withOptions");
        QTest::newRow("review period 365") << true;
        QTest::newRow("no options row") << false;
    }
    void nextReviewDate()
    {
        QFETCH(bool, withOptions);
        SchemaDb db;
        if (withOptions)
            db.exec("INSERT INTO OPTIONS DEFAULT VALUES");
        // This mirrors the database's rule: 365 from the default settings row, or 0 when there is
        // no row.
        const int period = withOptions ? 365 : 0;
        const QDate last(2024, 3, 1);
        auto next = [&](int n) {
            return db.scalar("SELECT NEXT_REVIEW_DATE FROM RISK_ASSESSMENT WHERE RA_NBR = :N", p({{"N", n}})).toDate();
        };
        db.exec("INSERT INTO RISK_ASSESSMENT (RA_NBR, LAST_REVIEW_DATE) VALUES (1, :L)", p({{"L", last}}));
        // 2024-03-01 plus 365 days is 2025-03-01. Without a settings row it stays 2024-03-01.
        QCOMPARE(next(1), last.addDays(period));
        db.exec("INSERT INTO RISK_ASSESSMENT (RA_NBR, LAST_REVIEW_DATE, NEXT_REVIEW_DATE) VALUES (2, :L, :X)",
                p({{"L", last}, {"X", QDate(2030, 1, 1)}}));
        // A next date given on insert is kept even though a last date is given too.
        QCOMPARE(next(2), QDate(2030, 1, 1));
        db.exec("INSERT INTO RISK_ASSESSMENT (RA_NBR) VALUES (3)");
        // With no last review date there is nothing to count from, and the next date stays NULL.
        QCOMPARE(db.scalar("SELECT NEXT_REVIEW_DATE FROM RISK_ASSESSMENT WHERE RA_NBR = 3"), QVariant());

        // The program sends back the next date it read: a new last date moves it.
        const QDate later(2025, 6, 15);
        // Writing NEXT_REVIEW_DATE = NEXT_REVIEW_DATE sends back the value that was read. The
        // trigger sees it unchanged and the last date changed, so it works the date out again:
        // 2025-06-15 plus 365 days is 2026-06-15.
        db.exec("UPDATE RISK_ASSESSMENT SET LAST_REVIEW_DATE = :L, NEXT_REVIEW_DATE = NEXT_REVIEW_DATE "
                "WHERE RA_NBR = 1", p({{"L", later}}));
        QCOMPARE(next(1), later.addDays(period));
        // A next date written together with the last date is the writer's.
        db.exec("UPDATE RISK_ASSESSMENT SET LAST_REVIEW_DATE = :L, NEXT_REVIEW_DATE = DATE '2031-01-01' "
                "WHERE RA_NBR = 1", p({{"L", last}}));
        QCOMPARE(next(1), QDate(2031, 1, 1));
        // Other changes leave it alone.
        db.exec("UPDATE RISK_ASSESSMENT SET RA_NAME = 'renamed' WHERE RA_NBR = 1");
        QCOMPARE(next(1), QDate(2031, 1, 1));
    }

    // The same rule as the review date, with DSE_ASSESSMENT_PERIOD set to 180 days.
    void nextDseAssessmentDate()
    {
        SchemaDb db;
        // The insert gives only the period column; the other periods take their defaults.
        db.exec("INSERT INTO OPTIONS (DSE_ASSESSMENT_PERIOD) VALUES (180)");
        const QDate assessed(2024, 1, 10);
        auto next = [&](int n) {
            return db
                .scalar("SELECT NEXT_DSE_ASSESSMENT_DATE FROM DSE_ASSESSMENT WHERE DSE_ASSESSMENT_NBR = :N",
                        p({{"N", n}}))
                .toDate();
        };
        db.exec("INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, ASSESSMENT_DATE) VALUES (1, :A)", p({{"A", assessed}}));
        // 2024-01-10 plus 180 days is 2024-07-08.
        QCOMPARE(next(1), assessed.addDays(180));
        db.exec("INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, ASSESSMENT_DATE, NEXT_DSE_ASSESSMENT_DATE) "
                "VALUES (2, :A, DATE '2024-02-01')", p({{"A", assessed}}));
        // An explicit next date wins on insert, even one far shorter than the period.
        QCOMPARE(next(2), QDate(2024, 2, 1));
        db.exec("UPDATE DSE_ASSESSMENT SET ASSESSMENT_DATE = DATE '2024-03-01', "
                "NEXT_DSE_ASSESSMENT_DATE = NEXT_DSE_ASSESSMENT_DATE WHERE DSE_ASSESSMENT_NBR = 1");
        // A new assessment date sent with the next date unchanged moves the next date: 2024-03-01
        // plus 180 days is 2024-08-28.
        QCOMPARE(next(1), QDate(2024, 3, 1).addDays(180));
    }

    // EQUIPMENT's status and next test date follow the test with the latest TEST_DATE, whatever
    // order the tests are entered in. A pass sets In Use and a fail sets Failed Test, and the next
    // date is the latest test date plus EQPT_TEST_PERIOD, 100 here.
    void equipmentFollowsItsLatestTest()
    {
        SchemaDb db;
        db.exec("INSERT INTO OPTIONS (EQPT_TEST_PERIOD) VALUES (100)");
        db.exec("INSERT INTO EQUIPMENT (EQUIPMENT_ID, STATUS) VALUES ('E', 'In Use')");
        // A second item, already withdrawn, is used to check that a pass does not change such an
        // item's status.
        db.exec("INSERT INTO EQUIPMENT (EQUIPMENT_ID, STATUS) VALUES ('OTHER', 'Withdrawn')");
        auto state = [&] { return db.rows("SELECT STATUS, NEXT_TEST_DATE FROM EQUIPMENT WHERE EQUIPMENT_ID = 'E'").first(); };
        // Each test is for item 'E' and has a supplied number.
        auto test = [&](int n, const QDate &d, const QString &result) {
            db.exec("INSERT INTO EQUIPMENT_TEST (EQUIPMENT_TEST_NBR, EQUIPMENT_ID, TEST_DATE, TEST_RESULT) "
                    "VALUES (:N, 'E', :D, :R)", p({{"N", n}, {"D", d}, {"R", result}}));
        };
        test(1, QDate(2024, 1, 1), "Pass");
        QCOMPARE(state(), (QVariantList{QString("In Use"), QDate(2024, 1, 1).addDays(100)}));
        test(2, QDate(2024, 6, 1), "Fail");
        // The fail on 2024-06-01 is now the latest test, so the status is Failed Test and the next
        // date is 2024-09-09.
        QCOMPARE(state(), (QVariantList{QString("Failed Test"), QDate(2024, 6, 1).addDays(100)}));
        // An older test entered late does not count as the latest.
        test(3, QDate(2024, 3, 1), "Pass");
        QCOMPARE(state(), (QVariantList{QString("Failed Test"), QDate(2024, 6, 1).addDays(100)}));
        test(4, QDate(2024, 7, 1), "Pass");
        QCOMPARE(state(), (QVariantList{QString("In Use"), QDate(2024, 7, 1).addDays(100)}));
        // Removing the latest test brings the one before back into force.
        db.exec("DELETE FROM EQUIPMENT_TEST WHERE EQUIPMENT_TEST_NBR = 4");
        // The delete brings back the fail dated 2024-06-01: Failed Test, next date 2024-09-09.
        QCOMPARE(state(), (QVariantList{QString("Failed Test"), QDate(2024, 6, 1).addDays(100)}));
        // The next test date is not the writer's while tests exist.
        db.exec("UPDATE EQUIPMENT SET NEXT_TEST_DATE = DATE '2000-01-01', STATUS = 'In Use' WHERE EQUIPMENT_ID = 'E'");
        // The written status is kept, In Use here, but the written next date 2000-01-01 is
        // replaced by the one worked out from the tests.
        QCOMPARE(state(), (QVariantList{QString("In Use"), QDate(2024, 6, 1).addDays(100)}));
        // A pass does not return an item withdrawn for another reason to use.
        db.exec("INSERT INTO EQUIPMENT_TEST (EQUIPMENT_ID, TEST_DATE, TEST_RESULT) VALUES ('OTHER', DATE '2024-01-01', 'Pass')");
        QCOMPARE(db.scalar("SELECT STATUS FROM EQUIPMENT WHERE EQUIPMENT_ID = 'OTHER'").toString(),
                 QString("Withdrawn"));
        // Renaming the item carries its tests along and changes nothing else.
        db.exec("UPDATE EQUIPMENT SET EQUIPMENT_ID = 'E2' WHERE EQUIPMENT_ID = 'E'");
        QCOMPARE(db.count("EQUIPMENT_TEST WHERE EQUIPMENT_ID = 'E2'"), 3);
        QCOMPARE(db.rows("SELECT STATUS, NEXT_TEST_DATE FROM EQUIPMENT WHERE EQUIPMENT_ID = 'E2'").first(),
                 (QVariantList{QString("In Use"), QDate(2024, 6, 1).addDays(100)}));
    }

    // ---- outstanding views ----------------------------------------------------------------

    void outstandingActions_data()
    {
        // completeBy is a day offset from the database's date, or null for an action with no date.
        QTest::addColumn<QVariant>("completeBy");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("listed");
        QTest::newRow("yesterday, not started") << QVariant(-1) << "Not Started" << true;
        QTest::newRow("long past, on hold") << QVariant(-90) << "On Hold" << true;
        QTest::newRow("yesterday, complete") << QVariant(-1) << "Complete" << false;
        QTest::newRow("today") << QVariant(0) << "In Progress" << false;
        QTest::newRow("next week") << QVariant(7) << "In Progress" << false;
        QTest::newRow("no date") << QVariant() << "In Progress" << false;
    }
    // OUTSTANDING_ACTIONS lists an action only if its complete-by date is before today and its
    // status is not Complete. An action due today, due later or with no date is left out.
    void outstandingActions()
    {
        QFETCH(QVariant, completeBy);
        QFETCH(QString, status);
        QFETCH(bool, listed);
        SchemaDb db;
        // The date is worked out from the server's date, so the offsets mean the same thing
        // however the client clock is set.
        db.exec("INSERT INTO ACTION_LIST (STATUS, COMPLETE_BY_DATE) VALUES (:S, :D)",
                p({{"S", status}, {"D", completeBy.isNull() ? QVariant() : QVariant(today(db).addDays(completeBy.toInt()))}}));
        QCOMPARE(db.count("OUTSTANDING_ACTIONS"), listed ? 1 : 0);
    }

    // With the default settings, RA_REMINDER_PERIOD is 30.
    void outstandingRiskAssessments_data()
    {
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("nextReviewIn");
        QTest::addColumn<bool>("listed");
        QTest::newRow("draft") << true << "Draft" << 300 << true;
        QTest::newRow("under review") << true << "Under Review" << 300 << true;
        QTest::newRow("completed, review far off") << true << "Completed" << 31 << false;
        // A completed assessment is listed once its review date is at most 30 days away: 30 days
        // is listed and 31 is not. One that is overdue is listed too.
        QTest::newRow("completed, review within period") << true << "Completed" << 30 << true;
        QTest::newRow("completed, review overdue") << true << "Completed" << -3 << true;
        // With no settings row the period is 0, so only a review due today or earlier is listed.
        QTest::newRow("no options: tomorrow") << false << "Completed" << 1 << false;
        QTest::newRow("no options: today") << false << "Completed" << 0 << true;
    }
    // Draft and Under Review assessments are listed whatever their review date; only completed
    // ones depend on the date.
    void outstandingRiskAssessments()
    {
        QFETCH(bool, withOptions);
        QFETCH(QString, status);
        QFETCH(int, nextReviewIn);
        QFETCH(bool, listed);
        SchemaDb db;
        if (withOptions)
            db.exec("INSERT INTO OPTIONS DEFAULT VALUES");
        db.exec("INSERT INTO RISK_ASSESSMENT (STATUS, NEXT_REVIEW_DATE) VALUES (:S, :D)",
                p({{"S", status}, {"D", today(db).addDays(nextReviewIn)}}));
        QCOMPARE(db.count("OUTSTANDING_RISK_ASSESSMENTS"), listed ? 1 : 0);
    }

    // With the default settings, DSE_REMINDER_PERIOD is 30 days.
    void outstandingDse_data()
    {
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<int>("nextIn");
        QTest::addColumn<bool>("reassessed");
        QTest::addColumn<bool>("listed");
        QTest::newRow("due within period") << true << 30 << false << true;
        QTest::newRow("overdue") << true << -10 << false << true;
        QTest::newRow("not yet due") << true << 31 << false << false;
        // The first assessment is overdue, but a newer one for the same equipment and user takes
        // its place, so the old one is not listed.
        QTest::newRow("overdue but re-assessed since") << true << -10 << true << false;
        QTest::newRow("no options: next week") << false << 7 << false << false;
    }
    // OUTSTANDING_DSE lists only the latest assessment of each equipment and user. It is listed
    // when its next date is within the reminder period, and the view also adds details from the
    // equipment row.
    void outstandingDse()
    {
        QFETCH(bool, withOptions);
        QFETCH(int, nextIn);
        QFETCH(bool, reassessed);
        QFETCH(bool, listed);
        SchemaDb db;
        if (withOptions)
            db.exec("INSERT INTO OPTIONS DEFAULT VALUES");
        // The equipment needs its description, department and location to exist first, because
        // EQUIPMENT refers to them.
        run(db, {"INSERT INTO EQUIPMENT_LIST VALUES ('PC')", "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('D')",
                 "INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME) VALUES ('L', 'D')",
                 "INSERT INTO EQUIPMENT (EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, DEPARTMENT_NAME, LOCATION_NAME, "
                 "SUB_LOCATION) VALUES ('E', 'PC', 'D', 'L', 'Desk 1')",
                 "INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME) VALUES ('U', ' ', 'Ser')"});
        const QDate now = today(db);
        // The assessment date is 400 days ago, which makes assessment 2, dated 5 days ago, the
        // newer one.
        db.exec("INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, EQUIPMENT_ID, DSE_USER_NAME, ASSESSMENT_DATE, "
                "NEXT_DSE_ASSESSMENT_DATE) VALUES (1, 'E', 'U   Ser', :A, :N)",
                p({{"A", now.addDays(-400)}, {"N", now.addDays(nextIn)}}));
        if (reassessed)
            db.exec("INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, EQUIPMENT_ID, DSE_USER_NAME, ASSESSMENT_DATE, "
                    "NEXT_DSE_ASSESSMENT_DATE) VALUES (2, 'E', 'U   Ser', :A, :N)",
                    p({{"A", now.addDays(-5)}, {"N", now.addDays(360)}}));
        QCOMPARE(db.count("OUTSTANDING_DSE"), listed ? 1 : 0);
        if (listed) {
            // The description, department, location and sub-location come from the EQUIPMENT row
            // through the view, not from the assessment.
            const auto r = db.rows("SELECT DSE_ASSESSMENT_NBR, EQUIPMENT_DESCRIPTION, DEPARTMENT_NAME, LOCATION_NAME, "
                                   "SUB_LOCATION FROM OUTSTANDING_DSE").first();
            QCOMPARE(r, (QVariantList{1, QString("PC"), QString("D"), QString("L"), QString("Desk 1")}));
        }
    }

    // With the default settings, EQPT_REMINDER_PERIOD is 30 days.
    void outstandingEquipment_data()
    {
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<QVariant>("nextTestIn");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("listed");
        QTest::newRow("due within period") << true << QVariant(30) << "In Use" << true;
        QTest::newRow("not yet due") << true << QVariant(31) << "In Use" << false;
        // Failed Test is listed whether or not a date is near, and even with no date at all.
        QTest::newRow("failed test, not due") << true << QVariant(300) << "Failed Test" << true;
        QTest::newRow("failed test, no date") << true << QVariant() << "Failed Test" << true;
        // A disposed item is never listed, even when its date has passed.
        QTest::newRow("disposed, date passed") << true << QVariant(-30) << "Disposed" << false;
        QTest::newRow("no options: tomorrow") << false << QVariant(1) << "In Use" << false;
    }
    // No tests exist here, so the NEXT_TEST_DATE written on insert is kept, and it is what the
    // view reads.
    void outstandingEquipment()
    {
        QFETCH(bool, withOptions);
        QFETCH(QVariant, nextTestIn);
        QFETCH(QString, status);
        QFETCH(bool, listed);
        SchemaDb db;
        if (withOptions)
            db.exec("INSERT INTO OPTIONS DEFAULT VALUES");
        db.exec("INSERT INTO EQUIPMENT (EQUIPMENT_ID, STATUS, NEXT_TEST_DATE) VALUES ('E', :S, :D)",
                p({{"S", status}, {"D", nextTestIn.isNull() ? QVariant() : QVariant(today(db).addDays(nextTestIn.toInt()))}}));
        QCOMPARE(db.count("OUTSTANDING_EQPT"), listed ? 1 : 0);
    }

    // With the default settings, SKILL_QUAL_REMINDER_PERIOD is 30 days.
    void outstandingSkills_data()
    {
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<QVariant>("requalifyIn");
        QTest::addColumn<bool>("listed");
        QTest::newRow("due within period") << true << QVariant(30) << true;
        QTest::newRow("lapsed") << true << QVariant(-1) << true;
        QTest::newRow("not yet due") << true << QVariant(31) << false;
        QTest::newRow("no re-qualification") << true << QVariant() << false;
        QTest::newRow("no options: today") << false << QVariant(0) << true;
    }
    // A person's skill is listed when its re-qualification date is within the period or has
    // passed. A skill with no date is never listed.
    void outstandingSkills()
    {
        QFETCH(bool, withOptions);
        QFETCH(QVariant, requalifyIn);
        QFETCH(bool, listed);
        SchemaDb db;
        if (withOptions)
            db.exec("INSERT INTO OPTIONS DEFAULT VALUES");
        // PERSON_SKILL refers to both rows by their texts, so both must exist before the insert
        // below.
        run(db, {"INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME) VALUES ('A', ' ', 'B')",
                 "INSERT INTO SKILL VALUES ('S')"});
        db.exec("INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, REQUALIFICATION_DATE) VALUES ('A   B', 'S', :D)",
                p({{"D", requalifyIn.isNull() ? QVariant() : QVariant(today(db).addDays(requalifyIn.toInt()))}}));
        QCOMPARE(db.count("OUTSTANDING_SKILLS"), listed ? 1 : 0);
    }

    // ---- references -----------------------------------------------------------------------

    void renameFollowsIntoUsers_data()
    {
        // rename changes one row of a list. users is an SQL sum of counts over the rows that refer
        // to it. count is how many of fillWorld's rows must follow.
        QTest::addColumn<QString>("rename");
        QTest::addColumn<QString>("users");
        QTest::addColumn<int>("count");
        // fillWorld has the department named by one location, one person, one assessment and one
        // item of equipment, so 4.
        QTest::newRow("department") << "UPDATE DEPARTMENT SET DEPARTMENT_NAME = 'New' WHERE DEPARTMENT_NAME = 'Dep'"
                                    << "(SELECT COUNT(*) FROM LOCATION WHERE DEPARTMENT_NAME = 'New') + "
                                       "(SELECT COUNT(*) FROM PERSON WHERE DEPARTMENT_NAME = 'New') + "
                                       "(SELECT COUNT(*) FROM RISK_ASSESSMENT WHERE DEPARTMENT_NAME = 'New') + "
                                       "(SELECT COUNT(*) FROM EQUIPMENT WHERE DEPARTMENT_NAME = 'New')"
                                    << 4;
        QTest::newRow("location") << "UPDATE LOCATION SET LOCATION_NAME = 'New' WHERE LOCATION_NAME = 'Loc'"
                                  << "(SELECT COUNT(*) FROM RISK_ASSESSMENT WHERE LOCATION_NAME = 'New') + "
                                     "(SELECT COUNT(*) FROM EQUIPMENT WHERE LOCATION_NAME = 'New') + "
                                     "(SELECT COUNT(*) FROM ACTION_LIST WHERE LOCATION_NAME = 'New')"
                                  << 3;
        // The hazard is named by the assessment's hazard row, its PPE and people-at-risk rows and
        // action 1, so 4. The cascade reaches through RA_HAZARD into the rows that refer to it.
        QTest::newRow("hazard") << "UPDATE HAZARD SET HAZARD_DESCRIPTION = 'New'"
                                << "(SELECT COUNT(*) FROM RA_HAZARD WHERE HAZARD_DESCRIPTION = 'New') + "
                                   "(SELECT COUNT(*) FROM RA_HAZ_PPE WHERE HAZARD_DESCRIPTION = 'New') + "
                                   "(SELECT COUNT(*) FROM RA_HAZ_PAR WHERE HAZARD_DESCRIPTION = 'New') + "
                                   "(SELECT COUNT(*) FROM ACTION_LIST WHERE RA_HAZ_HAZ_DESCRIPTION = 'New')"
                                << 4;
        QTest::newRow("permit") << "UPDATE PERMIT SET PERMIT_DESCRIPTION = 'New'"
                                << "(SELECT COUNT(*) FROM RA_PERMIT WHERE PERMIT_DESCRIPTION = 'New')" << 1;
        QTest::newRow("PPE") << "UPDATE PPE SET PPE_DESCRIPTION = 'New'"
                             << "(SELECT COUNT(*) FROM RA_HAZ_PPE WHERE PPE_DESCRIPTION = 'New')" << 1;
        QTest::newRow("people at risk") << "UPDATE PEOPLE_AT_RISK SET PAR_DESCRIPTION = 'New'"
                                        << "(SELECT COUNT(*) FROM RA_HAZ_PAR WHERE PAR_DESCRIPTION = 'New')" << 1;
        QTest::newRow("skill") << "UPDATE SKILL SET SKILL_DESCRIPTION = 'New'"
                               << "(SELECT COUNT(*) FROM PERSON_SKILL WHERE SKILL_DESCRIPTION = 'New')" << 1;
        // All nine of fillWorld's actions are in this one category.
        QTest::newRow("action category") << "UPDATE ACTION_CATEGORY SET ACTION_CATEGORY = 'New'"
                                         << "(SELECT COUNT(*) FROM ACTION_LIST WHERE ACTION_CATEGORY = 'New')" << 9;
        QTest::newRow("equipment description") << "UPDATE EQUIPMENT_LIST SET EQUIPMENT_DESCRIPTION = 'New'"
                                               << "(SELECT COUNT(*) FROM EQUIPMENT WHERE EQUIPMENT_DESCRIPTION = 'New')"
                                               << 1;
        // The equipment id is named by the test, the DSE assessment and action 3. fillWorld has
        // one item, so the UPDATE without WHERE changes only that row.
        QTest::newRow("equipment id") << "UPDATE EQUIPMENT SET EQUIPMENT_ID = 'New'"
                                      << "(SELECT COUNT(*) FROM EQUIPMENT_TEST WHERE EQUIPMENT_ID = 'New') + "
                                         "(SELECT COUNT(*) FROM DSE_ASSESSMENT WHERE EQUIPMENT_ID = 'New') + "
                                         "(SELECT COUNT(*) FROM ACTION_LIST WHERE EQUIPMENT_ID = 'New')"
                                      << 3;
    }
    // The rename must change its own row only; the rows that refer to it follow by cascade,
    // without being counted in exec's result.
    void renameFollowsIntoUsers()
    {
        QFETCH(QString, rename);
        QFETCH(QString, users);
        QFETCH(int, count);
        SchemaDb db;
        fillWorld(db);
        QCOMPARE(db.exec(rename), 1);
        // The sum of counts is selected from RDB$DATABASE, a one-row table, to get a single value.
        QCOMPARE(db.scalar("SELECT " + users + " FROM RDB$DATABASE").toInt(), count);
    }

    // Every row in fillWorld has something that refers to it, so deleting any of these tables'
    // rows must fail on a foreign key.
    void deletingAUsedRowIsRefused_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::newRow("department") << "DELETE FROM DEPARTMENT";
        QTest::newRow("location") << "DELETE FROM LOCATION";
        QTest::newRow("person") << "DELETE FROM PERSON";
        QTest::newRow("skill") << "DELETE FROM SKILL";
        QTest::newRow("hazard") << "DELETE FROM HAZARD";
        QTest::newRow("permit") << "DELETE FROM PERMIT";
        QTest::newRow("PPE") << "DELETE FROM PPE";
        QTest::newRow("people at risk") << "DELETE FROM PEOPLE_AT_RISK";
        QTest::newRow("equipment description") << "DELETE FROM EQUIPMENT_LIST";
        QTest::newRow("equipment") << "DELETE FROM EQUIPMENT";
        QTest::newRow("action category") << "DELETE FROM ACTION_CATEGORY";
        QTest::newRow("risk assessment with actions") << "DELETE FROM RISK_ASSESSMENT";
        QTest::newRow("hazard of an assessment with actions") << "DELETE FROM RA_HAZARD";
        QTest::newRow("accident with first aid and actions") << "DELETE FROM ACCIDENT";
        QTest::newRow("first aid with actions") << "DELETE FROM FIRST_AID_TREATMENT";
        QTest::newRow("case of disease with actions") << "DELETE FROM CASE_OF_DISEASE";
        QTest::newRow("equipment test with actions") << "DELETE FROM EQUIPMENT_TEST";
        QTest::newRow("DSE assessment with actions") << "DELETE FROM DSE_ASSESSMENT";
    }
    // The table name is the third word of the statement, so "DELETE FROM PERSON" gives PERSON.
    void deletingAUsedRowIsRefused()
    {
        QFETCH(QString, remove);
        SchemaDb db;
        fillWorld(db);
        const QString table = remove.section(' ', 2, 2);
        const int before = db.count(table);
        QCOMPARE(db.failure(remove), fb::codes::foreignKey);
        // The count is the same as before, so the refused statement took away none of its rows,
        // not even unused ones.
        QCOMPARE(db.count(table), before);
    }

    // Detail rows go with their master, but lists that only name things stay.
    void ownedRowsGoWithTheirMaster()
    {
        SchemaDb db;
        fillWorld(db);
        // Free the masters of the actions that name them, then delete each master.
        db.exec("DELETE FROM ACTION_LIST");
        db.exec("DELETE FROM FIRST_AID_TREATMENT");
        db.exec("DELETE FROM RISK_ASSESSMENT");
        // Deleting the assessment takes its hazards, permits, PPE and people-at-risk rows with it.
        QCOMPARE(db.count("RA_HAZARD") + db.count("RA_PERMIT") + db.count("RA_HAZ_PPE") + db.count("RA_HAZ_PAR"), 0);
        // The four lookup lists each keep their single entry.
        QCOMPARE(db.count("HAZARD") + db.count("PERMIT") + db.count("PPE") + db.count("PEOPLE_AT_RISK"), 4);
        db.exec("DELETE FROM ACCIDENT");
        QCOMPARE(db.count("ACCIDENT_INJURED_PERSON"), 0);
        // The DSE question row made for the assessment is still there until the assessment itself
        // goes.
        QCOMPARE(db.count("DSE_ASSESSMENT_QUESTION"), 1);
        db.exec("DELETE FROM DSE_ASSESSMENT");
        QCOMPARE(db.count("DSE_ASSESSMENT_QUESTION"), 0);
        QCOMPARE(db.count("DSE_ASSESSMENT_QUESTION_LIST"), 1);
        db.exec("DELETE FROM EQUIPMENT_TEST");
        db.exec("DELETE FROM CASE_OF_DISEASE");
        // The department refers to the person as manager, so that reference is cleared first. The
        // equipment test and the case of disease go first too, because they name the person as
        // tester and author.
        db.exec("UPDATE DEPARTMENT SET DEPARTMENT_MANAGER = NULL");
        db.exec("DELETE FROM PERSON");
        QCOMPARE(db.count("PERSON_SKILL"), 0);
        // The person's skills go with the person, but the skill list keeps its entry.
        QCOMPARE(db.count("SKILL"), 1);
    }

    // fillWorld supplies every other master, so only the part named in each row is missing.
    void detailWithoutMasterIsRefused_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::newRow("hazard of a missing assessment") << "INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION) VALUES (99, 'Haz')";
        QTest::newRow("hazard missing from the list") << "INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION) VALUES (1, 'Nope')";
        // The hazard is not on assessment 1, so the PPE row fails. Its reference is to the
        // assessment's hazard row, not to the hazard list alone.
        QTest::newRow("PPE of a hazard the assessment lacks")
            << "INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (1, 'Other', 'Ppe')";
        QTest::newRow("injured person of a missing accident")
            << "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME) VALUES (99, 'X')";
        QTest::newRow("skill of a missing person")
            << "INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION) VALUES ('No One', 'Skill')";
        // The middle name is left out here and is NULL, so the only thing that can fail is the
        // department.
        QTest::newRow("person in a missing department")
            << "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) VALUES ('A', 'B', 'Nope')";
        QTest::newRow("action of a missing category") << "INSERT INTO ACTION_LIST (ACTION_CATEGORY) VALUES ('Nope')";
        QTest::newRow("action of a missing assessment") << "INSERT INTO ACTION_LIST (RA_NBR) VALUES (99)";
        QTest::newRow("test of missing equipment") << "INSERT INTO EQUIPMENT_TEST (EQUIPMENT_ID) VALUES ('Nope')";
        QTest::newRow("first aid of a missing accident") << "INSERT INTO FIRST_AID_TREATMENT (CRV_ACCIDENT_NBR) VALUES (99)";
        QTest::newRow("DSE assessment by a missing assessor")
            << "INSERT INTO DSE_ASSESSMENT (ASSESSOR_NAME) VALUES ('No One')";
    }
    // Each statement must be refused with the foreign-key code.
    void detailWithoutMasterIsRefused()
    {
        QFETCH(QString, insert);
        SchemaDb db;
        fillWorld(db);
        QCOMPARE(db.failure(insert), fb::codes::foreignKey);
    }

    // These columns take free text, so names that match no row are accepted.
    void namesTypedFreelyAreNotReferences()
    {
        SchemaDb db;
        fillWorld(db);
        db.exec("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, DEPARTMENT_NAME) "
                "VALUES (1, 'A Passer-by', 'Some Other Firm')");
        // No first aid number or accident number is given; a missing accident link is allowed, and
        // the number is filled in.
        db.exec("INSERT INTO FIRST_AID_TREATMENT (PERSON_NAME, DEPARTMENT_NAME, NAME_OF_CARE_PROVIDER) "
                "VALUES ('A Passer-by', 'Some Other Firm', 'St John volunteer')");
        db.exec("INSERT INTO CASE_OF_DISEASE (PERSON_NAME) VALUES ('A Former Employee')");
        db.exec("INSERT INTO ACCIDENT (WHICH_DEPARTMENT) VALUES ('Dep - Loc')");
        // fillWorld's accident plus the one inserted here.
        QCOMPARE(db.count("ACCIDENT"), 2);
    }

    void emptyNameIsNoReference()
    {
        // The location and person forms keep empty texts; an empty department names nothing.
        SchemaDb db;
        // Telephone numbers keep the empty text; only the department reference becomes NULL.
        db.exec("INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME, TEL_NBR) VALUES ('L', '', '')");
        db.exec("INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME, DEPARTMENT_NAME, TEL_NBR) VALUES ('A', ' ', 'B', '', '')");
        // The first column comes back as a null QVariant, the second as an empty QString.
        QCOMPARE(db.rows("SELECT DEPARTMENT_NAME, TEL_NBR FROM LOCATION").first(), (QVariantList{QVariant(), QString("")}));
        QCOMPARE(db.rows("SELECT DEPARTMENT_NAME, TEL_NBR FROM PERSON").first(), (QVariantList{QVariant(), QString("")}));
    }

    // ---- DSE question rows ----------------------------------------------------------------

    void newDseAssessmentGetsTheQuestions()
    {
        // Inserting an assessment copies every question in the list into DSE_ASSESSMENT_QUESTION,
        // with the answer defaulted to 'No ' and the list's comments.
        SchemaDb db;
        // 239 characters plus '?' is 240, and it must be copied whole.
        const QString longQuestion = QString(239, 'q') + "?";
        // The questions are inserted out of order; the rows are read back ordered by REF_ID.
        db.exec("INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION, COMMENTS) VALUES ('Q3', 'Chair?', 'gas lift')");
        db.exec("INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q1', :Q)", p({{"Q", longQuestion}}));
        db.exec("INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q2', 'Glare?')");
        // No number is given, so the first generated number, 1, is used.
        db.exec("INSERT INTO DSE_ASSESSMENT (ASSESSMENT_DATE) VALUES (CURRENT_DATE)");
        const auto r = db.rows("SELECT DSE_ASSESSMENT_NBR, REF_ID, QUESTION, ANSWER, COMMENTS FROM DSE_ASSESSMENT_QUESTION "
                               "ORDER BY REF_ID");
        QCOMPARE(r.size(), 3);
        // The default answer keeps its trailing space: three characters, not two.
        QCOMPARE(r.at(0), (QVariantList{1, QString("Q1"), longQuestion, QString("No "), QVariant()}));
        QCOMPARE(r.at(1), (QVariantList{1, QString("Q2"), QString("Glare?"), QString("No "), QVariant()}));
        QCOMPARE(r.at(2), (QVariantList{1, QString("Q3"), QString("Chair?"), QString("No "), QString("gas lift")}));
        // Rows belong to their own assessment only.
        db.exec("INSERT INTO DSE_ASSESSMENT (ASSESSMENT_DATE) VALUES (CURRENT_DATE)");
        QCOMPARE(db.count("DSE_ASSESSMENT_QUESTION WHERE DSE_ASSESSMENT_NBR = 2"), 3);
    }

    // With an empty question list the insert still succeeds and adds no question rows.
    void dseAssessmentWithoutQuestionList()
    {
        SchemaDb db;
        db.exec("INSERT INTO DSE_ASSESSMENT (ASSESSMENT_DATE) VALUES (CURRENT_DATE)");
        QCOMPARE(db.count("DSE_ASSESSMENT_QUESTION"), 0);
    }

    // ---- procedures -----------------------------------------------------------------------

    void procedureParameters_data()
    {
        // inputs and outputs are the parameter names, in the order the callers pass them by
        // position.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        // Each number procedure takes nothing and returns one value, ANBR.
        for (const char *g : {"P_GEN_RISK_ASSESSMENT_NBR", "P_GEN_ACCIDENT_NBR", "P_GEN_FIRST_AID_NBR",
                              "P_GEN_DSE_ASSESSMENT_NBR", "P_GEN_ACTION_LIST_NBR"})
            QTest::newRow(g) << g << QStringList{} << QStringList{"ANBR"};
        QTest::newRow("P_HAZARD_SAVE") << "P_HAZARD_SAVE" << QStringList{"AHAZARD_DESCRIPTION_OLD", "AHAZARD_DESCRIPTION_NEW"} << QStringList{};
        QTest::newRow("P_PERMIT_SAVE") << "P_PERMIT_SAVE" << QStringList{"APERMIT_DESCRIPTION_OLD", "APERMIT_DESCRIPTION_NEW"} << QStringList{};
        QTest::newRow("P_PPE_SAVE") << "P_PPE_SAVE" << QStringList{"APPE_DESCRIPTION_OLD", "APPE_DESCRIPTION_NEW"} << QStringList{};
        QTest::newRow("P_PAR_SAVE") << "P_PAR_SAVE" << QStringList{"APAR_DESCRIPTION_OLD", "APAR_DESCRIPTION_NEW"} << QStringList{};
        QTest::newRow("P_RISK_ASSESSMENT_SAVE")
            << "P_RISK_ASSESSMENT_SAVE"
            << QStringList{"ARA_NBR", "ARISK_ASSESSMENT_TYPE", "ARA_NAME", "ARA_SCOPE", "ADEPARTMENT_NAME", "ALOCATION_NAME",
                           "AACTIVITY_FREQUENCY", "AREFERENCE", "APROCESS", "ANOTES", "ASTATUS", "ASTATUS_DATE", "AAUTHOR",
                           "ALAST_REVIEW_DATE", "ANEXT_REVIEW_DATE", "AOUTSTANDING_ACTION"}
            << QStringList{};
        // The hazard save takes the number and description, then six values for each of four
        // aspects, 26 inputs in all. For HTP they are ALIKELIHOOD_HTP, ASEVERITY_HTP,
        // ARISK_LEVEL_HTP, AHTP, ACONTROL_MEASURE_HTP and ARESIDUAL_RISK_LEVEL_HTP.
        QStringList hazard{"ARA_NBR", "AHAZARD_DESCRIPTION"};
        for (const char *a : {"HTP", "AD", "EE", "REP"})
            hazard << QStringLiteral("ALIKELIHOOD_%1").arg(a) << QStringLiteral("ASEVERITY_%1").arg(a)
                   << QStringLiteral("ARISK_LEVEL_%1").arg(a) << QStringLiteral("A%1").arg(a)
                   << QStringLiteral("ACONTROL_MEASURE_%1").arg(a) << QStringLiteral("ARESIDUAL_RISK_LEVEL_%1").arg(a);
        QTest::newRow("P_RA_HAZARD_SAVE") << "P_RA_HAZARD_SAVE" << hazard << QStringList{};
        QTest::newRow("P_RA_HAZ_PPE_SAVE") << "P_RA_HAZ_PPE_SAVE" << QStringList{"ARA_NBR", "AHAZARD_DESCRIPTION", "APPE_DESCRIPTION"} << QStringList{};
        QTest::newRow("P_RA_HAZ_PAR_SAVE") << "P_RA_HAZ_PAR_SAVE" << QStringList{"ARA_NBR", "AHAZARD_DESCRIPTION", "APAR_DESCRIPTION"} << QStringList{};
        QTest::newRow("P_RA_PERMIT_SAVE") << "P_RA_PERMIT_SAVE" << QStringList{"ARA_NBR", "APERMIT_DESCRIPTION"} << QStringList{};
        QTest::newRow("P_ACCIDENT_SAVE")
            << "P_ACCIDENT_SAVE"
            << QStringList{"AACCIDENT_NBR", "AAUTHOR_NAME", "AAUTHOR_JOB_TITLE", "AAUTHOR_TEL_NBR", "AINCIDENT_DATE",
                           "AINCIDENT_TIME", "ADID_INCIDENT_HAPPEN_AT_ORG", "AWHERE_DID_INCIDENT_HAPPEN", "AINCIDENT_ADDR",
                           "ALOCAL_AUTHORITY", "AWHICH_DEPARTMENT", "AWHAT_HAPPENED", "ADANGEROUS_OCCURRENCE_NBR",
                           "AHEIGHT_OF_FALL", "ADESCRIBE_WHAT_HAPPENED", "ARIDDOR_REPORTABLE", "AREPORT_DATE",
                           "ARIDDOR_HOW_REPORTED", "AADDITIONAL_INFORMATION"}
            << QStringList{};
        QTest::newRow("P_ACCIDENT_INJURED_PERSON_SAVE")
            << "P_ACCIDENT_INJURED_PERSON_SAVE"
            << QStringList{"AACCIDENT_NBR", "APERSON_NAME", "AEMP_NBR", "APERSON_ADDR", "ATEL_NBR", "AAGE", "AGENDER",
                           "AJOB_TITLE", "ADEPARTMENT_NAME", "AWAS_THE_PERSON", "AWAS_THE_PERSON_DETAILS", "AINJURY",
                           "APART_OF_BODY", "AWAS_THE_INJURY", "AUNCONSIOUS", "ANEED_RESUSCITATION", "AHOSPITAL_24HR"}
            << QStringList{};
        QTest::newRow("P_FIRST_AID_TREATMENT_SAVE")
            << "P_FIRST_AID_TREATMENT_SAVE"
            << QStringList{"AFA_NBR", "ACRV_ACCIDENT_NBR", "AINCIDENT_DATE", "AINCIDENT_TIME", "APERSON_NAME", "AEMP_NBR",
                           "APERSON_ADDR", "ATEL_NBR", "AAGE", "AGENDER", "AJOB_TITLE", "ADEPARTMENT_NAME",
                           "AINJURY_OR_CONDITION", "ATREATMENT", "ANAME_OF_CARE_PROVIDER", "AAMBULANCE_REQUIRED",
                           "ANAME_AND_ADDR_OF_HOSPITAL", "AANY_OTHER_INFORMATION"}
            << QStringList{};
        QTest::newRow("P_DSE_ASSESSMENT_SAVE")
            << "P_DSE_ASSESSMENT_SAVE"
            << QStringList{"ADSE_ASSESSMENT_NBR", "AASSESSMENT_DATE", "AEQUIPMENT_ID", "AASSESSOR_NAME", "ADSE_USER_NAME",
                           "AONLINE_ASSESSMENT", "ADOCUMENTATION_LOCATION", "AATTENDED_TRG", "ATRG_DATE", "ARECEIVED_INFO",
                           "ARISK_STATUS", "AOUTSTANDING_PROBLEMS", "APROBLEM_DETAILS", "ANEXT_DSE_ASSESSMENT_DATE", "ANOTES"}
            << QStringList{};
        QTest::newRow("P_DSE_ASSESSMENT_QUESTION_SAVE")
            << "P_DSE_ASSESSMENT_QUESTION_SAVE"
            << QStringList{"ADSE_ASSESSMENT_NBR", "AREF_ID", "AQUESTION", "AANSWER", "ACOMMENTS"} << QStringList{};
        QTest::newRow("P_ACTION_LIST_SAVE")
            << "P_ACTION_LIST_SAVE"
            << QStringList{"AACTION_NBR", "AACTION_CATEGORY", "AACTION_DESCRIPTION", "AACTION_TO_BE_TAKEN", "APRIORITY",
                           "ACOMPLETE_BY_DATE", "AOWNER_NAME", "ASTATUS", "ASTATUS_DATE", "ANOTES", "AASSOCIATED_RECORD_TYPE",
                           "AACCIDENT_NBR", "ACOD_NBR", "ADSE_ASSESSMENT_NBR", "AEQUIPMENT_ID", "AEQUIPMENT_TEST_NBR",
                           "AFA_NBR", "ARA_HAZ_RA_NBR", "ARA_HAZ_HAZ_DESCRIPTION", "ALOCATION_NAME", "APERSON_FULL_NAME",
                           "ARA_NBR"}
            << QStringList{};
    }
    // Reading the parameters from the catalog keeps the procedures' signatures fixed, since the
    // program passes arguments by position and a reordering would put values into the wrong
    // columns without any error.
    void procedureParameters()
    {
        QFETCH(QString, procedure);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        SchemaDb db;
        // RDB$PARAMETER_TYPE is 0 for inputs and 1 for outputs, and RDB$PARAMETER_NUMBER gives the
        // position.
        auto params = [&](int type) {
            QStringList names;
            for (const auto &r : db.rows("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                         "WHERE RDB$PROCEDURE_NAME = :P AND RDB$PARAMETER_TYPE = :T "
                                         "ORDER BY RDB$PARAMETER_NUMBER",
                                         p({{"P", procedure}, {"T", type}})))
                names.append(r.first().toString());
            return names;
        };
        QCOMPARE(params(0), inputs);
        QCOMPARE(params(1), outputs);
    }

    void numberProceduresHandOutInTurn()
    {
        // The wizards call exactly these; they hand out one number after another.
        SchemaDb db;
        // Each call moves its own sequence on, so the risk assessment procedure starts at 1 even
        // after two action numbers have been handed out.
        QCOMPARE(db.scalar("EXECUTE PROCEDURE P_GEN_ACTION_LIST_NBR").toInt(), 1);
        QCOMPARE(db.scalar("EXECUTE PROCEDURE P_GEN_ACTION_LIST_NBR").toInt(), 2);
        QCOMPARE(db.scalar("EXECUTE PROCEDURE P_GEN_RISK_ASSESSMENT_NBR").toInt(), 1);
    }

    void lookupProcedures_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("hazard") << "P_HAZARD_SAVE" << "HAZARD" << "HAZARD_DESCRIPTION";
        QTest::newRow("permit") << "P_PERMIT_SAVE" << "PERMIT" << "PERMIT_DESCRIPTION";
        QTest::newRow("PPE") << "P_PPE_SAVE" << "PPE" << "PPE_DESCRIPTION";
        QTest::newRow("people at risk") << "P_PAR_SAVE" << "PEOPLE_AT_RISK" << "PAR_DESCRIPTION";
    }
    // The save procedure takes an old and a new description. An empty old inserts the new one. An
    // old equal to the new, or an old that is not there, inserts the new one if it is missing. A
    // different old is renamed to the new.
    void lookupProcedures()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        QFETCH(QString, column);
        SchemaDb db;
        // Both values are bound by name, so the same call text serves every step.
        const QString call = QStringLiteral("EXECUTE PROCEDURE %1 (:O, :N)").arg(procedure);
        // The entries are read sorted, so the expected lists are in alphabetical order.
        auto entries = [&] {
            QStringList e;
            for (const auto &r : db.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(column, table)))
                e.append(r.first().toString());
            return e;
        };
        db.exec(call, p({{"O", QString("")}, {"N", QString("Alpha")}}));
        QCOMPARE(entries(), (QStringList{"Alpha"}));
        // Saving an entry onto itself leaves one row and raises no duplicate.
        db.exec(call, p({{"O", QString("Alpha")}, {"N", QString("Alpha")}}));
        QCOMPARE(entries(), (QStringList{"Alpha"}));
        // The old name is not there yet, so the new one is added.
        db.exec(call, p({{"O", QString("Beta")}, {"N", QString("Beta")}}));
        QCOMPARE(entries(), (QStringList{"Alpha", "Beta"}));
        // The old entry is renamed, not copied: it leaves the list.
        db.exec(call, p({{"O", QString("Alpha")}, {"N", QString("Gamma")}}));
        QCOMPARE(entries(), (QStringList{"Beta", "Gamma"}));
        // Renaming onto an entry that is already there leaves both as they are.
        db.exec(call, p({{"O", QString("Beta")}, {"N", QString("Gamma")}}));
        QCOMPARE(entries(), (QStringList{"Beta", "Gamma"}));
    }

    // A rename through the procedure cascades into the assessments just as a direct UPDATE does.
    void lookupRenameFollowsIntoAssessments()
    {
        SchemaDb db;
        fillWorld(db);
        db.exec("EXECUTE PROCEDURE P_HAZARD_SAVE ('Haz', 'Fire')");
        QCOMPARE(db.count("RA_HAZARD WHERE HAZARD_DESCRIPTION = 'Fire'"), 1);
        QCOMPARE(db.count("RA_HAZ_PPE WHERE HAZARD_DESCRIPTION = 'Fire'"), 1);
    }

    void riskAssessmentProcedures()
    {
        SchemaDb db;
        fillWorld(db);
        // The number is handed out first and then passed to the save, as the wizard does.
        const int nbr = db.scalar("EXECUTE PROCEDURE P_GEN_RISK_ASSESSMENT_NBR").toInt();
        // Every parameter is bound by name, and the order in the call follows the signature
        // checked in procedureParameters.
        db.exec("EXECUTE PROCEDURE P_RISK_ASSESSMENT_SAVE (:ARA_NBR, :ARISK_ASSESSMENT_TYPE, :ARA_NAME, :ARA_SCOPE, "
                ":ADEPARTMENT_NAME, :ALOCATION_NAME, :AACTIVITY_FREQUENCY, :AREFERENCE, :APROCESS, :ANOTES, :ASTATUS, "
                ":ASTATUS_DATE, :AAUTHOR, :ALAST_REVIEW_DATE, :ANEXT_REVIEW_DATE, :AOUTSTANDING_ACTION)",
                p({{"ARA_NBR", nbr}, {"ARISK_ASSESSMENT_TYPE", "Task"}, {"ARA_NAME", "Wizard RA"}, {"ARA_SCOPE", "Scope text"},
                   {"ADEPARTMENT_NAME", QVariant()}, {"ALOCATION_NAME", QVariant()}, {"AACTIVITY_FREQUENCY", "Weekly"},
                   {"AREFERENCE", "Ref"}, {"APROCESS", "Process"}, {"ANOTES", "Notes"}, {"ASTATUS", "Draft"},
                   {"ASTATUS_DATE", QDate(2024, 5, 5)}, {"AAUTHOR", "Ann   Lee"}, {"ALAST_REVIEW_DATE", QDate(2024, 5, 1)},
                   {"ANEXT_REVIEW_DATE", QDate(2025, 1, 1)}, {"AOUTSTANDING_ACTION", "No"}}));
        // Every value comes back as sent, including the NULL department and location. The status
        // date is sent with a new row, so it is kept.
        QCOMPARE(db.rows("SELECT RA_NBR, RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, DEPARTMENT_NAME, LOCATION_NAME, "
                         "ACTIVITY_FREQUENCY, REFERENCE, PROCESS, NOTES, STATUS, STATUS_DATE, AUTHOR, LAST_REVIEW_DATE, "
                         "NEXT_REVIEW_DATE, OUTSTANDING_ACTION FROM RISK_ASSESSMENT WHERE RA_NBR = :N", p({{"N", nbr}}))
                     .first(),
                 (QVariantList{nbr, QString("Task"), QString("Wizard RA"), QString("Scope text"), QVariant(), QVariant(),
                               QString("Weekly"), QString("Ref"), QString("Process"), QString("Notes"), QString("Draft"),
                               QDate(2024, 5, 5), QString("Ann   Lee"), QDate(2024, 5, 1), QDate(2025, 1, 1), QString("No")}));

        // The hazard row refers to the new assessment and to fillWorld's hazard.
        QVariantMap hazard{{"ARA_NBR", nbr}, {"AHAZARD_DESCRIPTION", "Haz"}};
        QStringList names;
        int i = 0;
        // The placeholders are built in the same order as the procedure's parameters: aspect by
        // aspect, then the six columns in a fixed order.
        for (const char *a : {"HTP", "AD", "EE", "REP"})
            for (const char *c : {"ALIKELIHOOD_%1", "ASEVERITY_%1", "ARISK_LEVEL_%1", "A%1", "ACONTROL_MEASURE_%1",
                                  "ARESIDUAL_RISK_LEVEL_%1"}) {
                // fromLatin1 then arg fills the aspect into the pattern, so "A%1" with HTP gives
                // AHTP.
                const QString name = QString::fromLatin1(c).arg(a);
                names.append(":" + name);
                // The wizard passes NULL for the aspects left empty.
                hazard.insert(name, QString(a) == "HTP" ? QVariant(QStringLiteral("v%1").arg(i++)) : QVariant());
            }
        // The placeholder list is joined into the call, and the map carries the values by the same
        // names.
        db.exec("EXECUTE PROCEDURE P_RA_HAZARD_SAVE (:ARA_NBR, :AHAZARD_DESCRIPTION, " + names.join(", ") + ")", hazard);
        // i counts up only for HTP, so v0 to v5 fall on its six columns in order, and the other
        // aspects are stored as NULL.
        QCOMPARE(db.rows("SELECT LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP, CONTROL_MEASURE_HTP, "
                         "RESIDUAL_RISK_LEVEL_HTP, LIKELIHOOD_AD, REP FROM RA_HAZARD WHERE RA_NBR = :N", p({{"N", nbr}}))
                     .first(),
                 (QVariantList{QString("v0"), QString("v1"), QString("v2"), QString("v3"), QString("v4"), QString("v5"),
                               QVariant(), QVariant()}));

        db.exec("EXECUTE PROCEDURE P_RA_HAZ_PPE_SAVE (:ARA_NBR, :AHAZARD_DESCRIPTION, :APPE_DESCRIPTION)",
                p({{"ARA_NBR", nbr}, {"AHAZARD_DESCRIPTION", "Haz"}, {"APPE_DESCRIPTION", "Ppe"}}));
        db.exec("EXECUTE PROCEDURE P_RA_HAZ_PAR_SAVE (:ARA_NBR, :AHAZARD_DESCRIPTION, :APAR_DESCRIPTION)",
                p({{"ARA_NBR", nbr}, {"AHAZARD_DESCRIPTION", "Haz"}, {"APAR_DESCRIPTION", "Par"}}));
        db.exec("EXECUTE PROCEDURE P_RA_PERMIT_SAVE (:ARA_NBR, :APERMIT_DESCRIPTION)",
                p({{"ARA_NBR", nbr}, {"APERMIT_DESCRIPTION", "Perm"}}));
        // Each link procedure adds exactly one row to its table for this assessment.
        QCOMPARE(db.count("RA_HAZ_PPE WHERE RA_NBR = :N", p({{"N", nbr}})), 1);
        QCOMPARE(db.count("RA_HAZ_PAR WHERE RA_NBR = :N", p({{"N", nbr}})), 1);
        QCOMPARE(db.count("RA_PERMIT WHERE RA_NBR = :N", p({{"N", nbr}})), 1);
        // Saving the same link twice is a duplicate, not a silent overwrite.
        QCOMPARE(db.failure("EXECUTE PROCEDURE P_RA_PERMIT_SAVE (:N, 'Perm')", p({{"N", nbr}})), fb::codes::uniqueKey);
    }

    void accidentProcedures()
    {
        SchemaDb db;
        fillWorld(db);
        // The empty postal code is kept and shows up in the copied address below.
        db.exec("INSERT INTO ORGANISATION (ORG_NAME, TYPE_OF_WORK, STREET, POSTAL_TOWN, POSTAL_CODE) "
                "VALUES ('Org Ltd', 'Widgets', '1 High St', 'Town', '')");
        const int nbr = db.scalar("EXECUTE PROCEDURE P_GEN_ACCIDENT_NBR").toInt();
        // fillWorld's accident is number 1, so the next handed out is 2.
        QCOMPARE(nbr, 2);
        db.exec("EXECUTE PROCEDURE P_ACCIDENT_SAVE (:AACCIDENT_NBR, :AAUTHOR_NAME, :AAUTHOR_JOB_TITLE, :AAUTHOR_TEL_NBR, "
                ":AINCIDENT_DATE, :AINCIDENT_TIME, :ADID_INCIDENT_HAPPEN_AT_ORG, :AWHERE_DID_INCIDENT_HAPPEN, "
                ":AINCIDENT_ADDR, :ALOCAL_AUTHORITY, :AWHICH_DEPARTMENT, :AWHAT_HAPPENED, :ADANGEROUS_OCCURRENCE_NBR, "
                ":AHEIGHT_OF_FALL, :ADESCRIBE_WHAT_HAPPENED, :ARIDDOR_REPORTABLE, :AREPORT_DATE, :ARIDDOR_HOW_REPORTED, "
                ":AADDITIONAL_INFORMATION)",
                p({{"AACCIDENT_NBR", nbr}, {"AAUTHOR_NAME", "Ann   Lee"}, {"AAUTHOR_JOB_TITLE", "Manager"},
                   {"AAUTHOR_TEL_NBR", "123"}, {"AINCIDENT_DATE", QDate(2024, 4, 4)}, {"AINCIDENT_TIME", QTime(9, 30)},
                   {"ADID_INCIDENT_HAPPEN_AT_ORG", "Yes"}, {"AWHERE_DID_INCIDENT_HAPPEN", QVariant()},
                   {"AINCIDENT_ADDR", QVariant()}, {"ALOCAL_AUTHORITY", QVariant()}, {"AWHICH_DEPARTMENT", "Dep - Loc"},
                   {"AWHAT_HAPPENED", "Slipped"}, {"ADANGEROUS_OCCURRENCE_NBR", QVariant()}, {"AHEIGHT_OF_FALL", QVariant()},
                   {"ADESCRIBE_WHAT_HAPPENED", "Slipped on oil"}, {"ARIDDOR_REPORTABLE", "No"}, {"AREPORT_DATE", QVariant()},
                   {"ARIDDOR_HOW_REPORTED", QVariant()}, {"AADDITIONAL_INFORMATION", QVariant()}}));
        // The organisation details are copied as the program copies them at a post.
        QCOMPARE(db.rows("SELECT NAME_OF_ORG, ORG_ADDR, WHAT_DOES_ORG_DO, INCIDENT_TIME, DID_INCIDENT_HAPPEN_AT_ORG_ADDR, "
                         "DESCRIBE_WHAT_HAPPENED FROM ACCIDENT WHERE ACCIDENT_NBR = :N", p({{"N", nbr}}))
                     .first(),
                 (QVariantList{QString("Org Ltd"), QString("1 High St, Town, "), QString("Widgets"), QTime(9, 30),
                               QString("Yes"), QString("Slipped on oil")}));

        db.exec("EXECUTE PROCEDURE P_ACCIDENT_INJURED_PERSON_SAVE (:AACCIDENT_NBR, :APERSON_NAME, :AEMP_NBR, :APERSON_ADDR, "
                ":ATEL_NBR, :AAGE, :AGENDER, :AJOB_TITLE, :ADEPARTMENT_NAME, :AWAS_THE_PERSON, :AWAS_THE_PERSON_DETAILS, "
                ":AINJURY, :APART_OF_BODY, :AWAS_THE_INJURY, :AUNCONSIOUS, :ANEED_RESUSCITATION, :AHOSPITAL_24HR)",
                p({{"AACCIDENT_NBR", nbr}, {"APERSON_NAME", "Ann   Lee"}, {"AEMP_NBR", "E1"}, {"APERSON_ADDR", "Home"},
                   {"ATEL_NBR", "1"}, {"AAGE", "0"}, {"AGENDER", "Female"}, {"AJOB_TITLE", "Manager"},
                   {"ADEPARTMENT_NAME", "Dep"}, {"AWAS_THE_PERSON", "An employee"}, {"AWAS_THE_PERSON_DETAILS", QVariant()},
                   {"AINJURY", "Bruise"}, {"APART_OF_BODY", "Knee"}, {"AWAS_THE_INJURY", "Minor"}, {"AUNCONSIOUS", "Yes"},
                   {"ANEED_RESUSCITATION", "No"}, {"AHOSPITAL_24HR", "No"}}));
        // Age is text, so "0" is kept as written, not read as missing; the yes/no answers come
        // back as sent.
        QCOMPARE(db.rows("SELECT AGE, UNCONSIOUS, NEED_RESUSCITATION FROM ACCIDENT_INJURED_PERSON WHERE ACCIDENT_NBR = :N",
                         p({{"N", nbr}}))
                     .first(),
                 (QVariantList{QString("0"), QString("Yes"), QString("No")}));

        // The first aid number comes from its own procedure, separate from the accident numbers.
        const int fa = db.scalar("EXECUTE PROCEDURE P_GEN_FIRST_AID_NBR").toInt();
        db.exec("EXECUTE PROCEDURE P_FIRST_AID_TREATMENT_SAVE (:AFA_NBR, :ACRV_ACCIDENT_NBR, :AINCIDENT_DATE, "
                ":AINCIDENT_TIME, :APERSON_NAME, :AEMP_NBR, :APERSON_ADDR, :ATEL_NBR, :AAGE, :AGENDER, :AJOB_TITLE, "
                ":ADEPARTMENT_NAME, :AINJURY_OR_CONDITION, :ATREATMENT, :ANAME_OF_CARE_PROVIDER, :AAMBULANCE_REQUIRED, "
                ":ANAME_AND_ADDR_OF_HOSPITAL, :AANY_OTHER_INFORMATION)",
                p({{"AFA_NBR", fa}, {"ACRV_ACCIDENT_NBR", nbr}, {"AINCIDENT_DATE", QDate(2024, 4, 4)},
                   {"AINCIDENT_TIME", QTime(9, 35)}, {"APERSON_NAME", "Ann   Lee"}, {"AEMP_NBR", "E1"},
                   {"APERSON_ADDR", "Home"}, {"ATEL_NBR", "1"}, {"AAGE", "40"}, {"AGENDER", "Female"},
                   {"AJOB_TITLE", QVariant()}, {"ADEPARTMENT_NAME", QVariant()}, {"AINJURY_OR_CONDITION", "Bruise Knee"},
                   {"ATREATMENT", "Ice"}, {"ANAME_OF_CARE_PROVIDER", "First aider"}, {"AAMBULANCE_REQUIRED", "No"},
                   {"ANAME_AND_ADDR_OF_HOSPITAL", QVariant()}, {"AANY_OTHER_INFORMATION", QVariant()}}));
        // The injured person's first aid list finds it by accident number and name.
        QCOMPARE(db.count("FIRST_AID_TREATMENT WHERE CRV_ACCIDENT_NBR = :A AND PERSON_NAME = 'Ann   Lee' AND FA_NBR = :F",
                          p({{"A", nbr}, {"F", fa}})),
                 1);
    }

    // fillWorld's list already has Q1; adding Q2 here means a new assessment starts with two
    // question rows.
    void dseProcedures()
    {
        SchemaDb db;
        fillWorld(db);
        db.exec("INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q2', 'Second?')");
        const int nbr = db.scalar("EXECUTE PROCEDURE P_GEN_DSE_ASSESSMENT_NBR").toInt();
        // The 500-character documentation location has to be stored without error.
        db.exec("EXECUTE PROCEDURE P_DSE_ASSESSMENT_SAVE (:ADSE_ASSESSMENT_NBR, :AASSESSMENT_DATE, :AEQUIPMENT_ID, "
                ":AASSESSOR_NAME, :ADSE_USER_NAME, :AONLINE_ASSESSMENT, :ADOCUMENTATION_LOCATION, :AATTENDED_TRG, "
                ":ATRG_DATE, :ARECEIVED_INFO, :ARISK_STATUS, :AOUTSTANDING_PROBLEMS, :APROBLEM_DETAILS, "
                ":ANEXT_DSE_ASSESSMENT_DATE, :ANOTES)",
                p({{"ADSE_ASSESSMENT_NBR", nbr}, {"AASSESSMENT_DATE", QDate(2024, 2, 2)}, {"AEQUIPMENT_ID", "E1"},
                   {"AASSESSOR_NAME", "Ann   Lee"}, {"ADSE_USER_NAME", "Ann   Lee"}, {"AONLINE_ASSESSMENT", "No"},
                   {"ADOCUMENTATION_LOCATION", QString(500, 'd')}, {"AATTENDED_TRG", "Yes"},
                   {"ATRG_DATE", QDate(2024, 1, 1)}, {"ARECEIVED_INFO", "Yes"}, {"ARISK_STATUS", "Low"},
                   {"AOUTSTANDING_PROBLEMS", "No"}, {"APROBLEM_DETAILS", QVariant()},
                   {"ANEXT_DSE_ASSESSMENT_DATE", QDate(2025, 2, 2)}, {"ANOTES", "n"}}));
        // The next date given is stored as it is, not worked out from the period.
        QCOMPARE(db.scalar("SELECT NEXT_DSE_ASSESSMENT_DATE FROM DSE_ASSESSMENT WHERE DSE_ASSESSMENT_NBR = :N",
                           p({{"N", nbr}})),
                 QVariant(QDate(2025, 2, 2)));
        // Saving the assessment made one row for each listed question: Q1 and Q2.
        QCOMPARE(db.count("DSE_ASSESSMENT_QUESTION WHERE DSE_ASSESSMENT_NBR = :N", p({{"N", nbr}})), 2);

        // The wizard then saves every answer: provided rows are overwritten, missing ones added.
        const QString save = "EXECUTE PROCEDURE P_DSE_ASSESSMENT_QUESTION_SAVE (:ADSE_ASSESSMENT_NBR, :AREF_ID, "
                             ":AQUESTION, :AANSWER, :ACOMMENTS)";
        // Q1 already has a row and is overwritten with the answer and comment given.
        db.exec(save, p({{"ADSE_ASSESSMENT_NBR", nbr}, {"AREF_ID", "Q1"}, {"AQUESTION", "Question?"},
                         {"AANSWER", "Yes"}, {"ACOMMENTS", "fine"}}));
        // Q9 is not in the list and has no row, so it is added, with a question of 240 characters.
        db.exec(save, p({{"ADSE_ASSESSMENT_NBR", nbr}, {"AREF_ID", "Q9"}, {"AQUESTION", QString(240, 'x')},
                         {"AANSWER", "No"}, {"ACOMMENTS", QVariant()}}));
        const auto r = db.rows("SELECT REF_ID, ANSWER, COMMENTS FROM DSE_ASSESSMENT_QUESTION WHERE DSE_ASSESSMENT_NBR = :N "
                               "ORDER BY REF_ID", p({{"N", nbr}}));
        // Q2 keeps its default answer with the trailing space, while Q9's answer is stored as
        // sent, two letters.
        QCOMPARE(r, (QList<QVariantList>{{QString("Q1"), QString("Yes"), QString("fine")},
                                         {QString("Q2"), QString("No "), QVariant()},
                                         {QString("Q9"), QString("No"), QVariant()}}));
    }

    // Numbers above 32767 do not fit a 16-bit integer; 40000, 70000 and 2000000000 have to pass
    // through the procedure and the insert unchanged.
    void actionProcedureAndLinksAbove32767()
    {
        SchemaDb db;
        fillWorld(db);
        // The assessment and its hazard row give the action's two links something to refer to.
        db.exec("INSERT INTO RISK_ASSESSMENT (RA_NBR) VALUES (40000)");
        db.exec("INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION) VALUES (40000, 'Haz')");
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR) VALUES (70000)");
        db.exec("INSERT INTO CASE_OF_DISEASE (COD_NBR) VALUES (2000000000)");
        const int nbr = db.scalar("EXECUTE PROCEDURE P_GEN_ACTION_LIST_NBR").toInt();
        // fillWorld supplied actions 1 to 9, so the sequence has moved past them and hands out 10.
        QCOMPARE(nbr, 10);
        // The action is new, so the status date sent with it is kept.
        db.exec("EXECUTE PROCEDURE P_ACTION_LIST_SAVE (:AACTION_NBR, :AACTION_CATEGORY, :AACTION_DESCRIPTION, "
                ":AACTION_TO_BE_TAKEN, :APRIORITY, :ACOMPLETE_BY_DATE, :AOWNER_NAME, :ASTATUS, :ASTATUS_DATE, :ANOTES, "
                ":AASSOCIATED_RECORD_TYPE, :AACCIDENT_NBR, :ACOD_NBR, :ADSE_ASSESSMENT_NBR, :AEQUIPMENT_ID, "
                ":AEQUIPMENT_TEST_NBR, :AFA_NBR, :ARA_HAZ_RA_NBR, :ARA_HAZ_HAZ_DESCRIPTION, :ALOCATION_NAME, "
                ":APERSON_FULL_NAME, :ARA_NBR)",
                p({{"AACTION_NBR", nbr}, {"AACTION_CATEGORY", "Cat"}, {"AACTION_DESCRIPTION", "Guard the drill"},
                   {"AACTION_TO_BE_TAKEN", "Fit a guard"}, {"APRIORITY", "High"}, {"ACOMPLETE_BY_DATE", QDate(2024, 9, 9)},
                   {"AOWNER_NAME", "Ann   Lee"}, {"ASTATUS", "Not Started"}, {"ASTATUS_DATE", QDate(2024, 8, 8)},
                   {"ANOTES", QVariant()}, {"AASSOCIATED_RECORD_TYPE", "RAH"}, {"AACCIDENT_NBR", QVariant()},
                   {"ACOD_NBR", QVariant()}, {"ADSE_ASSESSMENT_NBR", QVariant()}, {"AEQUIPMENT_ID", QVariant()},
                   {"AEQUIPMENT_TEST_NBR", QVariant()}, {"AFA_NBR", QVariant()}, {"ARA_HAZ_RA_NBR", 40000},
                   {"ARA_HAZ_HAZ_DESCRIPTION", "Haz"}, {"ALOCATION_NAME", QVariant()}, {"APERSON_FULL_NAME", QVariant()},
                   {"ARA_NBR", 40000}}));
        // Both links come back as 40000, and the accident link is NULL as sent.
        QCOMPARE(db.rows("SELECT RA_NBR, RA_HAZ_RA_NBR, STATUS_DATE, ACCIDENT_NBR FROM ACTION_LIST WHERE ACTION_NBR = :N",
                         p({{"N", nbr}}))
                     .first(),
                 (QVariantList{40000, 40000, QDate(2024, 8, 8), QVariant()}));
        // The program's own insert sends NULL for the number and links of any size.
        const int own =
            db.scalar("INSERT INTO ACTION_LIST (ACTION_NBR, ACCIDENT_NBR, COD_NBR) VALUES (NULL, 70000, 2000000000) "
                      "RETURNING ACTION_NBR")
                .toInt();
        // The NULL number is filled with the next in the sequence, 11, and both large links are
        // accepted.
        QCOMPARE(own, nbr + 1);
    }

    // ---- roles in local mode --------------------------------------------------------------

    void sysdbaWorksUnderSupervisorLocally()
    {
        // The test opens a second connection straight through the client layer, to the same file,
        // under the SUPERVISOR role.
        SchemaDb db;
        fb::Attachment local;
        local.attach(db.path(), fb::ConnectParams{"SYSDBA", "tallowfin", "SUPERVISOR"});
        // The statement runs in its own transaction on the second attachment.
        fb::Transaction tx(local);
        fb::Statement st(tx, "SELECT CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE");
        st.open();
        QVERIFY(st.fetch());
        // Both values are trimmed before comparing, so padding in what the server returns does not
        // matter.
        QCOMPARE(st.value(0).toString().trimmed(), QString("SYSDBA"));
        QCOMPARE(st.value(1).toString().trimmed(), QString("SUPERVISOR"));
    }

    // ---- the sample database --------------------------------------------------------------

    void demoFillsEveryList()
    {
        // true asks SchemaDb for the sample database rather than an empty one.
        SchemaDb db(true);
        // Every record table must have at least one row; qPrintable names the empty one on
        // failure.
        for (const auto &t : allTables())
            QVERIFY2(db.count(t) > 0, qPrintable(t));
        // Exactly one organisation and one settings row, because several procedures and views read
        // these single rows.
        QCOMPARE(db.count("ORGANISATION"), 1);
        QCOMPARE(db.count("OPTIONS"), 1);
        // Each outstanding view must list something, so the program's reminder screens have rows
        // to show.
        for (const char *v : {"OUTSTANDING_ACTIONS", "OUTSTANDING_RISK_ASSESSMENTS", "OUTSTANDING_DSE", "OUTSTANDING_EQPT",
                              "OUTSTANDING_SKILLS"})
            QVERIFY2(db.count(v) > 0, v);
        // The sample covers both ways an item can be outstanding: a failed test, and in use with a
        // test due.
        QVERIFY(db.count("OUTSTANDING_EQPT WHERE STATUS = 'Failed Test'") >= 1);
        QVERIFY(db.count("OUTSTANDING_EQPT WHERE STATUS = 'In Use'") >= 1);
        // At least one skill is listed before its re-qualification date, not only after it has
        // lapsed.
        QVERIFY(db.count("OUTSTANDING_SKILLS WHERE REQUALIFICATION_DATE >= CURRENT_DATE") >= 1);
        QVERIFY(db.count("RISK_ASSESSMENT R WHERE EXISTS (SELECT 1 FROM RA_HAZARD H WHERE H.RA_NBR = R.RA_NBR)") >= 3);
        QVERIFY(db.count("ACTION_LIST WHERE STATUS <> 'Complete' AND COMPLETE_BY_DATE >= CURRENT_DATE") >= 1);
    }

    // createFile must refuse an existing path, and a path in a folder that does not exist, without
    // writing anything.
    void createFileNeverReplacesAFile()
    {
        // testenv gives a fresh path in the test area, and the file is made below by hand.
        const QString path = testenv::newDatabasePath("exists");
        {
            // The inner scope closes the QFile, so the bytes are on disk before createFile looks
            // at the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database");
        }
        // The call must throw DatabaseCreator::Failure.
        QVERIFY_THROWS_EXCEPTION(DatabaseCreator::Failure, DatabaseCreator::createFile(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file's bytes must be unchanged: it was neither replaced nor shortened.
        QCOMPARE(f.readAll(), QByteArray("not a database"));
        f.close();
        // The file is removed so a later run starts without it.
        QFile::remove(path);

        // The folder name does not exist under the temporary folder, so the path cannot be
        // created.
        const QString nowhere = testenv::tempDir() + "/no-such-folder/x.fdb";
        try {
            DatabaseCreator::createFile(nowhere);
            QFAIL("a database in a missing folder must fail");
        } catch (const DatabaseCreator::Failure &e) {
            // The message must say that the folder does not exist, and fit on one line, without a
            // newline.
            QVERIFY(QString(e.what()).contains("does not exist"));
            QVERIFY(!QString(e.what()).contains('\n'));
        }
        // A failed create must not leave a file behind.
        QVERIFY(!QFile::exists(nowhere));
    }
};

// QTEST_GUILESS_MAIN builds a main that runs the test slots without a GUI application. The class
// has Q_OBJECT and is defined in this .cpp file, so its moc output is included at the end.
QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
