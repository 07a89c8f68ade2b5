/*
 * Lays out the competence matrix on A4 landscape pages. pipeline() cuts the matrix first by
 * department and then into slices of people and of skills sized by capacity(), and hands them out
 * through PagesPipeline, one row per page. Each row carries a Page that shares the matrix.
 * definition()'s single band reads the Page back to print a title, the skill range, and a picture
 * whose painting draws the grid. capacity() and the band are both derived from the same constants.
 */
#include "reports/CompetenceReport.h"

#include "data/ReportId.h"
#include "reports/CompetenceLook.h"
#include "reports/PipelineId.h"
#include "reports/ReportFrame.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace reports::CompetenceReport {

namespace {

// Millimetres.
constexpr double kHeader = 12;
constexpr double kFooter = 8;
// Heights of the title line, the rotated skill heads and the legend; kNames is the width of the
// names column, and each cell is kColumn wide by kRow high.
constexpr double kTitle = 8;
constexpr double kNames = 55;
constexpr double kColumn = 8;
constexpr double kSkillHeads = 36;
constexpr double kRow = 5;
constexpr double kLegend = 7;

// The only field PagesPipeline answers; its value is the whole Page.
const QString kPage = QStringLiteral("PAGE");

// One printed page: a department's people from p0 and skills from s0.
struct Page
{
    // Shared by every page of one pipeline, so slicing copies no cells.
    std::shared_ptr<const CompetenceMatrix> matrix;
    QString department;
    // Half-open ranges: people from p0 up to but not including p1, skills from s0 up to s1; part
    // and parts number the pages within one department.
    int p0 = 0, p1 = 0, s0 = 0, s1 = 0;
    int part = 1, parts = 1;
};

// The landscape body less header and footer, the height of the one band that makes a page.
double bandHeight()
{
    PageSetup page;
    page.orientation = QPageLayout::Landscape;
    // A millimetre spare so that one band never spills onto the next page.
    return page.bodySize().height() - kHeader - kFooter - 1;
}

} // namespace

} // namespace reports::CompetenceReport

// Lets a Page ride in a QVariant as the PAGE value.
Q_DECLARE_METATYPE(reports::CompetenceReport::Page)

namespace reports::CompetenceReport {

namespace {

class PagesPipeline : public ReportPipeline
{
public:
    explicit PagesPipeline(QVector<Page> pages) : m_pages(std::move(pages)) {}
    void first() override { m_at = 0; }
    void next() override { ++m_at; }
    bool eof() const override { return m_at >= m_pages.size(); }
    QVariant value(const QString &field) const override
    {
        // Past the end, or for any other field, an invalid QVariant; pageOf then yields a default
        // Page with no matrix, which each drawing function below treats as nothing to draw.
        return field == kPage && !eof() ? QVariant::fromValue(m_pages.at(m_at)) : QVariant();
    }

private:
    QVector<Page> m_pages;
    qsizetype m_at = 0;
};

Page pageOf(const ReportValues &v)
{
    return v.value(pipelineName(), kPage).value<Page>();
}

QString titleOf(const Page &pg)
{
    if (!pg.matrix) return {};
    QString text = pg.department.isEmpty() ? QStringLiteral("No department") : pg.department;
    // Only a department spread over several pages shows "(2 of 3)".
    if (pg.parts > 1) text += QStringLiteral(" (%1 of %2)").arg(pg.part).arg(pg.parts);
    return text;
}

QString rangeOf(const Page &pg)
{
    if (!pg.matrix) return {};
    // Skills are counted from 1 here: s0 = 0 and s1 = 20 of 45 reads "skills 1 to 20 of 45".
    return QStringLiteral("On %1; skills %2 to %3 of %4")
        .arg(pg.matrix->day.toString(QStringLiteral("dd MMM yyyy")))
        .arg(pg.s0 + 1)
        .arg(pg.s1)
        .arg(pg.matrix->skills.size());
}

QFont fontOf(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void paintPage(QPainter &p, const QRectF &r, const Page &pg)
{
    if (!pg.matrix) return;
    const CompetenceMatrix &m = *pg.matrix;
    // Logical DPI over 25.4 turns millimetres into device units: at 96 dpi one millimetre is about
    // 3.78.
    const double unit = p.device()->logicalDpiX() / 25.4;
    const auto mm = [unit](double v) { return v * unit; };
    const double left = r.left(), top = r.top();
    const double gridTop = top + mm(kSkillHeads);
    const int columns = pg.s1 - pg.s0;
    const int rows = pg.p1 - pg.p0;
    const QPen thin(QColor(0x90, 0x90, 0x90), mm(0.15));
    const QPen framed(Qt::black, mm(0.45));

    // Skill names read upwards above their columns; required ones bold.
    for (int c = 0; c < columns; ++c) {
        const int s = pg.s0 + c;
        // Skills with an index below requiredSkills are the required ones, so those must come
        // first in the matrix; their heads are bold.
        const QFont f = fontOf(7, s < m.requiredSkills);
        p.setFont(f);
        p.setPen(Qt::black);
        p.save();
        // The origin moves to the column's centre just above the grid and turns a quarter turn
        // back, so text along +x reads upwards; save and restore keep the turn from reaching the
        // rows.
        p.translate(left + mm(kNames + c * kColumn + kColumn / 2), gridTop - mm(1));
        p.rotate(-90);
        const QString name =
            QFontMetricsF(f, p.device()).elidedText(m.skills.at(s), Qt::ElideRight, mm(kSkillHeads - 2));
        p.drawText(QRectF(0, -mm(kColumn / 2), mm(kSkillHeads - 2), mm(kColumn)), Qt::AlignLeft | Qt::AlignVCenter,
                   name);
        p.restore();
    }
    for (int row = 0; row < rows; ++row) {
        const int person = pg.p0 + row;
        const double y = gridTop + mm(row * kRow);
        const QFont nf = fontOf(8);
        p.setFont(nf);
        p.setPen(Qt::black);
        const QString who = QFontMetricsF(nf, p.device())
                                .elidedText(m.people.at(person).fullName.simplified(), Qt::ElideRight, mm(kNames - 2));
        p.drawText(QRectF(left + mm(1), y, mm(kNames - 2), mm(kRow)), Qt::AlignLeft | Qt::AlignVCenter, who);
        p.setFont(fontOf(7.5, true));
        for (int c = 0; c < columns; ++c) {
            const CompetenceMatrix::Cell &cell = m.cell(person, pg.s0 + c);
            const QRectF box(left + mm(kNames + c * kColumn), y, mm(kColumn), mm(kRow));
            // Fill, then the grey border, then the mark on top; a required cell also gets a
            // heavier black frame 0.3 mm inside its box.
            p.fillRect(box, CompetenceLook::colour(cell.state));
            p.setPen(thin);
            p.drawRect(box);
            p.setPen(Qt::black);
            p.drawText(box, Qt::AlignCenter, CompetenceLook::text(cell, m.day));
            if (cell.required) {
                p.setPen(framed);
                p.drawRect(box.adjusted(mm(0.3), mm(0.3), -mm(0.3), -mm(0.3)));
            }
        }
        p.setPen(thin);
        // A rule under each name; the cells carry their own borders.
        p.drawLine(QPointF(left, y + mm(kRow)), QPointF(left + mm(kNames), y + mm(kRow)));
    }
    p.setPen(QPen(Qt::black, mm(0.3)));
    // A heavier rule along the grid's top, only as wide as this page's columns.
    p.drawLine(QPointF(left, gridTop), QPointF(left + mm(kNames + columns * kColumn), gridTop));
    p.setFont(fontOf(8));
    // The legend sits 2 mm below this page's last row.
    p.drawText(QRectF(left, gridTop + mm(rows * kRow + 2), r.width(), mm(kLegend - 2)),
               Qt::AlignLeft | Qt::AlignVCenter, CompetenceLook::legend());
}

} // namespace

QString name()
{
    return rpt::Competence;
}

QString pipelineName()
{
    return pipes::Competence;
}

// Depends only on the page, not on the matrix. With a body of 190 by 277, the band is 190 - 12 - 8
// - 1 = 169 and the grid 169 - 8 - 36 - 7 = 118, giving 23 rows and (277 - 55) / 8 = 27 columns.
PageCapacity capacity()
{
    PageSetup page;
    page.orientation = QPageLayout::Landscape;
    const double grid = bandHeight() - kTitle - kSkillHeads - kLegend;
    return {int(grid / kRow), int((page.bodySize().width() - kNames) / kColumn)};
}

std::unique_ptr<ReportPipeline> pipeline(CompetenceMatrix matrix)
{
    auto m = std::make_shared<const CompetenceMatrix>(std::move(matrix));
    const PageCapacity room = capacity();
    QVector<Page> pages;
    const int skills = int(m->skills.size());
    for (int from = 0; from < m->people.size();) {
        int to = from;
        // People must come grouped by department: a run ends at the first person of another, so a
        // department found in two places gets two separately numbered runs of pages.
        while (to < m->people.size() && m->people.at(to).department == m->people.at(from).department)
            ++to;
        // The department's pages: its people in slices, each slice across all the skills.
        const int first = int(pages.size());
        for (int p0 = from; p0 < to; p0 += room.people) {
            // std::max(skills, 1) still gives each slice of people one page when there are no
            // skills, so the names print; that page's s1 is 0.
            for (int s0 = 0; s0 < std::max(skills, 1); s0 += room.skills) {
                // Within one slice of people every skill page comes in turn, so the same names
                // repeat on each page of skills.
                pages.append(Page{m, m->people.at(from).department, p0, std::min(p0 + room.people, to), s0,
                                  std::min(s0 + room.skills, skills)});
            }
        }
        for (int i = first; i < pages.size(); ++i) {
            pages[i].part = i - first + 1;
            // Set once all of the department's pages are known: 30 people with room for 23, and 45
            // skills with room for 27, make 2 by 2 pages, numbered 1 to 4 of 4.
            pages[i].parts = int(pages.size()) - first;
        }
        from = to;
    }
    return std::make_unique<PagesPipeline>(std::move(pages));
}

ReportDef definition()
{
    ReportDef def;
    def.name = name();
    def.title = QStringLiteral("Competence Matrix");
    def.page.orientation = QPageLayout::Landscape;
    def.mainPipeline = pipelineName();
    def.noDataText = QStringLiteral("There are no people to show.");

    Band header(kHeader);
    header.add(label(ReportFrame::productTitle()).at(0, 0, 100, 7).withFont(FontSpec::title()));
    header.add(label(def.title).at(0, 0, 0, 7).right().withFont(FontSpec::title()));
    header.add(line(0, 8.5, 0, 0.3));
    def.pageHeader = header;
    def.pageFooter = ReportFrame::footer(def.page, ReportFrame::listPrintFormat());

    // One band the whole body tall that starts each page anew, so one pipeline row is one printed
    // page.
    Band page(bandHeight());
    page.add(computed([](const ReportValues &v) { return titleOf(pageOf(v)); })
                 .at(0, 0, 150, 6)
                 .withFont(FontSpec::strong(11)));
    page.add(computed([](const ReportValues &v) { return rangeOf(pageOf(v)); }).at(150, 0, 0, 6).right());
    page.add(picture([](const ReportValues &v) -> Painting {
                 const Page pg = pageOf(v);
                 // The Page is copied into the painting, so the painting does not depend on the
                 // values it was read from.
                 return [pg](QPainter &p, const QRectF &r) { paintPage(p, r, pg); };
             }).at(0, kTitle, 0, bandHeight() - kTitle));
    def.detail.push_back(Block::of(page).breakBefore());
    return def;
}

} // namespace reports::CompetenceReport
