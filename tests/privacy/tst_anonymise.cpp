// Anonymising records past their retention: the people go from the records and from the audit
// trail, every count stays, the sealed trail still checks; only a supervisor may do it.
#include "RunTool.h"
#include "SchemaDb.h"
#include "TestEnv.h"
#include "data/Anonymiser.h"
#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/AuditSeal.h"
#include "data/DatabaseCreator.h"
#include "data/Dataset.h"
#include "data/Messages.h"
#include "data/OverviewFigures.h"
#include "data/TDMod.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

const QDate kIncident(2019, 3, 4);
constexpr long kUserException = 335544517; // the trail's E_AUDIT_READ_ONLY

// Names and details that must be gone afterwards, wherever they were.
const QStringList kSecrets{"Quux", "Zorba", "07700 900123", "1 Elm Row", "Nurse Gale", "photo-of-quux"};

// An accident with its author, two injured persons, a first aid treatment and two actions (one
// raised against the first aid), a photo, all logged; some of it sealed, the rest not yet.
void addAccident(shelldb::Sql &db, const QString &file)
{
    db.exec("UPDATE OPTIONS SET LOG = 'Yes'");
    db.exec("INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) "
            "SELECT 'Olga', 'Vance', MIN(DEPARTMENT_NAME) FROM DEPARTMENT");
    db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, REPORT_DATE, WHICH_DEPARTMENT, AUTHOR_NAME, "
            "AUTHOR_TEL_NBR, DESCRIBE_WHAT_HAPPENED) SELECT 900, :D, :D, MIN(DEPARTMENT_NAME), 'Olga  Vance', "
            "'07700 900123', 'Zorba Quux slipped; seen by Olga Vance' FROM DEPARTMENT",
            {{"D", kIncident}});
    for (const char *name : {"Zorba Quux", "Yanni Quux"})
        db.exec("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, PERSON_ADDR, TEL_NBR, AGE, GENDER, "
                "WAS_THE_PERSON, INJURY, PART_OF_BODY, WAS_THE_INJURY, HOSPITAL_24HR) VALUES (900, :N, '1 Elm Row', "
                "'07700 900123', '44', 'Male', 'An employee', 'Fracture', 'Arm', 'A major injury or condition', 'Yes')",
                {{"N", QString::fromLatin1(name)}});
    db.exec("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, CRV_ACCIDENT_NBR, INCIDENT_DATE, PERSON_NAME, TREATMENT, "
            "NAME_OF_CARE_PROVIDER, AMBULANCE_REQUIRED) VALUES (901, 900, :D, 'Zorba Quux', 'Splint', 'Nurse Gale', "
            "'Yes')",
            {{"D", kIncident}});
    db.exec("INSERT INTO ACTION_LIST (ACTION_NBR, ACCIDENT_NBR, ACTION_DESCRIPTION, OWNER_NAME, COMPLETE_BY_DATE, "
            "PRIORITY) VALUES (902, 900, 'AR: 900 Zorba Quux 04/03/2019', 'Olga  Vance', :D, 'High')",
            {{"D", kIncident}});
    db.exec("INSERT INTO ACTION_LIST (ACTION_NBR, FA_NBR, ACTION_DESCRIPTION, COMPLETE_BY_DATE, PRIORITY) "
            "VALUES (903, 901, 'FA: 901 Zorba Quux 04/03/2019', :D, 'Low')",
            {{"D", kIncident}});
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not really a photo");
    f.close();
    Attachments::add(db.attachment(), *AttachmentKinds::find("ACCIDENT"), "900", file);
    AuditSeal::seal(db.attachment());
    // A rename after the seal: the trail holds the old name under the old key.
    db.exec("UPDATE ACCIDENT_INJURED_PERSON SET PERSON_NAME = 'Yanni B Quux' WHERE PERSON_NAME = 'Yanni Quux'");
}

// Every figure the overview shows, for all departments and for each one.
QStringList figures(fb::Attachment &att)
{
    QStringList out;
    const QDate today = kIncident.addMonths(3);
    QStringList departments = OverviewFigures::departments(att);
    departments.prepend(QString());
    for (const QString &d : std::as_const(departments)) {
        OverviewFigures::Query q = OverviewFigures::defaultQuery(today);
        q.department = d;
        const OverviewFigures f = OverviewFigures::read(att, q);
        QString line = d + QStringLiteral(": %1 %2 %3 %4 %5 %6")
                               .arg(f.accidents)
                               .arg(f.reportable)
                               .arg(f.judged)
                               .arg(f.reportedInTime)
                               .arg(f.people)
                               .arg(f.actions.total());
        for (const OverviewFigures::Month &m : f.months)
            line += QStringLiteral(" %1/%2/%3").arg(m.reportable).arg(m.notReportable).arg(m.firstAid);
        for (const OverviewFigures::Headline &h : f.headlines)
            line += QStringLiteral(" [%1]").arg(h.value);
        out << line;
    }
    return out;
}

// Counts, dates and categories that anonymising must leave as they were.
QStringList statistics(shelldb::Sql &db)
{
    QStringList out;
    for (const char *table : {"ACCIDENT", "ACCIDENT_INJURED_PERSON", "FIRST_AID_TREATMENT", "ACTION_LIST", "PERSON",
                              "PERSON_SKILL", "DSE_ASSESSMENT"})
        out << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(db.count(QLatin1String(table)));
    out << db.texts("SELECT ACCIDENT_NBR, INCIDENT_DATE, REPORT_DATE, WHICH_DEPARTMENT FROM ACCIDENT ORDER BY 1");
    out << db.texts("SELECT ACCIDENT_NBR, WAS_THE_PERSON, INJURY, PART_OF_BODY, WAS_THE_INJURY, HOSPITAL_24HR, "
                    "DEPARTMENT_NAME FROM ACCIDENT_INJURED_PERSON ORDER BY 1, 2, 3, 4, 5, 6");
    out << db.texts("SELECT FA_NBR, CRV_ACCIDENT_NBR, INCIDENT_DATE, AMBULANCE_REQUIRED FROM FIRST_AID_TREATMENT "
                    "ORDER BY 1");
    out << db.texts("SELECT ACTION_NBR, ACCIDENT_NBR, FA_NBR, COMPLETE_BY_DATE, PRIORITY FROM ACTION_LIST ORDER BY 1");
    return out;
}

// Where any of the texts still shows: "TABLE" or "AUDIT_LOG n".
QStringList traces(shelldb::Sql &db, const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts) {
        for (const char *table : {"ACCIDENT", "ACCIDENT_INJURED_PERSON", "FIRST_AID_TREATMENT", "ACTION_LIST"}) {
            QStringList cols;
            for (const QVariantList &r : db.rows("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                                 "WHERE RDB$RELATION_NAME = :T",
                                                 {{"T", QString::fromLatin1(table)}}))
                cols << r.first().toString() + " CONTAINING CAST(:X AS VARCHAR(100))";
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, cols.join(" OR ")), {{"X", t}})
                    .toInt() > 0)
                out << t + " in " + table;
        }
        for (const QVariantList &r : db.rows("SELECT AUDIT_ID FROM AUDIT_LOG WHERE RECORD_KEY CONTAINING :X OR "
                                             "OLD_VALUE CONTAINING :X OR NEW_VALUE CONTAINING :X",
                                             {{"X", t}}))
            out << t + " in AUDIT_LOG " + r.first().toString();
    }
    return out;
}

long failureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const fb::Error &e) {
        return e.code();
    }
    return 0;
}

} // namespace

class TstAnonymise : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit()); }

    // The accident, its injured persons, first aid and actions lose every name, address and
    // telephone number, in the tables and in the trail; every count, date, category and figure
    // of the overview is the same; the trail still checks, the redaction explained.
    void accidentKeepsItsCounts()
    {
        const QString path = shelldb::copy(true, QStringLiteral("anon"));
        {
            shelldb::Sql db(path);
            addAccident(db, m_dir.filePath("photo-of-quux.jpg"));
            QVERIFY(!traces(db, kSecrets).isEmpty());
            const QStringList counts = statistics(db);
            const QStringList overview = figures(db.attachment());
            const QString riddor =
                db.scalar("SELECT LIST(CATEGORY) FROM OUTSTANDING_RIDDOR WHERE ACCIDENT_NBR = 900").toString();

            const Anonymiser::Outcome o = Anonymiser::anonymise(db.attachment(), "accident", "900");
            QCOMPARE(o.key, QString("900"));
            QCOMPARE(o.files, 1);
            QVERIFY(o.rowsRedacted > 0);

            QCOMPARE(traces(db, kSecrets), QStringList());

            QCOMPARE(statistics(db), counts);
            QCOMPARE(figures(db.attachment()), overview);
            QCOMPARE(db.scalar("SELECT LIST(CATEGORY) FROM OUTSTANDING_RIDDOR WHERE ACCIDENT_NBR = 900").toString(),
                     riddor);
            // Emptied as the columns allow: the text where it fits, empty where shorter; the injured persons'
            // names differ, being their key. A person on record (the author, an owner) is named still: she
            // is anonymised with her own record, and her actions count for her department meanwhile.
            QCOMPARE(
                db.texts("SELECT PERSON_NAME, TEL_NBR, AGE, GENDER FROM ACCIDENT_INJURED_PERSON WHERE "
                         "ACCIDENT_NBR = 900 ORDER BY 1"),
                QStringList({"[anonymised]|[anonymised]|[anonymised]|", "[anonymised] 2|[anonymised]|[anonymised]|"}));
            QCOMPARE(db.texts("SELECT AUTHOR_NAME, AUTHOR_TEL_NBR, DESCRIBE_WHAT_HAPPENED FROM ACCIDENT "
                              "WHERE ACCIDENT_NBR = 900"),
                     QStringList{"Olga  Vance|[anonymised]|[anonymised]"});
            QCOMPARE(db.texts("SELECT ACTION_DESCRIPTION, OWNER_NAME FROM ACTION_LIST WHERE ACTION_NBR IN (902, 903) "
                              "ORDER BY ACTION_NBR"),
                     QStringList({"[anonymised]|Olga  Vance", "[anonymised]|<null>"}));
            QCOMPARE(db.count("ATTACHMENT WHERE RECORD_KEY = '900'"), 0);
            // One entry: who, when, which record, how many rows.
            QCOMPARE(db.texts("SELECT REDACTION_NO, USER_NAME, RECORD_KIND, RECORD_KEY, ROWS_REDACTED, "
                              "IIF(REDACTED_ON IS NULL, 'no', 'yes') FROM AUDIT_REDACTED"),
                     QStringList{QStringLiteral("%1|SYSDBA|accident|900|%2|yes").arg(o.redaction).arg(o.rowsRedacted)});
            QCOMPARE(db.count("AUDIT_LOG WHERE REDACTED_BY = :E", {{"E", o.redaction}}), o.rowsRedacted);
            // Anonymising again finds nothing more to take and changes no figure.
            Anonymiser::anonymise(db.attachment(), "accident", "900");
            QCOMPARE(statistics(db), counts);

            const AuditSeal::Report r = AuditSeal::verify(db.attachment());
            QVERIFY(r.findings.isEmpty());
            QVERIFY(r.redacted > 0);
            QVERIFY(r.unsealed > 0);
            db.attachment().detach();
        }
        testenv::ToolRun run =
            testenv::runTool("crvadmin", {"audit", "verify", "--db", path}, QProcessEnvironment::systemEnvironment());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("redacted by entry 1\n"), qPrintable(run.out));
        QVERIFY2(run.out.contains("The audit trail is whole"), qPrintable(run.out));
        QFile::remove(path);
    }

    // A person becomes "Former employee N" through the rename that reaches every record naming
    // them: their skills, the accident they wrote and their actions still count, and their name is
    // gone from the trail of all of them. The day they left stays, as their retention runs from it.
    void personThroughTheCascade()
    {
        SchemaDb db(true);
        db.exec("UPDATE OPTIONS SET LOG = 'Yes'");
        db.exec("INSERT INTO PERSON (FORENAME, SURNAME, DOB, TEL_NBR, NOK1_NAME, LEFT_ON) "
                "VALUES ('Olga', 'Quux', '1970-01-02', '07700 900123', 'Zorba Quux', '2001-02-03')");
        db.exec("UPDATE PERSON SET SURNAME = 'Quuxley' WHERE FULL_NAME = 'Olga  Quux'");
        const QString olga = "Olga  Quuxley";
        db.exec("INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION) SELECT :P, MIN(SKILL_DESCRIPTION) FROM SKILL",
                {{"P", olga}});
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, AUTHOR_NAME) VALUES (900, '2019-03-04', :P)",
                {{"P", olga}});
        db.exec("INSERT INTO ACTION_LIST (ACTION_NBR, OWNER_NAME, PERSON_FULL_NAME, ACTION_DESCRIPTION) "
                "VALUES (902, :P, :P, 'Refresher')",
                {{"P", olga}});
        db.exec("INSERT INTO ACTION_LIST (ACTION_NBR, OWNER_NAME, ACTION_DESCRIPTION) VALUES (903, :P, 'Check')",
                {{"P", olga}});
        const QStringList counts = statistics(db);

        const Anonymiser::Outcome o = Anonymiser::anonymise(db.attachment(), "person", olga);
        QVERIFY(o.key.startsWith("Former employee "));
        QCOMPARE(statistics(db), counts);
        QCOMPARE(db.texts("SELECT FULL_NAME, DOB, TEL_NBR, NOK1_NAME, LEFT_ON FROM PERSON WHERE FULL_NAME = :P",
                          {{"P", o.key}}),
                 QStringList{o.key + "|<null>|[anonymised]|[anonymised]|2001-02-03"});
        QCOMPARE(db.count("PERSON_SKILL WHERE FULL_NAME = :P", {{"P", o.key}}), 1);
        QCOMPARE(db.count("ACCIDENT WHERE AUTHOR_NAME = :P", {{"P", o.key}}), 1);
        QCOMPARE(db.count("ACTION_LIST WHERE OWNER_NAME = :P", {{"P", o.key}}), 2);
        QCOMPARE(db.count("ACTION_LIST WHERE PERSON_FULL_NAME = :P", {{"P", o.key}}), 1);
        for (const char *secret : {"Quux", "07700", "1970-01-02"})
            QCOMPARE(db.count("AUDIT_LOG WHERE RECORD_KEY CONTAINING :X OR OLD_VALUE CONTAINING :X OR NEW_VALUE "
                              "CONTAINING :X",
                              {{"X", QString::fromLatin1(secret)}}),
                     0);
        QCOMPARE(db.texts("SELECT RECORD_KIND, RECORD_KEY FROM AUDIT_REDACTED"), QStringList{"person|" + o.key});

        // The next one takes the next number, even when someone is already called so.
        db.exec("INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME) VALUES ('Former', 'employee', :N)",
                {{"N", QString::number(o.key.section(' ', 2).toInt() + 1)}});
        db.exec("INSERT INTO PERSON (FORENAME, SURNAME) VALUES ('Ann', 'Other')");
        const Anonymiser::Outcome second = Anonymiser::anonymise(db.attachment(), "person", "Ann  Other");
        QCOMPARE(second.key.section(' ', 2).toInt(), o.key.section(' ', 2).toInt() + 2);
    }

    // Anonymising as many as are due: one transaction each, counted by kind; a cancel stops
    // between records and keeps those done.
    void allDueRecordsByKind()
    {
        SchemaDb db;
        for (int n = 1; n <= 3; ++n)
            db.exec(
                "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, AUTHOR_TEL_NBR) VALUES (:N, '2010-01-01', '555')",
                {{"N", n}});
        db.exec("INSERT INTO PERSON (FORENAME, SURNAME, LEFT_ON) VALUES ('Ann', 'Lee', '2000-01-01')");
        RetentionRules::write(db.attachment(), {{"accident", 3}, {"person", 3}});
        const QVector<RetentionRules::Due> due = RetentionRules::due(db.attachment(), QDate(2026, 1, 1));
        QCOMPARE(due.size(), 4);
        int asked = 0;
        QMap<QString, int> done = Anonymiser::anonymiseAll(db.attachment(), due, [&](int i, int total) {
            ++asked;
            return total == 4 && i < 2;
        });
        QCOMPARE(asked, 3);
        QCOMPARE(done, (QMap<QString, int>{{"accident", 2}}));
        QCOMPARE(db.count("ACCIDENT WHERE AUTHOR_TEL_NBR = '555'"), 1);
        done = Anonymiser::anonymiseAll(db.attachment(), RetentionRules::due(db.attachment(), QDate(2026, 1, 1)));
        // Those done are not listed again.
        QCOMPARE(done, (QMap<QString, int>{{"accident", 1}, {"person", 1}}));
        QCOMPARE(db.count("ACCIDENT WHERE AUTHOR_TEL_NBR = '555'"), 0);
        QCOMPARE(db.count("PERSON WHERE FULL_NAME = 'Ann  Lee'"), 0);
        QCOMPARE(db.count("AUDIT_REDACTED"), 4);
        QVERIFY(RetentionRules::due(db.attachment(), QDate(2026, 1, 1)).isEmpty());
    }

    // The list is read in one transaction and each record anonymised in another: a record whose
    // date another user corrected, or whose rule a supervisor changed, in between is left alone.
    void recordChangedSinceTheListIsLeftAlone()
    {
        SchemaDb db;
        for (int n = 1; n <= 3; ++n)
            db.exec(
                "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, AUTHOR_TEL_NBR) VALUES (:N, '2010-01-01', '555')",
                {{"N", n}});
        db.exec("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, INCIDENT_DATE, TEL_NBR) VALUES (7, '2010-01-01', '555')");
        RetentionRules::write(db.attachment(), {{"accident", 3}, {"first-aid", 3}});
        const QVector<RetentionRules::Due> due = RetentionRules::due(db.attachment(), QDate(2026, 1, 1));
        QCOMPARE(due.size(), 4);

        shelldb::Sql other(db.path());
        QCOMPARE(other.exec("UPDATE ACCIDENT SET INCIDENT_DATE = '2025-06-01' WHERE ACCIDENT_NBR = 2"), 1);
        QCOMPARE(other.exec("DELETE FROM ACCIDENT WHERE ACCIDENT_NBR = 3"), 1);
        QCOMPARE(other.exec("UPDATE RETENTION_RULE SET YEARS = 40 WHERE KIND = 'first-aid'"), 1);

        const QMap<QString, int> done = Anonymiser::anonymiseAll(db.attachment(), due);
        QCOMPARE(done, (QMap<QString, int>{{"accident", 1}}));
        QCOMPARE(db.texts("SELECT ACCIDENT_NBR FROM ACCIDENT WHERE AUTHOR_TEL_NBR = '555'"), QStringList{"2"});
        QCOMPARE(db.count("FIRST_AID_TREATMENT WHERE TEL_NBR = '555'"), 1);
        QCOMPARE(db.texts("SELECT RECORD_KIND || '|' || RECORD_KEY FROM AUDIT_REDACTED"), QStringList{"accident|1"});
    }

    // An accident being edited in the program on another attachment while it is anonymised: the
    // save finds the record changed, says so and keeps the edit; nothing is written over the
    // anonymised record, and the edit is never taken for saved.
    void editOpenElsewhereIsNotWrittenOverIt()
    {
        SchemaDb db(true);
        // A sample accident, complete as the editor asks.
        const int nbr = db.scalar("SELECT MIN(ACCIDENT_NBR) FROM ACCIDENT WHERE AUTHOR_TEL_NBR > ''").toInt();
        TDMod dm;
        dm.attach(db.path(), testenv::sysdba());
        Dataset *ar = dm.pFIBDataSetAR;
        ar->open();
        QVERIFY(ar->locate("ACCIDENT_NBR", nbr));
        ar->edit();
        ar->setValue("AUTHOR_TEL_NBR", "556");
        Anonymiser::anonymise(db.attachment(), "accident", QString::number(nbr));
        Messages::clearLog();
        Messages::answerNext(Messages::Answer::No);
        try {
            ar->post();
        } catch (...) {
        }
        QCOMPARE(Messages::log().size(), 1);
        QCOMPARE(Messages::log().first().text, Dataset::changedByOthersText(false));
        QVERIFY(ar->isEditing());
        QCOMPARE(ar->text("AUTHOR_TEL_NBR"), QString("556"));
        QCOMPARE(db.scalar("SELECT AUTHOR_TEL_NBR FROM ACCIDENT WHERE ACCIDENT_NBR = :N", {{"N", nbr}}).toString(),
                 QString("[anonymised]"));
        ar->cancel();
        dm.detach();
    }

    // The trail's rows change only through the redaction: a row made to look redacted, naming an
    // entry of another transaction, is refused.
    void trailRefusesAForgedRedaction()
    {
        SchemaDb db;
        db.exec("INSERT INTO OPTIONS (LOG) VALUES ('Yes')");
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, AUTHOR_TEL_NBR) VALUES (1, '2010-01-01', '555')");
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, AUTHOR_TEL_NBR) VALUES (2, '2010-01-01', '666')");
        const Anonymiser::Outcome o = Anonymiser::anonymise(db.attachment(), "accident", "1");
        const QVariant row = db.scalar("SELECT MIN(AUDIT_ID) FROM AUDIT_LOG WHERE NEW_VALUE = '666'");
        QVERIFY(row.isValid());
        QCOMPARE(db.failure("UPDATE AUDIT_LOG SET NEW_VALUE = '[redacted]', REDACTED_BY = :E WHERE AUDIT_ID = :I",
                            {{"E", o.redaction}, {"I", row}}),
                 kUserException);
        QCOMPARE(db.failure("UPDATE AUDIT_REDACTED SET ROWS_REDACTED = 0"), kUserException);
        QCOMPARE(db.failure("DELETE FROM AUDIT_REDACTED"), kUserException);
        QCOMPARE(db.count("AUDIT_LOG WHERE NEW_VALUE = '666'"), 1);
    }

    // On the server: SYSUSER and VIEWER are refused and leave the record and the trail as they
    // were; a supervisor's run waits for no one but fails whole while another user holds an edit of
    // the record, whose edit then stands; once anonymised, an edit by the old key saves nothing.
    void onlySupervisorAnonymises()
    {
        REQUIRE_SERVER();
        const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        const QString file = testenv::newDatabasePath("anonymise");
        fb::Attachment admin;
        admin.create(testenv::serverPath(file), fb::ConnectParams{"SYSDBA", testenv::sysdbaPassword(), QString()});
        DatabaseCreator::applySchema(admin);
        const auto user = [&suffix](const char *role) { return "CRVA_" + QString(role).left(3) + "_" + suffix; };
        shelldb::Sql sql(admin);
        const char *const roles[] = {"SUPERVISOR", "SYSUSER", "VIEWER"};
        for (const char *role : roles) {
            sql.exec(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD 'pw%2'").arg(user(role), suffix));
            sql.exec(QStringLiteral("GRANT %1 TO %2").arg(role, user(role)));
        }
        sql.exec("INSERT INTO OPTIONS (LOG) VALUES ('Yes')");
        sql.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, AUTHOR_TEL_NBR) VALUES (5, '2010-01-01', '555')");
        sql.exec("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, TEL_NBR) VALUES (5, 'Zorba', '777')");
        sql.exec("INSERT INTO PERSON (FORENAME, SURNAME, TEL_NBR) VALUES ('Ann', 'Lee', '123')");
        const auto login = [&](const char *role) {
            auto att = std::make_unique<fb::Attachment>();
            att->attach(testenv::serverPath(file), fb::ConnectParams{user(role), "pw" + suffix, role});
            return att;
        };
        const QString state = "SELECT A.AUTHOR_TEL_NBR, P.PERSON_NAME, P.TEL_NBR, (SELECT COUNT(*) FROM AUDIT_LOG "
                              "WHERE REDACTED_BY IS NOT NULL) FROM ACCIDENT A JOIN ACCIDENT_INJURED_PERSON P "
                              "ON P.ACCIDENT_NBR = A.ACCIDENT_NBR";
        {
            auto supervisor = login("SUPERVISOR");
            auto sysuser = login("SYSUSER");
            auto viewer = login("VIEWER");
            for (fb::Attachment *other : {sysuser.get(), viewer.get()}) {
                QCOMPARE(failureOf([&] { Anonymiser::anonymise(*other, "accident", "5"); }), fb::codes::noPermission);
                QCOMPARE(failureOf([&] { Anonymiser::anonymise(*other, "person", "Ann  Lee"); }),
                         fb::codes::noPermission);
                shelldb::Sql as(*other);
                QCOMPARE(as.failure("EXECUTE PROCEDURE P_AUDIT_REDACT 'accident', '5'"), fb::codes::noPermission);
                QCOMPARE(as.texts(state), QStringList{"555|Zorba|777|0"});
            }
            {
                // Another user's edit of the injured person, not saved yet.
                fb::Transaction edit(*sysuser);
                fb::Statement st(edit, "UPDATE ACCIDENT_INJURED_PERSON SET TEL_NBR = '888' WHERE ACCIDENT_NBR = 5 AND "
                                       "PERSON_NAME = 'Zorba'");
                QCOMPARE(st.execute(), 1);
                QCOMPARE(failureOf([&] { Anonymiser::anonymise(*supervisor, "accident", "5"); }),
                         fb::codes::updateConflict);
                QCOMPARE(sql.texts(state), QStringList{"555|Zorba|777|0"});
                edit.commit();
            }
            QCOMPARE(sql.texts(state), QStringList{"555|Zorba|888|0"});
            const Anonymiser::Outcome o = Anonymiser::anonymise(*supervisor, "accident", "5");
            QCOMPARE(sql.texts(state),
                     QStringList{QStringLiteral("[anonymised]|[anonymised]|[anonymised]|%1").arg(o.rowsRedacted)});
            shelldb::Sql as(*sysuser);
            QCOMPARE(as.exec("UPDATE ACCIDENT_INJURED_PERSON SET TEL_NBR = '999' WHERE ACCIDENT_NBR = 5 AND "
                             "PERSON_NAME = 'Zorba'"),
                     0);
            QCOMPARE(sql.scalar("SELECT USER_NAME FROM AUDIT_REDACTED").toString(), user("SUPERVISOR"));
            QCOMPARE(sql.count("PERSON WHERE FULL_NAME = 'Ann  Lee' AND TEL_NBR = '123'"), 1);
            const Anonymiser::Outcome person = Anonymiser::anonymise(*supervisor, "person", "Ann  Lee");
            QCOMPARE(sql.texts("SELECT FULL_NAME, TEL_NBR FROM PERSON"), QStringList{person.key + "|[anonymised]"});
            for (auto *att : {supervisor.get(), sysuser.get(), viewer.get()})
                att->detach();
        }
        for (const char *role : roles) {
            try {
                sql.exec(QStringLiteral("DROP USER %1").arg(user(role)));
            } catch (const fb::Error &) {
            }
        }
        admin.dropDatabase();
    }
};

QTEST_GUILESS_MAIN(TstAnonymise)
#include "tst_anonymise.moc"
