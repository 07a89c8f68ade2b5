/*
 * Exercises the report engine end to end. Each test builds a ReportDef from bands, fields, labels
 * and sub-list blocks, and feeds it rows from an in-memory pipeline. The render helper writes the
 * PDF into a temporary directory, and the pdftext helpers read it back to check page counts, text
 * order and word positions. Render always adds the one-row organisation pipeline under the frame's
 * name for it, plus a fixed print time, so header and footer text can be compared exactly.
 * Positions are compared in PDF points, so millimetre values from the definitions are converted by
 * 72 / 25.4; the format tests call ReportFormat directly with no rendering.
 */
#include "PdfText.h"

#include "reports/MemoryPipeline.h"
#include "reports/ReportFormat.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRenderer.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;

namespace {

// Builds n rows whose NBR runs from 1 to n and whose NAME is that number zero-padded to four
// digits, so 7 gives Row-0007. Padding keeps any name from occurring inside another up to 9999, so
// substring counts in the checks are exact. An n of zero or less yields an empty vector.
std::vector<MemoryRow> numbered(int n)
{
    std::vector<MemoryRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.emplace_back(QVariantMap{{"NBR", i}, {"NAME", QStringLiteral("Row-%1").arg(i, 4, 10, QChar(u'0'))}});
    return rows;
}

// A small list report in the common frame over NBR and NAME.
ReportDef listReport(QPageLayout::Orientation orientation = QPageLayout::Landscape)
{
    ReportDef def;
    def.name = QStringLiteral("ppReportTest");
    def.title = QStringLiteral("Test List");
    def.page.orientation = orientation;
    def.mainPipeline = QStringLiteral("ppDBPipelineTest");
    // The caption offsets and widths given here (0 and 20, 25 and 80) match the at() values of the
    // detail fields below, so each value prints under its heading.
    ReportFrame::applyList(def, {{"No.", {}, 0, 20, Align::Centre}, {"Name", {}, 25, 80}});
    // One detail band per main row; NBR is centred as its caption is, and NAME starts at the
    // second caption's offset.
    def.detail.push_back(Block::of(Band(6.1, {field("NBR").at(0, 0.5, 20).centred(), field("NAME").at(25, 0.5, 80)})));
    return def;
}

// Supplies the organisation name the frame prints; its range is limited to the current row, as for
// record reports.
struct Org
{
    MemoryPipeline pipeline{{MemoryRow(QVariantMap{{"ORG_NAME", "Acme Works"}})}};
    Org() { pipeline.setRange(ReportPipeline::Range::CurrentRow); }
};

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by every test: render hands this same pipeline to each report it builds.
    Org m_org;
    // Counter that gives each rendered PDF its own name (r1.pdf, r2.pdf, ...), so a test that
    // renders twice still reads the first file intact.
    int m_files = 0;

    // Renders def with main as the main pipeline into a new PDF and returns its path. It returns
    // an empty string when writePdf returns nothing, and in that case leaves noData untouched.
    // Otherwise noData, when given, receives the flag saying the report found no rows.
    QString render(const ReportDef &def, ReportPipeline *main, bool *noData = nullptr)
    {
        const QString path = m_dir.filePath(QStringLiteral("r%1.pdf").arg(++m_files));
        ReportData data;
        data.main = main;
        data.named.insert(ReportFrame::orgPipeline(), &m_org.pipeline);
        // Fixed print time, so the printed-on line in the frame is the same on every run; the
        // frame shows it only to the minute.
        data.printTime = QDateTime(QDate(2008, 3, 5), QTime(14, 7, 9));
        ReportRenderer renderer(def, data);
        const auto written = renderer.writePdf(path);
        if (!written) return {};
        if (noData) *noData = written->noData;
        return path;
    }

private slots:
    // Every test writes into this directory, so the run stops here if it could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The first page must already show the total page count, so the total is known before page one
    // is finished. The page also carries the frame's title, organisation name and print time.
    void pageCountIsRightOnFirstPage()
    {
        ReportDef def = listReport();
        def.detail.front().pageBreakBefore = true; // one row a page
        MemoryPipeline rows(numbered(3));
        const QString pdf = render(def, &rows);
        QCOMPARE(pdftext::pages(pdf), 3);
        const QString first = pdftext::page(pdf, 1);
        QVERIFY2(first.contains("Page 1 of 3"), qPrintable(first));
        QVERIFY(first.contains("Corvane 2008"));
        QVERIFY(first.contains("Test List"));
        QVERIFY(first.contains("Acme Works"));
        QVERIFY(first.contains("Printed on: 05 Mar 2008 14:07"));
        // With a break before every detail block, the second row must not reach page one.
        QVERIFY(first.contains("Row-0001") && !first.contains("Row-0002"));
        QVERIFY(pdftext::page(pdf, 3).contains("Page 3 of 3"));
    }

    // Rows are neither lost nor repeated at page breaks, and the frame repeats on every page.
    void everyRowOnceAcrossPages()
    {
        // 250 rows on landscape pages fill more than three pages, which the page-count check
        // needs.
        MemoryPipeline rows(numbered(250));
        const QString pdf = render(listReport(), &rows);
        const int pages = pdftext::pages(pdf);
        QVERIFY(pages > 3);
        const QString all = pdftext::page(pdf);
        // Every padded name must appear exactly once in the whole text: a row lost at a break
        // counts 0, a row repeated on the next page counts 2.
        for (int i = 1; i <= 250; ++i)
            QCOMPARE(all.count(QStringLiteral("Row-%1").arg(i, 4, 10, QChar(u'0'))), 1);
        // The title and the "of N" of the page footer each appear once per page, so the frame
        // repeats on every page and every page shows the same total.
        QCOMPARE(all.count("Test List"), pages);
        QCOMPARE(all.count(QStringLiteral("of %1").arg(pages)), pages);
        const QStringList lines = pdftext::lines(pdf);
        // A row's number and name read as one text line, in column order.
        QCOMPARE(lines.indexOf(QRegularExpression("^1 Row-0001$")) >= 0, true);
    }

    // A sub-list heading prints once ahead of its rows. A master row with no detail rows, here the
    // second, prints neither heading nor rows, so the third row follows it directly.
    void subListHeadingOnceAndNothingWhenEmpty()
    {
        ReportDef def = listReport();
        Band heading(6, {label("Injured Persons").at(10, 0, 60).withFont(FontSpec::heading())});
        Band person(5, {field("PERSON_NAME").at(10, 0, 60)});
        def.detail.push_back(Block::subList("ppDBPipelineAccIPer", {Block::of(heading)}, {Block::of(person)}));

        std::vector<MemoryRow> master = numbered(3);
        master[0].withDetail("ppDBPipelineAccIPer",
                             {MemoryRow({{"PERSON_NAME", "Ann Smith"}}), MemoryRow({{"PERSON_NAME", "Bob Jones"}})});
        master[2].withDetail("ppDBPipelineAccIPer", {MemoryRow({{"PERSON_NAME", "Cat Brown"}})});
        MemoryPipeline rows(master);
        const QString pdf = render(def, &rows);

        QStringList lines = pdftext::lines(pdf);
        // Keeps only rows, headings and person names, dropping the frame's lines before comparing
        // the order.
        lines = lines.filter(QRegularExpression("Row-|Injured|Ann|Bob|Cat"));
        const QStringList expected{"1 Row-0001", "Injured Persons", "Ann Smith",       "Bob Jones",
                                   "2 Row-0002", "3 Row-0003",      "Injured Persons", "Cat Brown"};
        QCOMPARE(lines, expected);
    }

    // A printed row never stands at the foot of a page with its sub-list starting on the next.
    void rowKeptWithItsSubList()
    {
        ReportDef def = listReport(QPageLayout::Portrait);
        Band heading(6, {label("Skills").at(10, 0, 60)});
        Band skill(5, {field("SKILL").at(10, 0, 60)});
        def.detail.push_back(Block::subList("skills", {Block::of(heading)}, {Block::of(skill)}));
        // Forty rows with two skills each overflow two portrait pages, so page breaks fall among
        // these rows several times.
        std::vector<MemoryRow> master = numbered(40);
        for (int i = 0; i < 40; ++i)
            master[size_t(i)].withDetail("skills", {MemoryRow({{"SKILL", QStringLiteral("S-%1-a").arg(i + 1)}}),
                                                    MemoryRow({{"SKILL", QStringLiteral("S-%1-b").arg(i + 1)}})});
        MemoryPipeline rows(master);
        const auto words = pdftext::words(render(def, &rows));
        QVERIFY(pdftext::find(words, "S-40-b")->page > 2);
        // Each row's name must share a page with its first skill; a break between the row and its
        // sub-list shows up as two page numbers.
        for (int i = 1; i <= 40; ++i) {
            const auto *row = pdftext::find(words, QStringLiteral("Row-%1").arg(i, 4, 10, QChar(u'0')));
            const auto *first = pdftext::find(words, QStringLiteral("S-%1-a").arg(i));
            QVERIFY(row && first);
            QCOMPARE(row->page, first->page);
        }
    }

    // Each row of a sub-list after the first starts a page (the injured persons of a form).
    void subListRowsOnPagesOfTheirOwn()
    {
        ReportDef def = listReport(QPageLayout::Portrait);
        // Only the current row is printed, and setCurrentRow(1) makes that the second row,
        // Row-0002.
        def.mainRange = ReportPipeline::Range::CurrentRow;
        Band person(5, {field("PERSON_NAME").at(10, 0, 60)});
        Block persons = Block::subList("persons", {}, {Block::of(person)});
        persons.newPagePerRow = true;
        def.detail.push_back(persons);
        def.detail.push_back(Block::of(Band(6, {label("Closing part").at(0, 0, 60)})));

        std::vector<MemoryRow> master = numbered(2);
        master[1].withDetail("persons",
                             {MemoryRow({{"PERSON_NAME", "Ann Smith"}}), MemoryRow({{"PERSON_NAME", "Bob Jones"}}),
                              MemoryRow({{"PERSON_NAME", "Cat Brown"}})});
        MemoryPipeline rows(master);
        rows.setCurrentRow(1);
        const QString pdf = render(def, &rows);
        // Three persons give three pages: the first shares page one with the master row, each
        // later one starts a page, and the closing band follows the last person on page three with
        // no break of its own.
        QCOMPARE(pdftext::pages(pdf), 3);
        // The master row's name and the first person read as one text line on page one.
        QVERIFY(pdftext::page(pdf, 1).contains("Row-0002 Ann Smith"));
        QVERIFY(!pdftext::page(pdf, 1).contains("Row-0001"));
        QVERIFY(pdftext::page(pdf, 2).contains("Bob Jones"));
        QVERIFY(pdftext::page(pdf, 3).contains("Cat Brown Closing part"));
    }

    // A sub-list printed also without rows: its captions once with empty values (the first aid
    // of an injured person who had none); with rows, once per row.
    void subListPrintedWhenEmpty()
    {
        ReportDef def = listReport(QPageLayout::Portrait);
        Band treatment(6, {field("TREATMENT").withCaption("Treatment:", 30).at(10, 0, 100)});
        // evenWhenEmpty prints the body band once with empty values when the master row has no
        // rows in fa.
        def.detail.push_back(Block::subList("fa", {}, {Block::of(treatment)}).evenWhenEmpty());
        std::vector<MemoryRow> master = numbered(2);
        master[0].withDetail("fa", {MemoryRow({{"TREATMENT", "Plaster"}}), MemoryRow({{"TREATMENT", "Bandage"}})});
        MemoryPipeline rows(master);
        const QStringList lines = pdftext::lines(render(def, &rows)).filter(QRegularExpression("Row-|Treatment"));
        // The second row has no rows in fa, so its caption stands alone with no value after it.
        const QStringList expected{"1 Row-0001", "Treatment: Plaster", "Treatment: Bandage", "2 Row-0002",
                                   "Treatment:"};
        QCOMPARE(lines, expected);
    }

    // A caption too long for its column wraps in a growing answer, and the next answer moves down.
    void longCaptionWraps()
    {
        ReportDef def = listReport(QPageLayout::Portrait);
        // Both captions get an 80 mm column; the first is far longer than that and must wrap.
        def.detail = {Block::of(Band(12, {
                                              field("DEPT")
                                                  .withCaption("In which department, or where on the premises, did "
                                                               "the incident happen:",
                                                               80)
                                                  .at(0, 0, 0)
                                                  .growing(),
                                              field("NEXT").withCaption("Next question:", 80).at(0, 6, 0).growing(),
                                          }))};
        MemoryPipeline rows({MemoryRow({{"DEPT", "Warehouse"}, {"NEXT", "Answer"}})});
        const QString pdf = render(def, &rows);
        // No ellipsis anywhere, so the caption was wrapped and not shortened.
        QVERIFY(!pdftext::page(pdf).contains(QChar(0x2026)));
        const auto words = pdftext::words(pdf);
        const auto *value = pdftext::find(words, "Warehouse");
        const auto *in = pdftext::find(words, "In");
        const auto *happen = pdftext::find(words, "happen:");
        const auto *next = pdftext::find(words, "Next");
        QVERIFY(value && in && happen && next);
        // The value lines up with the caption's first line. The caption's last word lies below the
        // value and to its left, and the next question starts below it, so the band grew to fit
        // the wrapped caption. In these word boxes y grows down the page.
        QVERIFY(qAbs(in->yMin - value->yMin) < 0.5);
        QVERIFY(happen->yMin > value->yMax);
        QVERIFY(happen->xMax < value->xMin);
        QVERIFY(next->yMin > happen->yMax);
    }

    // Blocks kept together stay so also when the heading of a sub-list after them joins them, and
    // what lies further above is free to stay on the page before.
    void keepTogether_data()
    {
        // firstPartPage is where PartOne must land: page 2 when the three parts are kept together,
        // page 1 when they may split.
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("subList");
        QTest::addColumn<int>("firstPartPage");
        QTest::newRow("kept together") << true << false << 2;
        QTest::newRow("free to split") << false << false << 1;
        QTest::newRow("kept together before a sub-list") << true << true << 2;
    }

    void keepTogether()
    {
        QFETCH(bool, keep);
        QFETCH(bool, subList);
        QFETCH(int, firstPartPage);
        ReportDef def;
        def.page.orientation = QPageLayout::Portrait;
        def.pageFooter = ReportFrame::footer(def.page);
        def.pageHeader = ReportFrame::recordHeader(10);
        // The filler is sized so that the three 10-high parts, 30 in all, cannot all follow it on
        // page one, while at least the first can. PartThree therefore lands on page 2 in every
        // row, and only the keep flag decides where PartOne goes.
        const double body = def.page.bodySize().height() - 10 - 8;
        def.detail.push_back(Block::of(Band(body - 16, {label("Filler").at(0, 0, 50)})));
        Block parts = Block::group({Block::of(Band(10, {label("PartOne").at(0, 0, 50)})),
                                    Block::of(Band(10, {label("PartTwo").at(0, 0, 50)})),
                                    Block::of(Band(10, {label("PartThree").at(0, 0, 50)}))});
        parts.keepTogether = keep;
        def.detail.push_back(parts);
        std::vector<MemoryRow> master = numbered(1);
        // The sub-list heading and first row must follow the kept parts onto page 2, not be left
        // behind them on page one.
        if (subList) {
            def.detail.push_back(Block::subList("actions", {Block::of(Band(6, {label("Heading").at(0, 0, 50)}))},
                                                {Block::of(Band(5, {field("ACTION").at(0, 0, 50)}))}));
            master[0].withDetail("actions", {MemoryRow({{"ACTION", "First"}}), MemoryRow({{"ACTION", "Second"}})});
        }
        MemoryPipeline one(master);
        const QString pdf = render(def, &one);
        const auto words = pdftext::words(pdf);
        QVERIFY(pdftext::find(words, "PartOne"));
        QCOMPARE(pdftext::find(words, "PartOne")->page, firstPartPage);
        QCOMPARE(pdftext::find(words, "PartThree")->page, 2);
        // The filler stays on page one in every row: keeping the group together moves only the
        // group.
        QCOMPARE(pdftext::find(words, "Filler")->page, 1);
        if (subList) {
            QCOMPARE(pdftext::find(words, "Heading")->page, 2);
            QCOMPARE(pdftext::find(words, "First")->page, 2);
        }
    }

    // A record report of sub-lists (the hazards, then the permits): each hazard kept together stays
    // whole on one page, also when another sub-list follows; a hazard's own lists hang from it.
    void recordSubListsKeepTheirRowsWhole()
    {
        ReportDef def;
        def.mainRange = ReportPipeline::Range::CurrentRow;
        def.pageFooter = ReportFrame::footer(def.page);
        def.pageHeader = ReportFrame::recordHeader(10);
        def.detail.push_back(Block::of(Band(20, {label("Opening").at(0, 0, 50)})));
        Block ppe = Block::subList("ppe", {}, {Block::of(Band(5, {field("PPE_DESCRIPTION").at(10, 0, 80)}))});
        // Each hazard row is one kept-together group: its name, its own ppe sub-list and a 60-high
        // band. The tall band makes nine hazards need at least three pages, so breaks must fall
        // between groups.
        Block hazard = Block::group({Block::of(Band(10, {field("HAZARD").at(0, 0, 50)})), ppe,
                                     Block::of(Band(60, {field("LAST").at(0, 50, 50)}))})
                           .keptTogether();
        def.detail.push_back(
            Block::subList("hazards", {Block::of(Band(6, {label("Hazards").at(0, 0, 50)}))}, {hazard}));
        def.detail.push_back(Block::subList("permits", {Block::of(Band(6, {label("Permits").at(0, 0, 50)}))},
                                            {Block::of(Band(5, {field("PERMIT").at(10, 0, 80)}))}));

        std::vector<MemoryRow> hazards;
        for (int i = 1; i <= 9; ++i)
            hazards.push_back(
                MemoryRow({{"HAZARD", QStringLiteral("Hazard-%1").arg(i)}, {"LAST", QStringLiteral("End-%1").arg(i)}})
                    .withDetail("ppe", {MemoryRow({{"PPE_DESCRIPTION", QStringLiteral("Ppe-%1").arg(i)}})}));
        std::vector<MemoryRow> master = numbered(1);
        master[0].withDetail("hazards", hazards);
        master[0].withDetail("permits", {MemoryRow({{"PERMIT", "Hot-Work-Permit"}})});
        MemoryPipeline rows(master);
        const auto words = pdftext::words(render(def, &rows));
        QVERIFY(pdftext::find(words, "Hazard-9")->page >= 3);
        // Each hazard's ppe line and end line must share the page of its name; a group split by a
        // break shows differing pages.
        for (int i = 1; i <= 9; ++i) {
            const auto *first = pdftext::find(words, QStringLiteral("Hazard-%1").arg(i));
            const auto *ppeLine = pdftext::find(words, QStringLiteral("Ppe-%1").arg(i));
            const auto *last = pdftext::find(words, QStringLiteral("End-%1").arg(i));
            QVERIFY(first && ppeLine && last);
            QCOMPARE(ppeLine->page, first->page);
            QCOMPARE(last->page, first->page);
        }
        // The sub-list heading goes to the page of the first hazard and is not left alone at a
        // page foot.
        QCOMPARE(pdftext::find(words, "Hazards")->page, pdftext::find(words, "Hazard-1")->page);
        // The permits sub-list after the kept groups still prints.
        QVERIFY(pdftext::find(words, "Hot-Work-Permit"));
    }

    // Two lists side by side (the protective equipment and people at risk of a hazard): what
    // follows starts below the longer one.
    void listsSideBySide()
    {
        ReportDef def = listReport(QPageLayout::Portrait);
        def.mainRange = ReportPipeline::Range::CurrentRow;
        auto list = [](const QString &pipeline, const QString &heading, const QString &fieldName) {
            return Block::subList(pipeline, {Block::of(Band(6, {label(heading).at(0, 0, 80)}))},
                                  {Block::of(Band(5, {field(fieldName).at(0, 0, 80)}))});
        };
        // The two lists stand in one columns block, indented at 0 and at 100, so the second lies
        // to the right of the first.
        def.detail.push_back(Block::columns({list("ppe", "Protection", "PPE_DESCRIPTION").indented(0, 90),
                                             list("par", "AtRisk", "PAR_DESCRIPTION").indented(100, 90)}));
        def.detail.push_back(Block::of(Band(6, {label("Following").at(0, 0, 50)})));
        std::vector<MemoryRow> master = numbered(1);
        master[0].withDetail("ppe",
                             {MemoryRow({{"PPE_DESCRIPTION", "Gloves"}}), MemoryRow({{"PPE_DESCRIPTION", "Goggles"}}),
                              MemoryRow({{"PPE_DESCRIPTION", "Helmet"}})});
        master[0].withDetail("par", {MemoryRow({{"PAR_DESCRIPTION", "Visitors"}})});
        MemoryPipeline rows(master);
        const auto words = pdftext::words(render(def, &rows));
        const auto *protection = pdftext::find(words, "Protection");
        const auto *atRisk = pdftext::find(words, "AtRisk");
        const auto *helmet = pdftext::find(words, "Helmet");
        const auto *visitors = pdftext::find(words, "Visitors");
        const auto *following = pdftext::find(words, "Following");
        QVERIFY(protection && atRisk && helmet && visitors && following);
        // The headings share a top line and stand side by side. Following lies below Helmet, the
        // last row of the three-row list, and Helmet lies below Visitors, the only row of the
        // other list. Following is therefore placed after the longer column, not the shorter.
        QVERIFY(qAbs(protection->yMin - atRisk->yMin) < 0.5);
        QVERIFY(atRisk->xMin > protection->xMax);
        QVERIFY(following->yMin > helmet->yMax);
        QVERIFY(helmet->yMin > visitors->yMax);
    }

    void pageSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("expected");
        // Sizes in points as the PDF info reports them: A4 is 595 by 842, Letter is 612 by 792,
        // and landscape swaps the two.
        QTest::newRow("A4 landscape") << int(QPageSize::A4) << int(QPageLayout::Landscape) << "842 x 595 pts";
        QTest::newRow("A4 portrait") << int(QPageSize::A4) << int(QPageLayout::Portrait) << "595 x 842 pts";
        QTest::newRow("Letter portrait") << int(QPageSize::Letter) << int(QPageLayout::Portrait) << "612 x 792 pts";
    }

    void pageSize()
    {
        QFETCH(int, size);
        QFETCH(int, orientation);
        QFETCH(QString, expected);
        ReportDef def = listReport(QPageLayout::Orientation(orientation));
        def.page.size = QPageSize::PageSizeId(size);
        MemoryPipeline rows(numbered(2));
        const QString pdf = render(def, &rows);
        QVERIFY2(pdftext::info(pdf, "Page size").startsWith(expected), qPrintable(pdftext::info(pdf, "Page size")));
        // The title stays right-aligned at the right margin whatever the width.
        const auto words = pdftext::words(pdf);
        // The page width in points is taken from the expected string, 842 for A4 landscape. The
        // title's last word must end within 3 points of 18 points (6.35 mm) inside the right edge,
        // which is 824 on that page.
        const double pageWidth = expected.section(' ', 0, 0).toDouble();
        QVERIFY(qAbs(pdftext::find(words, "List")->xMax - (pageWidth - 18.0)) < 3.0);
    }

    void formats_data()
    {
        // In the date codes mmm and mmmm give the short and full month name. In the time codes nn
        // gives minutes, and mm right after hh also reads as minutes. An h with no pair drops the
        // leading zero. A date with no format prints as day/month/year with slashes, and a time
        // with no format prints as hh:nn. A null date gives an empty string, and text ignores a
        // date format. 0.00 fixes two decimals and #,##0 groups thousands with commas.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        const QDate d(2008, 3, 5);
        const QTime t(9, 4, 7);
        QTest::newRow("date dd mmm yyyy") << QVariant(d) << "dd mmm yyyy"
                                          << "05 Mar 2008";
        QTest::newRow("date dd mmmm yyyy") << QVariant(d) << "dd mmmm yyyy"
                                           << "05 March 2008";
        QTest::newRow("time hh:nn") << QVariant(t) << "hh:nn"
                                    << "09:04";
        QTest::newRow("time h:nn") << QVariant(t) << "h:nn"
                                   << "9:04";
        QTest::newRow("afternoon hh:nn") << QVariant(QTime(17, 30)) << "hh:nn"
                                         << "17:30";
        QTest::newRow("timestamp") << QVariant(QDateTime(d, t)) << "dd mmm yyyy hh:mm:ss"
                                   << "05 Mar 2008 09:04:07";
        QTest::newRow("time of a timestamp") << QVariant(QDateTime(d, t)) << "hh:nn"
                                             << "09:04";
        QTest::newRow("date of a timestamp") << QVariant(QDateTime(d, t)) << "dd mmm yyyy"
                                             << "05 Mar 2008";
        QTest::newRow("null date") << QVariant(QMetaType::fromType<QDate>()) << "dd mmm yyyy"
                                   << "";
        QTest::newRow("no format date") << QVariant(d) << ""
                                        << "05/03/2008";
        QTest::newRow("no format time") << QVariant(t) << ""
                                        << "09:04";
        QTest::newRow("integer") << QVariant(1234) << ""
                                 << "1234";
        QTest::newRow("number 0.00") << QVariant(12.5) << "0.00"
                                     << "12.50";
        QTest::newRow("number #,##0") << QVariant(1234567) << "#,##0"
                                      << "1,234,567";
        QTest::newRow("text") << QVariant(QStringLiteral("Yes")) << "dd mmm yyyy"
                              << "Yes";
    }

    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // Checks ReportFormat::format alone; nothing is rendered.
        QCOMPARE(ReportFormat::format(value, format), expected);
    }

    // Formats, stacked fields, captions before values and a check box on a real page.
    void fieldsOnThePage()
    {
        ReportDef def = listReport();
        def.detail = {
            Block::of(Band(6, {
                                  field("D", "dd mmmm yyyy").at(0, 0, 50),
                                  stack({field("L1"), field("L2").withCaption("m:", 6), field("L3")}).at(60, 0, 50),
                                  checkBox("DSE_IND").at(120, 0, 10),
                              }))};
        MemoryPipeline rows({MemoryRow(
            {{"D", QDate(2008, 3, 5)}, {"L1", "Top"}, {"L2", "Middle"}, {"L3", "Bottom"}, {"DSE_IND", "Yes"}})});
        const QString pdf = render(def, &rows);
        const auto words = pdftext::words(pdf);
        QVERIFY(pdftext::find(words, "March"));
        const auto *top = pdftext::find(words, "Top");
        const auto *middle = pdftext::find(words, "Middle");
        const auto *bottom = pdftext::find(words, "Bottom");
        const auto *caption = pdftext::find(words, "m:");
        QVERIFY(top && middle && bottom && caption);
        // 6 mm in points, about 17.0: the expected step from one stacked line to the next.
        const double pitch = 6 * 72 / 25.4;
        QVERIFY(qAbs(middle->yMin - top->yMin - pitch) < 0.5);
        QVERIFY(qAbs(bottom->yMin - middle->yMin - pitch) < 0.5);
        QVERIFY(caption->xMax < middle->xMin);
        // The caption ends before its value and within 4 mm (about 11.3 points) of it.
        QVERIFY(middle->xMin - caption->xMax < 4.0 * 72 / 25.4);
    }

    // A growing text box pushes what lies below it down; a caption ends right before its value.
    void growingTextPushesDown()
    {
        ReportDef def;
        def.page.orientation = QPageLayout::Portrait;
        def.pageHeader = ReportFrame::recordHeader(10);
        def.pageFooter = ReportFrame::footer(def.page);
        QString text;
        // Twelve chunks of a numbered word and thirty x's are much wider than the 150 mm column,
        // so the value wraps over several lines. The newline puts LastLine on a line of its own.
        for (int i = 1; i <= 12; ++i)
            text += QStringLiteral("Line%1 ").arg(i) + QString(30, u'x') + u' ';
        text += QStringLiteral("\nLastLine");
        def.detail.push_back(Block::of(
            Band(20, {
                         field("ADDR").withCaption("What is its name and address:", 80).at(0, 0, 150).growing(),
                         field("AFTER").withCaption("Name of local authority:", 80).at(0, 6, 150),
                     })));
        def.detail.push_back(Block::of(Band(6, {label("NextBlock").at(0, 0, 50)})));
        MemoryPipeline rows({MemoryRow({{"ADDR", text}, {"AFTER", "Brent"}})});
        const QString pdf = render(def, &rows);
        const auto words = pdftext::words(pdf);
        const auto *last = pdftext::find(words, "LastLine");
        const auto *after = pdftext::find(words, "Brent");
        const auto *next = pdftext::find(words, "NextBlock");
        const auto *address = pdftext::find(words, "address:");
        const auto *first = pdftext::find(words, "Line1");
        QVERIFY(last && after && next && address && first);
        // LastLine more than 30 points below Line1 shows the box grew. The AFTER field and the
        // next band then both sit below the end of the grown text.
        QVERIFY(last->yMin > first->yMin + 30);
        QVERIFY(after->yMin > last->yMax);
        QVERIFY(next->yMin > after->yMax);
        // Caption right-aligned to end just before 80 mm, where the value starts.
        const double valueStart = (6.35 + 80) * 72 / 25.4;
        QVERIFY(qAbs(first->xMin - valueStart) < 1.0);
        // The caption's last word ends before the value but within 3 mm (about 8.5 points), so the
        // caption is right-aligned against it.
        QVERIFY(address->xMax < valueStart && address->xMax > valueStart - 3 * 72 / 25.4);
    }

    // Text longer than a page continues on the next instead of being cut off.
    void textLongerThanAPageContinues()
    {
        ReportDef def;
        def.page.orientation = QPageLayout::Portrait;
        def.pageHeader = ReportFrame::recordHeader(10);
        def.pageFooter = ReportFrame::footer(def.page);
        QStringList lines;
        // 150 short lines, padded to three digits so counts are exact, overflow one portrait page;
        // the framed growing field must carry on to a next page.
        for (int i = 1; i <= 150; ++i)
            lines << QStringLiteral("Para%1").arg(i, 3, 10, QChar(u'0'));
        def.detail.push_back(Block::of(Band(6, {field("NOTES").at(0, 0, 100).growing().framed()})));
        def.detail.push_back(Block::of(Band(6, {label("After").at(0, 0, 50)})));
        MemoryPipeline rows({MemoryRow({{"NOTES", lines.join('\n')}})});
        const QString pdf = render(def, &rows);
        QVERIFY(pdftext::pages(pdf) >= 2);
        const QString all = pdftext::page(pdf);
        // Each line appears exactly once, so none is cut off or repeated at a page break.
        for (const QString &l : lines)
            QCOMPARE(all.count(l), 1);
        // The following band comes after the text's last line in reading order.
        QVERIFY(all.indexOf("After") > all.indexOf("Para150"));
    }

    void noDataPage()
    {
        // An empty pipeline still yields one page with the frame and a no-data message, and render
        // reports it through noData.
        ReportDef def = listReport();
        MemoryPipeline empty;
        bool noData = false;
        const QString pdf = render(def, &empty, &noData);
        QVERIFY(noData);
        QCOMPARE(pdftext::pages(pdf), 1);
        const QString text = pdftext::page(pdf, 1);
        QVERIFY2(text.contains("No data found for this report."), qPrintable(text));
        QVERIFY(text.contains("Page 1 of 1"));
        QVERIFY(text.contains("Test List"));
    }

    // A text a hair wider than its column wraps, or is shortened when it may not grow, and one a
    // hair narrower stays whole on one line, whatever its letters, their pairs and its font.
    void textAtItsColumnsEdge_data()
    {
        // Each row varies one thing that can make a measured width differ from the drawn one:
        // kerning, wide or narrow letters, ligatures, accents, weight and size.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<bool>("bold");
        const QString plain = QStringLiteral("Replace the guard on machine 12 in the workshop");
        QTest::newRow("plain") << plain << 10.0 << false;
        QTest::newRow("kerned pairs") << QStringLiteral("AVAV To Ty Yo LT P. W. AWAY") << 10.0 << false;
        QTest::newRow("wide letters") << QStringLiteral("WMWMWMWMWMWMWMWMWM") << 10.0 << false;
        QTest::newRow("narrow letters") << QStringLiteral("iiiiilllllttttt fiiifl jjj") << 10.0 << false;
        QTest::newRow("ligatures") << QStringLiteral("office official difficult flow") << 10.0 << false;
        QTest::newRow("accented") << QStringLiteral("Zo\u00eb \u00c5ngstr\u00f6m caf\u00e9 fa\u00e7ade") << 10.0
                                  << false;
        QTest::newRow("bold") << plain << 10.0 << true;
        QTest::newRow("large") << plain << 14.0 << true;
    }

    void textAtItsColumnsEdge()
    {
        QFETCH(QString, text);
        QFETCH(double, pointSize);
        QFETCH(bool, bold);
        const FontSpec font{QStringLiteral("Arial"), pointSize, bold, false, Qt::black};
        QFont qfont(font.family);
        qfont.setPointSizeF(font.pointSize);
        qfont.setBold(font.bold);
        // Measures the text on a PDF device at 1200 dots per inch and turns the advance from
        // device pixels into millimetres, so 2400 pixels give 50.8 mm.
        QPdfWriter device(m_dir.filePath(QStringLiteral("metrics.pdf")));
        device.setResolution(1200);
        const double widthMm = QFontMetricsF(qfont, &device).horizontalAdvance(text) * 25.4 / 1200;

        // The text's lines (its words' distinct heights) and its words as read. A smaller text laid
        // out before it keeps one font's widths from standing in for another's.
        auto rendered = [&](double columnMm, bool grow) {
            ReportDef def;
            def.page.orientation = QPageLayout::Portrait;
            def.mainPipeline = QStringLiteral("ppDBPipelineTest");
            FontSpec small = FontSpec::value();
            small.pointSize = 6;
            def.detail.push_back(Block::of(Band(6, {label("Marker").at(columnMm + 10, 0, 30).withFont(small),
                                                    field("T").at(0, 0, columnMm).growing(grow).withFont(font)})));
            MemoryPipeline rows({MemoryRow({{"T", text}})});
            QSet<int> lines;
            QStringList read;
            for (const pdftext::Word &w : pdftext::words(render(def, &rows))) {
                // The marker is skipped so it adds no line and does not enter the text read back.
                if (w.text == QLatin1String("Marker")) continue;
                // Words on one line share a top, so rounding it to whole points and collecting the
                // values in a set counts the lines.
                lines.insert(qRound(w.yMin));
                read << w.text;
            }
            return std::make_pair(int(lines.size()), read.join(u' '));
        };

        // 0.3 mm of slack either way. A column that much wider keeps every word on one line, read
        // back unchanged. One that much narrower wraps to exactly two lines when growing, and
        // stays on one line ending in an ellipsis when not.
        const auto wider = rendered(widthMm + 0.3, false);
        QCOMPARE(wider.first, 1);
        QCOMPARE(wider.second, text);
        const auto wrapped = rendered(widthMm - 0.3, true);
        QCOMPARE(wrapped.first, 2);
        const auto shortened = rendered(widthMm - 0.3, false);
        QCOMPARE(shortened.first, 1);
        QVERIFY2(shortened.second.endsWith(QChar(0x2026)), qPrintable(shortened.second));
    }

    void pdfSubjectAndTitle()
    {
        ReportDef def = listReport();
        // The PDF's Subject comes from def.subject and its Title from def.title; after the subject
        // is cleared, a new render leaves the Subject entry empty.
        def.subject = QStringLiteral("F2508");
        MemoryPipeline rows(numbered(40));
        const QString pdf = render(def, &rows);
        QCOMPARE(pdftext::info(pdf, "Subject"), QString("F2508"));
        QCOMPARE(pdftext::info(pdf, "Title"), QString("Test List"));
        QVERIFY(pdftext::page(pdf).contains("Row-0040"));
        def.subject.clear();
        QCOMPARE(pdftext::info(render(def, &rows), "Subject"), QString());
    }

    // A record report prints the current row only; the pipeline is left where it was.
    void currentRowOnly()
    {
        ReportDef def = listReport(QPageLayout::Portrait);
        def.mainRange = ReportPipeline::Range::CurrentRow;
        // The footer shows a value of the printed row too, also on the last page.
        def.pageFooter.add(field("NAME").at(150, 1.5, 40));
        def.summary.push_back(Block::of(Band(6, {label("Summary").at(0, 0, 40)})).breakBefore());
        MemoryPipeline rows(numbered(5));
        // Index 3 is the fourth row, Row-0004.
        rows.setCurrentRow(3);
        const QString pdf = render(def, &rows);
        // Two pages: the detail on page one, and the summary on page two because it breaks before.
        QCOMPARE(pdftext::pages(pdf), 2);
        // Page one shows the row's name twice, in the detail and in the footer, and page two once,
        // in its footer. Three in the whole document proves no other row was printed.
        QCOMPARE(pdftext::page(pdf, 1).count("Row-0004"), 2);
        QVERIFY(pdftext::page(pdf, 2).contains("Row-0004"));
        QCOMPARE(pdftext::page(pdf).count("Row-"), 3);
    }
};

// Runs every private slot, each _data slot supplying the rows of its test, inside a Qt application
// object.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
