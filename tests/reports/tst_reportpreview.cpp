/*
 * Drives the report engine's interactive paths end to end. A three-page list report runs to the
 * screen or the printer. Every dialog and file-open request is answered by lambdas installed on
 * the report services singleton. The lambdas record messages and opened paths into the test's
 * lists, and they read the PDF file names that the current test sets. init empties all four
 * fields, so nothing carries from one test to the next. While a modal preview runs, a zero-delay
 * timer reaches it as the active modal widget, reads and moves its page state, saves a PDF and
 * closes it; each PDF written is then read back with the pdftext helpers.
 */
#include "PdfText.h"

#include "reports/MemoryPipeline.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreferences.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRunner.h"
#include "reports/ReportServices.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace reports;

namespace {

// Builds a landscape list report whose single detail block breaks before itself, so each row
// starts a new page: three rows give the three pages the preview test expects, and the subject set
// here is checked later in each PDF's info.
ReportDef threePages()
{
    ReportDef def;
    def.name = QStringLiteral("ppReportTest");
    def.title = QStringLiteral("Test List");
    def.documentName = QStringLiteral("Report");
    def.subject = QStringLiteral("F2508");
    def.page.orientation = QPageLayout::Landscape;
    ReportFrame::applyList(def, {{"Name", {}, 0, 80}});
    def.detail.push_back(Block::of(Band(6, {field("NAME").at(0, 0, 80)})).breakBefore());
    return def;
}

// Gives rows whose NAME runs Name1, Name2, … up to n, counted from 1; an n of zero or less gives
// no rows.
std::vector<MemoryRow> names(int n)
{
    std::vector<MemoryRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.emplace_back(QVariantMap{{"NAME", QStringLiteral("Name%1").arg(i)}});
    return rows;
}

} // namespace

// The interactive side: the modal preview, the print path and the "No Data Found" message,
// with every dialog answered through the report services.
class TestReportPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each message the services showed, as title|text, in the order shown.
    QStringList m_messages;
    // Each path the services were asked to open.
    QStringList m_opened;
    // The file name the save dialog hands back.
    QString m_nextPdf;
    // The PDF the print dialog prints to; left empty, it makes the dialog cancel.
    QString m_printTo;

private slots:
    // XDG_CONFIG_HOME is pointed into the temporary folder before any service is used, so the
    // preference file the preview writes lands there; previewNavigatesAndSaves checks that by the
    // path's prefix.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        ReportServices &s = ReportServices::instance();
        s.message = [this](const QString &title, const QString &text) { m_messages << title + '|' + text; };
        s.pdfFileName = [this](const QString &, const QString &) { return m_nextPdf; };
        s.openFile = [this](const QString &path) { m_opened << path; };
        // The print dialog answers "print to this PDF file", or cancels without a file.
        s.printDialog = [this](QPrinter *printer, QWidget *) {
            if (m_printTo.isEmpty()) return false;
            // Printing to a PDF file lets the test read back what would have gone to paper.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_printTo);
            return true;
        };
    }

    // Runs before each test; clearing m_printTo here is what makes a test that sets nothing cancel
    // the print dialog.
    void init()
    {
        m_messages.clear();
        m_opened.clear();
        m_nextPdf.clear();
        m_printTo.clear();
    }

    void previewNavigatesAndSaves()
    {
        ReportDef def = threePages();
        MemoryPipeline rows(names(3));
        ReportData data;
        data.main = &rows;

        // Sentinels of -1 show, should the timer find no preview, that the checks below never ran,
        // rather than that they saw zero.
        int pages = -1;
        int outlineRows = -1;
        int outlineAfterLast = -1;
        bool saved = false;
        m_nextPdf = m_dir.filePath("saved.pdf");
        // The lambda must fire while run is still showing the modal preview, since the checks
        // after run expect the values it stores in these captured locals.
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
            if (!preview) return;
            pages = preview->pageCount();
            outlineRows = preview->outline()->count();
            // Pages count from 1 but outline rows from 0: page 3 selects row 2, and setting row 0
            // brings the preview back to page 1, which is checked together with the save.
            preview->setCurrentPage(3);
            outlineAfterLast = preview->outline()->currentRow();
            preview->outline()->setCurrentRow(0);
            saved = preview->savePdf() && preview->currentPage() == 1;
            // Rejecting ends the modal loop; run still returns true, as checked just below.
            preview->reject();
        });
        QVERIFY(ReportRunner::run(def, data, ReportDevice::Screen));
        QCOMPARE(pages, 3);
        QCOMPARE(outlineRows, 3);
        QCOMPARE(outlineAfterLast, 2);
        QVERIFY(saved);
        // The saved file is opened exactly once through the services, under the name the save
        // dialog gave.
        QCOMPARE(m_opened, QStringList{m_nextPdf});
        QCOMPARE(pdftext::pages(m_nextPdf), 3);
        QCOMPARE(pdftext::info(m_nextPdf, "Subject"), QString("F2508"));
        QVERIFY(pdftext::page(m_nextPdf, 1).contains("Page 1 of 3"));
        QVERIFY(m_messages.isEmpty());
        // The preview keeps its choices in the engine's preference file.
        QVERIFY(QFileInfo::exists(ReportPreferences::filePath()));
        QVERIFY(ReportPreferences::filePath().startsWith(m_dir.path()));
    }

    // With no rows, the printer run still succeeds: it shows the message once and prints a single
    // page carrying the same text, with the report's subject kept.
    void printingWithoutRowsShowsTheMessagePage()
    {
        ReportDef def = threePages();
        MemoryPipeline empty;
        ReportData data;
        data.main = &empty;
        m_printTo = m_dir.filePath("printed.pdf");
        QVERIFY(ReportRunner::run(def, data, ReportDevice::Printer));
        QCOMPARE(m_messages, QStringList{"No Data Found|No data found for this report."});
        QCOMPARE(pdftext::pages(m_printTo), 1);
        QVERIFY(pdftext::page(m_printTo, 1).contains("No data found for this report."));
        QCOMPARE(pdftext::info(m_printTo, "Subject"), QString("F2508"));
        // Printing to PDF also opens the file, as saving from the preview does.
        QCOMPARE(m_opened, QStringList{m_printTo});
    }

    // m_printTo stays empty from init, so the print dialog cancels: run returns false, and nothing
    // is opened or shown.
    void cancelledPrintDialogPrintsNothing()
    {
        ReportDef def = threePages();
        MemoryPipeline rows(names(2));
        ReportData data;
        data.main = &rows;
        QVERIFY(!ReportRunner::run(def, data, ReportDevice::Printer));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_messages.isEmpty());
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
