// The subject access search and pack on a real database: one person named in every kind of
// record, beside a person with a similar name, and a surname mentioned in free text.
#include "CsvReader.h"
#include "DmFixture.h"
#include "PdfText.h"
#include "RunTool.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/Dataset.h"
#include "data/OutputFile.h"
#include "data/SubjectAccess.h"
#include "reports/SubjectAccessPack.h"
#include "reports/TRMod.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kJohn = QStringLiteral("John   Smith"); // a blank middle name is stored as one space
// The namesake's surname begins with "Smith", so matching by prefix would wrongly find him.
const QString kSimilar = QStringLiteral("John   Smithson");
const QString kOther = QStringLiteral("Jane   Doe");

// John Smith named once in every kind, by key or typed; his near namesake and Jane elsewhere.
void fill(DmFixture &f)
{
    // Each person gets a one-space middle name, and the tests expect the stored FULL_NAME to equal
    // the constants above.
    for (const auto &[fore, sur] : {std::pair{"John", "Smith"}, {"John", "Smithson"}, {"Jane", "Doe"}})
        f.insert("PERSON", {{"FORENAME", fore}, {"MIDDLE_NAME", " "}, {"SURNAME", sur}});
    // The notes begin with "=" to test the CSV formula guard. The next-of-kin "Mary Smith" sits in
    // his own record and must come out unchanged.
    f.exec("UPDATE PERSON SET NOTES = '=HYPERLINK(\"http://x\")', NOK1_NAME = 'Mary Smith' WHERE FULL_NAME = :K",
           {{"K", kJohn}});
    f.insert("SKILL", {{"SKILL_DESCRIPTION", "First Aid at Work"}});
    f.insert("PERSON_SKILL", {{"FULL_NAME", kJohn}, {"SKILL_DESCRIPTION", "First Aid at Work"}});

    // Accident 1 names him by key as author; "Smith slipped." is in a record already found, so it
    // is not listed as a mention.
    f.insert("ACCIDENT", {{"ACCIDENT_NBR", 1}, {"AUTHOR_NAME", kJohn}, {"DESCRIBE_WHAT_HAPPENED", "Smith slipped."}});
    f.insert("ACCIDENT", {{"ACCIDENT_NBR", 2}, {"AUTHOR_NAME", kOther}});
    // Injured persons are typed names: "John Smith" is found and "John Smithson" is not.
    f.insert("ACCIDENT_INJURED_PERSON", {{"ACCIDENT_NBR", 2}, {"PERSON_NAME", "John Smith"}});
    f.insert("ACCIDENT_INJURED_PERSON", {{"ACCIDENT_NBR", 2}, {"PERSON_NAME", "John Smithson"}});
    // Accident 3 names only the namesake; its lower-case "smith" in ADDITIONAL_INFORMATION is the
    // one accident mention, and "Smithson" in the description is not one.
    f.insert("ACCIDENT", {{"ACCIDENT_NBR", 3},
                          {"AUTHOR_NAME", kSimilar},
                          {"DESCRIBE_WHAT_HAPPENED", "Seen by Mr Smithson from the yard."},
                          {"ADDITIONAL_INFORMATION", "The witness, Mr smith, called the first aider."}});
    // "Smithsons" is not the word "Smith", so accident 4 appears nowhere in the pack.
    f.insert("ACCIDENT",
             {{"ACCIDENT_NBR", 4}, {"AUTHOR_NAME", kSimilar}, {"DESCRIBE_WHAT_HAPPENED", "Smithsons ladder"}});

    // Found despite the lower case; first aid 2 is found through the care provider key; first aid
    // 3 names the namesake only.
    f.insert("FIRST_AID_TREATMENT", {{"FA_NBR", 1}, {"PERSON_NAME", "john smith"}});
    f.insert("FIRST_AID_TREATMENT", {{"FA_NBR", 2}, {"PERSON_NAME", "Jane Doe"}, {"NAME_OF_CARE_PROVIDER", kJohn}});
    f.insert("FIRST_AID_TREATMENT", {{"FA_NBR", 3}, {"PERSON_NAME", "John Smithson"}});
    f.insert("CASE_OF_DISEASE", {{"COD_NBR", 1}, {"AUTHOR_NAME", kOther}, {"PERSON_NAME", kJohn}});
    // DSE 1 names him as user and DSE 2 as assessor; only equipment test 1 of the two tests is
    // his.
    f.insert("DSE_ASSESSMENT", {{"DSE_ASSESSMENT_NBR", 1}, {"DSE_USER_NAME", kJohn}});
    f.insert("DSE_ASSESSMENT", {{"DSE_ASSESSMENT_NBR", 2}, {"DSE_USER_NAME", kOther}, {"ASSESSOR_NAME", kJohn}});
    f.insert("EQUIPMENT", {{"EQUIPMENT_ID", "LADDER-1"}});
    f.insert("EQUIPMENT_TEST", {{"EQUIPMENT_TEST_NBR", 1}, {"EQUIPMENT_ID", "LADDER-1"}, {"TESTER_NAME", kJohn}});
    f.insert("EQUIPMENT_TEST", {{"EQUIPMENT_TEST_NBR", 2}, {"EQUIPMENT_ID", "LADDER-1"}, {"TESTER_NAME", kSimilar}});
    // Actions 1 and 3 name him by key, as owner and as person. Action 2's description holds his
    // name as text, so it counts as a mention, not a record.
    f.insert("ACTION_LIST", {{"ACTION_NBR", 1}, {"OWNER_NAME", kJohn}, {"ACTION_DESCRIPTION", "Fix the ladder"}});
    f.insert("ACTION_LIST",
             {{"ACTION_NBR", 2}, {"OWNER_NAME", kOther}, {"ACTION_DESCRIPTION", "FA: 1 John Smith 01/01/2020"}});
    f.insert("ACTION_LIST", {{"ACTION_NBR", 3}, {"OWNER_NAME", kOther}, {"PERSON_FULL_NAME", kJohn}});
}

// Returns a pointer into found.tables, valid only while found lives, or null when no table of that
// name was found.
const SubjectAccess::Rows *rowsOf(const SubjectAccess::Found &found, const QString &name)
{
    for (const SubjectAccess::Rows &r : found.tables)
        if (r.name == name) return &r;
    return nullptr;
}

// Keys in row order, as r.key() forms them, for example "John   Smith|First Aid at Work" for a
// skill row.
QStringList keysOf(const SubjectAccess::Rows &r)
{
    QStringList keys;
    for (int i = 0; i < r.rows.size(); ++i)
        keys << r.key(i);
    return keys;
}

// A file that cannot be opened yields the text "<missing>", so a comparison fails visibly instead
// of matching empty contents.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Fills a fixture database with the fill() records and checks the search, name resolution, the
// crvadmin sar command and a cancelled pack.
class TstSubjectAccess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // By key in the key columns, by the typed name (any case, blanks as one) in the typed ones;
    // never the namesake whose name begins the same.
    void findsThePersonInEveryKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("namedIn"); // of the first row
        QTest::newRow("person") << "person" << QStringList{kJohn} << QStringList{"FULL_NAME"};
        QTest::newRow("skills") << "person-skill" << QStringList{kJohn + "|First Aid at Work"}
                                << QStringList{"FULL_NAME"};
        QTest::newRow("accident author") << "accident" << QStringList{"1"} << QStringList{"AUTHOR_NAME"};
        QTest::newRow("injured person, typed")
            << "injured-person" << QStringList{"2|John Smith"} << QStringList{"PERSON_NAME"};
        QTest::newRow("first aid patient and first aider")
            << "first-aid" << QStringList{"1", "2"} << QStringList{"PERSON_NAME"};
        QTest::newRow("case of disease") << "disease" << QStringList{"1"} << QStringList{"PERSON_NAME"};
        QTest::newRow("DSE user and assessor")
            << "dse-assessment" << QStringList{"1", "2"} << QStringList{"DSE_USER_NAME"};
        QTest::newRow("equipment tester") << "equipment-test" << QStringList{"1"} << QStringList{"TESTER_NAME"};
        QTest::newRow("action owner and person") << "action" << QStringList{"1", "3"} << QStringList{"OWNER_NAME"};
    }
    // Each row uses a fresh fixture; the surname the search uses for mentions is the last part of
    // the key.
    void findsThePersonInEveryKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, namedIn);
        DmFixture f;
        fill(f);
        const SubjectAccess::Found found = SubjectAccess::find(f.dm->pFIBDatabase, kJohn);
        QCOMPARE(found.surname, QStringLiteral("Smith"));
        const SubjectAccess::Rows *r = rowsOf(found, kind);
        QVERIFY(r);
        QCOMPARE(keysOf(*r), keys);
        // namedIn holds, per row, the columns that name him; only the first row's are checked, so
        // for first aid only row 1's PERSON_NAME is compared.
        QCOMPARE(r->namedIn.first(), namedIn);
        // The whole row is there, not only the name.
        QVERIFY(r->columns.contains(QStringLiteral("CREATED_ON")));
    }

    // Free text that names the surname as a word, in records not already found by name, listed
    // apart; "Smithson" and "Smithsons" are not "Smith".
    void listsMentionsApart()
    {
        DmFixture f;
        fill(f);
        const SubjectAccess::Found found = SubjectAccess::find(f.dm->pFIBDatabase, kJohn);
        QStringList mentions;
        // Mentions are formatted as "kind key column"; accident 3 comes before action 2, and the
        // excerpt here is the whole short text.
        for (const SubjectAccess::Mention &m : found.mentions)
            mentions << m.kind->kind + " " + m.key + " " + m.column;
        QCOMPARE(mentions, (QStringList{"accident 3 ADDITIONAL_INFORMATION", "action 2 ACTION_DESCRIPTION"}));
        QCOMPARE(found.mentions.first().excerpt, QStringLiteral("The witness, Mr smith, called the first aider."));
    }

    void resolvesWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("why");
        // resolve() returns the person's key with nothing said, or an empty key with a reason,
        // which is checked only for how it begins.
        QTest::newRow("key as stored") << kJohn << kJohn << "";
        QTest::newRow("blanks as one") << "John Smith" << kJohn << "";
        QTest::newRow("any case") << " john SMITH " << kJohn << "";
        QTest::newRow("nobody") << "John Smit"
                                << ""
                                << "there is no person named John Smit";
        // No middle name at all and a blank one read the same.
        QTest::newRow("two alike") << "Ann Lee"
                                   << ""
                                   << "more than one person is named Ann Lee";
    }
    void resolvesWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, why);
        DmFixture f;
        fill(f);
        // Two Ann Lee persons, one with no middle name and one with a blank, so "Ann Lee" matches
        // both and resolves to neither.
        f.insert("PERSON", {{"FORENAME", "Ann"}, {"SURNAME", "Lee"}});
        f.insert("PERSON", {{"FORENAME", "Ann"}, {"MIDDLE_NAME", " "}, {"SURNAME", "Lee"}});
        QString said;
        QCOMPARE(SubjectAccess::resolve(f.dm->pFIBDatabase, typed, &said), key);
        QVERIFY2(why.isEmpty() ? said.isEmpty() : said.startsWith(why), qPrintable(said));
    }

    // crvadmin sar end to end: the PDF's cover lists every record and then the mentions, each
    // record's own report follows; a CSV per kind, formula-guarded; the attachment byte for byte.
    void crvadminWritesThePack()
    {
        DmFixture f;
        fill(f);
        // The explicit length of 17 keeps the embedded NUL; repeated, this gives 17000 bytes of
        // binary content that must survive byte for byte.
        const QByteArray scan = QByteArray("%PDF-1.4 scan\0\xff\r\n", 17).repeated(1000);
        // The colon and asterisk in the name come out as underscores in the pack's attachment
        // name.
        const QString source = m_dir.filePath(QStringLiteral("scan: 1*2.pdf"));
        QVERIFY(OutputFile::save(source, scan));
        const AttachmentKind *acc = AttachmentKinds::find(QStringLiteral("ACCIDENT"));
        Attachments::add(f.dm->pFIBDatabase, *acc, QStringLiteral("1"), source);
        // Accident 3 only mentions him: its file is not his to receive.
        Attachments::add(f.dm->pFIBDatabase, *acc, QStringLiteral("3"), source);
        // The fixture's own database path is read and the fixture detaches, so the separate tool
        // process opens the same file.
        const QString db = f.scalar("SELECT MON$DATABASE_NAME FROM MON$DATABASE").toString().trimmed();
        f.dm->detach();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool gets its own config folder, and QT_QPA_PLATFORM is removed from its
        // environment.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const QString out = m_dir.filePath(QStringLiteral("pack"));
        const testenv::ToolRun run = testenv::runTool(QStringLiteral("crvadmin"),
                                                      {"sar", "--db", db, "--person", "John Smith", "--out", out}, env);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // 12 records: person, skill, accident 1, injured in 2, first aid 1 and 2, disease, DSE 1
        // and 2, test 1, actions 1 and 3. The 2 mentions are accident 3 and action 2; the 1
        // attachment is accident 1's.
        static const QRegularExpression counts(QStringLiteral(
            "\n12 records name John Smith; 2 mentions to review before sending; \\d+ pages, 1 attachment\n$"));
        QVERIFY2(run.out.contains(counts), qPrintable(run.out));

        const QString pdf = QDir(out).filePath(QStringLiteral("subject-access.pdf"));
        const QString cover = pdftext::page(pdf, 1);
        for (const char *record : {"Person John Smith", "Accident No. 1", "Injured Person John Smith in Accident No. 2",
                                   "First Aid No. 1", "First Aid No. 2", "COD/F2508A No. 1", "DSE Assessment 1",
                                   "DSE Assessment 2", "Test No. 1", "Action 1", "Action 3", "First Aid at Work"})
            QVERIFY2(cover.contains(QLatin1String(record)), qPrintable(QString(record) + " not in: " + cover));
        // The review section follows the records heading, and accident 3 appears only after it.
        const qsizetype review = cover.indexOf(QLatin1String("to be reviewed before sending"));
        QVERIFY2(review > cover.indexOf(QLatin1String("Records that name John Smith (12)")), qPrintable(cover));
        QVERIFY(cover.indexOf(QLatin1String("Accident No. 3")) > review);
        QVERIFY(!cover.contains(QLatin1String("Smithson")));
        QVERIFY(!cover.contains(QLatin1String("Accident No. 4")));
        // Then the records' own reports, each once (accident 2 names him once as injured).
        QVERIFY(pdftext::pages(pdf) > 9);
        const QString all = pdftext::page(pdf);
        QVERIFY(all.contains(QLatin1String("First Aid Treatment")) || all.contains(QLatin1String("First Aid")));

        // The CSV starts with a byte order mark, and accident.csv holds only accident 1, since
        // accident 2 names him as injured person only.
        const testcsv::Table accidents = testcsv::read(bytesOf(QDir(out).filePath(QStringLiteral("accident.csv"))));
        QVERIFY2(accidents.problem.isEmpty(), qPrintable(accidents.problem));
        QVERIFY(accidents.byteOrderMark);
        QCOMPARE(testcsv::column(accidents, QStringLiteral("ACCIDENT_NBR")), QStringList{"1"});
        const testcsv::Table person = testcsv::read(bytesOf(QDir(out).filePath(QStringLiteral("person.csv"))));
        // The formula guard prefixes the "=" cell with an apostrophe; plain text is left alone.
        QCOMPARE(testcsv::column(person, QStringLiteral("NOTES")), QStringList{"'=HYPERLINK(\"http://x\")"});
        QCOMPARE(testcsv::column(person, QStringLiteral("NOK1_NAME")), QStringList{"Mary Smith"});
        const testcsv::Table mentions =
            testcsv::read(bytesOf(QDir(out).filePath(reports::SubjectAccessPack::kMentionsName)));
        // The mentions CSV keeps the mentions' order: accident 3, then action 2.
        QCOMPARE(testcsv::column(mentions, QStringLiteral("record")), (QStringList{"3", "2"}));

        const QStringList files = QDir(QDir(out).filePath(QStringLiteral("attachments"))).entryList(QDir::Files);
        // Attachment files are named by kind, key and cleaned source name; accident 3's copy is
        // absent.
        QCOMPARE(files, QStringList{"accident 1 - scan_ 1_2.pdf"});
        QCOMPARE(bytesOf(QDir(out).filePath(QStringLiteral("attachments/") + files.first())), scan);

        // A second pack never goes over the first; nobody's pack is not made.
        const testenv::ToolRun again = testenv::runTool(
            QStringLiteral("crvadmin"), {"sar", "--db", db, "--person", "John Smith", "--out", out}, env);
        // Exit code 2 refuses an output folder that is not empty; exit code 1 for an unknown
        // person, with no folder made.
        QCOMPARE(again.exitCode, 2);
        QVERIFY2(again.err.contains(QLatin1String("not an empty folder")), qPrintable(again.err));
        const QString none = m_dir.filePath(QStringLiteral("none"));
        const testenv::ToolRun nobody = testenv::runTool(
            QStringLiteral("crvadmin"), {"sar", "--db", db, "--person", "No Body", "--out", none}, env);
        QCOMPARE(nobody.exitCode, 1);
        QVERIFY2(nobody.err.contains(QLatin1String("there is no person named No Body")), qPrintable(nobody.err));
        QVERIFY(!QFileInfo::exists(none));
    }

    // A cancel part way leaves no file and no folder it made; the datasets stand where they were.
    void cancelLeavesNothing()
    {
        // The author of any one accident serves as the subject, and more than two records are
        // needed for a cancel part way.
        DmFixture f(true);
        const QString key = f.scalar("SELECT FIRST 1 AUTHOR_NAME FROM ACCIDENT").toString();
        QVERIFY(!key.isEmpty());
        const SubjectAccess::Found found = SubjectAccess::find(f.dm->pFIBDatabase, key);
        QVERIFY(found.recordCount() > 2);
        TRMod rm(*f.dm);
        const QString out = m_dir.filePath(QStringLiteral("cancelled"));
        int steps = 0;
        // The progress callback returns false to cancel; done < 3 first fails at step 3, so steps
        // ends at 3 and no output folder remains.
        const auto result = reports::SubjectAccessPack::write(rm, *f.dm, found, out, [&](int done, int) {
            steps = done;
            return done < 3;
        });
        QVERIFY(reports::SubjectAccessPack::cancelled(result));
        QCOMPARE(steps, 3);
        QVERIFY(!QFileInfo::exists(out));

        // Written whole when let run, into the same folder, and the lists put back on their rows.
        Dataset *accidents = rm.mainDataset(QStringLiteral("ppReportAcc"));
        rm.openDatasetsFor(QStringLiteral("ppReportAcc"));
        QVERIFY(accidents->last());
        const QVariant at = accidents->value(QStringLiteral("ACCIDENT_NBR"));
        // The result converts to true on success, error() holds the reason otherwise, and files
        // lists the names written.
        const auto whole = reports::SubjectAccessPack::write(rm, *f.dm, found, out);
        QVERIFY2(whole, qPrintable(whole.error()));
        QVERIFY(whole->files.contains(reports::SubjectAccessPack::kPdfName));
        QCOMPARE(accidents->value(QStringLiteral("ACCIDENT_NBR")), at);
    }
};

QTEST_MAIN(TstSubjectAccess)
#include "tst_subjectaccess.moc"
