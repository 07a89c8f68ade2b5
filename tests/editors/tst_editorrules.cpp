// The editors' computations on their own: address joining, age, date checks, the action list
// statement, and the associated-record text of the action report (printed to a real PDF).
#include "TestEnv.h"
#include "reports/MemoryPipeline.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRenderer.h"
#include "reports/EditorReports.h"
#include "data/RecordRules.h"

#include <QProcess>
#include <QTest>

namespace {
// The map is captured by value, so the returned function can safely outlive the argument. A field
// that is not in the map reads as an invalid QVariant.
RecordRules::Values from(const QVariantMap &m)
{
    return [m](const QString &f) { return m.value(f); };
}

// Serves report values from one map. The two-argument overload ignores its first argument, so a
// value looks the same whichever source is named.
class Values : public reports::ReportValues
{
public:
    explicit Values(QVariantMap m) : m_m(std::move(m)) {}
    QVariant value(const QString &f) const override { return m_m.value(f); }
    QVariant value(const QString &, const QString &f) const override { return m_m.value(f); }

private:
    QVariantMap m_m;
};
} // namespace

class TstEditorRules : public QObject
{
    Q_OBJECT
private slots:
    // The parts are joined with ", " and empty parts are left out. As expected here, a street on
    // its own still ends with the separator, while no parts at all gives an empty string.
    void joinAddress_data()
    {
        QTest::addColumn<QVariantMap>("person");
        QTest::addColumn<QString>("address");
        QTest::newRow("street, town, postcode")
            << QVariantMap{{"STREET", "1 High St"}, {"POSTAL_TOWN", "Leeds"}, {"POSTAL_CODE", "LS1 1AA"}}
            << "1 High St, Leeds, LS1 1AA";
        QTest::newRow("street and postcode") << QVariantMap{{"STREET", "1 High St"}, {"POSTAL_CODE", "LS1 1AA"}}
                                             << "1 High St, LS1 1AA";
        QTest::newRow("all parts") << QVariantMap{{"PROPERTY_REFERENCE", "Unit 4"}, {"STREET", "Mill Lane"},
                                                  {"LOCALITY", "Ash"},     {"POSTAL_TOWN", "York"},
                                                  {"COUNTY", "N Yorks"},   {"POSTAL_CODE", "YO1"}}
                                   << "Unit 4, Mill Lane, Ash, York, N Yorks, YO1";
        // PERSON keeps empty texts: an empty string is as empty as NULL.
        QTest::newRow("empty strings") << QVariantMap{{"STREET", ""}, {"LOCALITY", QVariant()}, {"POSTAL_CODE", ""}}
                                       << "";
        QTest::newRow("no postcode") << QVariantMap{{"STREET", "Mill Lane"}} << "Mill Lane, ";
        QTest::newRow("nothing") << QVariantMap{} << "";
    }
    void joinAddress()
    {
        QFETCH(QVariantMap, person);
        QFETCH(QString, address);
        QCOMPARE(RecordRules::joinAddress(from(person)), address);
    }

    // "Today" is fixed at 15 June 2026 so the expected ages never depend on the clock. For
    // example, a birth on 16 June 1990 gives 36 years minus one, which is 35, because the birthday
    // has not yet come.
    void age_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age"); // -1: none
        const QDate today(2026, 6, 15);
        QTest::newRow("birthday today") << QDate(1990, 6, 15) << today << 36;
        QTest::newRow("birthday tomorrow") << QDate(1990, 6, 16) << today << 35;
        QTest::newRow("birthday yesterday") << QDate(1990, 6, 14) << today << 36;
        QTest::newRow("later month") << QDate(1990, 7, 1) << today << 35;
        QTest::newRow("earlier month, later day") << QDate(1990, 5, 31) << today << 36;
        // A 29 February birthday counts from 1 March in a year without a leap day: 25 on 28
        // February 2026, 26 on 1 March.
        QTest::newRow("leap day, not a leap year") << QDate(2000, 2, 29) << QDate(2026, 2, 28) << 25;
        QTest::newRow("leap day on 1 March") << QDate(2000, 2, 29) << QDate(2026, 3, 1) << 26;
        QTest::newRow("born today") << today << today << 0;
        // No date of birth, and a date after today, both yield no age. The test expects that as
        // -1.
        QTest::newRow("no date of birth") << QDate() << today << -1;
        QTest::newRow("born after today") << QDate(2027, 1, 1) << today << -1;
    }
    void age()
    {
        QFETCH(QDate, dob);
        QFETCH(QDate, today);
        QFETCH(int, age);
        const std::optional<int> got = RecordRules::ageOn(dob, today);
        // value_or maps "no age" to the -1 that the data rows use.
        QCOMPARE(got.value_or(-1), age);
    }

    // Only the date is compared, never the time. Today is neither future nor past even at
    // midnight, and yesterday is past even one second after midnight.
    void dateChecks_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("future");
        QTest::addColumn<bool>("past");
        QTest::newRow("today") << 0 << QTime(10, 0) << false << false;
        QTest::newRow("today at midnight") << 0 << QTime(0, 0) << false << false;
        QTest::newRow("tomorrow") << 1 << QTime(10, 0) << true << false;
        QTest::newRow("yesterday") << -1 << QTime(10, 0) << false << true;
        QTest::newRow("yesterday, just after midnight") << -1 << QTime(0, 0, 1) << false << true;
        QTest::newRow("last year") << -365 << QTime(10, 0) << false << true;
    }
    void dateChecks()
    {
        QFETCH(int, days);
        QFETCH(QTime, now);
        QFETCH(bool, future);
        QFETCH(bool, past);
        // The fixed date of 15 June 2026 is combined with each row's time of day. The chosen date
        // is offset only in days.
        const QDateTime at(QDate(2026, 6, 15), now);
        const QDate chosen = at.date().addDays(days);
        QCOMPARE(RecordRules::isFuture(chosen, at), future);
        QCOMPARE(RecordRules::isPast(chosen, at), past);
    }

    void actionListStatement()
    {
        // The base statement ends in a space, and each filter line is put after a line break.
        const QString base = "SELECT ACTION_NBR FROM ACTION_LIST WHERE FA_NBR = :FA_NBR ";
        // Filter 0 adds nothing between the base and the ORDER BY, so no empty line appears.
        QCOMPARE(RecordRules::actionListStatement(base, 0), base + "\n ORDER BY ACTION_NBR DESC;");
        QCOMPARE(RecordRules::actionListStatement(base, 1),
                 base + "\nand STATUS <> 'Complete'\n ORDER BY ACTION_NBR DESC;");
        // The order of the items is the index that actionFilterLine takes. Items 0 and 1 are
        // special: 1 excludes Complete.
        const QStringList items = RecordRules::actionFilterItems();
        QCOMPARE(items, (QStringList{"All", "Outstanding", "Complete", "Not Started", "In Progress", "On Hold"}));
        // From index 2 on, each item's own text becomes an equality test on STATUS. For example,
        // index 4 gives "and STATUS = 'In Progress'".
        for (int i = 2; i < items.size(); ++i)
            QCOMPARE(RecordRules::actionFilterLine(i), QString("and STATUS = '%1'").arg(items.at(i)));
    }

    // Each type is followed by the values that name its record. Types match only in the listed
    // letter case: "rah" and "XYZ" give the type alone, and an empty type gives an empty line.
    void associatedRecordText_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("line");
        QTest::newRow("RAH") << "RAH" << "RAH 12 Noise";
        QTest::newRow("RA") << "RA" << "RA 7";
        QTest::newRow("LOC") << "LOC" << "LOC Depot";
        QTest::newRow("PER") << "PER" << "PER Ann Lee";
        QTest::newRow("EQP") << "EQP" << "EQP PC-01";
        QTest::newRow("DSE") << "DSE" << "DSE 3";
        QTest::newRow("ET") << "ET" << "ET 4";
        QTest::newRow("AR") << "AR" << "AR 5";
        QTest::newRow("FA") << "FA" << "FA 6";
        QTest::newRow("COD") << "COD" << "COD 8";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("other letter case") << "rah" << "rah";
        QTest::newRow("unknown") << "XYZ" << "XYZ";
    }
    void associatedRecordText()
    {
        QFETCH(QString, type);
        QFETCH(QString, line);
        // One map holds the key fields of every type, so each row proves that its type picks only
        // its own fields.
        const QVariantMap action{{"ASSOCIATED_RECORD_TYPE", type}, {"RA_NBR", 7},           {"RA_HAZ_RA_NBR", 12},
                                 {"RA_HAZ_HAZ_DESCRIPTION", "Noise"}, {"LOCATION_NAME", "Depot"},
                                 {"PERSON_FULL_NAME", "Ann Lee"}, {"EQUIPMENT_ID", "PC-01"}, {"DSE_ASSESSMENT_NBR", 3},
                                 {"EQUIPMENT_TEST_NBR", 4},   {"ACCIDENT_NBR", 5},       {"FA_NBR", 6},
                                 {"COD_NBR", 8}};
        QCOMPARE(EditorReports::associatedRecordLine(Values(action)), line);
        // The editor's identifier: the same text, and nothing for a type that names no record.
        const auto id = RecordRules::associatedRecordText(type, from(action));
        // The editor's identifier exists exactly when the report line has a space, that is, when
        // the type named a record. "RAH 12 Noise" has one; "XYZ" and "" have none.
        QCOMPARE(id.has_value(), line.contains(' '));
    }

    // An action with no associated type still prints the caption. What follows it is empty.
    void actionReportPrintsTheAssociatedRecord_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("RAH") << "RAH" << "Action is associated to: RAH 12 Noise";
        QTest::newRow("none") << "" << "Action is associated to:";
    }
    void actionReportPrintsTheAssociatedRecord()
    {
        QFETCH(QString, type);
        QFETCH(QString, expected);
        // The action row is served from memory, so no database is needed. The organisation name
        // reaches the report through the pipeline registered under the frame's organisation name.
        reports::MemoryPipeline action({reports::MemoryRow(QVariantMap{
            {"ACTION_NBR", 41}, {"ACTION_DESCRIPTION", "Fit ear defenders"}, {"ACTION_CATEGORY", "Safety"},
            {"PRIORITY", "High"}, {"ACTION_TO_BE_TAKEN", "Issue and fit."}, {"COMPLETE_BY_DATE", QDate(2026, 5, 4)},
            {"OWNER_NAME", "Ann Lee"}, {"STATUS", "Not Started"}, {"STATUS_DATE", QDate(2026, 4, 1)},
            {"ASSOCIATED_RECORD_TYPE", type}, {"RA_HAZ_RA_NBR", 12}, {"RA_HAZ_HAZ_DESCRIPTION", "Noise"},
            {"NOTES", "See the survey."}})});
        reports::MemoryPipeline org({reports::MemoryRow(QVariantMap{{"ORG_NAME", "Acme Works"}})});
        reports::ReportData data;
        data.main = &action;
        data.named.insert(reports::ReportFrame::orgPipeline(), &org);
        // The hash of the type keeps the PDF names of the two rows apart.
        const QString pdf = QDir(testenv::tempDir()).filePath("act-" + QString::number(qHash(type)) + ".pdf");
        // The real report definition is rendered. pdftotext then extracts its text, writing to
        // stdout ("-"), and -layout keeps each printed line on one line.
        QVERIFY(reports::ReportRenderer(EditorReports::ppReportAct(), data).writePdf(pdf));
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        // Up to 60 seconds are allowed for the extraction to finish.
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QFile::remove(pdf);
        QStringList lines;
        // Each line is simplified so layout padding collapses to single spaces; a caption followed
        // by an empty value then reads as the caption alone.
        for (const QString &l : text.split('\n'))
            lines << l.simplified();
        QVERIFY2(lines.contains(expected), qPrintable(text));
        const QString flat = text.simplified();
        QVERIFY2(flat.contains("Action: Fit ear defenders"), qPrintable(text));
        // 4 May 2026 is printed as "04 May 2026": a two-digit day and the full month name.
        QVERIFY(flat.contains("To be completed by: 04 May 2026"));
        QVERIFY(flat.contains("Acme Works"));
    }

    // Every listed lookup report must resolve to a definition with the same name and at least one
    // detail entry. An unknown name returns a definition whose name is empty.
    void lookupListReports()
    {
        for (const QString &name : EditorReports::lookupListReports()) {
            const reports::ReportDef def = EditorReports::lookupListReport(name);
            QCOMPARE(def.name, name);
            QVERIFY(!def.detail.empty());
        }
        QVERIFY(EditorReports::lookupListReport("ppReportNone").name.isEmpty());
    }
};

// Creates the application object and runs every private slot as a test function.
QTEST_MAIN(TstEditorRules)
#include "tst_editorrules.moc"
