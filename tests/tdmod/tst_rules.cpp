// The data module's record rules on real databases made from the schema.
#include "Runs.h"
#include "ShellTestDb.h"
#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Statement.h"

#include <QTest>

#include <memory>

namespace {

// Sets the given values, then fills every other required field that is still empty.
void fillRequired(Dataset &ds, const QVariantMap &given = {})
{
    // Only keys that name a field of this dataset are set and the rest are skipped, so one map
    // such as the one from seedBasics can serve several different report datasets.
    for (auto it = given.begin(); it != given.end(); ++it)
        if (ds.fieldIndex(it.key()) >= 0)
            ds.setValue(it.key(), it.value());
    // Fields that are not required, or that already hold a value from the map or from the
    // dataset's own defaults on insert, are left as they are. So fillRequired never overwrites a
    // value that is already there.
    for (const Field &f : ds.fields()) {
        if (!f.required || !ds.value(f.name).isNull())
            continue;
        switch (f.kind) {
        // The real current date is used here, not the Clock, but it only applies when insert gave
        // the date field no value.
        case FieldKind::Date: ds.setValue(f.name, QDate::currentDate()); break;
        case FieldKind::Time: ds.setValue(f.name, QTime(9, 0)); break;
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::BigInt: ds.setValue(f.name, 1); break;
        // Text fields get "Test" cut to the field size, and a size of zero counts as 4. For
        // example, size 2 gives "Te", while size 0 or size 10 gives "Test". At least one character
        // is always kept.
        default: ds.setValue(f.name, QStringLiteral("Test").left(qMax(1, f.size ? f.size : 4)));
        }
    }
}

// Each Db owns its own copy of a shell database and a TDMod attached to it, so tests that build
// one locally do not see each other's writes.
struct Db
{
    QString path;
    std::unique_ptr<TDMod> dm;
    explicit Db(bool demo)
    {
        // The flag picks either the sample-filled demo shell or the empty shell, and the copy gets
        // a path of its own.
        path = shelldb::copy(demo, demo ? QStringLiteral("demo") : QStringLiteral("empty"));
        dm = std::make_unique<TDMod>();
        // Attaches with a user, a password and a role. Opening datasets, looking up values and
        // running statements all go through this connection.
        dm->attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QStringLiteral("SUPERVISOR")});
        // Resetting here means the checks on Messages::texts() in a test see only what the test
        // itself caused, not anything from attaching.
        Messages::resetScript();
    }
    ~Db() { dm.reset(); }

    QVariant scalar(const char *sql) { return scalar(QString::fromUtf8(sql)); }
    QVariant scalar(const QString &sql)
    {
        // The statement runs in the data module's own transaction, so it sees rows the module has
        // posted. It returns the first column of the first row.
        fb::Statement s(dm->pFIBTransaction, sql);
        s.execute();
        return s.value(0);
    }
    // A department, a person and a display screen for tests on an otherwise empty database.
    QVariantMap seedBasics()
    {
        // Each statement is committed on its own through exec. The order inserts each referenced
        // row before the row that names it: the department before the person, and the equipment
        // list entry before the equipment.
        for (const char *sql : {"INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Office')",
                                "INSERT INTO PERSON (TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER, DEPARTMENT_NAME) "
                                "VALUES ('Mr', 'Al', ' ', 'Smith', 'Male', 'Office')",
                                "INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('PC')",
                                "INSERT INTO EQUIPMENT (EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, DSE_IND) VALUES ('E1', 'PC', 'Yes')"})
            exec(QString::fromUtf8(sql));
        // The expected full name is forename, blank, middle name, blank, surname. With the middle
        // name ' ' that gives "Al" followed by three spaces and then "Smith", the same pattern
        // that personNameBlanksAndRefresh checks.
        const QVariant person = QStringLiteral("Al   Smith");
        // The same person fills every name field of the reports and assessments. fillRequired
        // ignores the keys a dataset lacks.
        return {{"AUTHOR_NAME", person}, {"ASSESSOR_NAME", person}, {"DSE_USER_NAME", person}, {"EQUIPMENT_ID", "E1"},
                {"DEPARTMENT_NAME", "Office"}, {"PERSON_NAME", person}};
    }
    // Another writer beside the data module, committed at once.
    void exec(const QString &sql)
    {
        // A transaction separate from the data module's, committed before returning, so datasets
        // opened afterwards can read the rows.
        fb::Transaction tx(dm->pFIBDatabase);
        dm->pFIBDatabase.executeImmediate(tx, sql);
        tx.commit();
    }
};

} // namespace

class TstRules : public QObject
{
    Q_OBJECT
private slots:
    // One data row per workspace code, named by its number.
    void everyWorkspaceOpens_data()
    {
        QTest::addColumn<Workspace::Code>("code");
        for (Workspace::Code code : Workspace::codes())
            QTest::newRow(qPrintable(QString::number(code))) << code;
    }
    void everyWorkspaceOpens()
    {
        QFETCH(Workspace::Code, code);
        // The demo database is static, so it is built once and shared by all the data rows. That
        // is why every row first closes all datasets and clears the message log.
        static Db db(true);
        QVERIFY(db.dm->closeAllDataSets());
        Messages::resetScript();
        db.dm->OpenOutstandingDataSets();
        db.dm->OpenWorkspaceDataSets(code);
        QCOMPARE(Messages::texts(), QStringList());
        for (const QString &name : TDMod::workspaceDatasets(code))
            QVERIFY2(db.dm->dataset(name)->isOpen(), qPrintable(name));
        // Each of the six outstanding lists must have rows in the demo data, whatever workspace
        // was opened.
        for (Dataset *ds : {db.dm->pFIBDataSetOutActions, db.dm->pFIBDataSetOutRA, db.dm->pFIBDataSetOutDSE,
                            db.dm->pFIBDataSetOutEqpt, db.dm->pFIBDataSetOutPer, db.dm->pFIBDataSetOutRIDDOR})
            QVERIFY2(ds->rowCount() > 0, qPrintable(ds->name())); // the sample shows something everywhere
    }

    void dataSourceNames()
    {
        // This module is never attached, so looking up names and counting datasets needs no
        // database.
        TDMod dm;
        QCOMPARE(dm.dataSource(QStringLiteral("DataSourceRAHaz")), dm.pFIBDataSetRAHaz);
        QCOMPARE(dm.dataSource(QStringLiteral("DataSourceOutPersonnel")), dm.pFIBDataSetOutPer);
        QCOMPARE(dm.datasets().size(), 55); // the 52 record datasets, the RIDDOR list and the two competence lists
    }

    void deleteConfirmationTexts_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("locateField");
        QTest::addColumn<QString>("locateValue");
        QTest::addColumn<QString>("question");
        // Each row gives the dataset, a field and a value used to locate the row to delete, and
        // the exact question expected before deleting it.
        QTest::newRow("department") << "Department" << "DEPARTMENT_NAME" << "Warehouse"
                                    << "Are you sure you want to delete Warehouse ?";
        QTest::newRow("action") << "Action" << "ACTION_DESCRIPTION" << "Repaint pedestrian walkways"
                                << "Are you sure you want to delete 2 Repaint pedestrian walkways ?";
        QTest::newRow("hazard of assessment") << "RAHaz" << "HAZARD_DESCRIPTION" << "Hot Work"
                                              << "Are you sure you want to delete Hazard Hot Work for Risk Assessment 1 ?";
        QTest::newRow("assessment") << "RA" << "RA_NBR" << "3" << "Are you sure you want to delete 3 Office Workstations ?";
        QTest::newRow("accident") << "AR" << "ACCIDENT_NBR" << "1" << "Are you sure you want to delete Incident No. 1 ?";
    }
    void deleteConfirmationTexts()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, locateField);
        QFETCH(QString, locateValue);
        QFETCH(QString, question);
        Db db(true);
        // Department and AR open their own workspaces, and Action, RAHaz and RA use the risk
        // assessment workspace. Actions is opened in every case, so the Action dataset is always
        // open.
        db.dm->OpenWorkspaceDataSets(dataset == QLatin1String("Department") ? Workspace::Departments
                                     : dataset == QLatin1String("AR")       ? Workspace::AccidentReports
                                                                            : Workspace::RiskAssessments);
        db.dm->OpenWorkspaceDataSets(Workspace::Actions);
        Dataset *ds = db.dm->dataset(dataset);
        // RAHaz is a detail of RA, so the master is first moved to assessment 1. That way its
        // hazards are the rows searched, and the question names Risk Assessment 1.
        if (dataset == QLatin1String("RAHaz"))
            QVERIFY(db.dm->pFIBDataSetRA->locate(QStringLiteral("RA_NBR"), 1));
        QVERIFY(ds->locate(locateField, locateValue));
        const int before = ds->rowCount();
        // The scripted No answers the confirmation, and remove then does not complete, so runs
        // reports false.
        Messages::answerNext(Messages::Answer::No);
        QVERIFY(!runs([&] { ds->remove(); }));
        QCOMPARE(Messages::texts(), QStringList{question});
        // The question must offer Yes and No buttons, and the row count must be unchanged
        // afterwards.
        QCOMPARE(int(Messages::log().first().buttons), int(Messages::Buttons::YesNo));
        QCOMPARE(ds->rowCount(), before);
    }

    // Removes the same current test twice: once answered No, once answered Yes. The second time
    // the database row itself must be gone.
    void yesDeletesAndNoKeepsATest()
    {
        Db db(true);
        db.dm->OpenWorkspaceDataSets(Workspace::EquipmentTests);
        Dataset *t = db.dm->pFIBDataSetEqptTest;
        QVERIFY(t->rowCount() > 0);
        const QVariant nbr = t->value(QStringLiteral("EQUIPMENT_TEST_NBR"));
        Messages::answerNext(Messages::Answer::No);
        QVERIFY(!runs([&] { t->remove(); }));
        // Only the start of the text is compared, up to the test number and " of ", because the
        // rest depends on the sample row.
        QVERIFY(Messages::texts().first().startsWith(QStringLiteral("Are you sure you want to delete Equipment Test ") +
                                                      nbr.toString() + QStringLiteral(" of ")));
        Messages::answerNext(Messages::Answer::Yes);
        QVERIFY(runs([&] { t->remove(); }));
        // Counts through the module's transaction, where the deletion is visible.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM EQUIPMENT_TEST WHERE EQUIPMENT_TEST_NBR = %1").arg(nbr.toInt())).toInt(), 0);
    }

    // Inserting a detail while the master is still being inserted posts the master first. This
    // happens at both levels here: assessment, then hazard, then protective equipment.
    void pendingAssessmentSavedBeforeHazardAndPpe()
    {
        Db db(true);
        db.dm->OpenWorkspaceDataSets(Workspace::RiskAssessments);
        TDMod &dm = *db.dm;
        dm.pFIBDataSetRA->insert();
        fillRequired(*dm.pFIBDataSetRA, {{"RA_NAME", "Roof work"}, {"STATUS", "Draft"}, {"DEPARTMENT_NAME", "Workshop"},
                                         {"AUTHOR", db.scalar("SELECT FIRST 1 FULL_NAME FROM PERSON")}});
        // Two levels: the hazard is still being entered when protective equipment is added.
        QVERIFY(runs([&] { dm.pFIBDataSetRAHaz->insert(); }));
        // The new assessment is posted and gets a number above those in the demo data, which
        // include assessment 3. The hazard takes that number.
        QCOMPARE(dm.pFIBDataSetRA->state(), Dataset::State::Browse);
        const int raNbr = dm.pFIBDataSetRA->value(QStringLiteral("RA_NBR")).toInt();
        QVERIFY(raNbr > 3);
        QCOMPARE(dm.pFIBDataSetRAHaz->value(QStringLiteral("RA_NBR")).toInt(), raNbr);
        fillRequired(*dm.pFIBDataSetRAHaz, {{"HAZARD_DESCRIPTION", db.scalar("SELECT FIRST 1 HAZARD_DESCRIPTION FROM HAZARD")}});
        // Inserting protective equipment posts the pending hazard. Exactly one hazard row then
        // exists for the new assessment, and the new row takes both the assessment number and the
        // hazard description.
        QVERIFY(runs([&] { dm.pFIBDataSetRAHazPPE->insert(); }));
        QCOMPARE(dm.pFIBDataSetRAHaz->state(), Dataset::State::Browse);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RA_HAZARD WHERE RA_NBR = %1").arg(raNbr)).toInt(), 1);
        QCOMPARE(dm.pFIBDataSetRAHazPPE->value(QStringLiteral("RA_NBR")).toInt(), raNbr);
        QCOMPARE(dm.pFIBDataSetRAHazPPE->value(QStringLiteral("HAZARD_DESCRIPTION")).toString(), db.scalar("SELECT FIRST 1 HAZARD_DESCRIPTION FROM HAZARD").toString());
    }

    // The person has empty required fields, so posting it fails. The skill insert is then
    // abandoned, leaving the skill list in Browse and the person still in Insert. The last message
    // is the required-field text, starting with "Field '".
    void pendingMasterFailureStopsDetail()
    {
        Db db(true);
        db.dm->OpenWorkspaceDataSets(Workspace::Personnel);
        TDMod &dm = *db.dm;
        dm.pFIBDataSetPerson->insert(); // required fields left empty
        QVERIFY(!runs([&] { dm.pFIBDataSetPersonSkill->insert(); }));
        QCOMPARE(dm.pFIBDataSetPersonSkill->state(), Dataset::State::Browse);
        QCOMPARE(dm.pFIBDataSetPerson->state(), Dataset::State::Insert);
        QVERIFY(Messages::texts().last().startsWith(QStringLiteral("Field '")));
    }

    // No middle name is given, so after the post it holds a single blank and the full name has
    // three spaces between forename and surname. The display name and creation date are also
    // filled in.
    void personNameBlanksAndRefresh()
    {
        Db db(true);
        db.dm->OpenWorkspaceDataSets(Workspace::Personnel);
        Dataset *p = db.dm->pFIBDataSetPerson;
        p->insert();
        for (auto [f, v] : {std::pair{"TITLE", "Ms"}, {"FORENAME", "Ada"}, {"SURNAME", "Lovelace"}, {"GENDER", "Female"},
                            {"APPOINTMENT", "Analyst"}, {"DEPARTMENT_NAME", "Office"}})
            p->setValue(QLatin1String(f), QLatin1String(v));
        QVERIFY(runs([&] { p->post(); }));
        QCOMPARE(p->value(QStringLiteral("MIDDLE_NAME")).toString(), QStringLiteral(" "));
        QCOMPARE(p->value(QStringLiteral("FULL_NAME")).toString(), QStringLiteral("Ada   Lovelace"));
        QVERIFY(!p->value(QStringLiteral("DISPLAY_NAME")).toString().isEmpty());
        QVERIFY(!p->value(QStringLiteral("CREATED_ON")).isNull());
        // The lookup list of people follows the post.
        QVERIFY(db.dm->pFIBDataSetLUPer->locate(QStringLiteral("FULL_NAME"), QStringLiteral("Ada   Lovelace")));
        // An emptied middle name stays empty.
        p->setValue(QStringLiteral("MIDDLE_NAME"), QString(""));
        QVERIFY(runs([&] { p->post(); }));
        QCOMPARE(p->value(QStringLiteral("MIDDLE_NAME")).toString(), QString(""));
        // With an empty middle name, the same joining rule gives two spaces.
        QCOMPARE(p->value(QStringLiteral("FULL_NAME")).toString(), QStringLiteral("Ada  Lovelace"));
    }

    // The address is street, town and postcode joined by ", ". A missing postcode leaves the
    // trailing ", ".
    void organisationCopiedIntoReports_data()
    {
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with postcode") << "PO1 1AA" << "1 High St, Portsmouth, PO1 1AA";
        QTest::newRow("no postcode") << "" << "1 High St, Portsmouth, ";
    }
    void organisationCopiedIntoReports()
    {
        QFETCH(QString, postcode);
        QFETCH(QString, expected);
        Db db(false);
        TDMod &dm = *db.dm;
        const QVariantMap basics = db.seedBasics();
        // An empty postcode is written as SQL NULL, not as an empty string. Any other postcode is
        // quoted.
        db.exec(QStringLiteral("INSERT INTO ORGANISATION (ORG_NAME, TYPE_OF_WORK, STREET, POSTAL_TOWN, POSTAL_CODE) "
                               "VALUES ('Acme', 'Widgets', '1 High St', 'Portsmouth', %1)")
                    .arg(postcode.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + postcode + QLatin1Char('\'')));
        // The organisation dataset is opened before the reports are posted, since posting copies
        // its name, address and type of work into each report.
        dm.pFIBDataSetOrg->open();
        // The accident report and the case of disease report must both receive the same three
        // copied values.
        for (Dataset *report : {dm.pFIBDataSetAR, dm.pFIBDataSetCOD}) {
            report->open();
            report->insert();
            fillRequired(*report, basics);
            QVERIFY(runs([&] { report->post(); }));
            QCOMPARE(report->value(QStringLiteral("NAME_OF_ORG")).toString(), QStringLiteral("Acme"));
            QCOMPARE(report->value(QStringLiteral("ORG_ADDR")).toString(), expected);
            QCOMPARE(report->value(QStringLiteral("WHAT_DOES_ORG_DO")).toString(), QStringLiteral("Widgets"));
        }
    }

    // The copied columns are hidden: an organisation without its type of work is named as the
    // place to fill it in, and the report stays pending, unwritten.
    void organisationWithoutTypeOfWork()
    {
        Db db(false);
        TDMod &dm = *db.dm;
        const QVariantMap basics = db.seedBasics();
        // This organisation has neither a type of work nor a town.
        db.exec(QStringLiteral("INSERT INTO ORGANISATION (ORG_NAME, STREET) VALUES ('Acme', '1 High St')"));
        dm.pFIBDataSetOrg->open();
        // Each report dataset is paired with its table, for checking afterwards that nothing was
        // written.
        const std::pair<Dataset *, const char *> reports[] = {{dm.pFIBDataSetAR, "ACCIDENT"},
                                                              {dm.pFIBDataSetCOD, "CASE_OF_DISEASE"}};
        for (const auto &[report, table] : reports) {
            // Reset on each pass, so the texts compared are only this report's own.
            Messages::resetScript();
            report->open();
            report->insert();
            fillRequired(*report, basics);
            // The field is required, so fillRequired would have put "Test" into it. Clearing it
            // leaves the organisation as the only source.
            report->setValue(QStringLiteral("WHAT_DOES_ORG_DO"), QVariant());
            QVERIFY(!runs([&] { report->post(); }));
            QCOMPARE(Messages::texts(),
                     QStringList{QStringLiteral("The organisation's Type of Work is empty, and this report takes it from "
                                                "there. Enter it in the Organisation details, then save the report again.")});
            QCOMPARE(report->state(), Dataset::State::Insert);
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(), 0);
            // Cancelling drops the pending insert before the next report is tried.
            report->cancel();
        }
    }

    // This database holds no DSE questions, so the first post of an assessment must fail with a
    // warning. After one question is added, the same pending assessment posts.
    void dseAssessmentNeedsQuestions()
    {
        Db db(false);
        TDMod &dm = *db.dm;
        const QVariantMap basics = db.seedBasics();
        dm.OpenWorkspaceDataSets(Workspace::DSEAssessments);
        // While the fixed clock is in scope, insert dates the assessment 9 March 2026.
        // fillRequired keeps that date because the field is no longer empty.
        const Clock::Fixed day(QDate(2026, 3, 9));
        dm.pFIBDataSetDSEAss->insert();
        fillRequired(*dm.pFIBDataSetDSEAss, basics);
        QCOMPARE(dm.pFIBDataSetDSEAss->value(QStringLiteral("ASSESSMENT_DATE")).toDate(), QDate(2026, 3, 9));
        QVERIFY(!runs([&] { dm.pFIBDataSetDSEAss->post(); }));
        QCOMPARE(Messages::texts(), QStringList{QStringLiteral("There are no DSE Questions in the database, these must "
                                                                "be created before an assessent can be created")});
        QCOMPARE(int(Messages::log().first().kind), int(Messages::Kind::Warning));
        QCOMPARE(dm.pFIBDataSetDSEAss->state(), Dataset::State::Insert);
        dm.pFIBDataSetDSEQuestions->insert();
        dm.pFIBDataSetDSEQuestions->setValue(QStringLiteral("REF_ID"), QStringLiteral("Q1"));
        // A question text of 240 characters.
        dm.pFIBDataSetDSEQuestions->setValue(QStringLiteral("QUESTION"), QString(240, QLatin1Char('?')));
        QVERIFY(runs([&] { dm.pFIBDataSetDSEQuestions->post(); }));
        QVERIFY(runs([&] { dm.pFIBDataSetDSEAss->post(); }));
        // The database provided the question rows, which the requery brought into the detail list.
        QCOMPARE(dm.pFIBDataSetDSEAssQ->rowCount(), 1);
        // The expected default answer includes its trailing blank.
        QCOMPARE(dm.pFIBDataSetDSEAssQ->value(QStringLiteral("ANSWER")).toString(), QStringLiteral("No "));
    }

    // Posting an assessment re-reads its answers: an answer just typed is written first, not
    // dropped by the re-read.
    void assessmentPostKeepsTypedAnswers()
    {
        Db db(false);
        TDMod &dm = *db.dm;
        const QVariantMap basics = db.seedBasics();
        // One question exists from the start, so the first post succeeds and creates exactly one
        // answer row.
        db.exec(QStringLiteral("INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION) VALUES ('Q1', 'Screen clean?')"));
        dm.OpenWorkspaceDataSets(Workspace::DSEAssessments);
        dm.pFIBDataSetDSEAss->insert();
        fillRequired(*dm.pFIBDataSetDSEAss, basics);
        QVERIFY(runs([&] { dm.pFIBDataSetDSEAss->post(); }));
        QCOMPARE(dm.pFIBDataSetDSEAssQ->rowCount(), 1);

        // Setting a master field puts the assessment back into editing, while the typed answer and
        // comment are still unposted in the detail.
        dm.pFIBDataSetDSEAss->setValue(QStringLiteral("DSE_USER_NAME"), basics.value("DSE_USER_NAME"));
        dm.pFIBDataSetDSEAssQ->setValue(QStringLiteral("ANSWER"), QStringLiteral("Yes"));
        dm.pFIBDataSetDSEAssQ->setValue(QStringLiteral("COMMENTS"), QStringLiteral("Cleaned on Monday"));
        QVERIFY(runs([&] { dm.pFIBDataSetDSEAss->post(); }));
        // After the master post, the detail is back in Browse with the typed answer. Both of the
        // typed values are in the table.
        QCOMPARE(dm.pFIBDataSetDSEAssQ->state(), Dataset::State::Browse);
        QCOMPARE(dm.pFIBDataSetDSEAssQ->value(QStringLiteral("ANSWER")).toString(), QStringLiteral("Yes"));
        QCOMPARE(db.scalar("SELECT ANSWER || COMMENTS FROM DSE_ASSESSMENT_QUESTION").toString(),
                 QStringLiteral("YesCleaned on Monday"));
    }

    // A failed test without fail details shows one message but still saves: runs succeeds, the
    // state returns to Browse, and a number is assigned.
    void failedTestWarnsButSaves()
    {
        Db db(true);
        TDMod &dm = *db.dm;
        dm.OpenWorkspaceDataSets(Workspace::EquipmentTests);
        Dataset *t = dm.pFIBDataSetEqptTest;
        // The fixed clock is what insert uses for the default test date.
        const Clock::Fixed day(QDate(2026, 3, 9));
        t->insert();
        QCOMPARE(t->value(QStringLiteral("TEST_DATE")).toDate(), QDate(2026, 3, 9));
        fillRequired(*t, {{"EQUIPMENT_ID", db.scalar("SELECT FIRST 1 EQUIPMENT_ID FROM EQUIPMENT ORDER BY 1")},
                          {"TESTER_NAME", db.scalar("SELECT FIRST 1 FULL_NAME FROM PERSON")}, {"TEST_RESULT", "Fail"}});
        QVERIFY(runs([&] { t->post(); }));
        QCOMPARE(Messages::texts(), QStringList{QStringLiteral("Fail Details must be completed")});
        QCOMPARE(t->state(), Dataset::State::Browse);
        QVERIFY(t->value(QStringLiteral("EQUIPMENT_TEST_NBR")).toInt() > 0);
    }

    // The action's completion date is three days ago and it is not started, so after the post it
    // must appear in the outstanding actions. The count rises by exactly one.
    void actionPostRequeriesOutstandingActions()
    {
        Db db(true);
        TDMod &dm = *db.dm;
        dm.OpenOutstandingDataSets();
        dm.OpenWorkspaceDataSets(Workspace::Actions);
        const int before = dm.pFIBDataSetOutActions->rowCount();
        dm.pFIBDataSetAction->insert();
        fillRequired(*dm.pFIBDataSetAction,
                     {{"ACTION_DESCRIPTION", "Overdue check"}, {"COMPLETE_BY_DATE", QDate::currentDate().addDays(-3)},
                      {"STATUS", "Not Started"}, {"ACTION_CATEGORY", db.scalar("SELECT FIRST 1 ACTION_CATEGORY FROM ACTION_CATEGORY")},
                      {"OWNER_NAME", db.scalar("SELECT FIRST 1 FULL_NAME FROM PERSON")}});
        QVERIFY(runs([&] { dm.pFIBDataSetAction->post(); }));
        QCOMPARE(dm.pFIBDataSetOutActions->rowCount(), before + 1);
        // Numbered lists show the newest first.
        QCOMPARE(dm.pFIBDataSetAction->currentRow(), 0);
        // Even after an explicit requery, the first row is still the new action.
        dm.pFIBDataSetAction->requery();
        QCOMPARE(dm.pFIBDataSetAction->value(QStringLiteral("ACTION_DESCRIPTION")).toString(), QStringLiteral("Overdue check"));
    }

    // Opening a master dataset opens the lookup and view datasets that depend on it. Closing the
    // department or person dataset closes its lookup again.
    void dependentLookupsOpenAndClose()
    {
        Db db(true);
        TDMod &dm = *db.dm;
        dm.pFIBDataSetDepartment->open();
        QVERIFY(dm.pFIBDataSetLUDep->isOpen());
        QVERIFY(dm.pFIBDataSetDepLocView->isOpen());
        dm.pFIBDataSetDepartment->close();
        QVERIFY(!dm.pFIBDataSetLUDep->isOpen());
        dm.pFIBDataSetLocation->open();
        QVERIFY(dm.pFIBDataSetLocRAView->isOpen() && dm.pFIBDataSetLULoc->isOpen());
        dm.pFIBDataSetPerson->open();
        QVERIFY(dm.pFIBDataSetLUPer->isOpen());
        dm.pFIBDataSetPerson->close();
        QVERIFY(!dm.pFIBDataSetLUPer->isOpen());
    }
};

// Runs every private slot, including each data row, without a GUI application.
QTEST_GUILESS_MAIN(TstRules)
#include "tst_rules.moc"
