// The wizards library's parts on a real database: the data module's operations and log, the
// value pickers and the action list frame.
#include "ShellTestDb.h"
#include "WizardDriver.h"
#include "WizardLog.h"
#include "data/Messages.h"
#include "data/RecordRules.h"
#include "fb/Error.h"
#include "wizards/ActionDetails.h"
#include "wizards/ActionListView.h"
#include "wizards/TIPStruct.h"
#include "wizards/TdmDM.h"
#include "wizards/TframeActions.h"
#include "wizards/TfrmNewValue.h"
#include "wizards/TfrmRAName.h"
#include "wizards/TfrmValue.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program's connection, which the data module borrows.
struct Database
{
    // Members are set up in declaration order, so the path is ready before the constructor body
    // attaches owner to it as the system administrator.
    QString path = shelldb::copy(true, QStringLiteral("wizparts"));
    // The connection that stands in for the program's own; data modules attach to its raw handle.
    // Every test declares its Database before its TdmDM, so the module is destroyed first and the
    // handle is never left dangling.
    fb::Attachment owner;
    Database() { owner.attach(path, testenv::sysdba()); }
};

} // namespace

// Qt Test runs each private slot as a test function in declaration order; serverRun sits under
// plain private so the runner never calls it on its own.
class TestWizardParts : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test and points HOME at a temporary directory owned by the test
    // object, so anything the wizards place under the home directory, the log included, lands
    // there and not in the user's own. logCannotBeCreated swaps HOME and must put it back for
    // later tests.
    void initTestCase() { qputenv("HOME", m_home.path().toLocal8Bit()); }
    // Runs before each test function, so answers scripted into Messages and texts it recorded in
    // one test cannot leak into the next; linkSavesAddTheirLookupFirst and
    // actionFrameChecksAndSaves both read the recorded texts.
    void init() { Messages::resetScript(); }

    void riskLevel_data();
    void riskLevel();
    void injuredPersonAge_data();
    void injuredPersonAge();
    void logFormatAndBorrowedConnection();
    void nameQueries();
    void linkSavesAddTheirLookupFirst();
    void recordSavesPassNullsAndFlags();
    void logCannotBeCreated();
    void serverConnectionOfAnOrdinaryUser();

private:
    // Body of serverConnectionOfAnOrdinaryUser, split out so that an fb::Error thrown anywhere in
    // it is caught there and turned into a test failure.
    void serverRun();

private slots:
    void newValuePicker();
    void raNamePicker();
    void valuePicker();
    void actionFrameChecksAndSaves();

private:
    // Lives as long as the test object, so the HOME set in initTestCase stays a valid directory
    // for every test.
    QTemporaryDir m_home;
};

// Builds the full 3x3 grid: rows follow likelihoods High, Medium, Low and columns severities
// Minor, Moderate, Severe. For example Medium/Severe reads matrix[1][2], "Substantial". Three more
// rows expect an empty level: a blank likelihood, a blank severity, and "high" in lower case,
// which shows the lookup is case-sensitive.
void TestWizardParts::riskLevel_data()
{
    QTest::addColumn<QString>("likelihood");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("level");
    const char *const matrix[3][3] = {{"Moderate", "Substantial", "Intolerable"},
                                      {"Tolerable", "Moderate", "Substantial"},
                                      {"Trivial", "Tolerable", "Moderate"}};
    const char *const likelihoods[] = {"High", "Medium", "Low"};
    const char *const severities[] = {"Minor", "Moderate", "Severe"};
    for (int l = 0; l < 3; ++l) {
        for (int s = 0; s < 3; ++s)
            QTest::addRow("%s/%s", likelihoods[l], severities[s]) << likelihoods[l] << severities[s] << matrix[l][s];
    }
    QTest::newRow("no likelihood") << ""
                                   << "Severe"
                                   << "";
    QTest::newRow("no severity") << "High"
                                 << ""
                                 << "";
    QTest::newRow("unknown") << "high"
                             << "Severe"
                             << "";
}

void TestWizardParts::riskLevel()
{
    QFETCH(QString, likelihood);
    QFETCH(QString, severity);
    QFETCH(QString, level);
    QCOMPARE(RecordRules::riskLevel(likelihood, severity), level);
}

// The accident report wizard's injured person: age in whole years from the date of birth, the
// gender as the list's index, the other details as the person record has them.
void TestWizardParts::injuredPersonAge_data()
{
    // Age drops one year while this year's birthday is still ahead. Born in October and checked in
    // March 38 calendar years on gives 37. A birthday falling on the day itself counts, giving 38,
    // and one falling the next day does not, giving 37. Born on the last day of March and checked
    // on the first of March gives 37. Born on the last of January and checked on the first of
    // February gives 38. An invalid date gives an empty text, not "0".
    QTest::addColumn<QDate>("dob");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("age");
    QTest::newRow("months and days back") << QDate(1970, 10, 20) << QDate(2008, 3, 5) << "37";
    QTest::newRow("birthday today") << QDate(1970, 3, 5) << QDate(2008, 3, 5) << "38";
    QTest::newRow("birthday tomorrow") << QDate(1970, 3, 6) << QDate(2008, 3, 5) << "37";
    QTest::newRow("end of the month") << QDate(1970, 3, 31) << QDate(2008, 3, 1) << "37";
    QTest::newRow("a month on") << QDate(1970, 1, 31) << QDate(2008, 2, 1) << "38";
    QTest::newRow("no date of birth") << QDate() << QDate(2008, 3, 5) << "";
}

void TestWizardParts::injuredPersonAge()
{
    QFETCH(QDate, dob);
    QFETCH(QDate, today);
    QFETCH(QString, age);
    QCOMPARE(TIPStruct::ageText(dob, today), age);
    // fromPerson must give the same age text as ageText, and it maps the text "Female" to the
    // Female index.
    const TIPStruct female = TIPStruct::fromPerson("E1", "Welder", "Workshop", dob, "Female", today);
    QCOMPARE(female.age, age);
    QCOMPARE(female.gender, int(TIPStruct::Female));
    QCOMPARE(female.empNbr + '|' + female.jobTitle + '|' + female.department, QStringLiteral("E1|Welder|Workshop"));
    // A person built this way starts with wasThePerson at -1 and the ambulance choice at
    // AmbulanceNo; the check pins these starting values.
    QCOMPARE(female.wasThePerson, -1);
    QCOMPARE(female.ambulance, int(TIPStruct::AmbulanceNo));
    // With an empty gender text, the gender falls back to Male.
    QCOMPARE(TIPStruct::fromPerson({}, {}, {}, dob, {}, today).gender, int(TIPStruct::Male));
}

// The module lives in its own scope so that its destructor writes "DataModule destroyed" and
// "Logger stop" before the log is read. The scope also lets the test check that destroying the
// module leaves the borrowed connection attached.
void TestWizardParts::logFormatAndBorrowedConnection()
{
    Database db;
    // Removing the file first makes the five lines counted below this run's only ones.
    QFile::remove(wizlog::path());
    int n = 0;
    {
        TdmDM dm;
        dm.Attach(db.owner.raw());
        QVERIFY(dm.logger().isOpen());
        n = dm.GenRANBR();
        QVERIFY(n > 0);
    }
    // The program's connection is still open and sees the sequence moved on.
    QVERIFY(db.owner.isAttached());
    fb::Transaction tx(db.owner);
    // GEN_ID with an increment of 0 reads the sequence without moving it. Its value must equal the
    // number GenRANBR drew, which shows the draw happened on this same database through the
    // borrowed handle.
    fb::Statement st(tx, QStringLiteral("SELECT GEN_ID(SEQ_RISK_ASSESSMENT, 0) FROM RDB$DATABASE"));
    st.execute();
    QCOMPARE(st.value(0).toInt(), n);

    const QStringList lines = wizlog::lines();
    QCOMPARE(lines.size(), 5);
    // Run under the C locale, which reads with the UK's conventions.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Each raw line opens with the day's date and a space and closes with the level letter, a
    // colon, the class tag and the message. entries() gives the same lines in the shorter "level
    // [class] message" form compared below.
    QVERIFY2(lines.first().startsWith(today + QLatin1Char(' ')), qPrintable(lines.first()));
    QVERIFY2(lines.first().endsWith(QLatin1String(" D : [TLogger] Logger start")), qPrintable(lines.first()));
    QCOMPARE(wizlog::entries(), QStringList({"D [TLogger] Logger start", "D [TdmDM] DataModule created",
                                             QStringLiteral("D [TdmDM] [GenRANBR] Successful... %1").arg(n),
                                             "D [TdmDM] DataModule destroyed", "D [TLogger] Logger stop"}));
}

void TestWizardParts::nameQueries()
{
    Database db;
    TdmDM dm;
    dm.Attach(db.owner.raw());
    // Without an argument the departments come back as every name in ascending order; with a name
    // they come back as only that name, or an empty list when it is absent.
    QCOMPARE(dm.qDepartments(), QStringList({"Office", "Warehouse", "Workshop"}));
    QCOMPARE(dm.qDepartments(QStringLiteral("Workshop")), QStringList({"Workshop"}));
    QVERIFY(dm.qDepartments(QStringLiteral("Nowhere")).isEmpty());
    const auto locations = dm.qLocations();
    // Each location is a pair: the bare location name first, then the "department - location" text
    // that is shown for it.
    QCOMPARE(locations.first().first, QStringLiteral("Fabrication Bay"));
    QCOMPARE(locations.first().second, QStringLiteral("Workshop - Fabrication Bay"));
    QCOMPARE(dm.qLocations(QStringLiteral("Paint Shop")).size(), 1);
    const auto authors = dm.qAuthors();
    QVERIFY(authors.size() >= 3);
    // Strictly ascending first names, so the author list is sorted and holds no repeated name.
    for (int i = 1; i < authors.size(); ++i)
        QVERIFY(authors.at(i - 1).first < authors.at(i).first);
    QCOMPARE(dm.qAuthors(authors.first().first).size(), 1);
    shelldb::Sql sql(db.path);
    const QString existing = sql.scalar(QStringLiteral("SELECT FIRST 1 RA_NAME FROM RISK_ASSESSMENT")).toString();
    // qRANameCheck is true when an assessment of that name already exists.
    QVERIFY(dm.qRANameCheck(existing));
    // The database compares texts ignoring trailing blanks.
    QVERIFY(dm.qRANameCheck(existing + QLatin1Char(' ')));
    QVERIFY(!dm.qRANameCheck(existing + QLatin1Char('x')));
}

// A hazard row for a hazard not yet in the list adds it there first; when the row itself fails
// the added hazard stays, and the failure is logged, not shown.
void TestWizardParts::linkSavesAddTheirLookupFirst()
{
    // The hazard and permit rows named here are expected to be absent from the copy; 999999 is
    // meant as an assessment number with no row.
    Database db;
    QFile::remove(wizlog::path());
    {
        TdmDM dm;
        dm.Attach(db.owner.raw());
        // Both saves return false, since their link row fails. The lookup rows added beforehand
        // are still counted below, so each lookup is committed on its own before the link is
        // tried.
        QVERIFY(!dm.RAHazardSave(999999, QStringLiteral("Falling crates"), QStringList(24, QStringLiteral("x"))));
        QVERIFY(!dm.RAPermitSave(999999, QStringLiteral("Roof access")));
    }
    shelldb::Sql sql(db.path);
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM HAZARD WHERE HAZARD_DESCRIPTION = 'Falling crates'").toInt(), 1);
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM PERMIT WHERE PERMIT_DESCRIPTION = 'Roof access'").toInt(), 1);
    QStringList entries = wizlog::entries();
    QVERIFY(entries.size() > 8);
    // Entries 0 and 1 are the logger start and the module creation, so the four taken here begin
    // at the hazard save. The fourth is compared with itself and checked by prefix on the next
    // line, because the server's error text varies.
    QCOMPARE(entries.mid(2, 4), QStringList({"D [TdmDM] [RAHazardSave] Start", "D [TdmDM] [HazardSave] Start",
                                             "D [TdmDM] [HazardSave] Successfull", entries.at(5)}));
    QVERIFY2(entries.at(5).startsWith(QLatin1String("E [TdmDM] [RAHazardSave] Error: ")), qPrintable(entries.at(5)));
    // The failures went only to the log: no message was shown to the user.
    QVERIFY(Messages::texts().isEmpty());
}

void TestWizardParts::recordSavesPassNullsAndFlags()
{
    Database db;
    TdmDM dm;
    dm.Attach(db.owner.raw());
    shelldb::Sql sql(db.path);
    const QString author = sql.scalar(QStringLiteral("SELECT FIRST 1 FULL_NAME FROM PERSON")).toString();

    // This assessment has no department, location, status date or next review date.
    TRiskAssessment ra;
    ra.RA_NBR = dm.GenRANBR();
    ra.name = QStringLiteral("Saved by the data module");
    ra.status = QStringLiteral("Draft");
    ra.author = author;
    ra.lastReviewDate = QDate(2024, 5, 1);
    ra.outstandingAction = QStringLiteral("No");
    QVERIFY(dm.RASave(ra));
    const QString nbr = QString::number(ra.RA_NBR);
    // In SQL, || with a NULL gives NULL, so the COALESCEs turn missing columns into "null". The
    // two "null"s are department and location. The status date is today's date in ISO form. The
    // next review date is the stored date one year after the last review. The closing "||" means
    // ACTIVITY_FREQUENCY is stored as an empty string, not NULL, or the whole result would be
    // NULL.
    QCOMPARE(sql.scalar("SELECT COALESCE(DEPARTMENT_NAME, 'null') || COALESCE(LOCATION_NAME, 'null') || "
                        "COALESCE(STATUS_DATE, 'null') || COALESCE(NEXT_REVIEW_DATE, 'null') || LAST_REVIEW_DATE || "
                        "'|' || ACTIVITY_FREQUENCY || '|' FROM RISK_ASSESSMENT WHERE RA_NBR = " +
                        nbr)
                 .toString(),
             // No status or next review date is sent: the database's rules give today and the review period.
             QStringLiteral("nullnull%1%2||").arg(QDate::currentDate().toString(Qt::ISODate), "2025-05-012024-05-01"));

    // An action with one link: every other link is NULL.
    TActionRec a{QString(),
                 author,
                 QStringLiteral("Not Started"),
                 QDate(2024, 5, 1),
                 QStringLiteral("Low"),
                 QDate(2024, 6, 1),
                 QStringLiteral("Do it"),
                 QString()};
    // The category starts empty in the record above and is set here to the first category in the
    // table.
    a.category = sql.scalar(QStringLiteral("SELECT FIRST 1 ACTION_CATEGORY FROM ACTION_CATEGORY")).toString();
    TActionLinks links;
    // raNbr is the only link set; the check below expects every other link column to be NULL.
    links.raNbr = ra.RA_NBR;
    const int action = dm.GenALNBR();
    QVERIFY(dm.ActionSave(action, a, QStringLiteral("RA: test"), QStringLiteral("RA"), links));
    // COALESCE over all the other link columns yields 'none' only when each one of them is NULL.
    // The rest of the result checks the assessment number and both dates as they were sent.
    QCOMPARE(sql.scalar("SELECT COALESCE(ACCIDENT_NBR, COD_NBR, DSE_ASSESSMENT_NBR, EQUIPMENT_ID, EQUIPMENT_TEST_NBR, "
                        "FA_NBR, RA_HAZ_RA_NBR, RA_HAZ_HAZ_DESCRIPTION, LOCATION_NAME, PERSON_FULL_NAME, 'none') || "
                        "'|' || RA_NBR || '|' || COMPLETE_BY_DATE || '|' || STATUS_DATE FROM ACTION_LIST WHERE "
                        "ACTION_NBR = " +
                        QString::number(action))
                 .toString(),
             QStringLiteral("none|%1|2024-06-01|2024-05-01").arg(nbr));

    // Injured person: an empty age is "0", the three flags Yes or No.
    TAccidentRec acc;
    acc.accidentNbr = dm.GenARNBR();
    acc.authorName = author;
    acc.incidentDate = QDate(2024, 5, 2);
    acc.incidentTime = QTime(9, 30);
    // No report date is set, and the query below expects REPORT_DATE to come back as a null
    // QVariant.
    QVERIFY(dm.AccidentSave(acc));
    TInjuredPersonRec ip;
    ip.accidentNbr = acc.accidentNbr;
    ip.personName = QStringLiteral("Visitor");
    ip.unconscious = true;
    // Only unconscious is set. The expected "0YesNoNo" shows an empty age stored as 0 and the two
    // unset flags stored as No.
    QVERIFY(dm.AccidentIPSave(ip));
    QCOMPARE(sql.scalar("SELECT AGE || UNCONSIOUS || NEED_RESUSCITATION || HOSPITAL_24HR FROM ACCIDENT_INJURED_PERSON "
                        "WHERE ACCIDENT_NBR = " +
                        QString::number(acc.accidentNbr))
                 .toString(),
             QStringLiteral("0YesNoNo"));
    QCOMPARE(sql.scalar("SELECT REPORT_DATE FROM ACCIDENT WHERE ACCIDENT_NBR = " + QString::number(acc.accidentNbr)),
             QVariant());

    // First aid: no accident number and an empty job title and department are NULL.
    TFirstAidTreatmentRec fa;
    fa.faNbr = dm.GenFANBR();
    fa.incidentDate = QDate(2024, 5, 3);
    fa.incidentTime = QTime(14, 0);
    fa.personName = author;
    QVERIFY(dm.FirstAidSave(fa));
    // The expected "0nullnull0" reads: no accident number (NULL, coalesced to 0), NULL job title,
    // NULL department, and an age of 0.
    QCOMPARE(sql.scalar("SELECT COALESCE(CRV_ACCIDENT_NBR, 0) || COALESCE(JOB_TITLE, 'null') || "
                        "COALESCE(DEPARTMENT_NAME, 'null') || AGE FROM FIRST_AID_TREATMENT WHERE FA_NBR = " +
                        QString::number(fa.faNbr))
                 .toString(),
             QStringLiteral("0nullnull0"));
}

void TestWizardParts::logCannotBeCreated()
{
    Database db;
    QTemporaryDir home;
    // A plain file named Documents under the new home is expected to stop the logger from setting
    // up its log there.
    QFile documents(home.filePath(QStringLiteral("Documents")));
    QVERIFY(documents.open(QIODevice::WriteOnly));
    documents.close();
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    {
        TdmDM dm;
        // The logger is already closed before Attach. The module still works without it, as the
        // GenRANBR call shows.
        QVERIFY(!dm.logger().isOpen());
        dm.Attach(db.owner.raw());
        QVERIFY(dm.GenRANBR() > 0);
    }
    // Puts back the HOME that initTestCase set, so later tests log normally.
    qputenv("HOME", savedHome);
}

// In server mode the data module works on the program's network connection, under the
// program's login: the server's grants let a SYSUSER write through the procedures, and the audit
// columns name that user.
void TestWizardParts::serverConnectionOfAnOrdinaryUser()
{
    REQUIRE_SERVER();
    // An fb::Error from the server run becomes a test failure carrying the server's text, so it
    // never escapes the test function.
    try {
        serverRun();
    } catch (const fb::Error &e) {
        QFAIL(qPrintable(e.text()));
    }
}

void TestWizardParts::serverRun()
{
    const QString file = shelldb::copy(true, QStringLiteral("wizserver"));
    // Read and write for owner, group and others, so that the server, which opens the copy through
    // serverPath, can reach it.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    {
        fb::Attachment att;
        att.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
        fb::Transaction tx(att);
        // Users outlive a run in the server's security database.
        att.executeImmediate(tx, QStringLiteral("CREATE OR ALTER USER CRVWIZARD PASSWORD 'wiz'"));
        att.executeImmediate(tx, QStringLiteral("GRANT SYSUSER TO CRVWIZARD"));
        // Committed before the program logs in, so that the user and its role grant already exist
        // for that login.
        tx.commit();
    }
    fb::Attachment program;
    // Logs in as the ordinary user under the SYSUSER role, the way the program's own connection is
    // made.
    program.attach(testenv::serverPath(file),
                   fb::ConnectParams{QStringLiteral("CRVWIZARD"), QStringLiteral("wiz"), QStringLiteral("SYSUSER")});
    int number = 0;
    {
        TdmDM dm;
        dm.Attach(program.raw());
        // value(0) gives an empty pair if no author comes back.
        const QString author = dm.qAuthors().value(0).first;
        TRiskAssessment ra;
        // The number is kept outside the module's scope for the query made after the module is
        // gone.
        ra.RA_NBR = number = dm.GenRANBR();
        ra.name = QStringLiteral("Over the network");
        ra.author = author;
        QVERIFY(dm.RASave(ra));
        // QStringList(24) sends 24 empty strings as the hazard row's other values.
        QVERIFY(dm.RAHazardSave(number, QStringLiteral("Network hazard"), QStringList(24)));
        TActionRec a{dm.listQuery(QStringLiteral("SELECT ACTION_CATEGORY FROM ACTION_CATEGORY")).value(0),
                     author,
                     QStringLiteral("Not Started"),
                     QDate::currentDate(),
                     QStringLiteral("High"),
                     QDate::currentDate().addDays(1),
                     QStringLiteral("Check"),
                     QString()};
        TActionLinks links;
        // This action links only to the hazard row saved above, by its assessment number and
        // hazard description.
        links.raHazRaNbr = number;
        links.raHazHazDescription = QStringLiteral("Network hazard");
        QVERIFY(dm.ActionSave(dm.GenALNBR(), a, QStringLiteral("RA Haz: net"), QStringLiteral("RAH"), links));
    }
    QVERIFY(program.isAttached());
    fb::Transaction tx(program);
    // Reads who created the assessment and its hazard row, and how many actions point at that
    // hazard. The expected text shows the audit columns naming the program's login, with exactly
    // one linked action.
    fb::Statement st(tx, QStringLiteral("SELECT ra.CREATED_BY || '|' || h.CREATED_BY || '|' || (SELECT COUNT(*) FROM "
                                        "ACTION_LIST WHERE RA_HAZ_RA_NBR = ra.RA_NBR) FROM RISK_ASSESSMENT ra JOIN "
                                        "RA_HAZARD h ON h.RA_NBR = ra.RA_NBR WHERE ra.RA_NBR = :N"));
    st.setParameter(QStringLiteral("N"), number);
    st.execute();
    QCOMPARE(st.value(0).toString(), QStringLiteral("CRVWIZARD|CRVWIZARD|1"));
}

void TestWizardParts::newValuePicker()
{
    Database db;
    TdmDM dm;
    dm.Attach(db.owner.raw());
    QFile::remove(wizlog::path());
    {
        TfrmNewValue w(dm, TfrmNewValue::Person, nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("Add new Person"));
        QCOMPARE(w.lblValue->text(), QStringLiteral("Person name"));
        // OK stays disabled until the value field has text.
        QVERIFY(!w.btnOK->isEnabled());
        w.edValue->setText(QStringLiteral("Jo Bloggs"));
        QVERIFY(w.btnOK->isEnabled());
        w.btnOK->click();
        QCOMPARE(w.result(), int(TfrmNewValue::ResultOk));
        QCOMPARE(w.value(), QStringLiteral("Jo Bloggs"));
    }
    // The Person picker only hands back its value. No save is logged, unlike the PPE picker below,
    // whose OK writes a PPE row.
    QVERIFY(!wizlog::entries().join(QLatin1Char('\n')).contains(QLatin1String("Save]")));
    TfrmNewValue ppe(dm, TfrmNewValue::PPE, nullptr);
    QCOMPARE(ppe.windowTitle(), QStringLiteral("Add new Personal Protection and Safety Equipment"));
    // The PPE value is capped at 60 characters.
    QCOMPARE(ppe.edValue->maxLength(), 60);
    ppe.edValue->setText(QStringLiteral("Welding visor"));
    ppe.btnOK->click();
    QCOMPARE(ppe.result(), int(TfrmNewValue::ResultOk));
    shelldb::Sql sql(db.path);
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM PPE WHERE PPE_DESCRIPTION = 'Welding visor'").toInt(), 1);
}

void TestWizardParts::raNamePicker()
{
    Database db;
    TdmDM dm;
    dm.Attach(db.owner.raw());
    shelldb::Sql sql(db.path);
    const QString existing = sql.scalar(QStringLiteral("SELECT FIRST 1 RA_NAME FROM RISK_ASSESSMENT")).toString();
    TfrmRAName w(dm, existing, nullptr);
    QCOMPARE(w.windowTitle(), QStringLiteral("Value for Risk Assessment Name"));
    QCOMPARE(w.edOldName->text(), existing);
    // The proposed name is the old name with " - duplicate" appended. The status label and the OK
    // button follow each edit of the new name.
    QCOMPARE(w.newName(), existing + QStringLiteral(" - duplicate"));
    QCOMPARE(w.lblStatus->text(), QStringLiteral("New name is correct"));
    QVERIFY(w.btnOK->isEnabled());
    w.edNewName->setText(existing);
    QCOMPARE(w.lblStatus->text(), QStringLiteral("New name exists"));
    QVERIFY(!w.btnOK->isEnabled());
    w.edNewName->clear();
    QCOMPARE(w.lblStatus->text(), QStringLiteral("New name is empty"));
    QVERIFY(!w.btnOK->isEnabled());
    // Skip closes the dialog with ResultAbort rather than accepting a name.
    w.btnSkip->click();
    QCOMPARE(w.result(), int(TfrmRAName::ResultAbort));

    const QString longName(78, QLatin1Char('n'));
    TfrmRAName cut(dm, longName, nullptr);
    // 78 characters plus the 12 of " - duplicate" make 90, so the proposal is cut to its first 80.
    QCOMPARE(cut.newName(), (longName + QStringLiteral(" - duplicate")).left(80));
}

void TestWizardParts::valuePicker()
{
    Database db;
    TdmDM dm;
    dm.Attach(db.owner.raw());
    shelldb::Sql sql(db.path);

    // A new author with no middle name keeps both blanks of the full name.
    TfrmValue::Input author{TfrmValue::Author, 7, "General", "Imported", "Dr", "Ann", "", "Smith", "Female"};
    // Init must run before the widgets reflect the input. The picker starts on the existing-value
    // choice, so Save is enabled and the name fields are disabled until rbNew is clicked.
    TfrmValue w(dm, author, nullptr);
    w.Init();
    QCOMPARE(w.windowTitle(), QStringLiteral("Value for Author"));
    QVERIFY(w.btnSave->isEnabled());
    QVERIFY(!w.edSurname->isEnabled());
    w.rbNew->click();
    QVERIFY(w.edSurname->isEnabled() && !w.cbExisting->isEnabled());
    w.edSurname->clear();
    QVERIFY(!w.btnSave->isEnabled());
    w.edSurname->setText(QStringLiteral("Smith"));
    QCOMPARE(w.cbGender->currentText(), QStringLiteral("Female"));
    w.btnSave->click();
    // The full name joins forename, middle name and surname with single blanks, leaving out the
    // title. An empty middle name therefore leaves two blanks: "Ann  Smith". The title and gender
    // are stored in their own columns.
    QCOMPARE(w.result(), QStringLiteral("Ann  Smith"));
    QCOMPARE(sql.scalar("SELECT TITLE || GENDER FROM PERSON WHERE FULL_NAME = 'Ann  Smith'").toString(),
             QStringLiteral("DrFemale"));

    // "Unknown" for an author is a person of that name, so the assessment can refer to it.
    TfrmValue unknown(dm, author, nullptr);
    unknown.Init();
    unknown.rbUnknown->click();
    unknown.btnSave->click();
    // With forename and middle name empty, the "Unknown" choice yields "  Unknown", a name with
    // two leading blanks, and a PERSON row of that name is written.
    QCOMPARE(unknown.result(), QStringLiteral("  Unknown"));
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM PERSON WHERE FULL_NAME = '  Unknown'").toInt(), 1);

    // A location is added under the department the import passes.
    TfrmValue::Input location{TfrmValue::Location, 7, "General", "Imported", "Roof", "Workshop", "", "", ""};
    TfrmValue l(dm, location, nullptr);
    l.Init();
    QCOMPARE(l.windowTitle(), QStringLiteral("Value for Location"));
    // A location has no forename field. The existing-value list starts on its first entry, and
    // choosing new fills the name field with the imported value.
    QVERIFY(l.edForename->isHidden());
    QCOMPARE(l.cbExisting->currentIndex(), 0);
    l.rbNew->click();
    QCOMPARE(l.edName->text(), QStringLiteral("Roof"));
    l.btnSave->click();
    QCOMPARE(l.result(), QStringLiteral("Roof"));
    // The new location is stored under the department given in the input.
    QCOMPARE(sql.scalar("SELECT DEPARTMENT_NAME FROM LOCATION WHERE LOCATION_NAME = 'Roof'").toString(),
             QStringLiteral("Workshop"));

    TfrmValue::Input department{TfrmValue::Department, 7, "General", "Imported", "Stores", "", "", "", ""};
    TfrmValue d(dm, department, nullptr);
    d.Init();
    d.rbUnknown->click();
    d.btnSave->click();
    QCOMPARE(d.result(), QStringLiteral("Unknown"));
    // For a department the "Unknown" choice is the bare name "Unknown", and a DEPARTMENT row of
    // that name exists afterwards.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM DEPARTMENT WHERE DEPARTMENT_NAME = 'Unknown'").toInt(), 1);
}

void TestWizardParts::actionFrameChecksAndSaves()
{
    Database db;
    TdmDM dm;
    dm.Attach(db.owner.raw());
    TframeActions frame(dm);
    frame.FrameInit();
    frame.show();
    frame.activateWindow();
    // The frame is shown and made active, so that the focus check after validation can succeed.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // An empty action list passes validation, and the details panel stays hidden until a row
    // exists.
    QVERIFY(frame.ValidData());
    QVERIFY(frame.pnlDetails->isHidden());

    frame.AddAction();
    QVERIFY(frame.pnlDetails->isVisible());
    // A new action defaults its complete-by date, shown in column 2, to tomorrow.
    QCOMPARE(frame.lvActions->topLevelItem(0)->text(2),
             QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    // The fields a row needs have bold captions; the others not.
    auto captionOf = [&frame](QWidget *field) {
        for (QLabel *l : frame.pnlDetails->findChildren<QLabel *>())
            if (l->buddy() == field) return l;
        return static_cast<QLabel *>(nullptr);
    };
    for (QWidget *f : std::initializer_list<QWidget *>{frame.pnlDetails->cbCategory, frame.pnlDetails->cbOwner,
                                                       frame.pnlDetails->cbStatus, frame.pnlDetails->cbPriority,
                                                       frame.pnlDetails->mmActionToBeTaken})
        QVERIFY2(captionOf(f) && captionOf(f)->font().bold(), qPrintable(f->objectName()));
    QVERIFY(!captionOf(frame.pnlDetails->mmNotes)->font().bold());
    frame.pnlDetails->cbCategory->setCurrentIndex(0);
    frame.pnlDetails->cbOwner->setCurrentIndex(0);
    frame.pnlDetails->cbStatus->setCurrentIndex(0);
    frame.pnlDetails->cbPriority->setCurrentIndex(0);
    frame.pnlDetails->mmActionToBeTaken->setPlainText(QStringLiteral("First"));
    frame.AddAction();
    // Second action: a category sorting after the first, no owner.
    frame.pnlDetails->cbCategory->setCurrentIndex(frame.pnlDetails->cbCategory->count() - 1);
    frame.pnlDetails->cbStatus->setCurrentIndex(0);
    frame.pnlDetails->cbPriority->setCurrentIndex(0);
    frame.pnlDetails->mmActionToBeTaken->setPlainText(QStringLiteral("Second"));
    // The first row is selected before validation, yet the failure moves the selection to the row
    // lacking an owner, puts focus on its Owner field and shows exactly one message.
    frame.lvActions->setCurrentItem(frame.lvActions->topLevelItem(0));
    QVERIFY(!frame.ValidData());
    QCOMPARE(Messages::texts(), QStringList({"Field 'Owner' must have a value!"}));
    QTreeWidgetItem *second = frame.lvActions->selectedItems().value(0);
    QVERIFY(second);
    QCOMPARE(frame.lvActions->action(second)->actionToBeTaken, QStringLiteral("Second"));
    QVERIFY(frame.pnlDetails->cbOwner->hasFocus());
    frame.pnlDetails->cbOwner->setCurrentIndex(1);
    // Choosing an owner at index 1 makes both rows valid.
    QVERIFY(frame.ValidData());

    // Delete asks first; No keeps the row.
    Messages::answerNext(Messages::Answer::No);
    frame.btnDelete->click();
    QCOMPARE(frame.lvActions->topLevelItemCount(), 2);

    // A name that fills its column still leaves room for the actions' description.
    const QString name(80, QLatin1Char('r'));
    const int number = dm.GenRANBR();
    TRiskAssessment ra;
    ra.RA_NBR = number;
    ra.name = name;
    shelldb::Sql sql(db.path);
    ra.author = sql.scalar(QStringLiteral("SELECT FIRST 1 FULL_NAME FROM PERSON")).toString();
    QVERIFY(dm.RASave(ra));
    QVERIFY(frame.SaveRAActions(number, name));
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM ACTION_LIST WHERE RA_NBR = " + QString::number(number) +
                        " AND ASSOCIATED_RECORD_TYPE = 'RA' AND ACTION_DESCRIPTION = '" +
                        (QStringLiteral("RA: %1 ").arg(number) + name).left(80) + "'")
                 .toInt(),
             2);
}

QTEST_MAIN(TestWizardParts)
#include "tst_wizardparts.moc"
