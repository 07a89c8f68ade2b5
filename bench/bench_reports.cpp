/*
 * Measures the actions list report of 10,000 in-memory actions four ways: through the report
 * engine into a PDF, through its layout pass alone, as a floor that draws the same preformatted
 * cells straight onto QPdfWriter, and as an HTML table printed by QTextDocument. All four take
 * their rows from actions(), which builds them once. The floor borrows the report's page count
 * from a layout pass so that both pay the same per-page cost. Each benchmark writes into its own
 * temporary directory and reports pages, rows or PDF size as counters.
 */
#include "reports/ListReports.h"
#include "reports/MemoryPipeline.h"
#include "reports/ReportFormat.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRenderer.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

using namespace reports;

namespace {

// The number of action rows every benchmark here renders.
constexpr int actionCount = 10000;

// Actions as the actions list shows them: newest first, descriptions of mixed length.
const std::vector<MemoryRow> &actions()
{
    // Built on the first call and reused by every later call.
    static const std::vector<MemoryRow> rows = [] {
        static const char *statuses[] = {"Not Started", "In Progress", "Complete", "On Hold"};
        static const char *owners[] = {"Ann Smith", "Robert Jones", "Catherine Brown", "David Green"};
        std::vector<MemoryRow> out;
        out.reserve(actionCount);
        const QDate base(2008, 1, 1);
        // Counting down puts the highest number first. For i = 10000, the status is statuses[0]
        // and the status date is the base plus 145 days (10000 mod 365). The completion date is
        // the base plus 30 days, since 10000 mod 400 is 0. Every tenth description gets the long
        // tail.
        for (int i = actionCount; i >= 1; --i) {
            QString description = QStringLiteral("Replace the guard on machine %1 in the workshop").arg(i);
            if (i % 10 == 0)
                description += QStringLiteral(" and record the inspection in the maintenance log before the next shift "
                                              "starts, with the supervisor's signature");
            out.emplace_back(QVariantMap{{"ACTION_NBR", i},
                                         {"ACTION_DESCRIPTION", description},
                                         {"STATUS", statuses[i % 4]},
                                         {"STATUS_DATE", base.addDays(i % 365)},
                                         {"COMPLETE_BY_DATE", base.addDays(30 + i % 400)},
                                         {"OWNER_NAME", owners[i % 4]}});
        }
        return out;
    }();
    return rows;
}

// Builds the same rows as one HTML table, reserving about 300 characters per row. Descriptions are
// HTML-escaped and the dates are formatted through ReportFormat, like the floor's cells.
QString htmlTable()
{
    const QString date = QStringLiteral("dd mmm yyyy");
    QString html;
    html.reserve(actionCount * 300);
    html += QStringLiteral("<html><body style=\"font-family: Arial; font-size: 10pt\">"
                           "<h2 style=\"color: blue\">Actions</h2><table width=\"100%\" cellspacing=\"0\">"
                           "<thead><tr style=\"color: #3366FF\"><th>Action No.</th><th>Description</th><th>Status</th>"
                           "<th>Status Date</th><th>To be completed</th><th>Owner</th></tr></thead><tbody>");
    for (const MemoryRow &row : actions()) {
        const QVariantMap &v = row.values;
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>")
                    .arg(v.value("ACTION_NBR").toString(), v.value("ACTION_DESCRIPTION").toString().toHtmlEscaped(),
                         v.value("STATUS").toString(), ReportFormat::format(v.value("STATUS_DATE"), date),
                         ReportFormat::format(v.value("COMPLETE_BY_DATE"), date), v.value("OWNER_NAME").toString());
    }
    html += QStringLiteral("</tbody></table></body></html>");
    return html;
}

// The actions list report of 10,000 actions through the layout engine into a PDF file.
void BM_ListReportPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("actions.pdf"));
    const ReportDef def = ListReports::definition(QStringLiteral("ppReportActList"));
    MemoryPipeline rows(actions());
    // A single-row pipeline registered under the frame's organisation pipeline name, so the report
    // frame has an organisation row to read.
    MemoryPipeline org({MemoryRow(QVariantMap{{"ORG_NAME", "Acme Works"}})});
    ReportData data;
    data.main = &rows;
    data.named.insert(ReportFrame::orgPipeline(), &org);
    int pages = 0;
    for (auto _ : state) {
        // A new renderer each iteration. Every iteration overwrites the same path.
        const auto written = ReportRenderer(def, data).writePdf(path);
        if (!written) state.SkipWithError("PDF not written");
        else pages = written->pages;
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = actionCount;
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_ListReportPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under the list report: the same cells' texts, formatted beforehand, drawn one call
// each at fixed positions of the report's page and font onto QPdfWriter, on as many pages. No
// wrapping, no measuring, no headings: what is left is the painter's and the PDF writer's cost.
void BM_PdfFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("floor.pdf"));
    const ReportDef def = ListReports::definition(QStringLiteral("ppReportActList"));
    const QString date = QStringLiteral("dd mmm yyyy");
    const char *const fields[] = {"ACTION_NBR", "ACTION_DESCRIPTION", "STATUS", "STATUS_DATE", "COMPLETE_BY_DATE",
                                  "OWNER_NAME"};
    const QString formats[] = {{}, {}, {}, date, date, {}};
    // The left edge of each of the six columns, in field order.
    const double columnLeft[] = {0, 22, 145, 178, 212, 246}; // mm, as the report's columns
    // Formatted before timing into one flat vector of six cells per row, so cell i + c is field c
    // of a row.
    std::vector<QString> cells;
    cells.reserve(actions().size() * std::size(fields));
    for (const MemoryRow &row : actions())
        for (size_t c = 0; c < std::size(fields); ++c)
            cells.push_back(ReportFormat::format(row.values.value(QLatin1String(fields[c])), formats[c]));

    // As many pages as the report prints, so that both pay the same per-page cost.
    int reportPages = 0;
    {
        MemoryPipeline rows(actions());
        ReportData data;
        data.main = &rows;
        // A throwaway writer at the floor's resolution, used only to measure how many pages the
        // report lays out.
        QPdfWriter sizing(dir.filePath(QStringLiteral("unused.pdf")));
        sizing.setResolution(1200);
        reportPages = ReportRenderer(def, data).layout(&sizing).pageCount();
    }
    // Ceiling division: for example, 10,000 rows on 243 pages gives 42 rows a page, and 42 × 243 =
    // 10,206 covers every row.
    const int rowsPerPage = (actionCount + reportPages - 1) / reportPages;
    // Spreads the rows of one page evenly over the page body's height.
    const double rowHeight = def.page.bodySize().height() / rowsPerPage; // mm
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(def.page.layout());
        // At 1,200 dots per inch this is about 47.24 dots per millimetre.
        const double dotsPerMm = writer.resolution() / 25.4;
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Arial"), 10));
        // Adding the ascent turns each line's top into the baseline drawText expects, so the first
        // line is not clipped above the page.
        const int baseline = painter.fontMetrics().ascent();
        pages = 1;
        int line = 0;
        for (size_t i = 0; i < cells.size(); i += std::size(fields)) {
            // A new page starts when the line count reaches rowsPerPage, so the page count matches
            // the report's.
            if (line == rowsPerPage) {
                writer.newPage();
                ++pages;
                line = 0;
            }
            const int y = int(line * rowHeight * dotsPerMm) + baseline;
            for (size_t c = 0; c < std::size(fields); ++c)
                painter.drawText(int(columnLeft[c] * dotsPerMm), y, cells[i + c]);
            ++line;
        }
        // end() finishes the PDF. If it returns false, the run is marked as an error.
        if (!painter.end()) state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = actionCount;
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_PdfFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first pass alone (pagination and text placement), to tell layout from PDF painting.
void BM_ListReportLayout(benchmark::State &state)
{
    QTemporaryDir dir;
    const ReportDef def = ListReports::definition(QStringLiteral("ppReportActList"));
    MemoryPipeline rows(actions());
    ReportData data;
    data.main = &rows;
    // This writer is never painted on and only gives layout a device at the same resolution.
    QPdfWriter writer(dir.filePath(QStringLiteral("unused.pdf")));
    writer.setResolution(1200);
    int pages = 0;
    for (auto _ : state)
        pages = ReportRenderer(def, data).layout(&writer).pageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ListReportLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows as an HTML table printed to PDF through QTextDocument.
void BM_HtmlTablePdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("actions-html.pdf"));
    for (auto _ : state) {
        QTextDocument doc;
        // The HTML is built and parsed inside the loop, so generating the table is part of the
        // figure.
        doc.setHtml(htmlTable());
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(ListReports::definition(QStringLiteral("ppReportActList")).page.layout());
        doc.print(&writer);
    }
    state.counters["rows"] = actionCount;
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
}
// A single iteration.
BENCHMARK(BM_HtmlTablePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
