// The report catalogue over real datasets: every list report and the organisation report
// rendered from a sample database and read back from the PDF.
#include "CatalogueDb.h"
#include "PdfText.h"
#include "ReportDb.h"

#include "data/Messages.h"
#include "data/TDMod.h"
#include "reports/ReportPreview.h"
#include "reports/ReportServices.h"
#include "reports/TRMod.h"
#include "reports/TRModRun.h"
#include "ui/main/WorkspaceDefs.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using catalogue::day;

namespace {

using Db = catalogue::ReportDb;

// The line of the text that holds all the parts, or an empty string.
QString lineWith(const QStringList &lines, const QStringList &parts)
{
    // Goes through the lines in order and returns the first one that contains every part. With an
    // empty parts list the first line matches, and with no lines the result is an empty string.
    // For example, parts {"a", "b"} over lines {"a x", "a b"} give "a b".
    for (const QString &l : lines) {
        // all starts true and stays true only while each part is found; once it is false, the &&
        // skips the remaining contains calls.
        bool all = true;
        for (const QString &p : parts)
            all = all && l.contains(p);
        // The first matching line wins, so a later line holding the same parts is never looked at.
        if (all) return l;
    }
    // An empty string means no line held all the parts, which is why callers test isEmpty() or
    // size().
    return {};
}

// Gives the index of the first line that contains part, or -1 when none does. Tests use it both to
// check that rows come in order and to check that a row is absent. For example, part "3 Fit" in
// lines {"Header", "3 Fit edge..."} gives 1.
int indexOf(const QStringList &lines, const QString &part)
{
    // The search goes front to back, so with repeated text only the earliest occurrence counts.
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(part)) return i;
    return -1;
}

// These are page sizes written as width x height in points, in the form they are compared against
// pdftext::info(out, "Page size"). Landscape A4 is the wider of the two A4 strings.
const QString landscapeA4 = QStringLiteral("842 x 595 pts (A4)");
const QString portraitA4 = QStringLiteral("595 x 842 pts (A4)");
const QString letter = QStringLiteral("612 x 792 pts (letter)");

} // namespace

// Renders catalogue reports to PDF files in a private temporary directory and reads the text back
// with the pdftext helpers. Messages::log shows what the user would have been told.
class TstCatalogue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // This is the shared demo database used by tests that need no extra rows. Tests that seed
    // their own records build a local Db instead, so the shared one stays unchanged.
    std::unique_ptr<Db> m_demo;
    // This is the file the print dialog hook writes to. While it is empty the hook returns false,
    // as if the user had cancelled the dialog.
    QString m_printTo;

    // Maps a name to a PDF path in the temporary directory; for example, "filtered" becomes
    // <tempdir>/filtered.pdf.
    QString pdf(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }

private slots:
    void initTestCase()
    {
        // Every output path and the config location live inside m_dir, so nothing can run without
        // it.
        QVERIFY(m_dir.isValid());
        // Points the XDG config location into the temporary directory so that settings written
        // during the run land there. It is set before the demo database is opened.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        m_demo = std::make_unique<Db>(catalogue::demoFile());
        // The print dialog answers "print to this PDF file"; nothing is opened in a viewer.
        reports::ReportServices &s = reports::ReportServices::instance();
        // The hook stands in for the user's print dialog: it prints to m_printTo as a PDF, or it
        // refuses when no target is set.
        s.printDialog = [this](QPrinter *printer, QWidget *) {
            if (m_printTo.isEmpty()) return false;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_printTo);
            return true;
        };
        // A no-op, so a produced file is never handed to an outside program.
        s.openFile = [](const QString &) {};
    }

    // Closes the shared database explicitly, while the temporary directory still exists.
    void cleanupTestCase() { m_demo.reset(); }

    void init()
    {
        // The script and the log are reset before each test, so Messages::log() counts only that
        // test's own messages.
        Messages::resetScript();
        Messages::clearLog();
        // With no print target, a test that does not ask for printing gets a cancelled dialog.
        m_printTo.clear();
    }

    // Title, headings and one row's values of each report, and its paper.
    void everyReportPrintsItsRows_data()
    {
        // Each row gives the catalogue name, the expected page size, texts that must appear
        // somewhere in the output, and parts that must appear together on a single line.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("row");

        QTest::newRow("outstanding actions")
            << "ppReportOutActions" << landscapeA4
            << QStringList{"Outstanding Actions", "Action No.", "Description", "Status", "To be completed", "Owner"}
            << QStringList{"4 Repair welding set earth lead", "On Hold", day(-2), "David Hughes"};
        QTest::newRow("outstanding risk assessments")
            << "ppReportOutRA" << landscapeA4
            << QStringList{"Outstanding Risk Assessments", "RA No.", "Name", "Next Review Date", "Status Date"}
            << QStringList{"2 Forklift Operations at the Loading Dock", day(335), "Draft", day(-30)};
        QTest::newRow("outstanding DSE")
            << "ppReportOutDSE" << landscapeA4
            << QStringList{"Outstanding DSE", "User Name", "Location Details", "Last Assessment",
                           "Equipment Id/Description", "Outstanding Problems", "Next Assessment Date", "Main Office",
                           "Desktop Computer", "Desk 3"}
            << QStringList{"Priya Patel", "Office", day(-350), "PC-001", "Yes", day(15)};
        QTest::newRow("outstanding equipment")
            << "ppReportOutEqpt" << landscapeA4
            << QStringList{"Outstanding Equipment", "Equipment Id/Description/Serial No.", "Location Details", "DSE",
                           "Next Test Date", "Welding Set", "MIG350-2219", "Fabrication Bay"}
            << QStringList{"WS-04", "Workshop", "No", "Failed Test", day(360)};
        QTest::newRow("outstanding skills")
            << "ppReportOutSkill" << landscapeA4
            << QStringList{"Outstanding Personnel Skills", "Skill", "Qualification Date", "Re-Qualification Date"}
            << QStringList{"Mark Anthony Reid", "Counterbalance Forklift", day(-1115), day(-20)};
        QTest::newRow("outstanding RIDDOR reports")
            << "ppReportOutRIDDOR" << landscapeA4
            << QStringList{"Outstanding RIDDOR Reports", "Accident No.", "Incident Date", "Category", "Report by",
                           "Days Left"}
            << QStringList{"1", day(-12), "Specified (major) injury", day(-2), "-2"};
        QTest::newRow("departments")
            << "ppReportDepList" << landscapeA4
            << QStringList{"Departments", "Department Name", "Telephone No.s", "Fax No.", "Responsible for Locations",
                           "Telephone No.", "Paint Shop 4412"}
            << QStringList{"Workshop", "023 9281 4410"};
        QTest::newRow("locations")
            << "ppReportLocList" << landscapeA4
            << QStringList{"Locations", "Location Name", "Department Name", "Telephone No",
                           "Associated Risk Assessments", "Next Review",
                           "2 Forklift Operations at the Loading Dock Draft " + day(-30)}
            << QStringList{"Loading Dock", "Warehouse", "4421"};
        QTest::newRow("personnel")
            << "ppReportPerList" << landscapeA4
            << QStringList{"Personnel", "Employee No.", "Appointment", "Contact Details", "Skills",
                           "Qualification Date", "Requalification Date", "e: sarah.collins@harbour-eng.example",
                           "Managing Safely Certificate " + day(-400)}
            << QStringList{"Sarah Jane Collins", "E1001", "Health and Safety Manager", "t: 023 9200 1111"};
        QTest::newRow("equipment")
            << "ppReportEqptList" << landscapeA4
            << QStringList{"Equipments", "Equipment Id", "Location", "Description", "DSE", "Next Test Date",
                           "NB5520-1187", "Manager's office"}
            << QStringList{"LT-002", "Office", "Laptop Computer", "In Use", day(200, "dd/MM/yyyy")};
        QTest::newRow("risk assessments")
            << "ppReportRAList" << landscapeA4
            << QStringList{"Risk Assessments", "RA No.", "Type", "Next Review Due", "Status Date"}
            << QStringList{"3 General Office Workstations", day(305), "Completed", day(-60)};
        QTest::newRow("actions")
            << "ppReportActList" << landscapeA4
            << QStringList{"Actions", "Action No.", "Description", "Status Date", "To be completed", "Owner"}
            << QStringList{"5 Book forklift refresher course", "Complete", day(-9), day(-7), "Sarah Jane Collins"};
        // Accidents is the only list report here that is printed in portrait A4.
        QTest::newRow("accidents")
            << "ppReportAccList" << portraitA4
            << QStringList{"Accidents", "Accident No.", "Authors Name", "Incident Date", "Incident Time",
                           "Injured Persons", "Helen Marsh", "Gary Nolan"}
            << QStringList{"1 Sarah Jane Collins", day(-12), "10:35"};
        QTest::newRow("cases of disease")
            << "ppReportCODList" << landscapeA4
            << QStringList{"F2508A", "F2508A No.", "Authors Name", "Persons Name", "Report Date"}
            << QStringList{"1 Sarah Jane Collins", "David Hughes", day(-20)};
        QTest::newRow("first aid")
            << "ppReportFAList" << landscapeA4
            << QStringList{"First Aid Treatment List", "Treatment No.", "Persons Name", "Care Provider",
                           "Treatment Date", "Treatment Time"}
            << QStringList{"2 Priya Patel", "Sarah Jane Collins", day(-3), "14:10"};
        QTest::newRow("DSE assessments")
            << "ppReportDSEAssList" << landscapeA4
            << QStringList{"Display Screen Equipment Assessments", "Assessment No./", "Date", "Equipment Id/",
                           "Location Details", "User", "Assessor", "Risk Status", "Next Assessment",
                           "Outstanding Problem", day(-350), "On-Line: No", "Attended Trg: Yes", "Recieved Info: Yes",
                           "Desk 3"}
            << QStringList{"1 PC-001", "Priya Patel", "Sarah Jane Collins", "Low", day(15), "Yes"};
        QTest::newRow("equipment tests")
            << "ppReportETList" << landscapeA4
            << QStringList{"Equipment Tests", "Test No./", "Equipment Id/", "Serial No.", "Location Details",
                           "Tester", "Result", day(-5) + " MIG350-2219"}
            << QStringList{"4 WS-04", "Workshop", "David Hughes", "Fail"};
        // The organisation report is on letter paper; its row checks that the label and the value
        // sit on the same line.
        QTest::newRow("organisation")
            << "ppReportOrg" << letter
            << QStringList{"Type of Work: Marine engineering and steel fabrication", "Address: Unit 4", "PO3 5TR",
                           "Telephone No.s 023 9281 4400", "Fax No. 023 9281 4401", "Web Site: www.harbour-eng.example",
                           "Emergency/Security No.s", "Police: 101", "Security: 023 9281 4499", "Notes:"}
            << QStringList{"Organisation Name:", "Harbour Engineering Ltd"};
    }

    void everyReportPrintsItsRows()
    {
        QFETCH(QString, name);
        QFETCH(QString, paper);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, row);

        // The datasets behind the report are opened before rendering.
        m_demo->openFor(name);
        const QString out = pdf(name);
        // The result is tested for truth and then read for its page count and for its noData flag.
        const auto rendered = m_demo->rm->renderPdf(name, out);
        QVERIFY(rendered);
        const int pages = rendered->pages;
        QVERIFY(!rendered->noData);
        // The page count the renderer reports must match the page count actually written to the
        // file.
        QCOMPARE(pdftext::pages(out), pages);
        QCOMPARE(pdftext::info(out, "Page size"), paper);

        const QString text = pdftext::page(out);
        // The full text must begin with the fixed heading; on failure the message prints the whole
        // text.
        QVERIFY2(text.startsWith("Corvane 2008"), qPrintable(text));
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + " not in: " + text));
        const QStringList lines = pdftext::lines(out);
        // The row's values must share one line, not merely appear somewhere in the text.
        QVERIFY2(!lineWith(lines, row).isEmpty(), qPrintable(row.join(" | ") + " not on one line of: " + text));
        // The frame: the organisation's name and the page count in every footer.
        QVERIFY(lineWith(lines, {"Harbour Engineering Ltd", QString("Page 1 of %1").arg(pages)}).size());
        // QCOMPARE against the list flag means the "Printed on" line must be absent for catalogue
        // entries that are not list reports.
        const bool list = TRMod::entry(name)->list;
        QCOMPARE(text.contains("Printed on: " + day(0)), list);
        // A successful render must leave no message behind.
        QVERIFY(Messages::log().isEmpty());
    }

    void filteredListPrintsOnlyItsRowsInThePanelsOrder()
    {
        m_demo->openFor("ppReportActList");
        Dataset *actions = m_demo->dm->pFIBDataSetAction;
        // The filter and the sort are applied as a panel would apply them; the report must print
        // only these rows, in this order.
        actions->setFilter("STATUS = 'Not Started'");
        actions->setFiltered(true);
        actions->sort("OWNER_NAME", true);
        // Row 1 is made current and its key is remembered, so the test can check afterwards that
        // rendering put the cursor back.
        QVERIFY(actions->setCurrentRow(1));
        const QVariant current = actions->value("ACTION_NBR");

        const QString out = pdf("filtered");
        QVERIFY(m_demo->rm->renderPdf("ppReportActList", out));
        const QStringList lines = pdftext::lines(out);
        const QStringList expected{"3 Fit edge stops to the cutting table", "6 Fit window blinds in the main office",
                                   "2 Repaint pedestrian walkways"};
        // previous starts at -1, so the first expected row may sit at any index. Each later row
        // must come strictly after the one before, and a missing row gives -1 and fails.
        int previous = -1;
        for (const QString &e : expected) {
            const int at = indexOf(lines, e);
            QVERIFY2(at > previous, qPrintable(e + " out of order in: " + lines.join('\n')));
            previous = at;
        }
        // These rows are removed by the filter and must not be printed at all.
        for (const char *hidden : {"Replace fume extraction filters", "Repair welding set earth lead",
                                      "Book forklift refresher course"})
            QVERIFY2(indexOf(lines, hidden) < 0, qPrintable(hidden));
        // The panel is where it was.
        QCOMPARE(actions->currentRow(), 1);
        QCOMPARE(actions->value("ACTION_NBR"), current);
        // The filter is removed because m_demo is shared with the other tests.
        actions->setFiltered(false);
    }

    // Each accident with its own injured persons; none, and no heading, for an accident without.
    void accidentsListPrintsEachAccidentsInjuredPersons()
    {
        // The two new accidents become numbers 2 and 3, and the third insert gives only accident 3
        // an injured person.
        Db db(catalogue::demoFile({"INSERT INTO ACCIDENT (AUTHOR_NAME, INCIDENT_DATE, INCIDENT_TIME) "
                                   "VALUES ('Tom   Baker', CURRENT_DATE - 2, TIME '08:15:00')",
                                   "INSERT INTO ACCIDENT (AUTHOR_NAME, INCIDENT_DATE, INCIDENT_TIME) "
                                   "VALUES ('Mark Anthony Reid', CURRENT_DATE - 1, TIME '16:05:00')",
                                   "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME) "
                                   "VALUES (3, 'Mark Anthony Reid')"}));
        db.openFor("ppReportAccList");
        Dataset *ar = db.dm->pFIBDataSetAR;
        Dataset *injured = db.dm->pFIBDataSetAccPer;
        // The window shows accident 1 (newest first: 3, 2, 1) with its second injured person.
        QVERIFY(ar->locate("ACCIDENT_NBR", 1));
        QCOMPARE(ar->currentRow(), 2);
        QCOMPARE(injured->rowCount(), 2);
        // The second injured person is made current, so the check at the end proves that the
        // detail cursor is restored too.
        QVERIFY(injured->setCurrentRow(1));

        const QString out = pdf("accidents");
        QVERIFY(db.rm->renderPdf("ppReportAccList", out));
        QStringList lines = pdftext::lines(out);
        const int first = indexOf(lines, "Incident Time");
        QVERIFY(first >= 0);
        // Keeps the lines after the "Incident Time" heading and drops the last line. For example,
        // with 12 lines and the heading at index 2, mid(3, 8) keeps indices 3 to 10.
        lines = lines.mid(first + 1, lines.size() - first - 2); // the body, without header and footer
        const QStringList expected{"3 Mark Anthony Reid " + day(-1) + " 16:05",
                                   "Injured Persons",
                                   "Mark Anthony Reid",
                                   "2 Tom Baker " + day(-2) + " 08:15",
                                   "1 Sarah Jane Collins " + day(-12) + " 10:35",
                                   "Injured Persons",
                                   "Helen Marsh",
                                   "Gary Nolan"};
        // An exact comparison: accident 2 has no injured persons, so neither its names nor an
        // "Injured Persons" heading may appear.
        QCOMPARE(lines, expected);
        // The window's accident and injured person are current again.
        QCOMPARE(ar->currentRow(), 2);
        QCOMPARE(ar->value("ACCIDENT_NBR").toInt(), 1);
        QCOMPARE(injured->rowCount(), 2);
        QCOMPARE(injured->currentRow(), 1);
    }

    // A sub-list that cannot be read ends the run after the error's one message, on the printer
    // as in a file, and the window keeps its accident.
    void databaseErrorEndsTheRun()
    {
        // One extra accident, which becomes number 2 and is current when the window opens.
        Db db(catalogue::demoFile({"INSERT INTO ACCIDENT (AUTHOR_NAME, INCIDENT_DATE, INCIDENT_TIME) "
                                   "VALUES ('Tom   Baker', CURRENT_DATE - 2, TIME '08:15:00')"}));
        db.openFor("ppReportAccList");
        Dataset *ar = db.dm->pFIBDataSetAR;
        Dataset *injured = db.dm->pFIBDataSetAccPer;
        // Accident 1's injured persons divide by zero when they are read.
        injured->close();
        // The appended condition divides by zero only for accident 1. Opening succeeds while
        // accident 2 is current, and the failure comes when the report reaches accident 1.
        injured->setSelectSql(injured->selectSql() + " AND 1 / (ACCIDENT_NBR - 1) IS NOT NULL");
        injured->open();
        QCOMPARE(ar->value("ACCIDENT_NBR").toInt(), 2);

        const QString out = pdf("unreadable");
        // The failed render returns false, leaves no file behind, and logs exactly one message, of
        // kind Error.
        QVERIFY(!db.rm->renderPdf("ppReportAccList", out));
        QVERIFY(!QFile::exists(out));
        QCOMPARE(Messages::log().size(), 1);
        QCOMPARE(Messages::log().first().kind, Messages::Kind::Error);
        // Row 0 is accident 2, so the window's accident is unchanged.
        QCOMPARE(ar->currentRow(), 0);
        QVERIFY(injured->isOpen());

        Messages::clearLog();
        // The print dialog hook now sends the printer run to a file, so the same error path is
        // taken for the printer.
        m_printTo = pdf("unreadable-printed");
        QVERIFY(!RunReport(*db.rm, "ppReportAccList", "Printer"));
        QCOMPARE(Messages::log().size(), 1);
        QCOMPARE(ar->currentRow(), 0);

        // The preview paints from inside its event loop, where the error must not escape.
        Messages::clearLog();
        // The timer fires once the modal preview's loop is running and closes it. If the error
        // ends the run before any preview opens, there is no modal widget and nothing happens.
        QTimer::singleShot(0, [] {
            if (QWidget *preview = QApplication::activeModalWidget()) preview->close();
        });
        // The screen run must also fail with exactly one message and leave the current row where
        // it was.
        QVERIFY(!RunReport(*db.rm, "ppReportAccList", "Screen"));
        QCOMPARE(Messages::log().size(), 1);
        QCOMPARE(ar->currentRow(), 0);
    }

    void pageCountIsKnownOnTheFirstPage()
    {
        // 60 seeded actions are added to the demo actions, and the list must fill three pages.
        Db db(catalogue::demoFile(catalogue::manyActions(60)));
        db.openFor("ppReportActList");
        const QString out = pdf("three-pages");
        const auto rendered = db.rm->renderPdf("ppReportActList", out);
        QVERIFY(rendered);
        const int pages = rendered->pages;
        QCOMPARE(pages, 3);
        QCOMPARE(pdftext::pages(out), 3);
        // "Page 1 of 3" on the first page shows that the total page count is known before the
        // first page is drawn.
        QVERIFY(pdftext::page(out, 1).contains("Page 1 of 3"));
        QVERIFY(pdftext::page(out, 3).contains("Page 3 of 3"));
        // 66 actions, newest first, each printed once.
        const QString all = pdftext::page(out);
        // With 66 actions, newest first, number 66 is the 60th seeded one and number 1 is a demo
        // action.
        QVERIFY(all.contains("66 Seeded action 60"));
        QVERIFY(all.contains("1 Replace fume extraction filters"));
        // Exactly 60 occurrences means no seeded row is repeated across a page break or left out.
        QCOMPARE(all.count("Seeded action"), 60);
    }

    void printingAnEmptyListGivesTheNoDataPage()
    {
        Db db(shelldb::copy(false, "empty"));
        db.openFor("ppReportPerList");
        // The empty copy has no personnel, so the report has no rows to print.
        QVERIFY(db.dm->pFIBDataSetPerson->isEmpty());
        m_printTo = pdf("no-data");
        // Printing an empty list still succeeds. It logs one OK-only message and writes a single
        // page that carries the title, the same text and the footer.
        QVERIFY(RunReport(*db.rm, "ppReportPerList", "Printer"));
        QCOMPARE(Messages::log().size(), 1);
        const Messages::Message m = Messages::log().first();
        QCOMPARE(m.title, QString("No Data Found"));
        QCOMPARE(m.text, QString("No data found for this report."));
        QCOMPARE(m.buttons, Messages::Buttons::Ok);
        QCOMPARE(pdftext::pages(m_printTo), 1);
        const QString text = pdftext::page(m_printTo, 1);
        QVERIFY2(text.contains("Personnel") && text.contains("No data found for this report.") &&
                     text.contains("Page 1 of 1"),
                 qPrintable(text));
    }

    void previewShowsTheWorkspacesList()
    {
        m_demo->openFor("ppReportETList");
        Dataset *tests = m_demo->dm->pFIBDataSetEqptTest;
        // Row 3 is made current so the test can check that previewing leaves the cursor there.
        QVERIFY(tests->setCurrentRow(3));
        int pages = -1;
        // Reads the page count from the preview and rejects it. If no preview of that type
        // appears, pages stays -1 and the comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto *preview = qobject_cast<reports::ReportPreview *>(QApplication::activeModalWidget())) {
                pages = preview->pageCount();
                preview->reject();
            }
        });
        // The report is chosen through the workspace definition's preview name, as the main window
        // would choose it.
        QVERIFY(RunReport(*m_demo->rm, WorkspaceDefs::workspace(Workspace::EquipmentTests)->previewReport, "Screen"));
        QCOMPARE(pages, 1);
        QCOMPARE(tests->currentRow(), 3);
        QVERIFY(Messages::log().isEmpty());
    }

    void unknownReportOrDeviceIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("message");
        // An unknown name on a valid device is refused with its own message.
        QTest::newRow("no such report") << "ppReportNothing" << "Printer" << "The report ppReportNothing is not available.";
        // A known report on a device other than "Screen" or "Printer" is refused with this
        // message.
        QTest::newRow("device") << "ppReportActList" << "Fax" << "Reports print on \"Screen\" or \"Printer\", not \"Fax\".";
    }

    void unknownReportOrDeviceIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, device);
        QFETCH(QString, message);
        m_printTo = pdf("refused");
        // Refusal returns false with exactly one message text. No file appears, even though a
        // print target is set.
        QVERIFY(!RunReport(*m_demo->rm, name, device));
        QCOMPARE(Messages::texts(), QStringList{message});
        QVERIFY(!QFile::exists(m_printTo));
    }

    void workspacesPrintTheirReports_data()
    {
        QTest::addColumn<Workspace::Code>("code");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("report");
        using namespace Workspace;
        // Maps each workspace code to the report expected for both devices; Home and the unused
        // code expect an empty name.
        const QList<std::pair<Code, QString>> table{{Organisation, "ppReportOrg"},
                                                    {Departments, "ppReportDepList"},
                                                    {Locations, "ppReportLocList"},
                                                    {Personnel, "ppReportPerList"},
                                                    {Equipment, "ppReportEqptList"},
                                                    {RiskAssessments, "ppReportRAList"},
                                                    {Actions, "ppReportActList"},
                                                    {AccidentReports, "ppReportAccList"},
                                                    {DiseaseReports, "ppReportCODList"},
                                                    {FirstAidReports, "ppReportFAList"},
                                                    {DSEAssessments, "ppReportDSEAssList"},
                                                    {OutActions, "ppReportOutActions"},
                                                    {OutRA, "ppReportOutRA"},
                                                    {OutDSE, "ppReportOutDSE"},
                                                    {OutEqpt, "ppReportOutEqpt"},
                                                    {OutSkills, "ppReportOutSkill"},
                                                    {OutRIDDOR, "ppReportOutRIDDOR"},
                                                    {Home, QString()},
                                                    {static_cast<Code>(13), QString()}}; // no workspace has this number
        // Each pair gives two rows, named "<code> <device>", that share the same expected report.
        for (const auto &[code, report] : table)
            for (const char *device : {"Screen", "Printer"})
                QTest::addRow("%d %s", int(code), device) << code << QString(device) << report;
        // Equipment Tests is added separately because its screen report and its printer report
        // differ.
        QTest::newRow("12 Screen") << Workspace::EquipmentTests << "Screen"
                                   << "ppReportETList";
        QTest::newRow("12 Printer") << Workspace::EquipmentTests << "Printer"
                                    << "ppReportET";
    }

    void workspacesPrintTheirReports()
    {
        QFETCH(Workspace::Code, code);
        QFETCH(QString, device);
        QFETCH(QString, report);
        const WorkspaceDef *w = WorkspaceDefs::workspace(code);
        // A null definition gives an empty string; otherwise "Printer" picks printReport and any
        // other device picks previewReport.
        const QString chosen = w ? (device == QLatin1String("Printer") ? w->printReport : w->previewReport) : QString();
        QCOMPARE(chosen, report);
        // What the main window asks for is in the catalogue.
        if (!chosen.isEmpty()) QVERIFY(TRMod::hasReport(chosen));
    }
};

// QTEST_MAIN creates the application object before running the slots, which the widgets and modal
// previews need.
QTEST_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
