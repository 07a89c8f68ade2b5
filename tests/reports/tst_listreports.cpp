/*
 * Checks the list report layouts by rendering each one to a PDF in a temporary folder and reading
 * the text back. The anonymous helpers build a sample row from a band's element tree, giving each
 * bound field a date, a time, a "Yes" or a numbered string. The private render method gives every
 * report the same organisation pipeline and a fixed print time, so footers and titles can be
 * matched exactly. The slots then check the catalogue, each layout's page size, title, headings
 * and values, the print time in the personnel footer, injured persons under each accident, and the
 * empty-data page.
 */
#include "PdfText.h"

#include "reports/ListReports.h"
#include "reports/MemoryPipeline.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRenderer.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;

namespace {

// Fills row with a value for every field bound in e and its children, depth first. Fields of the
// same name share one entry, so a later element overwrites the earlier value.
void collect(const ReportElement &e, QVariantMap &row)
{
    for (const ReportElement &child : e.children)
        collect(child, row);
    // Elements with no field, such as labels and lines, add nothing.
    if (e.field.isEmpty()) return;
    // A format containing 'y' is checked first, so a format holding both 'y' and 'n' gets the
    // date. The string case numbers values by the map size before inserting: the first string
    // field in an empty map gets "v0", and with two entries already in the map the next one gets
    // "v2".
    if (e.format.contains(u'y'))
        row.insert(e.field, QDate(2008, 3, 5));
    else if (e.format.contains(u'n'))
        row.insert(e.field, QTime(9, 4));
    else if (e.kind == ElementKind::CheckBox)
        row.insert(e.field, QStringLiteral("Yes"));
    else
        row.insert(e.field, QStringLiteral("v%1").arg(row.size()));
}

// A row that fills every field the band shows with a short value.
QVariantMap rowFor(const Band &band)
{
    QVariantMap row;
    for (const ReportElement &e : band.elements)
        collect(e, row);
    return row;
}

} // namespace

// Renders report definitions to PDFs in one temporary directory, which is removed with the test
// object.
class TestListReports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the PDF path, or an empty string when writePdf fails. The organisation pipeline
    // lives on this stack frame, so it is only valid for the renderer built here.
    QString render(const ReportDef &def, ReportPipeline *main)
    {
        // Shared across all calls, so two renders of the same report still get different file
        // names.
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("%1-%2.pdf").arg(def.name).arg(++n));
        MemoryPipeline org({MemoryRow(QVariantMap{{"ORG_NAME", "Acme Works"}})});
        ReportData data;
        data.main = main;
        // Attached under the frame's organisation pipeline name; the Org report's expected title
        // "Acme Works" comes from here and from the main row.
        data.named.insert(ReportFrame::orgPipeline(), &org);
        // Fixed so the footer can be matched exactly: "05 Mar 2008" in every layout and "14:07:09"
        // in the personnel footer.
        data.printTime = QDateTime(QDate(2008, 3, 5), QTime(14, 7, 9));
        return ReportRenderer(def, data).writePdf(path) ? path : QString();
    }

private slots:
    void catalogue()
    {
        // An unknown name gives a definition with an empty name rather than failing.
        QCOMPARE(ListReports::names().size(), 18); // the 17 lists and the RIDDOR list
        QVERIFY(ListReports::definition("ppReportNothing").name.isEmpty());
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QStringList>("headings");
        // Page sizes are matched as the width x height prefix of the PDF's page size, in points;
        // only the accidents list is portrait and the Org report uses a different size.
        const QString landscape = QStringLiteral("842 x 595");
        QTest::newRow("OutActions") << "ppReportOutActions"
                                    << "Outstanding Actions" << landscape
                                    << QStringList{"Action No.", "Description", "Status", "To be completed", "Owner"};
        QTest::newRow("OutRA") << "ppReportOutRA"
                               << "Outstanding Risk Assessments" << landscape
                               << QStringList{"RA No.", "Name", "Next Review Date", "Status", "Status Date"};
        QTest::newRow("OutDSE") << "ppReportOutDSE"
                                << "Outstanding DSE" << landscape << QStringList{"User Name",
                                                                                 "Location Details",
                                                                                 "Last Assessment",
                                                                                 "Equipment Id/Description",
                                                                                 "Outstanding Problems",
                                                                                 "Next Assessment Date"};
        QTest::newRow("OutEqpt") << "ppReportOutEqpt"
                                 << "Outstanding Equipment" << landscape
                                 << QStringList{"Equipment Id/Description/Serial No.", "Location Details", "DSE",
                                                "Status", "Next Test Date"};
        QTest::newRow("OutSkill") << "ppReportOutSkill"
                                  << "Outstanding Personnel Skills" << landscape
                                  << QStringList{"Name", "Skill", "Qualification Date", "Re-Qualification Date"};
        QTest::newRow("OutRIDDOR") << "ppReportOutRIDDOR"
                                   << "Outstanding RIDDOR Reports" << landscape
                                   << QStringList{"Accident No.", "Incident Date", "Category",
                                                  "Notify",       "Report by",     "Days Left"};
        QTest::newRow("DepList") << "ppReportDepList"
                                 << "Departments" << landscape
                                 << QStringList{"Department Name", "Telephone No.s", "Fax No."};
        QTest::newRow("LocList") << "ppReportLocList"
                                 << "Locations" << landscape
                                 << QStringList{"Location Name", "Department Name", "Telephone No"};
        QTest::newRow("PerList") << "ppReportPerList"
                                 << "Personnel" << landscape
                                 << QStringList{"Name", "Employee No.", "Appointment", "Contact Details", "t:", "e:"};
        QTest::newRow("EqptList") << "ppReportEqptList"
                                  << "Equipments" << landscape
                                  << QStringList{"Equipment Id", "Location", "Description",
                                                 "DSE",          "Status",   "Next Test Date"};
        QTest::newRow("RAList") << "ppReportRAList"
                                << "Risk Assessments" << landscape
                                << QStringList{"RA No.", "Type", "Name", "Next Review Due", "Status", "Status Date"};
        QTest::newRow("ActList") << "ppReportActList"
                                 << "Actions" << landscape << QStringList{"Action No.",  "Description",     "Status",
                                                                          "Status Date", "To be completed", "Owner"};
        QTest::newRow("AccList") << "ppReportAccList"
                                 << "Accidents"
                                 << "595 x 842"
                                 << QStringList{"Accident No.", "Authors Name", "Incident Date", "Incident Time",
                                                "09:04"};
        QTest::newRow("CODList") << "ppReportCODList"
                                 << "F2508A" << landscape
                                 << QStringList{"F2508A No.", "Authors Name", "Persons Name", "Report Date"};
        QTest::newRow("FAList") << "ppReportFAList"
                                << "First Aid Treatment List" << landscape
                                << QStringList{"Treatment No.",  "Persons Name",   "Care Provider",
                                               "Treatment Date", "Treatment Time", "9:04"};
        QTest::newRow("DSEAssList") << "ppReportDSEAssList"
                                    << "Display Screen Equipment Assessments" << landscape
                                    << QStringList{"Assessment No./",
                                                   "Date",
                                                   "Equipment Id/",
                                                   "Location Details",
                                                   "User",
                                                   "On-Line:",
                                                   "Attended Trg:",
                                                   "Recieved Info:",
                                                   "Assessor",
                                                   "Risk Status",
                                                   "Next Assessment",
                                                   "Outstanding Problem"};
        QTest::newRow("ETList") << "ppReportETList"
                                << "Equipment Tests" << landscape
                                << QStringList{"Test No./",        "Date",   "Equipment Id/", "Serial No.",
                                               "Location Details", "Tester", "Result"};
        QTest::newRow("Org") << "ppReportOrg"
                             << "Acme Works"
                             << "612 x 792"
                             << QStringList{"Organisation Name:", "Address:", "Emergency/Security No.s", "Notes:"};
    }

    // Every layout prints its title, its headings in full (nothing cut short) and its values.
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, pageSize);
        QFETCH(QStringList, headings);
        const ReportDef def = ListReports::definition(name);
        QCOMPARE(def.name, name);
        // Only the first detail band supplies values, so fields found only in nested bands are
        // left out of the row.
        QVariantMap values = rowFor(def.detail.front().band);
        // The Org report shows the organisation name from the main row as well.
        if (name == "ppReportOrg") values.insert("ORG_NAME", "Acme Works");
        // Two identical rows check that repeated detail still fits on one page.
        MemoryPipeline rows({MemoryRow(values), MemoryRow(values)});
        const QString pdf = render(def, &rows);
        QVERIFY(pdftext::info(pdf, "Page size").startsWith(pageSize));
        const QString text = pdftext::page(pdf);
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY(text.contains("Corvane 2008"));
        QVERIFY(text.contains("Page 1 of 1"));
        // U+2026 is the ellipsis character; its absence means no heading or value was cut short.
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
        for (const QString &h : headings)
            QVERIFY2(text.contains(h), qPrintable(h + " in " + text));
        // Only the numbered "v" strings are checked, because dates, times and "Yes" are printed in
        // formats that differ from their stored values.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.value().typeId() == QMetaType::QString && it.value().toString().startsWith('v'))
                QVERIFY2(text.contains(it.value().toString()), qPrintable(it.key()));
        // The Org layout is left out of this footer check.
        if (name != "ppReportOrg") QVERIFY(text.contains("Printed on: 05 Mar 2008"));
    }

    void personnelFooterPrintsSeconds()
    {
        // The row fills only FULL_NAME; the footer still prints the full time from render's fixed
        // print time.
        ReportDef def = ListReports::definition("ppReportPerList");
        MemoryPipeline rows({MemoryRow({{"FULL_NAME", "Ann Smith"}})});
        QVERIFY(pdftext::page(render(def, &rows)).contains("Printed on: 05 Mar 2008 14:07:09"));
    }

    // The accidents list prints each accident's injured persons under it; none, no heading.
    void accidentsWithInjuredPersons()
    {
        const ReportDef def = ListReports::definition("ppReportAccList");
        // The accidents list must declare exactly one detail pipeline, the injured persons.
        QCOMPARE(ListReports::detailPipelines(def), QStringList{"ppDBPipelineAccIPer"});
        std::vector<MemoryRow> accidents;
        // Accidents are added as 3, 2, 1; the expected lines keep that order, so the report must
        // follow pipeline order and not sort by number.
        for (int i = 3; i >= 1; --i)
            accidents.emplace_back(
                QVariantMap{{"ACCIDENT_NBR", i}, {"AUTHOR_NAME", QStringLiteral("Author%1").arg(i)}});
        // Accident 3 gets two persons, accident 1 gets one, and accident 2 gets none, which checks
        // that an accident with no persons prints no "Injured Persons" heading.
        accidents[0].withDetail("ppDBPipelineAccIPer",
                                {MemoryRow({{"PERSON_NAME", "Ann Smith"}}), MemoryRow({{"PERSON_NAME", "Bob Jones"}})});
        accidents[2].withDetail("ppDBPipelineAccIPer", {MemoryRow({{"PERSON_NAME", "Cat Brown"}})});
        MemoryPipeline rows(accidents);
        QStringList lines =
            pdftext::lines(render(def, &rows)).filter(QRegularExpression("^\\d Author|Injured|Ann|Bob|Cat"));
        const QStringList expected{"3 Author3", "Injured Persons", "Ann Smith",       "Bob Jones",
                                   "2 Author2", "1 Author1",       "Injured Persons", "Cat Brown"};
        QCOMPARE(lines, expected);
    }

    void emptyPersonnelList()
    {
        // A pipeline with no rows must still give a single page that carries the no-data message.
        MemoryPipeline none;
        const QString pdf = render(ListReports::definition("ppReportPerList"), &none);
        QCOMPARE(pdftext::pages(pdf), 1);
        QVERIFY(pdftext::page(pdf).contains("No data found for this report."));
    }
};

// Runs every private slot in declaration order, with layout once per row of layout_data.
QTEST_MAIN(TestListReports)
#include "tst_listreports.moc"
