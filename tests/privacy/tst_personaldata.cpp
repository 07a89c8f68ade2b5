// The personal-data map against a new database, the retention rules and the records past them,
// the consent that decides what safety representatives see, and who may change the rules.
#include "SchemaDb.h"
#include "TestEnv.h"
#include "data/DatabaseCreator.h"
#include "data/PersonalData.h"
#include "data/RetentionRules.h"
#include "data/SafetyRepAccidents.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>

#include <stdexcept>

namespace {

const QDate kToday(2026, 6, 15);
constexpr long kCheckFailed = 335544558;

QStringList columnsOf(SchemaDb &db, const QString &table)
{
    QStringList out;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                                        "WHERE RDB$RELATION_NAME = :T"),
                                         {{"T", table}}))
        out << r.first().toString();
    return out;
}

// One record of the kind dated day; returns its key as the list shows it.
QString addRecord(SchemaDb &db, const QString &kind, const QDate &day)
{
    const QVariant d = day.isValid() ? QVariant(day) : QVariant();
    if (kind == QLatin1String("accident")) {
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (7, :D)", {{"D", d}});
        return "7";
    }
    if (kind == QLatin1String("first-aid")) {
        db.exec("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, INCIDENT_DATE) VALUES (8, :D)", {{"D", d}});
        return "8";
    }
    if (kind == QLatin1String("disease")) {
        db.exec("INSERT INTO CASE_OF_DISEASE (COD_NBR, DR_STATEMENT_DATE) VALUES (9, :D)", {{"D", d}});
        return "9";
    }
    if (kind == QLatin1String("dse-assessment")) {
        db.exec("INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, ASSESSMENT_DATE) VALUES (10, :D)", {{"D", d}});
        return "10";
    }
    db.exec("INSERT INTO PERSON (FORENAME, SURNAME, LEFT_ON) VALUES ('Ann', 'Lee', :D)", {{"D", d}});
    return db.scalar("SELECT FULL_NAME FROM PERSON WHERE SURNAME = 'Lee'").toString();
}

} // namespace

class TstPersonalData : public QObject
{
    Q_OBJECT

private slots:
    // Every column the map names is a column of its table in a new database, and every health
    // column is one of the kind's personal or free-text columns.
    void mapNamesRealColumns_data()
    {
        QTest::addColumn<QString>("kind");
        for (const PersonalData::Kind &k : PersonalData::map())
            QTest::newRow(qPrintable(k.kind)) << k.kind;
    }
    void mapNamesRealColumns()
    {
        QFETCH(QString, kind);
        const PersonalData::Kind *k = PersonalData::kind(kind);
        QVERIFY(k);
        SchemaDb db;
        const QStringList have = columnsOf(db, k->table);
        QVERIFY2(!have.isEmpty(), qPrintable("no table " + k->table));
        QVERIFY(!k->personal.isEmpty());
        for (const QString &c : k->personal + k->freeText)
            QVERIFY2(have.contains(c), qPrintable(k->table + "." + c));
        for (const QString &c : k->health)
            QVERIFY2(k->personal.contains(c) || k->freeText.contains(c), qPrintable(k->table + "." + c));
        QVERIFY(!k->names.isEmpty());
        for (const QString &c : k->names)
            QVERIFY2(k->personal.contains(c), qPrintable(k->table + "." + c));
        // Each retention kind names a real key and date.
        if (const RetentionRules::Kind *r = RetentionRules::kind(kind)) {
            QCOMPARE(r->table, k->table);
            QVERIFY(have.contains(r->keyColumn));
            QVERIFY(have.contains(r->dateColumn));
        }
    }

    // The guide's table is the map as the program holds it: every kind's row, column for column.
    void guidePrintsTheMap()
    {
        QFile f(QDir(qEnvironmentVariable("CRV_BIN_DIR")).filePath(QStringLiteral("help/index.html")));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QString html = QString::fromUtf8(f.readAll());
        const qsizetype from = html.indexOf("id=\"personal-data-map\""), to = html.indexOf("id=\"retention\"");
        QVERIFY(from > 0 && to > from);
        const QString section = html.mid(from, to - from);
        const auto cells = [](const QStringList &columns) {
            return columns.isEmpty() ? QStringLiteral("-") : columns.join(QStringLiteral(", "));
        };
        int rows = 0;
        for (const PersonalData::Kind &k : PersonalData::map()) {
            const QString row = QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                                    .arg(k.caption, k.table, cells(k.personal), cells(k.freeText), cells(k.health));
            QVERIFY2(section.contains(row), qPrintable(row));
            ++rows;
        }
        QCOMPARE(section.count("<tr><td>"), rows);
    }

    // Each kind counts from its own date; a record is past retention from the day after its
    // date plus the years, and a kind without a rule is never listed.
    void recordsPastRetention_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("years");
        QTest::addColumn<bool>("past");
        QTest::addColumn<QDate>("until");
        for (const RetentionRules::Kind &k : RetentionRules::kinds()) {
            const QByteArray n = k.kind.toUtf8();
            QTest::addRow("%s: no rule", n.data()) << k.kind << QDate(2001, 1, 1) << 0 << false << QDate();
            QTest::addRow("%s: ended yesterday", n.data())
                << k.kind << kToday.addDays(-1).addYears(-3) << 3 << true << kToday.addDays(-1);
            QTest::addRow("%s: ends today", n.data()) << k.kind << kToday.addYears(-3) << 3 << false << QDate();
        }
        // A leap day moves to the 28th of February, so the record is past from the 1st of March.
        QTest::newRow("leap day") << "accident" << QDate(2020, 2, 29) << 6 << true << QDate(2026, 2, 28);
        QTest::newRow("no date") << "first-aid" << QDate() << 1 << false << QDate();
        // A mistyped date at the end of the calendar is kept, not a failure of the whole list.
        QTest::newRow("far future") << "disease" << QDate(9999, 12, 31) << 200 << false << QDate();
    }
    void recordsPastRetention()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, date);
        QFETCH(int, years);
        QFETCH(bool, past);
        QFETCH(QDate, until);
        SchemaDb db;
        QVERIFY(RetentionRules::read(db.attachment()).isEmpty());
        const QString key = addRecord(db, kind, date);
        // A rule for every other kind lists nothing of this one.
        QMap<QString, int> rules;
        for (const RetentionRules::Kind &k : RetentionRules::kinds())
            if (k.kind != kind) rules.insert(k.kind, 1);
        if (years) rules.insert(kind, years);
        RetentionRules::write(db.attachment(), rules);
        QCOMPARE(RetentionRules::read(db.attachment()), rules);
        const QVector<RetentionRules::Due> due = RetentionRules::due(db.attachment(), kToday);
        QCOMPARE(due.size(), past ? 1 : 0);
        if (past)
            QCOMPARE(RetentionRules::csvRow(due.first()),
                     (QStringList{kind, key, date.toString(Qt::ISODate), until.toString(Qt::ISODate)}));
    }

    // A wrong rule in a batch stores none of it; 0 years removes a rule.
    void badRulesStoreNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("years");
        QTest::newRow("unknown kind") << "witness" << 3;
        QTest::newRow("negative") << "accident" << -1;
        QTest::newRow("too many") << "accident" << RetentionRules::kMaxYears + 1;
    }
    void badRulesStoreNothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, years);
        SchemaDb db;
        RetentionRules::write(db.attachment(), {{"disease", 40}});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 RetentionRules::write(db.attachment(), {{"person", 10}, {kind, years}}));
        QCOMPARE(RetentionRules::read(db.attachment()), (QMap<QString, int>{{"disease", 40}}));
        RetentionRules::write(db.attachment(), {{"disease", 0}, {"person", 10}});
        QCOMPARE(RetentionRules::read(db.attachment()), (QMap<QString, int>{{"person", 10}}));
        // The database holds the same limits for a writer that skips the class.
        QCOMPARE(db.failure("INSERT INTO RETENTION_RULE (KIND, YEARS) VALUES ('accident', 0)"), kCheckFailed);
        QCOMPARE(db.failure("INSERT INTO RETENTION_RULE (KIND, YEARS) VALUES ('witness', 3)"), kCheckFailed);
    }

    // Names, addresses and ages of injured persons and first aid patients only with a Yes.
    void consentDecidesWhatIsShared_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("shared");
        QTest::newRow("Yes") << QVariant("Yes") << true;
        QTest::newRow("No") << QVariant("No ") << false;
        QTest::newRow("not asked") << QVariant() << false;
        QTest::newRow("lower case") << QVariant("yes") << false;
    }
    void consentDecidesWhatIsShared()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, shared);
        SchemaDb db;
        db.exec("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, WHAT_HAPPENED) VALUES (3, '2026-05-01', 'Slipped')");
        db.exec("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, PERSON_ADDR, AGE, GENDER, INJURY, "
                "CONSENT_SAFETY_REPS) VALUES (3, 'Jo Bloggs', '1 High St', '42', 'Female', 'Sprain', :C)",
                {{"C", answer}});
        db.exec("INSERT INTO FIRST_AID_TREATMENT (FA_NBR, CRV_ACCIDENT_NBR, PERSON_NAME, CONSENT_SAFETY_REPS) "
                "VALUES (4, 3, 'Jo Bloggs', :C)",
                {{"C", answer}});
        const QVector<SafetyRepAccidents::Accident> rows = SafetyRepAccidents::read(db.attachment());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().injured.size(), 1);
        const SafetyRepAccidents::Injured &p = rows.first().injured.first();
        const QString w = SafetyRepAccidents::withheld();
        QCOMPARE(p.name, shared ? QString("Jo Bloggs") : w);
        QCOMPARE(p.address, shared ? QString("1 High St") : w);
        QCOMPARE(p.age, shared ? QString("42") : w);
        QCOMPARE(p.injury, QString("Sprain"));
        QCOMPARE(p.gender, QString("Female"));
        QCOMPARE(rows.first().firstAid.size(), 1);
        QCOMPARE(rows.first().firstAid.first().name, shared ? QString("Jo Bloggs") : w);
    }

    // On the server: a supervisor sets the rules and a second attachment reads them; the other
    // roles read them but are refused a change, which leaves the rules as they were.
    void onlySupervisorChangesRules()
    {
        REQUIRE_SERVER();
        const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        const QString file = testenv::newDatabasePath("retention");
        const fb::ConnectParams sysdba{"SYSDBA", testenv::sysdbaPassword(), QString()};
        fb::Attachment admin;
        admin.create(testenv::serverPath(file), sysdba);
        DatabaseCreator::applySchema(admin);
        const auto user = [&suffix](const char *role) { return "CRVR_" + QString(role).left(3) + "_" + suffix; };
        const auto run = [&admin](const QString &sql) {
            fb::Transaction tx(admin);
            admin.executeImmediate(tx, sql);
            tx.commit();
        };
        const char *const roles[] = {"SUPERVISOR", "SYSUSER", "VIEWER"};
        for (const char *role : roles) {
            run(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD 'pw%2'").arg(user(role), suffix));
            run(QStringLiteral("GRANT %1 TO %2").arg(role, user(role)));
        }
        const auto login = [&](const char *role) {
            auto att = std::make_unique<fb::Attachment>();
            att->attach(testenv::serverPath(file), fb::ConnectParams{user(role), "pw" + suffix, role});
            return att;
        };
        {
            auto supervisor = login("SUPERVISOR");
            auto sysuser = login("SYSUSER");
            auto viewer = login("VIEWER");
            QVERIFY(RetentionRules::mayChange(*supervisor));
            QVERIFY(!RetentionRules::mayChange(*sysuser));
            QVERIFY(!RetentionRules::mayChange(*viewer));
            RetentionRules::write(*supervisor, {{"accident", 3}, {"person", 40}});
            const QMap<QString, int> set{{"accident", 3}, {"person", 40}};
            QCOMPARE(RetentionRules::read(*sysuser), set);
            for (fb::Attachment *other : {sysuser.get(), viewer.get()}) {
                for (const QMap<QString, int> &change :
                     {QMap<QString, int>{{"accident", 1}}, QMap<QString, int>{{"disease", 3}},
                      QMap<QString, int>{{"person", 0}}}) {
                    long code = 0;
                    try {
                        RetentionRules::write(*other, change);
                    } catch (const fb::Error &e) {
                        code = e.code();
                    }
                    QCOMPARE(code, fb::codes::noPermission);
                }
                QCOMPARE(RetentionRules::read(*other), set);
            }
            RetentionRules::write(*supervisor, {{"accident", 0}});
            QCOMPARE(RetentionRules::read(*viewer), (QMap<QString, int>{{"person", 40}}));
            for (auto *att : {supervisor.get(), sysuser.get(), viewer.get()})
                att->detach();
        }
        for (const char *role : roles) {
            try {
                run(QStringLiteral("DROP USER %1").arg(user(role)));
            } catch (const fb::Error &) {
            }
        }
        admin.dropDatabase();
    }
};

QTEST_GUILESS_MAIN(TstPersonalData)
#include "tst_personaldata.moc"
