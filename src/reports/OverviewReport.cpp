/*
 * Builds the overview report's layout and the one-row pipeline that feeds it. FiguresPipeline
 * holds the figures as a QVariant under the field "FIGURES", and every computed field and picture
 * reads them back through figuresOf, keyed by pipelineName(). The pipeline() and definition()
 * functions therefore have to agree on that name. definition() lays out a page header and an intro
 * band with the selection text and up to four headlines. Below these come two rows of two chart
 * sections, each painted by an OverviewCharts function with its counting note underneath.
 */
#include "reports/OverviewReport.h"

#include "data/ReportId.h"
#include "reports/OverviewCharts.h"
#include "reports/PipelineId.h"
#include "reports/ReportFrame.h"

namespace reports::OverviewReport {

namespace {

const QString kFigures = QStringLiteral("FIGURES");

// first() clears eof and next() sets it, so a reader that calls first() and loops until eof() sees
// exactly one row.
class FiguresPipeline : public ReportPipeline
{
public:
    explicit FiguresPipeline(OverviewFigures f) : m_value(QVariant::fromValue(std::move(f))) {}
    void first() override { m_eof = false; }
    void next() override { m_eof = true; }
    bool eof() const override { return m_eof; }
    // Any field other than "FIGURES" gives an invalid QVariant.
    QVariant value(const QString &field) const override { return field == kFigures ? m_value : QVariant(); }

private:
    QVariant m_value;
    bool m_eof = false;
};

// If the value is absent or holds another type, value<OverviewFigures>() yields
// default-constructed figures, so charts and text render from empty figures rather than failing.
OverviewFigures figuresOf(const ReportValues &v)
{
    return v.value(pipelineName(), kFigures).value<OverviewFigures>();
}

using PaintFn = void (*)(QPainter &, const QRectF &, const OverviewFigures &);
using HowFn = QString (*)(const OverviewFigures &);

// A section: its title, the picture, and how it was counted in small print beneath.
Block section(const QString &title, PaintFn paint, HowFn how, double left, double width)
{
    Band b(70);
    b.add(label(title).at(0, 0, 0, 6).withFont(FontSpec::section()));
    // The returned painting captures its own copy of the figures, so it does not depend on the
    // ReportValues outliving the call.
    b.add(picture([paint](const ReportValues &v) -> Painting {
              const OverviewFigures f = figuresOf(v);
              return [paint, f](QPainter &p, const QRectF &r) { paint(p, r, f); };
          }).at(0, 7, 0, 52));
    FontSpec note = FontSpec::value();
    note.pointSize = 7;
    note.colour = Qt::darkGray;
    // The note starts at 60, just below the picture's span of 7 to 59, and may grow for long
    // explanations.
    b.add(
        computed([how](const ReportValues &v) { return how(figuresOf(v)); }).at(0, 60, 0, 4).withFont(note).growing());
    return Block::of(b).indented(left, width).keptTogether();
}

} // namespace

QString name()
{
    return rpt::Overview;
}

QString pipelineName()
{
    return pipes::Overview;
}

QString selectionText(const OverviewFigures::Query &q)
{
    QString kind;
    switch (q.period.kind) {
    case OverviewFigures::PeriodKind::Last12Months:
        kind = QStringLiteral("Last 12 months");
        break;
    case OverviewFigures::PeriodKind::CalendarYear:
        kind = QStringLiteral("Calendar year %1").arg(q.period.first.year());
        break;
    case OverviewFigures::PeriodKind::FinancialYear:
        // The end year is taken modulo 100 and zero-padded to two digits, so first year 2023 and
        // end year 2024 read "2023/24", and an end year of 2009 gives "09".
        kind = QStringLiteral("Financial year %1/%2")
                   .arg(q.period.first.year())
                   .arg(q.period.end.year() % 100, 2, 10, QLatin1Char('0'));
        break;
    }
    // An empty department means no department filter, giving for example "Last 12 months: <period
    // text>, all departments".
    return QStringLiteral("%1: %2, %3")
        .arg(kind, q.period.text(),
             q.department.isEmpty() ? QStringLiteral("all departments") : QStringLiteral("department ") + q.department);
}

ReportDef definition()
{
    ReportDef def;
    def.name = name();
    def.title = QStringLiteral("Health and Safety Overview");
    def.page.orientation = QPageLayout::Landscape;
    // The figures' one row carries the report: it prints also before the organisation row exists.
    def.mainPipeline = pipelineName();

    Band header(12);
    header.add(label(ReportFrame::productTitle()).at(0, 0, 100, 7).withFont(FontSpec::title()));
    header.add(label(def.title).at(0, 0, 0, 7).right().withFont(FontSpec::title()));
    header.add(line(0, 8.5, 0, 0.3));
    def.pageHeader = header;
    def.pageFooter = ReportFrame::footer(def.page, ReportFrame::listPrintFormat());

    const double width = def.page.bodySize().width();
    // Each column is half the body width less 3, leaving a gutter of 6 between them: the left
    // column starts at 0 and the right column starts at width / 2 + 3.
    const double half = width / 2 - 3;
    Band intro(34);
    intro.add(computed([](const ReportValues &v) { return selectionText(figuresOf(v).query); })
                  .at(0, 0, 0, 6)
                  .withFont(FontSpec::strong(11)));
    FontSpec how = FontSpec::value();
    how.pointSize = 7;
    how.colour = Qt::darkGray;
    // The four headline slots form a 2×2 grid: i % 2 picks the column and i / 2 the row, 11 apart,
    // so i = 3 sits at x = width / 2, y = 18. Slots beyond headlines.size() print empty, and
    // headlines past the fourth are not shown.
    for (int i = 0; i < 4; ++i) {
        const double x = (i % 2) * (width / 2);
        const double y = 7 + (i / 2) * 11;
        intro.add(computed([i](const ReportValues &v) {
                      const OverviewFigures f = figuresOf(v);
                      return i < f.headlines.size()
                                 ? f.headlines.at(i).caption + QStringLiteral(": ") + f.headlines.at(i).value
                                 : QString();
                  })
                      .at(x, y, half, 5)
                      .withFont(FontSpec::strong(10)));
        intro.add(computed([i](const ReportValues &v) {
                      const OverviewFigures f = figuresOf(v);
                      return i < f.headlines.size() ? f.headlines.at(i).how : QString();
                  })
                      .at(x, y + 5, half, 5)
                      .withFont(how)
                      .growing());
    }
    def.detail.push_back(Block::of(intro));
    def.detail.push_back(Block::columns({section(QStringLiteral("Accidents by month"), &OverviewCharts::paintAccidents,
                                                 &OverviewCharts::accidentsHow, 0, half),
                                         section(QStringLiteral("Risk profile"), &OverviewCharts::paintRiskProfile,
                                                 &OverviewCharts::riskHow, width / 2 + 3, half)}));
    def.detail.push_back(Block::columns(
        {section(QStringLiteral("Actions"), &OverviewCharts::paintActions, &OverviewCharts::actionsHow, 0, half),
         section(QStringLiteral("Due in the next six months"), &OverviewCharts::paintDue, &OverviewCharts::dueHow,
                 width / 2 + 3, half)}));
    return def;
}

// The figures are moved into the pipeline, which then owns them for the report run.
std::unique_ptr<ReportPipeline> pipeline(OverviewFigures figures)
{
    return std::make_unique<FiguresPipeline>(std::move(figures));
}

} // namespace reports::OverviewReport
