/*
 * Checks every dataset declaration against a working copy of the schema database. initTestCase
 * seeds reference rows through the test's own transaction. It then builds one Dataset per
 * declaration on a shared read-only transaction and a shared write path, and wires each to its
 * master and to a lookup resolver that finds other datasets by name. The test functions open
 * datasets with their masters first, write through the engine, and cross-check the results with
 * direct SQL on m_tx. cleanup closes every dataset after each test function. cleanupTestCase
 * closes them, commits, releases the transactions and drops the database; many expectations name
 * seeded values such as 'Yard', 'Falls' and 'PC-1', or record number 1, so seeds and expectations
 * must change together.
 */
#include "ShellTestDb.h"
#include "data/Dataset.h"
#include "data/DatasetDefs.h"
#include "data/DatasetNames.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/RowCheck.h"
#include "data/SaveProcedure.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QTest>
#include <QTime>

#include <map>
#include <memory>

// Runs a dataset operation; a failure shows what the user would have been told.
#define RUN(operation)                                                                                                 \
    do {                                                                                                               \
        Messages::clearLog();                                                                                          \
        if (!runCommand([&] { operation; }))                                                                           \
            QFAIL(qPrintable(QStringLiteral(#operation " failed: ") + Messages::texts().join(QStringLiteral(" | ")))); \
    } while (0)

// The dataset declarations against a real database made from the schema: every statement
// prepares, every dataset opens through the engine, and every writable dataset writes,
// re-reads, changes and deletes a row.
class TstDefinitions : public QObject
{
    Q_OBJECT

    std::unique_ptr<fb::Attachment> m_att;
    // Started in initTestCase and kept open for the whole run. Besides the test's own SQL, it
    // prepares the declared statements only to learn their parameters and columns.
    std::unique_ptr<fb::Transaction> m_tx; // the test's own reads and writes
    // Read-only, so the datasets can only select through it; every write they make goes through
    // m_writes.
    std::unique_ptr<fb::Transaction> m_read; // the datasets'
    // Shared by all datasets for writing; its transaction() also prepares the row-check lock
    // statements.
    std::unique_ptr<WriteTransaction> m_writes;
    // Keyed by full declared name, for example "pFIBDataSet" + "Person". It is an ordered map, so
    // closeAll visits the datasets in name order.
    std::map<QString, std::unique_ptr<Dataset>> m_sets;
    // Kept in the order allDatasetDefinitions returns, which namesMastersAndLookups compares with
    // the CRV_DATASETS list.
    QVector<DatasetDef> m_defs;

    // Takes a short name: "Person" becomes "pFIBDataSetPerson". map::at throws std::out_of_range
    // for an undeclared name rather than returning null.
    Dataset *ds(const QString &shortName) { return m_sets.at(QStringLiteral("pFIBDataSet") + shortName).get(); }

    void exec(const QString &sql)
    {
        // The statement runs unprepared. Commit-retaining then makes it permanent while leaving
        // m_tx usable for the next call.
        m_att->executeImmediate(*m_tx, sql);
        m_tx->commitRetaining();
    }

    // Returns the first column of the first row, or a null QVariant when the query yields no row.
    // It reads the database directly, apart from the datasets.
    QVariant scalar(const QString &sql)
    {
        fb::Statement s(*m_tx, sql);
        s.open();
        const QVariant v = s.fetch() ? s.value(0) : QVariant();
        s.close();
        return v;
    }

    // Opens the dataset's masters from the top, each on its first row, then the dataset.
    void openWithMasters(Dataset *d)
    {
        // Recursion opens the topmost master first. Each detail therefore opens while its master
        // already has a current row, which the detail's select parameters and links are taken
        // from.
        if (Dataset *m = d->master()) openWithMasters(m);
        d->open();
    }

    void closeAll()
    {
        // A pending insert or edit is cancelled before closing, so a test function that stopped
        // mid-edit leaves nothing half-entered for the next one.
        for (auto &[name, d] : m_sets) {
            if (d->isEditing()) d->cancel();
            d->close();
        }
    }

    void openLookupLists()
    {
        // These are the lists the lookups of other datasets resolve against. Opening them first
        // lets lookup fields show values on the first read.
        for (const char *n : {"Permit", "PPE", "PAR", "Eqpt"})
            ds(QString::fromLatin1(n))->open();
    }

    // Makes current the first row holding all the given values.
    static bool locateRow(Dataset *d, const QVariantMap &values)
    {
        // Fetches every row first, so rowCount and the scan cover rows not yet fetched.
        d->fetchAll();
        QString why;
        // When nothing matches, the last row stays current and false is returned; the reason from
        // matches is discarded.
        for (int row = 0; row < d->rowCount(); ++row) {
            d->setCurrentRow(row);
            if (matches(d, values, &why)) return true;
        }
        return false;
    }

    static void setValues(Dataset *d, const QVariantMap &values)
    {
        // Values are set in QVariantMap's sorted key order, for example SURNAME before TITLE,
        // whatever order the map was written in.
        for (auto it = values.begin(); it != values.end(); ++it)
            d->setValue(it.key(), it.value());
    }

    // Each expected value is compared as text; a null expectation means NULL.
    static bool matches(Dataset *d, const QVariantMap &expected, QString *why)
    {
        // Stops at the first mismatch and reports it through why, which must point to a string.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // A misspelled or unselected field fails here instead of being compared as a null
            // value.
            if (d->fieldIndex(it.key()) < 0) {
                *why = QStringLiteral("no field %1").arg(it.key());
                return false;
            }
            const QVariant have = d->value(it.key());
            // Comparing as text lets values of different QVariant types agree when their text
            // does, such as an int 365 against a stored 365. An expected "" is not null, so it
            // does not match a NULL field.
            const bool same =
                it.value().isNull() ? have.isNull() : (!have.isNull() && have.toString() == it.value().toString());
            // The message shows both sides and marks NULLs, for example "TEL_NBR1: got '' (NULL),
            // want ''".
            if (!same) {
                *why = QStringLiteral("%1: got '%2'%3, want '%4'%5")
                           .arg(it.key(), have.toString(), have.isNull() ? QStringLiteral(" (NULL)") : QString(),
                                it.value().toString(), it.value().isNull() ? QStringLiteral(" (NULL)") : QString());
                return false;
            }
        }
        // An empty expectation map matches any row; data rows with nothing to check rely on this.
        return true;
    }

    // Values of a complete new row, per writable dataset (masters give the rest through links).
    static QVariantMap newRow(const QString &name)
    {
        // One fixed date is shared by several rows, so the values set and the values expected
        // always agree.
        const QDate day(2024, 3, 14);
        // Built on first call and keyed by short name. Each map is what roundTrip sets on a new
        // row and, with afterInsert laid over it, what it expects to read back. Text such as ""
        // and " " is deliberate: the afterInsert column shows how each comes back.
        static const std::map<QString, QVariantMap> rows{
            {"Org", {{"ORG_NAME", "Second Organisation"}, {"TYPE_OF_WORK", "Testing"}}},
            {"Department", {{"DEPARTMENT_NAME", "Stores"}, {"TEL_NBR1", ""}, {"POSTAL_CODE", "AB1 2CD"}}},
            {"Location", {{"LOCATION_NAME", "Shed"}, {"DEPARTMENT_NAME", "Works"}, {"TEL_NBR", ""}}},
            {"Person",
             {{"TITLE", "Mr"},
              {"FORENAME", "Carl"},
              {"MIDDLE_NAME", " "},
              {"SURNAME", "Jones"},
              {"GENDER", "Male"},
              {"APPOINTMENT", "Fitter"},
              {"DEPARTMENT_NAME", "Works"},
              {"DOB", QDate(1980, 5, 1)}}},
            {"Skill", {{"SKILL_DESCRIPTION", "Welding"}}},
            {"PersonSkill", {{"SKILL_DESCRIPTION", "Forklift"}, {"QUALIFICATION_DATE", day}}},
            {"RA",
             {{"RA_NAME", "Ladder work"},
              {"RA_SCOPE", "Using ladders"},
              {"DEPARTMENT_NAME", "Works"},
              {"STATUS", "Draft"},
              {"AUTHOR", "Ann B Smith"},
              {"LAST_REVIEW_DATE", day}}},
            {"RAHaz",
             {{"HAZARD_DESCRIPTION", "Noise"},
              {"LIKELIHOOD_HTP", "Low"},
              {"SEVERITY_HTP", "Minor"},
              {"RISK_LEVEL_HTP", "Trivial"},
              {"HTP", "Hearing damage"},
              {"CONTROL_MEASURE_HTP", "Ear defenders"},
              {"RESIDUAL_RISK_LEVEL_HTP", "Trivial"}}},
            {"RAPermit", {{"PERMIT_DESCRIPTION", "Hot Work"}}},
            {"RAHazPPE", {{"PPE_DESCRIPTION", "Harness"}}},
            {"RAHazPAR", {{"PAR_DESCRIPTION", "Visitors"}}},
            {"Haz", {{"HAZARD_DESCRIPTION", "Dust"}}},
            {"Permit", {{"PERMIT_DESCRIPTION", "Roof Work"}}},
            {"PPE", {{"PPE_DESCRIPTION", "Gloves"}}},
            {"PAR", {{"PAR_DESCRIPTION", "Cleaners"}}},
            {"AR",
             {{"AUTHOR_NAME", "Ann B Smith"},
              {"AUTHOR_JOB_TITLE", "Manager"},
              {"AUTHOR_TEL_NBR", "0123"},
              {"NAME_OF_ORG", "Corvane Test"},
              {"WHAT_DOES_ORG_DO", "Testing"},
              {"INCIDENT_DATE", day},
              {"INCIDENT_TIME", QTime(9, 30)},
              {"WHAT_HAPPENED", "Slipped"},
              {"DESCRIBE_WHAT_HAPPENED", "Oil on floor"}}},
            {"AccPer",
             {{"PERSON_NAME", "Visitor One"},
              {"PERSON_ADDR", "1 High Street"},
              {"TEL_NBR", "0456"},
              {"AGE", "40"},
              {"GENDER", "Male"},
              {"JOB_TITLE", "Driver"},
              {"WAS_THE_PERSON", "Self-employed"},
              {"INJURY", "Sprain"},
              {"PART_OF_BODY", "Ankle"},
              {"WAS_THE_INJURY", "Minor"}}},
            {"FA",
             {{"INCIDENT_DATE", day},
              {"INCIDENT_TIME", QTime(14, 5)},
              {"PERSON_NAME", "Ann B Smith"},
              {"PERSON_ADDR", "2 Low Road"},
              {"TEL_NBR", "0789"},
              {"AGE", "35"},
              {"GENDER", "Female"},
              {"INJURY_OR_CONDITION", "Cut finger"},
              {"TREATMENT", "Plaster"},
              {"NAME_OF_CARE_PROVIDER", "Bob"}}},
            {"COD",
             {{"AUTHOR_NAME", "Ann B Smith"},
              {"AUTHOR_JOB_TITLE", "Manager"},
              {"AUTHOR_TEL_NBR", "0123"},
              {"NAME_OF_ORG", "Corvane Test"},
              {"ORG_ADDR", "1 Main Street, "},
              {"WHAT_DOES_ORG_DO", "Testing"},
              {"PERSON_NAME", "Ann B Smith"},
              {"DOB", QDate(1989, 2, 3)},
              {"JOB_TITLE", "Manager"},
              {"GENDER", "Female"},
              {"IS_THE_AFFECTED_PERSON", "An employee"},
              {"DISEASE_REPORTING", "Dermatitis"},
              {"DR_STATEMENT_DATE", day},
              {"DR_NAME_AND_ADDR", "Dr Who"},
              {"DESCRIBE_WK_THAT_LED_TO_DISEASE", "Oils"},
              {"REPORT_DATE", day}}},
            {"DSEAss",
             {{"ASSESSMENT_DATE", day},
              {"EQUIPMENT_ID", "PC-1"},
              {"ASSESSOR_NAME", "Ann B Smith"},
              {"DSE_USER_NAME", "Ann B Smith"},
              {"RISK_STATUS", "Low"}}},
            {"DSEQuestions", {{"REF_ID", "Q9"}, {"QUESTION", "Is the chair adjustable?"}}},
            {"Eqpt",
             {{"EQUIPMENT_ID", "PC-2"},
              {"EQUIPMENT_DESCRIPTION", "Computer"},
              {"DEPARTMENT_NAME", "Works"},
              {"LOCATION_NAME", "Yard"},
              {"STATUS", "In Use"}}},
            {"EqptList", {{"EQUIPMENT_DESCRIPTION", "Printer"}}},
            {"EqptTest",
             {{"TEST_DATE", day}, {"TESTER_NAME", "Ann B Smith"}, {"EQUIPMENT_ID", "PC-1"}, {"TEST_RESULT", "Pass"}}},
            {"Action",
             {{"ACTION_CATEGORY", "Safety"},
              {"ACTION_DESCRIPTION", "Fix the rail"},
              {"ACTION_TO_BE_TAKEN", "Weld it"},
              {"OWNER_NAME", "Ann B Smith"},
              {"STATUS", "Not Started"}}},
            {"ActionCat", {{"ACTION_CATEGORY", "Quality"}}},
            {"Options", {}},
        };
        auto it = rows.find(name);
        // A name without an entry gives an empty map, so an insert for it sets no values at all.
        return it == rows.end() ? QVariantMap() : it->second;
    }

private slots:
    void initTestCase()
    {
        // A fresh copy lets the tests write freely, and cleanupTestCase drops it at the end.
        const QString path = shelldb::copy(false, QStringLiteral("defs"));
        m_att = std::make_unique<fb::Attachment>();
        m_att->attach(path, testenv::sysdba());
        m_tx = std::make_unique<fb::Transaction>(*m_att);
        // m_tx must be active before exec runs the seeds below.
        m_tx->start();
        // Read-only, so a dataset's select cannot change data; every write goes through m_writes.
        m_read = std::make_unique<fb::Transaction>(*m_att, fb::TransactionOptions{.readOnly = true});
        m_writes = std::make_unique<WriteTransaction>(*m_att);
        // The order matters: departments and locations precede the rows that name them. The
        // RA_HAZARD row refers to RA_NBR 1, the number the one seeded risk assessment is expected
        // to receive.
        const QStringList seeds{
            "INSERT INTO ORGANISATION (ORG_NAME, TYPE_OF_WORK) VALUES ('Corvane Test', 'Testing')",
            "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Works')",
            "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Office')",
            "INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME, TEL_NBR) VALUES ('Yard', 'Works', '01')",
            "INSERT INTO PERSON (TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME) "
            "VALUES ('Ms', 'Ann', 'B', 'Smith', 'Female', 'Manager', 'Works')",
            "INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Forklift')",
            "INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Falls')",
            "INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Noise')",
            "INSERT INTO PERMIT (PERMIT_DESCRIPTION) VALUES ('Hot Work')",
            "INSERT INTO PERMIT (PERMIT_DESCRIPTION) VALUES ('Confined Space')",
            "INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Harness')",
            "INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Helmet')",
            "INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('Visitors')",
            "INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('Staff')",
            "INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Computer')",
            "INSERT INTO EQUIPMENT (EQUIPMENT_ID, SERIAL_NUMBER, EQUIPMENT_DESCRIPTION, DEPARTMENT_NAME, "
            "LOCATION_NAME, SUB_LOCATION, STATUS) VALUES ('PC-1', 'SN1', 'Computer', 'Works', 'Yard', 'Desk 4', "
            "'In Use')",
            "INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q1', 'Is the screen clean?')",
            "INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q2', 'Is the desk tidy?')",
            "INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Safety')",
            "INSERT INTO RISK_ASSESSMENT (RISK_ASSESSMENT_TYPE, RA_NAME, DEPARTMENT_NAME, LOCATION_NAME, STATUS, "
            "AUTHOR, LAST_REVIEW_DATE) VALUES ('General', 'Yard work', 'Works', 'Yard', 'Draft', 'Ann B Smith', "
            "'2024-01-01')",
            "INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP, "
            "CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP) VALUES (1, 'Falls', 'High', 'Severe', 'Intolerable', "
            "'Broken bones', 'Harness', 'Tolerable')",
            "INSERT INTO ACCIDENT (AUTHOR_NAME, INCIDENT_DATE) VALUES ('Ann B Smith', '2024-02-01')",
            "INSERT INTO DSE_ASSESSMENT (ASSESSMENT_DATE, EQUIPMENT_ID, ASSESSOR_NAME, DSE_USER_NAME) "
            "VALUES ('2024-02-02', 'PC-1', 'Ann B Smith', 'Ann B Smith')",
        };
        // Each seed is committed on its own through exec.
        for (const QString &sql : seeds)
            exec(sql);

        m_defs = allDatasetDefinitions();
        // All datasets are created before any is wired, because a master may be declared after its
        // detail.
        for (const DatasetDef &def : m_defs)
            m_sets[def.name] = std::make_unique<Dataset>(def, *m_read, *m_writes);
        for (const DatasetDef &def : m_defs) {
            Dataset *d = m_sets.at(def.name).get();
            // A master name with no dataset leaves the dataset without a master;
            // namesMastersAndLookups then fails on that declaration.
            if (!def.master.isEmpty() && m_sets.count(def.master)) d->setMaster(m_sets.at(def.master).get());
            // The resolver captures this and reads m_sets when called. It returns nullptr for an
            // unknown name instead of throwing.
            d->setLookupResolver([this](const QString &n) { return m_sets.count(n) ? m_sets.at(n).get() : nullptr; });
        }
    }

    void cleanupTestCase()
    {
        // Datasets are closed and destroyed before the transactions they were built on are
        // released.
        closeAll();
        m_sets.clear();
        // Commits m_tx only if it is still active.
        if (m_tx && m_tx->isActive()) m_tx->commit();
        m_tx.reset();
        m_writes.reset();
        m_read.reset();
        // Dropped through the attachment, which is still attached after every transaction is
        // released.
        m_att->dropDatabase();
    }

    void cleanup()
    {
        closeAll();
        // Resets Messages' script and log after each test function, so one function's state does
        // not reach the next.
        Messages::resetScript();
        Messages::clearLog();
    }

    void namesMastersAndLookups()
    {
        QStringList expected;
// CRV_DATASETS expands this macro once per short name, building the expected full names in
// declaration order.
#define CRV_NAME(n) expected << QStringLiteral("pFIBDataSet" #n);
        CRV_DATASETS(CRV_NAME)
#undef CRV_NAME
        QStringList names;
        for (const DatasetDef &d : m_defs)
            names << d.name;
        // The same names in the same order: the definitions list and the CRV_DATASETS list must be
        // kept in step.
        QCOMPARE(names, expected);
        for (const DatasetDef &d : m_defs) {
            if (!d.master.isEmpty())
                QVERIFY2(expected.contains(d.master), qPrintable(d.name + " has master " + d.master));
            // Links copy values from a master, so any dataset with links must name a master.
            QVERIFY2(d.links.isEmpty() || !d.master.isEmpty(), qPrintable(d.name));
            for (const LookupDef &l : d.lookups)
                QVERIFY2(expected.contains(l.lookupDataset), qPrintable(d.name + " looks up in " + l.lookupDataset));
            // Audit columns belong to the database.
            for (const QString &sql : {d.insertSql, d.updateSql})
                QVERIFY2(!sql.contains(QLatin1String("CREATED_")) && !sql.contains(QLatin1String("UPDATED_")),
                         qPrintable(d.name));
            // A numbered dataset must read its number back with RETURNING, and an unnumbered one
            // must not. For example, an empty numberField with " RETURNING " in insertSql fails.
            QCOMPARE(d.numberField.isEmpty(), !d.insertSql.contains(QLatin1String(" RETURNING ")));
        }
    }

    // Every statement prepares; every parameter of a write statement names a field of the
    // dataset (an unknown name would silently be written as NULL); every select parameter and
    // link is a field of the master, and lookups name fields on both sides.
    void statementsAndFields_data()
    {
        QTest::addColumn<QString>("name");
        // One data row per declaration, named by its full name.
        for (const DatasetDef &d : m_defs)
            QTest::newRow(qPrintable(d.name)) << d.name;
    }
    void statementsAndFields()
    {
        QFETCH(QString, name);
        Dataset *d = m_sets.at(name).get();
        const DatasetDef &def = d->definition();
        // Opening runs the select on the read transaction. With the masters already open, its
        // parameters have values.
        RUN(openWithMasters(d));
        QVERIFY(d->isOpen());
        // Every declared field must come back from the select.
        for (const FieldDef &f : def.fields)
            QVERIFY2(d->fieldIndex(f.name) >= 0, qPrintable("declared field not selected: " + f.name));
        // The write statements and the refresh are prepared on m_tx only to list their parameters;
        // none of them is executed.
        for (const QString &sql : {def.insertSql, def.updateSql, def.deleteSql, def.refreshSql}) {
            if (sql.isEmpty()) continue;
            std::unique_ptr<fb::Statement> s;
            try {
                // A statement that fails to prepare is reported with the database's error text and
                // the statement itself.
                s = std::make_unique<fb::Statement>(*m_tx, sql);
            } catch (const fb::Error &e) {
                QFAIL(qPrintable(e.text() + "\n" + sql));
            }
            for (QString p : s->parameterNames()) {
                // An OLD_ prefix marks a value as read before editing, so :OLD_FULL_NAME must
                // match the field FULL_NAME.
                if (p.startsWith(QLatin1String("OLD_"))) p = p.mid(4);
                QVERIFY2(d->fieldIndex(p) >= 0, qPrintable(QStringLiteral("parameter :%1 of %2").arg(p, sql)));
            }
        }
        // Prepared only for its column descriptions, which RowCheck needs to build the lock
        // statement.
        fb::Statement select(*m_tx, def.selectSql);
        // Every update and delete re-reads its row with a lock and compares it with the values
        // as read: the columns it finds the row by, and the rest of the table's columns read.
        for (const QString &sql : {def.updateSql, def.deleteSql}) {
            if (sql.isEmpty()) continue;
            QVector<int> compared;
            // compared receives indexes into select.columns() for the columns the lock statement
            // checks.
            const QString lock = RowCheck::lockSql(sql, select.columns(), &compared);
            QVERIFY2(!lock.isEmpty(), qPrintable("no row check for " + sql));
            try {
                // Prepared on the write transaction, where it would run, to show that it parses
                // against the schema.
                fb::Statement prepared(m_writes->transaction(), lock);
            } catch (const fb::Error &e) {
                QFAIL(qPrintable(e.text() + "\n" + lock));
            }
            QStringList names;
            for (int i : compared) names << select.columns().at(i).field;
            const fb::Statement write(*m_tx, sql);
            for (const QString &p : write.parameterNames())
                if (p.startsWith(QLatin1String("OLD_")))
                    QVERIFY2(names.contains(p.mid(4)), qPrintable(p + " not compared in " + lock));
            // Counts the select columns whose table the lock reads, found by " FROM " + table + "
            // " in the lock text. For example, five PERSON columns plus two looked-up columns
            // expect five compared. The count relies on a space after the table name.
            int tableColumns = 0;
            for (const fb::Column &c : select.columns())
                if (lock.contains(QLatin1String(" FROM ") + c.relation + QLatin1Char(' '))) ++tableColumns;
            QCOMPARE(compared.size(), tableColumns);
        }
        // Select parameters are filled from the master, so each must name a master field.
        for (const QString &p : select.parameterNames()) {
            QVERIFY2(d->master(), qPrintable("select parameter without master: " + p));
            QVERIFY2(d->master()->fieldIndex(p) >= 0, qPrintable("master has no field " + p));
        }
        // master() is dereferenced without a check; this relies on the rule, tested in
        // namesMastersAndLookups, that links imply a master.
        for (const QString &link : def.links) {
            QVERIFY2(d->fieldIndex(link) >= 0, qPrintable(link));
            QVERIFY2(d->master()->fieldIndex(link) >= 0, qPrintable(link));
        }
        // Each target is opened so that its fields exist. keyField here is matched to lookupKey
        // there, and resultField appears under l.name in this dataset.
        for (const LookupDef &l : def.lookups) {
            Dataset *target = m_sets.at(l.lookupDataset).get();
            RUN(target->open());
            QVERIFY(d->fieldIndex(l.keyField) >= 0);
            QVERIFY(target->fieldIndex(l.lookupKey) >= 0);
            QVERIFY(target->fieldIndex(l.resultField) >= 0);
            QVERIFY(d->fieldIndex(l.name) >= 0);
        }
        // The number that the insert returns must land in a selected field.
        if (!def.numberField.isEmpty()) QVERIFY(d->fieldIndex(def.numberField) >= 0);
    }

    // Insert, re-read, change, re-read and delete one row through each writable dataset.
    void roundTrip_data()
    {
        // afterInsert is laid over newRow's values to form the expected inserted row. change is
        // then set on that row, and afterChange is checked after the update.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("afterInsert");
        QTest::addColumn<QVariantMap>("change");
        QTest::addColumn<QVariantMap>("afterChange");

        const QString ann = QStringLiteral("Ann B Smith");
        // Each data row is named by a short name and passes it as the first column, so both ds()
        // and newRow can use it.
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name) << QString::fromLatin1(name); };
        row("Org") << QVariantMap{{"TYPE_OF_WORK", "Testing"}} << QVariantMap{{"POSTAL_CODE", "ZZ9 9ZZ"}}
                   << QVariantMap{{"POSTAL_CODE", "ZZ9 9ZZ"}};
        // Options inserts an empty map, so these are the values the stored row is expected to hold
        // without being given any; the e-mail stays NULL.
        row("Options") << QVariantMap{{"RA_REVIEW_PERIOD", 365}, {"LOG", "No"}, {"CENTRAL_REPORTING_EMAIL", QVariant()}}
                       << QVariantMap{{"RA_REVIEW_PERIOD", 400}} << QVariantMap{{"RA_REVIEW_PERIOD", 400}};
        // An emptied text is NULL in a department, '' in a location.
        row("Department") << QVariantMap{{"TEL_NBR1", QVariant()}} << QVariantMap{{"DEPARTMENT_NAME", "Stores 2"}}
                          << QVariantMap{{"DEPARTMENT_NAME", "Stores 2"}};
        // Location's afterChange also checks LOCATION_NAME, because after its department changes
        // the row must still be the same location.
        row("Location") << QVariantMap{{"TEL_NBR", ""}} << QVariantMap{{"DEPARTMENT_NAME", "Office"}}
                        << QVariantMap{{"DEPARTMENT_NAME", "Office"}, {"LOCATION_NAME", "Shed"}};
        // The expected FULL_NAME is forename, middle name and surname joined by single spaces. The
        // middle name " " therefore gives three spaces in a row.
        row("Person") << QVariantMap{{"FULL_NAME", "Carl   Jones"}, {"DISPLAY_NAME", "Mr Carl Jones"}}
                      << QVariantMap{{"SURNAME", "Jonas"}}
                      << QVariantMap{{"FULL_NAME", "Carl   Jonas"}, {"DISPLAY_NAME", "Mr Carl Jonas"}};
        row("Skill") << QVariantMap{} << QVariantMap{{"SKILL_DESCRIPTION", "Brazing"}}
                     << QVariantMap{{"SKILL_DESCRIPTION", "Brazing"}};
        // PersonSkill takes its person from the master, which opens on its first row: the one
        // seeded person.
        row("PersonSkill") << QVariantMap{{"FULL_NAME", ann}}
                           << QVariantMap{{"REQUALIFICATION_DATE", QDate(2026, 1, 2)}}
                           << QVariantMap{{"REQUALIFICATION_DATE", QDate(2026, 1, 2)}, {"FULL_NAME", ann}};
        // The stored row is expected to carry type 'General' and a STATUS_DATE of today's date.
        row("RA") << QVariantMap{{"RISK_ASSESSMENT_TYPE", "General"}, {"STATUS_DATE", QDate::currentDate()}}
                  << QVariantMap{{"RA_NAME", "Ladder work at height"}}
                  << QVariantMap{{"RA_NAME", "Ladder work at height"}};
        // The hazard belongs to the seeded assessment 1. afterChange checks that the description
        // is still 'Noise' after the change.
        row("RAHaz") << QVariantMap{{"RA_NBR", 1}} << QVariantMap{{"SEVERITY_EE", "Severe"}}
                     << QVariantMap{{"SEVERITY_EE", "Severe"}, {"HAZARD_DESCRIPTION", "Noise"}};
        // Changing PERMIT_DESCRIPTION must move the lookup LkupPermit to the matching permit, here
        // 'Confined Space'.
        row("RAPermit") << QVariantMap{{"RA_NBR", 1}, {"LkupPermit", "Hot Work"}}
                        << QVariantMap{{"PERMIT_DESCRIPTION", "Confined Space"}}
                        << QVariantMap{{"LkupPermit", "Confined Space"}};
        // These are key-only rows, so the update step sets nothing. The expected hazard 'Falls'
        // comes from the master's current hazard.
        row("RAHazPPE") << QVariantMap{{"RA_NBR", 1}, {"HAZARD_DESCRIPTION", "Falls"}, {"LkupPPE", "Harness"}}
                        << QVariantMap{} << QVariantMap{};
        row("RAHazPAR") << QVariantMap{{"RA_NBR", 1}, {"HAZARD_DESCRIPTION", "Falls"}, {"LkupPAR", "Visitors"}}
                        << QVariantMap{} << QVariantMap{};
        // For the single-column lists, the first key of newRow is that column; for example, Haz
        // gives HAZARD_DESCRIPTION, which is renamed to "Renamed".
        for (const char *list : {"Haz", "Permit", "PPE", "PAR", "EqptList", "ActionCat"}) {
            const QString column = newRow(QString::fromLatin1(list)).firstKey();
            row(list) << QVariantMap{} << QVariantMap{{column, "Renamed"}} << QVariantMap{{column, "Renamed"}};
        }
        // The trailing space in "No " is part of the value expected back, and the text comparison
        // keeps it.
        row("AR") << QVariantMap{{"RIDDOR_REPORTABLE", "No "}, {"DID_INCIDENT_HAPPEN_AT_ORG_ADDR", "No "}}
                  << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"}, {"REPORT_DATE", QDate(2024, 3, 15)}}
                  << QVariantMap{{"RIDDOR_REPORTABLE", "Yes"}, {"REPORT_DATE", QDate(2024, 3, 15)}};
        // Renaming an injured person finds the row by the old key and re-reads it by the new one.
        row("AccPer") << QVariantMap{{"ACCIDENT_NBR", 1}, {"UNCONSIOUS", "No "}, {"HOSPITAL_24HR", "No "}}
                      << QVariantMap{{"PERSON_NAME", "Visitor Two"}} << QVariantMap{{"PERSON_NAME", "Visitor Two"}};
        // CRV_ACCIDENT_NBR starts NULL and is set to the seeded accident 1, so a NULL column must
        // be updatable to a value.
        row("FA") << QVariantMap{{"AMBULANCE_REQUIRED", "No "}, {"CRV_ACCIDENT_NBR", QVariant()}}
                  << QVariantMap{{"TREATMENT", "Plaster and rest"}, {"CRV_ACCIDENT_NBR", 1}}
                  << QVariantMap{{"TREATMENT", "Plaster and rest"}, {"CRV_ACCIDENT_NBR", 1}};
        row("COD") << QVariantMap{{"AFF_PERSON_WORK_AT_THIS_ADDR", "No "}} << QVariantMap{{"GENDER", "Male"}}
                   << QVariantMap{{"GENDER", "Male"}};
        // The lookups follow EQUIPMENT_ID 'PC-1' to the seeded equipment's serial number,
        // sub-location and description.
        row("DSEAss") << QVariantMap{{"ONLINE_ASSESSMENT", "No "},
                                     {"LkupEqptSerial", "SN1"},
                                     {"LkupEqptSubLoc", "Desk 4"},
                                     {"LkupEqptDescription", "Computer"}}
                      << QVariantMap{{"RISK_STATUS", "High"}} << QVariantMap{{"RISK_STATUS", "High"}};
        // afterChange expects REF_ID 'Q1', the first seeded question.
        row("DSEAssQ") << QVariantMap{} << QVariantMap{{"ANSWER", "Yes"}, {"COMMENTS", "Fine"}}
                       << QVariantMap{{"ANSWER", "Yes"}, {"COMMENTS", "Fine"}, {"REF_ID", "Q1"}};
        row("DSEQuestions") << QVariantMap{} << QVariantMap{{"QUESTION", "Does the chair adjust?"}}
                            << QVariantMap{{"QUESTION", "Does the chair adjust?"}, {"REF_ID", "Q9"}};
        // Renaming an item: the update finds the old identifier, the refresh the new one.
        row("Eqpt") << QVariantMap{{"DSE_IND", "No "}} << QVariantMap{{"EQUIPMENT_ID", "PC-3"}}
                    << QVariantMap{{"EQUIPMENT_ID", "PC-3"}};
        // The department and location lookups go through EQUIPMENT_ID 'PC-1' to the seeded
        // equipment.
        row("EqptTest") << QVariantMap{{"LkupEqptDep", "Works"}, {"LkupEqptLoc", "Yard"}}
                        << QVariantMap{{"DOCUMENTATION_LOCATION", "Binder 2"}}
                        << QVariantMap{{"DOCUMENTATION_LOCATION", "Binder 2"}};
        row("Action") << QVariantMap{{"PRIORITY", "None"}, {"STATUS_DATE", QDate::currentDate()}}
                      << QVariantMap{{"STATUS", "Complete"}} << QVariantMap{{"STATUS", "Complete"}};
    }
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, afterInsert);
        QFETCH(QVariantMap, change);
        QFETCH(QVariantMap, afterChange);
        Dataset *d = ds(name);
        const DatasetDef &def = d->definition();
        // The lists are opened first so lookups resolve on the first read; RUN treats both calls
        // as one operation.
        RUN(openLookupLists(); openWithMasters(d));
        QString why;

        // A dataset without an insert must already show rows for the change and delete steps to
        // work on.
        if (def.insertSql.isEmpty()) {
            QVERIFY2(!d->isEmpty(), "the database provides the rows of this dataset");
        } else {
            // Insert, set and post: the test expects post to write the row, re-read it, and return
            // the dataset to Browse.
            d->insert();
            setValues(d, newRow(name));
            RUN(d->post());
            QCOMPARE(d->state(), Dataset::State::Browse);
            // The expected row is newRow with afterInsert entries overriding or added. For
            // example, Department expects TEL_NBR1 to be NULL although "" was set.
            QVariantMap expected = newRow(name);
            expected.insert(afterInsert);
            QVERIFY2(matches(d, expected, &why), qPrintable(why));
            // A positive number shows that RETURNING filled the number field.
            if (!def.numberField.isEmpty())
                QVERIFY2(d->value(def.numberField).toInt() > 0, "the database numbers the row");
            // The write statements never name audit columns, yet these are expected to be filled,
            // with the connected user as creator.
            if (d->fieldIndex(QStringLiteral("CREATED_ON")) >= 0) {
                QCOMPARE(d->value(QStringLiteral("CREATED_BY")).toString(), QStringLiteral("SYSDBA"));
                QVERIFY(d->value(QStringLiteral("CREATED_ON")).toDateTime().isValid());
            }
        }

        if (!def.updateSql.isEmpty()) {
            // Kept to show that the update leaves the creation stamp unchanged.
            const QVariant createdOn = d->value(QStringLiteral("CREATED_ON"));
            setValues(d, change);
            RUN(d->post());
            QVERIFY2(matches(d, afterChange, &why), qPrintable(why));
            if (d->fieldIndex(QStringLiteral("UPDATED_ON")) >= 0) {
                QVERIFY(d->value(QStringLiteral("UPDATED_ON")).toDateTime().isValid());
                QCOMPARE(d->value(QStringLiteral("CREATED_ON")), createdOn);
            }
        }

        // What the dataset shows is what a fresh read finds.
        QVariantMap shown;
        // Snapshot of every field as shown. After requery it is compared as text, so the re-read
        // and a fresh select must agree on every value, NULLs included.
        for (const Field &f : d->fields())
            shown.insert(f.name, d->value(f.name));
        d->requery();
        QVERIFY2(locateRow(d, shown), "the row as shown is stored");

        if (!def.deleteSql.isEmpty()) {
            // before counts every row, since locateRow fetched them all. The count must drop by
            // exactly one both at once and after a fresh read.
            const int before = d->rowCount();
            RUN(d->remove());
            QCOMPARE(d->rowCount(), before - 1);
            d->requery();
            QCOMPARE(d->rowCount(), before - 1);
        }
    }

    // Two people differing only in the middle name: the re-read after the post must return
    // the one just written, found by its name parts ("Ann B Smith" exists already).
    void personRereadByNameParts()
    {
        Dataset *p = ds(QStringLiteral("Person"));
        RUN(p->open());
        // Same forename and surname as the seeded person, with a different middle name.
        p->insert();
        setValues(p, {{"TITLE", "Dr"},
                      {"FORENAME", "Ann"},
                      {"MIDDLE_NAME", " "},
                      {"SURNAME", "Smith"},
                      {"GENDER", "Female"},
                      {"APPOINTMENT", "Nurse"},
                      {"DEPARTMENT_NAME", "Office"}});
        RUN(p->post());
        // The middle name " " gives three spaces. This FULL_NAME differs from the seeded person's,
        // so the re-read by name parts finds only the new row.
        QCOMPARE(p->value(QStringLiteral("FULL_NAME")).toString(), QStringLiteral("Ann   Smith"));
        QCOMPARE(p->value(QStringLiteral("APPOINTMENT")).toString(), QStringLiteral("Nurse"));
        // Editing a name part: the update finds the row by its old FULL_NAME.
        p->setValue(QStringLiteral("MIDDLE_NAME"), QStringLiteral("C"));
        RUN(p->post());
        QCOMPARE(p->value(QStringLiteral("FULL_NAME")).toString(), QStringLiteral("Ann C Smith"));
        // Exactly one row has the new name and this appointment, so the update reached only the
        // new row.
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM PERSON WHERE FULL_NAME = 'Ann C Smith' AND APPOINTMENT = 'Nurse'").toInt(), 1);
        // The seeded person keeps appointment 'Manager', so neither write touched that person.
        QCOMPARE(scalar("SELECT APPOINTMENT FROM PERSON WHERE FULL_NAME = 'Ann B Smith'").toString(),
                 QStringLiteral("Manager"));
        // Removed so later tests see only the seeded people.
        RUN(p->remove());
    }

    // A renamed location is written, re-read under its new name, and its records follow it.
    void locationRenameIsWritten()
    {
        Dataset *l = ds(QStringLiteral("Location"));
        RUN(l->open());
        // Edits the seeded location in place.
        QVERIFY(l->locate(QStringLiteral("LOCATION_NAME"), QStringLiteral("Yard")));
        l->setValue(QStringLiteral("LOCATION_NAME"), QStringLiteral("Back Yard"));
        l->setValue(QStringLiteral("TEL_NBR"), QStringLiteral("02"));
        RUN(l->post());
        QCOMPARE(l->value(QStringLiteral("LOCATION_NAME")).toString(), QStringLiteral("Back Yard"));
        QCOMPARE(l->value(QStringLiteral("TEL_NBR")).toString(), QStringLiteral("02"));
        // No row keeps the old name. The one risk assessment and the one equipment item seeded at
        // 'Yard' now carry the new name.
        QCOMPARE(scalar("SELECT COUNT(*) FROM LOCATION WHERE LOCATION_NAME = 'Yard'").toInt(), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM RISK_ASSESSMENT WHERE LOCATION_NAME = 'Back Yard'").toInt(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM EQUIPMENT WHERE LOCATION_NAME = 'Back Yard'").toInt(), 1);
        // Renamed back so later tests that use 'Yard' still find it; the check shows the rename
        // follows in both directions.
        l->setValue(QStringLiteral("LOCATION_NAME"), QStringLiteral("Yard"));
        RUN(l->post());
        QCOMPARE(scalar("SELECT COUNT(*) FROM RISK_ASSESSMENT WHERE LOCATION_NAME = 'Yard'").toInt(), 1);
    }

    // Editing a hazard writes its aspects only; assessment and description stay as stored.
    void hazardIdentityNotUpdated()
    {
        Dataset *h = ds(QStringLiteral("RAHaz"));
        RUN(openWithMasters(h));
        // The seeded hazard of assessment 1.
        QVERIFY(h->locate(QStringLiteral("HAZARD_DESCRIPTION"), QStringLiteral("Falls")));
        // The dataset accepts a new description, but the update writes only the aspect columns, so
        // the re-read shows 'Falls' again.
        h->setValue(QStringLiteral("HAZARD_DESCRIPTION"), QStringLiteral("Noise"));
        h->setValue(QStringLiteral("LIKELIHOOD_HTP"), QStringLiteral("Medium"));
        RUN(h->post());
        QCOMPARE(h->value(QStringLiteral("HAZARD_DESCRIPTION")).toString(), QStringLiteral("Falls"));
        QCOMPARE(h->value(QStringLiteral("LIKELIHOOD_HTP")).toString(), QStringLiteral("Medium"));
        // No stored hazard took the new description, and the stored 'Falls' row has the new
        // likelihood.
        QCOMPARE(scalar("SELECT COUNT(*) FROM RA_HAZARD WHERE HAZARD_DESCRIPTION = 'Noise'").toInt(), 0);
        QCOMPARE(scalar("SELECT LIKELIHOOD_HTP FROM RA_HAZARD WHERE HAZARD_DESCRIPTION = 'Falls'").toString(),
                 QStringLiteral("Medium"));
    }

    // The one OPTIONS row is found by all it held, an empty e-mail address included.
    void optionsRowFoundWithEmptyColumns()
    {
        // Starts from exactly one row with only RA_REVIEW_PERIOD given, so the other columns take
        // no value from the insert.
        exec("DELETE FROM OPTIONS");
        exec("INSERT INTO OPTIONS (RA_REVIEW_PERIOD) VALUES (365)");
        Dataset *o = ds(QStringLiteral("Options"));
        RUN(o->open());
        QCOMPARE(o->rowCount(), 1);
        QVERIFY(o->isNull(QStringLiteral("CENTRAL_REPORTING_EMAIL")));
        // The update must find the row even though some compared columns are NULL. In SQL, NULL =
        // NULL is not true, so a plain equality test would miss it.
        o->setValue(QStringLiteral("DSE_REMINDER_PERIOD"), 14);
        RUN(o->post());
        QCOMPARE(o->value(QStringLiteral("DSE_REMINDER_PERIOD")).toInt(), 14);
        QCOMPARE(scalar("SELECT COUNT(*) FROM OPTIONS WHERE DSE_REMINDER_PERIOD = 14").toInt(), 1);
        // Emptied again so this row does not carry over into other tests.
        exec("DELETE FROM OPTIONS");
    }

    // Numbered lists show the newest first.
    void newestFirst_data()
    {
        // Each named dataset is expected to declare a number field.
        QTest::addColumn<QString>("name");
        for (const char *n : {"RA", "AR", "FA", "COD", "DSEAss", "EqptTest", "Action"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void newestFirst()
    {
        QFETCH(QString, name);
        Dataset *d = ds(name);
        // Rows are compared by this field, which must increase with each new row.
        const QString number = d->definition().numberField;
        RUN(openWithMasters(d));
        QVariantList made;
        // Two rows are made so that their order can be seen: the second one made must come first.
        for (int i = 0; i < 2; ++i) {
            d->insert();
            setValues(d, newRow(name));
            RUN(d->post());
            made << d->value(number);
        }
        d->requery();
        QVERIFY(d->rowCount() >= 2);
        QCOMPARE(d->valueAt(0, d->fieldIndex(number)), made.at(1));
        QCOMPARE(d->valueAt(1, d->fieldIndex(number)), made.at(0));
        // Numbers strictly decrease over the rows that rowCount reports after requery.
        for (int row = 1; row < d->rowCount(); ++row)
            QVERIFY(d->valueAt(row - 1, d->fieldIndex(number)).toInt() >
                    d->valueAt(row, d->fieldIndex(number)).toInt());
        // Each row made is found by its number and removed, leaving the tables as seeded.
        for (const QVariant &n : made) {
            QVERIFY(d->locate(number, n));
            RUN(d->remove());
        }
    }

    // The per-record action lists: the master's current record selects its actions, newest
    // first, and the editors' statement rebuilt with a status condition line still prepares.
    void recordActionLists_data()
    {
        // links is a SET list that ties an action to the master's record, for example RA_NBR = 1
        // for assessment 1.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("links");
        QTest::newRow("RAActions") << "RAActions"
                                   << "RA_NBR = 1";
        // A hazard action names both the assessment and the hazard, each as seeded.
        QTest::newRow("RAHazActions") << "RAHazActions"
                                      << "RA_NBR = 1, RA_HAZ_RA_NBR = 1, RA_HAZ_HAZ_DESCRIPTION = 'Falls'";
        QTest::newRow("LocActions") << "LocActions"
                                    << "LOCATION_NAME = 'Yard'";
        QTest::newRow("EqptActions") << "EqptActions"
                                     << "EQUIPMENT_ID = 'PC-1'";
        QTest::newRow("ARActions") << "ARActions"
                                   << "ACCIDENT_NBR = 1";
        QTest::newRow("PerActions") << "PerActions"
                                    << "PERSON_FULL_NAME = 'Ann B Smith'";
        QTest::newRow("CODActions") << "CODActions"
                                    << "COD_NBR = 1";
        QTest::newRow("FAActions") << "FAActions"
                                   << "FA_NBR = 1";
    }
    void recordActionLists()
    {
        QFETCH(QString, name);
        QFETCH(QString, links);
        // Records numbered 1 for the lists whose masters are not seeded.
        if (scalar("SELECT COUNT(*) FROM CASE_OF_DISEASE WHERE COD_NBR = 1").toInt() == 0)
            exec("INSERT INTO CASE_OF_DISEASE (COD_NBR, PERSON_NAME) VALUES (1, 'Someone')");
        // The records are inserted only when missing, so running once per data row never
        // duplicates them.
        if (scalar("SELECT COUNT(*) FROM FIRST_AID_TREATMENT WHERE FA_NBR = 1").toInt() == 0)
            exec("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, PERSON_NAME) VALUES (1, 'Someone')");
        // Each data row starts from an empty action list, so the counts below are exact.
        exec("DELETE FROM ACTION_LIST");
        for (const char *status : {"Complete", "Not Started", "In Progress"}) {
            exec(QStringLiteral("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, OWNER_NAME, STATUS) "
                                "VALUES ('Safety', 'Act', 'Ann B Smith', '%1')")
                     .arg(QLatin1String(status)));
            // Ties the row just inserted, the one with the highest ACTION_NBR, to the master's
            // record.
            exec("UPDATE ACTION_LIST SET " + links + " WHERE ACTION_NBR = (SELECT MAX(ACTION_NBR) FROM ACTION_LIST)");
        }
        // One action of someone else's record.
        exec("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, STATUS) VALUES ('Safety', 'Other', 'On "
             "Hold')");

        Dataset *d = ds(name);
        Dataset *m = d->master();
        QVERIFY(m);
        // Only the master chain is opened at first; the list opens after the master is on the
        // right record.
        RUN(openWithMasters(m));
        // Numbered masters on record 1; the others hold one seeded record.
        if (!m->definition().numberField.isEmpty()) QVERIFY(m->locate(m->definition().numberField, 1));
        // The list's select takes its values from the master's current record.
        RUN(d->open());
        d->fetchAll();
        // The three linked actions appear, and the unlinked 'Other' action is not among them.
        QCOMPARE(d->rowCount(), 3);
        // Column 0 is treated as the action number. It must strictly decrease down the list,
        // newest first.
        for (int row = 1; row < d->rowCount(); ++row)
            QVERIFY(d->valueAt(row - 1, 0).toInt() > d->valueAt(row, 0).toInt());
        for (const FieldDef &f : d->definition().fields)
            QVERIFY(d->fieldIndex(f.name) >= 0);

        // Only the select's first line is kept, dropping its condition and order lines; a status
        // condition and an ORDER BY are then appended.
        const QString base = d->definition().selectSql.section(QLatin1Char('\n'), 0, 0);
        d->close();
        d->setSelectSql(base + QStringLiteral("\nand STATUS <> 'Complete'\n ORDER BY ACTION_NBR DESC;"));
        RUN(d->open());
        d->fetchAll();
        // Excluding 'Complete' leaves 'Not Started' and 'In Progress'.
        QCOMPARE(d->rowCount(), 2);
        d->close();
        // Restores the declared select so that later tests open the list unchanged.
        d->setSelectSql(d->definition().selectSql);
        exec("DELETE FROM ACTION_LIST");
    }

    // A save procedure's parameters, made from its dataset's declaration, are the procedure's
    // own in the database, by name and in order.
    void saveProcedureParameters_data()
    {
        // Each data row carries an index into SaveProcedures::all() and is named after its
        // procedure.
        QTest::addColumn<int>("index");
        const auto all = SaveProcedures::all();
        for (int i = 0; i < int(all.size()); ++i)
            QTest::newRow(all[i]->name) << i;
    }

    void saveProcedureParameters()
    {
        QFETCH(int, index);
        const SaveProcedure &p = *SaveProcedures::all()[index];
        QStringList declared;
        for (const SaveProcedure::Parameter &a : p.parameters())
            declared << a.name;
        QStringList inDatabase;
        // RDB$PARAMETER_TYPE 0 selects input parameters, in their declared order.
        fb::Statement s(*m_tx, QStringLiteral("SELECT RDB$PARAMETER_NAME FROM RDB$PROCEDURE_PARAMETERS "
                                              "WHERE RDB$PROCEDURE_NAME = :P AND RDB$PARAMETER_TYPE = 0 "
                                              "ORDER BY RDB$PARAMETER_NUMBER"));
        s.setParameter(QStringLiteral("P"), QString::fromLatin1(p.name));
        s.open();
        while (s.fetch())
            inDatabase << s.value(0).toString().trimmed();
        s.close();
        QVERIFY(!inDatabase.isEmpty());
        QCOMPARE(declared, inDatabase);
        // The statement must end with the parameters as named placeholders in the same order;
        // parameters A and B give ":A, :B)".
        QVERIFY(p.statement().endsWith(QLatin1Char(':') + inDatabase.join(QStringLiteral(", :")) + QLatin1Char(')')));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstDefinitions)
#include "tst_definitions.moc"
