/*
 * Paints the overview charts onto any QPainter, sized in millimetres from the device's resolution.
 * There are three bar charts (accidents by month, open actions by age and priority, items falling
 * due by month) and a risk-profile grid. Each bar chart's paint function turns OverviewFigures
 * into a BarChart and passes it to paintBars, which lays out the legend, scale, bars, names and
 * titles inside the rectangle. The grid's geometry comes from RiskLayout::of, which needs only a
 * rectangle and a resolution, so cellAt and cellText can work from the same layout
 * paintRiskProfile draws.
 */
#include "reports/OverviewCharts.h"

#include "data/RecordRules.h"
#include "data/UserLocale.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace reports::OverviewCharts {

namespace {

double mmOf(const QPainter &p)
{
    // Device pixels per millimetre, taken from the vertical logical DPI. Without a device it falls
    // back to 96 DPI, about 3.78.
    return p.device() ? p.device()->logicalDpiY() / 25.4 : 96 / 25.4;
}

QFont chartFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Metrics as text measures on a device of the given resolution (screen or printer).
QFontMetricsF metricsAt(const QFont &font, double dotsPerInch)
{
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    // QImage stores resolution per metre: 96 DPI becomes 96 / 0.0254, about 3780 dots per metre.
    const int perMetre = qRound(dotsPerInch / 0.0254);
    device.setDotsPerMeterX(perMetre);
    device.setDotsPerMeterY(perMetre);
    return QFontMetricsF(font, &device);
}

double widest(const QFontMetricsF &fm, const QStringList &texts)
{
    double w = 0;
    for (const QString &t : texts)
        w = std::max(w, fm.horizontalAdvance(t));
    return w;
}

// A bar chart: per category one or more bars side by side, each stacking some of the series.
struct BarChart
{
    struct Series
    {
        QString name;
        QColor colour;
        int bar = 0; // which bar of its category it stacks on
    };
    QStringList categories;
    QStringList shortCategories; // where a name is wider than its slot ("J" for "Jan")
    QVector<Series> series;
    QVector<QVector<int>> values; // [category][series]
    QString emptyText;
    QStringList groups; // per category, drawn once under each run of equal ones (the year under its months)
    QString across;     // what the categories are, under them
    QString up;         // what the bars count, beside the scale
};

// The smallest of 1, 2, 5, 10, 20, 50, ... that splits the highest value into at most four steps.
int stepFor(int highest)
{
    // For a highest of 37, the candidates 4, 8 and 20 fall short, and 10 * 4 = 40 covers it, so
    // the step is 10.
    for (int scale = 1;; scale *= 10)
        for (int s : {1, 2, 5})
            if (s * scale * 4 >= highest) return s * scale;
}

void paintBars(QPainter &p, const QRectF &r, const BarChart &c)
{
    // u is one millimetre in device units, and every gap and margin below is a multiple of it.
    const double u = mmOf(p);
    const QFont font = chartFont(7);
    const QFontMetricsF fm(font, p.device());
    p.setFont(font);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Legend along the top, on as many lines as its names need.
    double lx = r.left();
    double ly = r.top();
    const double box = fm.ascent() * 0.8;
    for (const BarChart::Series &s : c.series) {
        const double w = box + u + fm.horizontalAdvance(s.name) + 3 * u;
        // Wraps before an entry that would cross the right edge, but not at the start of a line,
        // so an over-wide entry stands alone on its line instead of leaving an empty one.
        if (lx + w > r.right() && lx > r.left()) {
            lx = r.left();
            ly += fm.lineSpacing();
        }
        p.fillRect(QRectF(lx, ly + (fm.height() - box) / 2, box, box), s.colour);
        p.setPen(Qt::black);
        p.drawText(QPointF(lx + box + u, ly + fm.ascent()), s.name);
        lx += w;
    }

    // highest is the tallest bar's total, summing the series that share a bar. A row shorter than
    // the series list counts only the values it has.
    int highest = 0;
    int bars = 1;
    for (const BarChart::Series &s : c.series)
        bars = std::max(bars, s.bar + 1);
    for (const QVector<int> &v : c.values) {
        QVector<int> stack(bars, 0);
        for (int i = 0; i < v.size() && i < c.series.size(); ++i)
            stack[c.series[i].bar] += v[i];
        for (int t : stack)
            highest = std::max(highest, t);
    }
    // Clamping highest to 1 keeps step and top positive when nothing is counted: a highest of 0
    // gives a step of 1 and a top of 1. With a highest of 37, the step is 10 and top = ceil(3.7) *
    // 10 = 40.
    const int step = stepFor(std::max(highest, 1));
    const int top = std::max(step, int(std::ceil(double(highest) / step)) * step);

    const QLocale locale = UserLocale::current();
    // The scale's title reads upwards left of its values.
    const double upW = c.up.isEmpty() ? 0 : fm.height() + u;
    // The label column fits the largest scale value, top, as the user's locale writes it, plus a
    // line for the rotated title when there is one.
    const double labelW = upW + fm.horizontalAdvance(locale.toString(top)) + 1.5 * u;
    // Room under the bars for the longest category name as it wraps in its slot.
    const int n = int(c.categories.size());
    // Each category gets an equal slot of the plot width; max(1, n) keeps the division defined
    // when there are no categories.
    const double slot = (r.width() - labelW - u) / std::max(1, n);
    // Names keep a little apart, so two that wrap do not run into one another.
    const double nameW = std::max(1.0, slot - u);
    QStringList names = c.categories;
    // If any single word of any category is wider than its slot, every category switches to its
    // short name, so the axis never mixes long and short names.
    if (!c.shortCategories.isEmpty()) {
        for (const QString &name : c.categories)
            for (const QString &word : name.split(QLatin1Char(' ')))
                if (fm.horizontalAdvance(word) > slot) {
                    names = c.shortCategories;
                    break;
                }
    }
    // The name strip is as tall as the tallest name once word-wrapped to nameW, and at least one
    // line. A line for the groups is added on top of that.
    double namesH = fm.lineSpacing();
    for (const QString &name : names)
        namesH = std::max(
            namesH, fm.boundingRect(QRectF(0, 0, nameW, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, name).height());
    const double groupsH = c.groups.isEmpty() ? 0 : fm.lineSpacing();
    namesH += groupsH;
    const double acrossH = c.across.isEmpty() ? 0 : fm.lineSpacing() + 0.5 * u;
    // Above the scale's top a line for the value over the highest bar, clear of the legend.
    const double plotTop = ly + 2 * fm.height() + 2 * u;
    const QRectF plot(r.left() + labelW, plotTop, r.width() - labelW - u,
                      r.bottom() - plotTop - namesH - acrossH - 1.5 * u);
    // When the rectangle is too small for a plot, only the legend has been drawn.
    if (plot.height() <= 0 || plot.width() <= 0) return;

    // Scale lines and their values.
    p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0));
    // Draws gridlines from 0 to top at every step; v / top sets each line's height, so 20 out of a
    // top of 40 sits halfway up.
    for (int v = 0; v <= top; v += step) {
        const double y = plot.bottom() - plot.height() * v / top;
        p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(r.left() + upW, y - fm.height() / 2, labelW - upW - u, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, locale.toString(v));
    }

    // A category's bars share 70% of its slot, centred in it. Each bar is drawn at 92% of its
    // share, so neighbouring bars show a gap.
    const double groupW = slot * 0.7;
    const double barW = groupW / bars;
    for (int i = 0; i < n; ++i) {
        const double sx = plot.left() + i * slot;
        for (int b = 0; b < bars; ++b) {
            double y = plot.bottom();
            int total = 0;
            const double x = sx + (slot - groupW) / 2 + b * barW;
            // The series on this bar stack bottom-up in series order. Missing or non-positive
            // values draw nothing.
            for (int k = 0; k < c.series.size(); ++k) {
                if (c.series[k].bar != b) continue;
                const int v = c.values.value(i).value(k);
                if (v <= 0) continue;
                const double h = plot.height() * v / top;
                p.fillRect(QRectF(x, y - h, barW * 0.92, h), c.series[k].colour);
                y -= h;
                total += v;
            }
            // The bar's total is written just above its stack, and only when it is above zero.
            if (total > 0) {
                p.setPen(Qt::black);
                p.drawText(QRectF(x - u, y - fm.height(), barW * 0.92 + 2 * u, fm.height()),
                           Qt::AlignHCenter | Qt::AlignBottom, locale.toString(total));
            }
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(sx + 0.5 * u, plot.bottom() + 0.5 * u, nameW, namesH - groupsH + u),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, names.at(i));
    }
    // Each group label is centred under a run of consecutive equal entries. Groups 2025, 2025,
    // 2026 put 2025 across the first two slots and 2026 under the third.
    for (int first = 0; first < std::min<int>(n, int(c.groups.size()));) {
        int last = first;
        while (last + 1 < n && last + 1 < c.groups.size() && c.groups.at(last + 1) == c.groups.at(first))
            ++last;
        p.drawText(QRectF(plot.left() + first * slot, plot.bottom() + 0.5 * u + namesH - groupsH,
                          (last - first + 1) * slot, groupsH),
                   Qt::AlignHCenter | Qt::AlignTop, c.groups.at(first));
        first = last + 1;
    }
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.setPen(Qt::black);
    if (!c.across.isEmpty())
        p.drawText(QRectF(plot.left(), plot.bottom() + 0.5 * u + namesH + 0.5 * u, plot.width(), fm.lineSpacing()),
                   Qt::AlignHCenter | Qt::AlignTop, c.across);
    if (!c.up.isEmpty()) {
        p.save();
        // Translating to the left edge at the plot's vertical centre and rotating by -90 makes the
        // title read upwards, centred on the plot's height.
        p.translate(r.left(), plot.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, c.up);
        p.restore();
    }
    // The empty message appears only when every total is zero, and the scale and names are drawn
    // anyway.
    if (highest == 0 && !c.emptyText.isEmpty()) {
        p.setPen(Qt::darkGray);
        p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, c.emptyText);
    }
}

// The month's name over its year, which is written once under its months: "Jan 26" would read
// as a day.
QString monthLabel(const QDate &d)
{
    // The C locale keeps the abbreviations the same whatever the user's locale.
    return QLocale::c().toString(d, QStringLiteral("MMM"));
}

QString departmentText(const OverviewFigures &f)
{
    // Returns empty when no department is chosen, so the sentences then cover every department.
    return f.query.department.isEmpty() ? QString() : QStringLiteral(" in the department %1").arg(f.query.department);
}

// One bar per category stacking every series.
BarChart stacked(const QStringList &names, const QVector<QColor> &colours)
{
    BarChart c;
    for (int i = 0; i < names.size(); ++i)
        c.series.append({names.at(i), colours.value(i, Qt::gray), 0});
    return c;
}

const QColor kReportable(0xc6, 0x28, 0x28);
const QColor kNotReportable(0xf5, 0x9e, 0x42);
const QColor kFirstAid(0x42, 0x85, 0xf4);

} // namespace

QColor levelColour(int level)
{
    static const QColor colours[OverviewFigures::kLevels] = {QColor(0x8b, 0xc3, 0x4a), QColor(0xcd, 0xdc, 0x39),
                                                             QColor(0xff, 0xc1, 0x07), QColor(0xff, 0x70, 0x43),
                                                             QColor(0xd3, 0x2f, 0x2f)};
    // One colour per risk level, lowest level first. Any index outside 0 to kLevels - 1, including
    // the -1 of a failed lookup, gets light gray.
    return level >= 0 && level < OverviewFigures::kLevels ? colours[level] : QColor(Qt::lightGray);
}

void paintAccidents(QPainter &p, const QRectF &r, const OverviewFigures &f)
{
    BarChart c;
    // Reportable and not reportable stack on bar 0, while first aid stands alone on bar 1, so each
    // month shows two bars.
    c.series = {{QStringLiteral("Reportable (RIDDOR)"), kReportable, 0},
                {QStringLiteral("Not reportable"), kNotReportable, 0},
                {QStringLiteral("First aid"), kFirstAid, 1}};
    for (const OverviewFigures::Month &m : f.months) {
        c.categories << monthLabel(m.start);
        // First letters are the fallback for when month names do not fit their slot. The year goes
        // to groups, so it is written once under each run of its months.
        c.shortCategories << monthLabel(m.start).left(1);
        c.groups << QString::number(m.start.year());
        c.values << QVector<int>{m.reportable, m.notReportable, m.firstAid};
    }
    c.emptyText = QStringLiteral("No accidents or first aid treatments in the period.");
    c.across = QStringLiteral("Month");
    c.up = QStringLiteral("Accidents and treatments");
    paintBars(p, r, c);
}

void paintActions(QPainter &p, const QRectF &r, const OverviewFigures &f)
{
    BarChart c = stacked(OverviewFigures::priorities(), {QColor(0xd3, 0x2f, 0x2f), QColor(0xff, 0x98, 0x00),
                                                         QColor(0x9e, 0xc2, 0x3c), QColor(0xa0, 0xa0, 0xa0)});
    c.categories = OverviewFigures::ageBuckets();
    // f.actions.count holds one row per priority, indexed by age bucket. This loop transposes it,
    // making each age bucket a category and each priority a stacked series in priorities() order.
    for (int age = 0; age < c.categories.size(); ++age) {
        QVector<int> v;
        for (const auto &byAge : f.actions.count)
            v << byAge[size_t(age)];
        c.values << v;
    }
    c.emptyText = QStringLiteral("No open actions.");
    c.across = QStringLiteral("Complete-by date against today");
    c.up = QStringLiteral("Open actions");
    paintBars(p, r, c);
}

void paintDue(QPainter &p, const QRectF &r, const OverviewFigures &f)
{
    BarChart c = stacked(OverviewFigures::dueKinds(), {QColor(0x3f, 0x51, 0xb5), QColor(0x00, 0x96, 0x88),
                                                       QColor(0x9c, 0x27, 0xb0), QColor(0x79, 0x55, 0x48)});
    for (const OverviewFigures::DueMonth &m : f.due) {
        c.categories << monthLabel(m.start);
        c.shortCategories << monthLabel(m.start).left(1);
        c.groups << QString::number(m.start.year());
        // Each month's counts become one stack, in dueKinds() order.
        c.values << QVector<int>(m.count.begin(), m.count.end());
    }
    c.emptyText = QStringLiteral("Nothing falls due in the next six months.");
    c.across = QStringLiteral("Month due");
    c.up = QStringLiteral("Items due");
    paintBars(p, r, c);
}

RiskLayout RiskLayout::of(const QRectF &r, double dotsPerInch)
{
    // u comes from the given resolution rather than from a painter, so the layout can be worked
    // out for hit testing as well as for painting.
    const double u = dotsPerInch / 25.4;
    const QFontMetricsF fm = metricsAt(chartFont(7), dotsPerInch);
    RiskLayout l;
    // Current grid at the left: likelihood names beside the rows, severity names under the
    // columns, a title above and a note line below; the residual levels right after it with
    // their names. The names' widths come first, the cells get what is left.
    const double rowLabels = widest(fm, RecordRules::likelihoods() << QStringLiteral("Likelihood")) + u;
    const double levelNames = widest(fm, RecordRules::riskLevels()) + u;
    const double levelBox = 12 * u;
    const double gap = 5 * u;
    const double gridW = r.width() - rowLabels - gap - levelBox - u - levelNames;
    const double gridH = r.height() - 22 * u;
    // The cell side is the smaller of the per-cell width and height; when there is no room left,
    // max() gives zero-size cells rather than negative ones.
    const double cell = std::max(0.0, std::min(gridW, gridH) / OverviewFigures::kRatings);
    // Square cells, wider where the height is short and the severity names need the room.
    const double cellW = std::max(
        cell, std::min(gridW / OverviewFigures::kRatings, widest(fm, RecordRules::severities()) + 1.5 * u));
    const double gx = r.left() + rowLabels;
    const double gy = r.top() + 10 * u;
    // Likelihood 0 is the bottom row and severity 0 the left column: row lk sits kRatings - 1 - lk
    // cells below gy.
    for (int lk = 0; lk < OverviewFigures::kRatings; ++lk)
        for (int sv = 0; sv < OverviewFigures::kRatings; ++sv)
            l.current[size_t(lk)][size_t(sv)] =
                QRectF(gx + sv * cellW, gy + (OverviewFigures::kRatings - 1 - lk) * cell, cellW, cell);
    // Residual levels, the highest on top.
    const double rx = gx + OverviewFigures::kRatings * cellW + gap;
    // Residual boxes are spaced at most 9 mm apart and drawn at 90% of that spacing. Level 0 is
    // the bottom box.
    const double rowH = std::max(0.0, std::min((r.height() - 12 * u) / OverviewFigures::kLevels, 9 * u));
    for (int lv = 0; lv < OverviewFigures::kLevels; ++lv)
        l.residual[size_t(lv)] = QRectF(rx, gy + (OverviewFigures::kLevels - 1 - lv) * rowH, levelBox, rowH * 0.9);
    return l;
}

std::optional<RiskCell> RiskLayout::cellAt(const QPointF &pos) const
{
    // Grid cells are tried first. A hit on a residual box comes back with likelihood -1 and the
    // level in severity, which cellText depends on.
    for (int lk = 0; lk < OverviewFigures::kRatings; ++lk)
        for (int sv = 0; sv < OverviewFigures::kRatings; ++sv)
            if (current[size_t(lk)][size_t(sv)].contains(pos)) return RiskCell{lk, sv};
    for (int lv = 0; lv < OverviewFigures::kLevels; ++lv)
        if (residual[size_t(lv)].contains(pos)) return RiskCell{-1, lv};
    return std::nullopt;
}

QString cellText(const OverviewFigures &f, const RiskCell &cell)
{
    const QStringList levels = RecordRules::riskLevels();
    // Likelihood -1 marks a residual box from cellAt, whose severity field holds the level index.
    if (cell.likelihood < 0) {
        const int n = f.risk.residual[size_t(cell.severity)];
        return QStringLiteral("Residual risk %1: %2")
            .arg(levels.value(cell.severity))
            .arg(n == 1 ? QStringLiteral("1 hazard") : QStringLiteral("%1 hazards").arg(n));
    }
    const QString likelihood = RecordRules::likelihoods().value(cell.likelihood);
    const QString severity = RecordRules::severities().value(cell.severity);
    const int n = f.risk.current[size_t(cell.likelihood)][size_t(cell.severity)];
    // Names the cell by its likelihood and severity and the risk level RecordRules gives for that
    // pair. The count takes the singular only when it is 1.
    return QStringLiteral("Likelihood %1, severity %2: %3, %4")
        .arg(likelihood, severity, RecordRules::riskLevel(likelihood, severity),
             n == 1 ? QStringLiteral("1 hazard") : QStringLiteral("%1 hazards").arg(n));
}

void paintRiskProfile(QPainter &p, const QRectF &r, const OverviewFigures &f)
{
    const double u = mmOf(p);
    // The layout uses the same resolution the painter's device reports, with the same 96 DPI
    // fallback as mmOf, so u and the layout agree.
    const RiskLayout l = RiskLayout::of(r, p.device() ? p.device()->logicalDpiY() : 96);
    const QFont font = chartFont(7);
    const QFont bold = chartFont(9, true);
    const QFontMetricsF fm(font, p.device());
    const QStringList levels = RecordRules::riskLevels();
    const QStringList likelihoods = RecordRules::likelihoods();
    const QStringList severities = RecordRules::severities();

    // current[kRatings - 1][0] is the top-left cell (highest likelihood, first severity) and
    // current[0][kRatings - 1] the bottom-right. They anchor the titles.
    const QRectF &topLeft = l.current[OverviewFigures::kRatings - 1][0];
    const QRectF &bottomRight = l.current[0][OverviewFigures::kRatings - 1];
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(r.left(), r.top(), bottomRight.right() - r.left(), 5 * u), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Current risk: %1").arg(OverviewFigures::dimensionNames().value(int(f.query.dimension))));
    for (int lk = 0; lk < OverviewFigures::kRatings; ++lk)
        for (int sv = 0; sv < OverviewFigures::kRatings; ++sv) {
            const QRectF &c = l.current[size_t(lk)][size_t(sv)];
            // The cell's colour is its level's index in riskLevels(); a level name that is not
            // found gives -1 and light gray.
            const int level = int(levels.indexOf(RecordRules::riskLevel(likelihoods.at(lk), severities.at(sv))));
            p.fillRect(c, levelColour(level));
            p.setPen(QPen(Qt::white, 0.4 * u));
            p.drawRect(c);
            p.setFont(bold);
            // Numbers in the highest-level colour are drawn in white, and all others in black.
            p.setPen(level == OverviewFigures::kLevels - 1 ? Qt::white : Qt::black);
            p.drawText(c, Qt::AlignCenter, QString::number(f.risk.current[size_t(lk)][size_t(sv)]));
        }
    p.setFont(font);
    p.setPen(Qt::black);
    for (int lk = 0; lk < OverviewFigures::kRatings; ++lk) {
        const QRectF &c = l.current[size_t(lk)][0];
        p.drawText(QRectF(r.left(), c.top(), c.left() - r.left() - u, c.height()), Qt::AlignRight | Qt::AlignVCenter,
                   likelihoods.at(lk));
    }
    // Severity names smaller where a cell is narrower than the longest of them.
    const double cellW = l.current[0][0].width();
    const double longest = widest(fm, severities) + 0.5 * u;
    QFont small = font;
    // Shrinks the severity font in proportion to the cell width, with a floor of 5 pt. Cells 12
    // wide with names 16 wide give 7 * 12 / 16 = 5.25 pt.
    if (longest > cellW && cellW > 0) small.setPointSizeF(std::max(5.0, font.pointSizeF() * cellW / longest));
    p.setFont(small);
    for (int sv = 0; sv < OverviewFigures::kRatings; ++sv) {
        const QRectF &c = l.current[0][size_t(sv)];
        p.drawText(QRectF(c.left() - u, c.bottom() + 0.5 * u, c.width() + 2 * u, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, severities.at(sv));
    }
    p.setFont(font);
    // The Severity title sits one text line below the severity names.
    const double captionY = bottomRight.bottom() + 1.5 * u + fm.height();
    p.drawText(QRectF(topLeft.left(), captionY, bottomRight.right() - topLeft.left(), fm.height()),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Severity"));
    p.drawText(QRectF(r.left(), topLeft.top() - fm.height(), topLeft.left() - r.left(), fm.height()),
               Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Likelihood"));

    // residual[kLevels - 1] is the top box, and its left edge places the Residual risk title.
    const QRectF &highest = l.residual[OverviewFigures::kLevels - 1];
    p.drawText(QRectF(highest.left(), r.top(), r.right() - highest.left(), 5 * u), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Residual risk"));
    for (int lv = 0; lv < OverviewFigures::kLevels; ++lv) {
        const QRectF &c = l.residual[size_t(lv)];
        p.fillRect(c, levelColour(lv));
        p.setFont(bold);
        p.setPen(lv == OverviewFigures::kLevels - 1 ? Qt::white : Qt::black);
        p.drawText(c, Qt::AlignCenter, QString::number(f.risk.residual[size_t(lv)]));
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(c.right() + u, c.top(), r.right() - c.right() - u, c.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, levels.at(lv));
    }

    QStringList notes;
    // A note line appears only when some hazards were left out of the counts. Both kinds of note
    // are joined by a semicolon.
    if (f.risk.currentUnrated > 0) notes << QStringLiteral("%1 not rated").arg(f.risk.currentUnrated);
    if (f.risk.residualUnrated > 0) notes << QStringLiteral("%1 without a residual level").arg(f.risk.residualUnrated);
    if (!notes.isEmpty()) {
        p.setPen(Qt::darkGray);
        p.drawText(QRectF(r.left(), r.bottom() - fm.height(), r.width(), fm.height()), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("Hazards: ") + notes.join(QStringLiteral("; ")));
    }
}

QString accidentsHow(const OverviewFigures &f)
{
    // Totals the reportable accidents and first aid treatments over the months. The accident count
    // itself comes from f.accidents.
    int reportable = 0, first = 0;
    for (const OverviewFigures::Month &m : f.months) {
        reportable += m.reportable;
        first += m.firstAid;
    }
    return QStringLiteral(
               "Accidents by incident date and first aid treatments by treatment date, per month, from %1%2. "
               "An accident counts as reportable when the RIDDOR rules classify it or it is marked "
               "\"RIDDOR Reportable: Yes\". In the period: %3 accidents, %4 of them reportable; %5 first "
               "aid treatments.")
        .arg(f.query.period.text(), departmentText(f), QString::number(f.accidents), QString::number(reportable),
             QString::number(first));
}

QString riskHow(const OverviewFigures &f)
{
    return QStringLiteral("The hazards of every risk assessment%1, counted by the likelihood and severity of \"%2\"; a "
                          "cell's colour is the level of risk the two give. The residual column counts the same "
                          "hazards by their residual level of risk.")
        .arg(departmentText(f), OverviewFigures::dimensionNames().value(int(f.query.dimension)));
}

QString actionsHow(const OverviewFigures &f)
{
    // The sentence on departments is appended only when a department is chosen.
    return QStringLiteral(
               "The %1 actions not complete%2, by priority and by their complete-by date against today (%3): "
               "not due (no date, or more than 30 days away), due within 30 days, overdue by up to 30, 31 "
               "to 90, or more than 90 days.%4")
        .arg(QString::number(f.actions.total()), departmentText(f), OverviewFigures::dateText(f.query.today),
             f.query.department.isEmpty() ? QString()
                                          : QStringLiteral(" An action belongs to the department of the record it "
                                                           "was raised against, or else to its owner's."));
}

QString dueHow(const OverviewFigures &f)
{
    int total = 0;
    for (const OverviewFigures::DueMonth &m : f.due)
        total += m.total();
    // The period ends on the last day of the last month shown, the day before the following month
    // starts. With no months, it ends today.
    const QDate last = f.due.isEmpty() ? f.query.today : f.due.last().start.addMonths(1).addDays(-1);
    return QStringLiteral("Risk assessment reviews, equipment tests (equipment not disposed of), DSE re-assessments "
                          "(the latest assessment of each user at each equipment) and re-qualifications falling due "
                          "from today (%1) to %2%3: %4 in all. Items already overdue are in the outstanding lists.")
        .arg(OverviewFigures::dateText(f.query.today), OverviewFigures::dateText(last), departmentText(f),
             QString::number(total));
}

} // namespace reports::OverviewCharts
