/*
 * Lays a report definition out onto the pages of a paged paint device and turns the result into
 * printed or PDF output. ReportRenderer::layout sets the device's page layout and runs a
 * ReportLayouter. The layouter walks the title blocks, then one pass of detail blocks per
 * main-pipeline row, then the summary, turning each band or block into Pieces of PaintItems
 * collected in a Flow. paginate then places those pieces on pages: it opens pages with their
 * header and footer, honours forced breaks and keep-together groups, and splits pieces too tall
 * for a page. The layouter is also the ReportValues that computed elements and pictures read from,
 * answering from a stack of pipelines that SubList blocks push and pop.
 */
#include "reports/ReportRenderer.h"

#include "data/Clock.h"
#include "data/OutputFile.h"
#include "reports/PdfInfo.h"
#include "reports/ReportFormat.h"

#include <QBuffer>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <array>

namespace reports {

namespace {

// Space, in millimetres, kept between a right-aligned caption and the value after it; left and
// centred captions get no gap.
constexpr double captionGapMm = 1.5;

// A laid-out band or block: items relative to its own top, x already absolute.
struct Piece
{
    std::vector<PaintItem> items;
    // Height in device pixels the piece takes in the flow; for a band it is at least the band's
    // nominal height, even when its lowest item ends higher.
    double height = 0;
    // Forces the piece onto a fresh page, but only if the current page already holds body.
    bool breakBefore = false;
    int group = -1; // pieces sharing a group id are kept on one page
};

using Flow = std::vector<Piece>;

// The last main row's values for what prints after it (summary, later headers and footers):
// a forward-only pipeline has nothing current once it has passed its last row.
class RowSnapshot : public ReportPipeline
{
public:
    // Copies both raw values and display texts, for just the given fields, so only what later
    // bands read is kept; each call overwrites the previous row's entries.
    void capture(const ReportPipeline &from, const QSet<QString> &fields)
    {
        for (const QString &f : fields) {
            m_values.insert(f, from.value(f));
            m_texts.insert(f, from.displayText(f));
        }
        m_valid = true;
    }
    // Moving is a no-op: the snapshot holds a single row.
    void first() override {}
    void next() override {}
    // Reads as ended until a row has been captured, so the layouter's eof checks treat an
    // uncaptured snapshot as empty.
    bool eof() const override { return !m_valid; }
    QVariant value(const QString &field) const override { return m_values.value(field); }
    QString displayText(const QString &field) const override { return m_texts.value(field); }

private:
    QHash<QString, QVariant> m_values;
    QHash<QString, QString> m_texts;
    bool m_valid = false;
};

// Collects the fields an element and its nested children read from the main pipeline, meaning
// those that name it or name no pipeline at all.
void mainFields(const ReportElement &e, const QString &mainName, QSet<QString> &out)
{
    if (!e.field.isEmpty() && (e.pipeline.isEmpty() || e.pipeline == mainName)) out.insert(e.field);
    for (const ReportElement &child : e.children)
        mainFields(child, mainName, out);
}

// A SubList's heading and body are skipped because, inside them, an unnamed pipeline resolves to
// the sub-list's own pipeline rather than the main one.
void mainFields(const std::vector<Block> &blocks, const QString &mainName, QSet<QString> &out)
{
    for (const Block &b : blocks) {
        for (const ReportElement &e : b.band.elements)
            mainFields(e, mainName, out);
        if (b.kind != Block::Kind::SubList) {
            mainFields(b.heading, mainName, out);
            mainFields(b.body, mainName, out);
        }
    }
}

// Compares every attribute that makes up a style, so definition specs with equal values share one
// style entry and one set of metrics.
bool sameFont(const FontSpec &a, const FontSpec &b)
{
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic && a.colour == b.colour &&
           a.family == b.family;
}

} // namespace

// Performs one layout run: it owns the ReportDocument being built, the cursor on the current page
// and the measuring caches. run() moves the document out, so each layouter serves one run.
class ReportLayouter : public ReportValues
{
public:
    ReportLayouter(const ReportDef &def, const ReportData &data, QPagedPaintDevice *device)
        : m_def(def), m_data(data), m_device(device)
    {
        m_doc.m_layout = device->pageLayout();
        m_doc.m_resolution = device->logicalDpiY();
        // Device pixels per millimetre, taken from the vertical logical DPI; at 1200 dpi one
        // millimetre is about 47.2 pixels. Every definition measure goes through mm().
        m_px = device->logicalDpiY() / 25.4;
        // Page width and height are those of the printable area in device pixels; item positions
        // are relative to its top-left corner.
        const QRectF paint = m_doc.m_layout.paintRectPixels(device->logicalDpiY());
        m_pageW = paint.width();
        m_pageH = paint.height();
        // A print time given in the data is used as is; otherwise the clock is read once, so every
        // PrintDate element of the run shows the same time.
        m_printTime = data.printTime.isValid() ? data.printTime : Clock::now();
    }

    ReportDocument run();

    QVariant value(const QString &field) const override
    {
        // Answers from the innermost pipeline in scope, so inside a sub-list it reads the
        // sub-list's row; a pipeline past its end yields an invalid QVariant.
        const ReportPipeline *p = m_scope.empty() ? nullptr : m_scope.back().second;
        return p && !p->eof() ? p->value(field) : QVariant();
    }
    QVariant value(const QString &pipeline, const QString &field) const override
    {
        const ReportPipeline *p = resolve(pipeline);
        return p && !p->eof() ? p->value(field) : QVariant();
    }

private:
    double mm(double v) const { return v * m_px; }

    // Searches the scope from the innermost pipeline outward, then falls back to the data's named
    // pipelines; an empty name means the innermost scope.
    ReportPipeline *resolve(const QString &name) const
    {
        if (name.isEmpty()) return m_scope.empty() ? nullptr : m_scope.back().second;
        for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it)
            if (it->first == name) return it->second;
        return m_data.named.value(name);
    }

    int style(const FontSpec &spec, bool stable = true);
    QString textOf(const ReportElement &e);
    double nominalHeight(const ReportElement &e) const;
    double element(const ReportElement &e, double bx, double by, double bandW, std::vector<PaintItem> &out);
    void textLines(const QString &text, int st, double x, double y, double w, Align align, bool wrap,
                   std::vector<PaintItem> &out, double *height);
    double advance(int st, const QString &text);
    // Three-way answer of the cheap width estimate; Unsure means the text must be shaped to
    // decide.
    enum class Fit
    {
        Surely,
        Not,
        Unsure
    };
    Fit fit(int st, const QString &text, double w);
    Piece band(const Band &b, double x, double w);
    void blocks(const std::vector<Block> &list, double x, double w, Flow &flow);
    void block(const Block &b, double x, double w, Flow &flow);

    void paginate(Flow &flow);
    void place(Piece &piece);
    void newPage();

    const ReportDef &m_def;
    const ReportData &m_data;
    QPagedPaintDevice *m_device;
    ReportDocument m_doc;
    double m_px = 1;
    double m_pageW = 0;
    double m_pageH = 0;
    QDateTime m_printTime;

    // Pipelines in scope, outermost first: the main pipeline, if there is one, then one entry for
    // each SubList being expanded.
    std::vector<std::pair<QString, ReportPipeline *>> m_scope;
    QHash<const FontSpec *, int> m_styleOf; // specs of the definition, stable during a run
    std::vector<FontSpec> m_fontSpecs;
    // Widths of texts already measured, per style: a list repeats its statuses, dates and names.
    std::vector<QHash<QString, double>> m_advances;
    // Per style: its line spacing, and the widths of single Latin-1 characters (negative: not
    // summed), found when a text of the style is first fitted.
    struct Measures
    {
        double lineSpacing = 0;
        // Allowance in pixels, the font's height, that fit() adds to or subtracts from the summed
        // width.
        double slack = 0;
        bool widthsKnown = false;
        std::array<double, 256> width{};
    };
    std::vector<Measures> m_measures;
    // Element indices of each band sorted by top. They are computed once per band, because a
    // detail band is laid out again for every row.
    QHash<const Band *, std::vector<int>> m_bandOrder;
    // Dates already formatted, per element: a list repeats its dates, and formatting one costs
    // more than finding it again.
    QHash<std::pair<const ReportElement *, qint64>, QString> m_dates;
    // Next keep-together group id. Ids only grow, so the groups of different blocks never merge.
    int m_nextGroup = 0;

    // True once body content is on the current page; breaks and overflow open a new page only
    // then.
    bool m_pageHasBody = false;
    // Vertical cursor in page pixels where the next piece goes, running from m_bodyTop toward
    // m_bodyBottom.
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
};

// Maps a font spec to a style index. Stable specs, those of the definition that live for the whole
// run, are cached by address. An unstable spec such as a temporary is neither looked up nor stored
// by address, since that address may be reused. A spec new by value creates the font, its metrics
// for this device and its Measures entry.
int ReportLayouter::style(const FontSpec &spec, bool stable)
{
    // An unstable spec falls through to the search by value.
    if (!stable) {
    } else if (auto it = m_styleOf.constFind(&spec); it != m_styleOf.constEnd()) {
        return *it;
    }
    int index = -1;
    for (size_t i = 0; i < m_fontSpecs.size(); ++i)
        if (sameFont(m_fontSpecs[i], spec)) index = int(i);
    if (index < 0) {
        QFont font(spec.family);
        font.setPointSizeF(spec.pointSize);
        font.setBold(spec.bold);
        font.setItalic(spec.italic);
        m_doc.m_styles.push_back({font, spec.colour, QFontMetricsF(font, m_device)});
        m_fontSpecs.push_back(spec);
        m_measures.push_back({m_doc.m_styles.back().metrics.lineSpacing()});
        index = int(m_fontSpecs.size()) - 1;
    }
    if (stable) m_styleOf.insert(&spec, index);
    return index;
}

QString ReportLayouter::textOf(const ReportElement &e)
{
    switch (e.kind) {
    case ElementKind::Label:
        return e.text;
    case ElementKind::Field: {
        const ReportPipeline *p = resolve(e.pipeline);
        if (!p || p->eof()) return {};
        // Without a format, the pipeline's own display text is used.
        if (e.format.isEmpty()) return p->displayText(e.field);
        const QVariant v = p->value(e.field);
        // Only dates are cached. The key is the element's address plus the Julian day, so the same
        // date shown by another element, perhaps with another format, gets its own entry.
        if (v.typeId() != QMetaType::QDate) return ReportFormat::format(v, e.format);
        const auto key = std::make_pair(&e, v.toDate().toJulianDay());
        if (auto it = m_dates.constFind(key); it != m_dates.constEnd()) return *it;
        QString text = ReportFormat::format(v, e.format);
        // The cache stops growing at 4096 entries; later dates are formatted each time.
        if (m_dates.size() < 4096) m_dates.insert(key, text);
        return text;
    }
    case ElementKind::Computed:
        // Computed text comes from the element's callback, which reads its values through this
        // layouter.
        return e.compute ? e.compute(*this) : QString();
    case ElementKind::PrintDate:
        return e.text + ReportFormat::format(m_printTime, e.format);
    default:
        return {};
    }
}

// Height an element claims before any growth. For a stack it is the pitch times the gaps between
// children, plus the last child's height. For example, three children at a 5 mm pitch with a 4 mm
// last child give 14 mm.
double ReportLayouter::nominalHeight(const ReportElement &e) const
{
    if (e.kind == ElementKind::Stack && !e.children.empty())
        return mm(e.pitch) * double(e.children.size() - 1) + mm(e.children.back().height);
    return mm(e.height);
}

// Shaped width of a text in a style, cached per style for up to 4096 texts; the list of caches
// grows lazily up to the style index.
double ReportLayouter::advance(int st, const QString &text)
{
    if (size_t(st) >= m_advances.size()) m_advances.resize(size_t(st) + 1);
    QHash<QString, double> &known = m_advances[size_t(st)];
    if (auto it = known.constFind(text); it != known.constEnd()) return *it;
    const double width = m_doc.m_styles[size_t(st)].metrics.horizontalAdvance(text);
    if (known.size() < 4096) known.insert(text, width);
    return width;
}

// Most cells of a list are far narrower than their column, and most texts of a long list are
// measured once only: shaping each just to learn whether it fits was the layout's main cost. For
// Latin-1 text the sum of the characters' own widths tells that cheaply: kerning, ligatures and
// rounding move a shaped width from that sum by far less than the margins here. What is unsure is
// shaped as before.
ReportLayouter::Fit ReportLayouter::fit(int st, const QString &text, double w)
{
    Measures &m = m_measures[size_t(st)];
    // The per-character table and the slack are filled on the first fit of each style.
    if (!m.widthsKnown) {
        const QFontMetricsF &fm = m_doc.m_styles[size_t(st)].metrics;
        for (int c = 0; c < 256; ++c) {
            const QChar ch(c);
            // Controls and format characters (the soft hyphen) are not laid out at their own width.
            m.width[size_t(c)] = ch.isPrint() ? fm.horizontalAdvance(ch) : -1;
        }
        m.slack = fm.height();
        m.widthsKnown = true;
    }
    double sum = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Any character outside Latin-1, or one without a usable width, makes the estimate unsure.
        if (u > 0xFF || m.width[u] < 0) return Fit::Unsure;
        sum += m.width[u];
    }
    // Half a device pixel a character covers advances rounded one by one at a low resolution.
    if (sum * 1.03 + m.slack + 0.5 * double(text.size()) <= w) return Fit::Surely;
    if (sum * 0.75 - m.slack > w) return Fit::Not;
    // Between the two bounds the caller shapes the text. For example, ten characters summing 400
    // px with a slack of 20 surely fit when w is at least 437, surely do not when w is under 280,
    // and are unsure in between.
    return Fit::Unsure;
}

// Emits the text items of one element into out and reports the height used. Non-wrapping text
// keeps only its first line and is elided to the width. Wrapping text that fits on one line is
// pushed directly, and anything else goes through QTextLayout.
void ReportLayouter::textLines(const QString &text, int st, double x, double y, double w, Align align, bool wrap,
                               std::vector<PaintItem> &out, double *height)
{
    const QFontMetricsF &fm = m_doc.m_styles[size_t(st)].metrics;
    const double lineH = m_measures[size_t(st)].lineSpacing;
    // An empty line adds no item, yet in the wrapped path it still counts as a line of height.
    auto push = [&](const QString &line, double top) {
        if (line.isEmpty()) return;
        double lx = x;
        // Only centred and right-aligned lines need their width measured; left-aligned text skips
        // the measurement.
        if (align != Align::Left) {
            const double adv = advance(st, line);
            lx += align == Align::Centre ? (w - adv) / 2 : w - adv;
        }
        PaintItem item;
        item.type = PaintItem::Type::Text;
        item.style = quint16(st);
        item.x = lx;
        item.y = top;
        item.w = w;
        item.h = lineH;
        item.text = line;
        out.push_back(std::move(item));
    };

    const bool multiLine = text.contains(u'\n') || text.contains(u'\r');
    if (!wrap) {
        // Keeps the text up to the first CR or LF.
        QString line = multiLine ? text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0) : text;
        const Fit f = fit(st, line, w);
        // Shaping happens only when the estimate is unsure.
        if (f == Fit::Not || (f == Fit::Unsure && advance(st, line) > w)) line = fm.elidedText(line, Qt::ElideRight, w);
        push(line, y);
        *height = lineH;
        return;
    }
    if (!multiLine) {
        const Fit f = fit(st, text, w);
        // A single line that fits needs no layout. Empty text takes zero height here, though it
        // takes a full line when not wrapping.
        if (f == Fit::Surely || (f == Fit::Unsure && advance(st, text) <= w)) {
            push(text, y);
            *height = text.isEmpty() ? 0 : lineH;
            return;
        }
    }

    QString prepared = text;
    // Every line-break form becomes one Unicode line separator, which QTextLayout treats as a
    // forced break. CRLF is replaced first so it makes one break, not two.
    prepared.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(prepared, m_doc.m_styles[size_t(st)].font, m_device);
    QTextOption option;
    // Words with no break point are cut anywhere rather than running past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine tl = layout.createLine(); tl.isValid(); tl = layout.createLine()) {
        tl.setLineWidth(w);
        QString part = prepared.mid(tl.textStart(), tl.textLength());
        // Trailing spaces and the separator that ended the line are dropped, so alignment measures
        // only the visible text.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        // Lines stack at a fixed pitch of the style's line spacing.
        push(part, y + lines * lineH);
        ++lines;
    }
    layout.endLayout();
    *height = lines * lineH;
}

// Lays out one element at band position (bx, by) and returns the height it takes, which for
// growing text or stacks can exceed its nominal height. A width of zero or less stretches the
// element to the band's right edge.
double ReportLayouter::element(const ReportElement &e, double bx, double by, double bandW, std::vector<PaintItem> &out)
{
    double x = bx + mm(e.left);
    double w = e.width > 0 ? mm(e.width) : bandW - mm(e.left);
    const double y = by;
    const double h = mm(e.height);

    switch (e.kind) {
    case ElementKind::Line: {
        PaintItem item;
        item.type = PaintItem::Type::Line;
        item.style = quint16(style(e.font));
        item.x = x;
        item.y = y;
        item.w = w;
        // Pen widths are given in millimetres and converted like every other measure.
        item.pen = mm(e.lineWidth);
        out.push_back(std::move(item));
        return h;
    }
    case ElementKind::Box: {
        PaintItem item;
        item.type = PaintItem::Type::Frame;
        item.style = quint16(style(e.font));
        item.x = x;
        item.y = y;
        item.w = w;
        item.h = h;
        item.pen = mm(e.lineWidth);
        out.push_back(std::move(item));
        return h;
    }
    case ElementKind::CheckBox: {
        const ReportPipeline *p = resolve(e.pipeline);
        const QString v = p && !p->eof() ? p->value(e.field).toString().trimmed() : QString();
        // The check box is a square no larger than the element, capped at 3.5 mm.
        const double side = std::min({w, h, mm(3.5)});
        PaintItem item;
        item.type = PaintItem::Type::Check;
        item.style = quint16(style(e.font));
        item.x = e.align == Align::Left ? x : e.align == Align::Centre ? x + (w - side) / 2 : x + w - side;
        // Centred within the element's first 5 mm, so a tall element keeps its box near the top.
        // For example, with h = 10 mm and a 3.5 mm side, the offset is (5 - 3.5) / 2 = 0.75 mm.
        item.y = y + (std::min(h, mm(5)) - side) / 2;
        item.w = side;
        item.h = side;
        item.pen = mm(e.lineWidth);
        // Checked only for a non-empty value that equals the checked value after trimming, so an
        // empty value never checks the box.
        item.checked = !v.isEmpty() && v == e.checkedValue.trimmed();
        out.push_back(std::move(item));
        return h;
    }
    // Children are placed at a fixed pitch, and a child that grows beyond its nominal height
    // pushes the later children down by that growth. The last child counts its full height instead
    // of the pitch.
    case ElementKind::Stack: {
        double cy = y;
        double total = 0;
        for (size_t i = 0; i < e.children.size(); ++i) {
            const ReportElement &child = e.children[i];
            const double ch = element(child, x, cy, w, out);
            const double childNominal = nominalHeight(child);
            if (i + 1 < e.children.size()) {
                const double advance = mm(e.pitch) + std::max(0.0, ch - childNominal);
                cy += advance;
                total += advance;
            } else {
                total += std::max(ch, childNominal);
            }
        }
        // Never less than the stack's nominal height, even when no child grew.
        return std::max(total, nominalHeight(e));
    }
    case ElementKind::Picture: {
        PaintItem item;
        item.type = PaintItem::Type::Picture;
        item.x = x;
        item.y = y;
        item.w = w;
        item.h = h;
        // The item refers to its picture by its index in the document's list, taken before the
        // push.
        item.picture = int(m_doc.m_pictures.size());
        // A picture element without a callback still takes a slot, holding a default Painting.
        m_doc.m_pictures.push_back(e.picture ? e.picture(*this) : Painting());
        out.push_back(std::move(item));
        return h;
    }
    // The item carries the element's text and alignment rather than final text, since the page
    // count is not known until layout ends.
    case ElementKind::PageNofM: {
        PaintItem item;
        item.type = PaintItem::Type::PageNofM;
        item.style = quint16(style(e.font));
        item.align = e.align;
        item.x = x;
        item.y = y;
        item.w = w;
        item.h = h;
        item.text = e.text;
        out.push_back(std::move(item));
        return h;
    }
    case ElementKind::Label:
    case ElementKind::Field:
    case ElementKind::Computed:
    case ElementKind::PrintDate:
        break;
    }

    // A caption takes captionWidth from the element's left side and the value gets the rest; a
    // right-aligned caption leaves a gap before the value.
    double captionH = 0;
    if (!e.caption.isEmpty()) {
        const double cw = mm(e.captionWidth);
        const double gap = e.captionAlign == Align::Right ? mm(captionGapMm) : 0;
        textLines(e.caption, style(e.captionFont), x, y, std::max(0.0, cw - gap), e.captionAlign, e.grow, out,
                  &captionH);
        x += cw;
        w -= cw;
    }
    double textH = 0;
    // Marks where this element's value items begin, so a frame shifts only those.
    const size_t first = out.size();
    textLines(textOf(e), style(e.font), x, y, std::max(0.0, w), e.align, e.grow, out, &textH);
    // Text that does not grow keeps its nominal height even if its lines run past it.
    const double height = e.grow ? std::max({h, textH, captionH}) : h;
    if (e.frame) {
        // Text inside a frame keeps clear of its lines.
        const double pad = mm(1);
        // Moves the text half a millimetre down and one millimetre in from the side it is aligned
        // to; centred text moves down only.
        for (size_t i = first; i < out.size(); ++i) {
            out[i].y += pad / 2;
            if (e.align == Align::Left)
                out[i].x += pad;
            else if (e.align == Align::Right)
                out[i].x -= pad;
        }
        PaintItem item;
        item.type = PaintItem::Type::Frame;
        item.style = quint16(style(e.font));
        item.x = x;
        item.y = y;
        item.w = w;
        // A growing framed text makes the frame at least as tall as the text plus the padding.
        item.h = e.grow ? std::max(h, textH + pad) : h;
        item.pen = mm(e.lineWidth);
        out.push_back(std::move(item));
        return std::max(item.h, captionH);
    }
    return height;
}

// Lays out a band's elements from top to bottom as one piece, at least as tall as the band's
// nominal height.
Piece ReportLayouter::band(const Band &b, double x, double w)
{
    Piece piece;
    piece.height = mm(b.height);
    piece.items.reserve(b.elements.size());
    auto orderIt = m_bandOrder.find(&b);
    if (orderIt == m_bandOrder.end()) {
        std::vector<int> order(b.elements.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // The stable sort keeps definition order among elements with equal tops.
        std::stable_sort(order.begin(), order.end(),
                         [&](int l, int r) { return b.elements[size_t(l)].top < b.elements[size_t(r)].top; });
        orderIt = m_bandOrder.insert(&b, order);
    }

    // An element moves down by the growth of every element that ends above its top, so text
    // that grows pushes the rest of the band down.
    struct Grown
    {
        double nominalBottom;
        double shift;
    };
    std::vector<Grown> grown;
    for (int index : *orderIt) {
        const ReportElement &e = b.elements[size_t(index)];
        const double top = mm(e.top);
        double offset = 0;
        for (const Grown &g : grown)
            if (g.nominalBottom <= top + 0.01) offset = std::max(offset, g.shift);
        const double actual = element(e, x, top + offset, w, piece.items);
        const double nominal = nominalHeight(e);
        // An element that was shifted is recorded even without growing, so its shift carries on to
        // the elements below it.
        if (actual > nominal + 0.01 || offset > 0)
            grown.push_back({top + nominal, offset + std::max(0.0, actual - nominal)});
        piece.height = std::max(piece.height, top + offset + actual);
    }
    return piece;
}

void ReportLayouter::blocks(const std::vector<Block> &list, double x, double w, Flow &flow)
{
    for (const Block &b : list)
        block(b, x, w, flow);
}

// Appends the pieces of one block to flow, then applies the block's page break and keep-together
// to everything it appended.
void ReportLayouter::block(const Block &b, double x, double w, Flow &flow)
{
    const size_t start = flow.size();
    const double bx = x + mm(b.left);
    const double bw = b.width > 0 ? mm(b.width) : w - mm(b.left);

    switch (b.kind) {
    case Block::Kind::Band:
        flow.push_back(band(b.band, bx, bw));
        break;
    case Block::Kind::Group:
        blocks(b.body, bx, bw, flow);
        break;
    case Block::Kind::SubList: {
        ReportPipeline *p = nullptr;
        // The sub-list's pipeline is first asked of the pipelines in scope, innermost first, as a
        // detail of their current row. The data's named pipelines are the fallback, and an unknown
        // name prints nothing.
        for (auto it = m_scope.rbegin(); it != m_scope.rend() && !p; ++it)
            p = it->second->detail(b.pipeline);
        if (!p) p = m_data.named.value(b.pipeline);
        if (!p) break;
        p->first();
        if (p->eof() && !b.printWhenEmpty) break;
        // In a list, a sub-list straight under the printed row keeps the piece (or the group kept
        // together) just before it with its heading and first line; what lies further above may stay
        // behind. A record report's body is many blocks, some kept together on their own: there only
        // the heading goes with the first line.
        size_t groupFrom = start;
        // A list row means that only the main pipeline is in scope and the main range is AllRows.
        const bool listRow = m_scope.size() == 1 && m_def.mainRange == ReportPipeline::Range::AllRows;
        if (listRow && start > 0) {
            groupFrom = start - 1;
            const int before = flow[groupFrom].group;
            // Walks back over the whole group the preceding piece belongs to, so that group goes
            // along with the heading.
            while (before >= 0 && groupFrom > 0 && flow[groupFrom - 1].group == before)
                --groupFrom;
        }
        m_scope.emplace_back(b.pipeline, p);
        blocks(b.heading, bx, bw, flow);
        // Without rows (printWhenEmpty) the body prints once with the pipeline at its end.
        for (bool firstRow = true; firstRow || !p->eof(); firstRow = false) {
            const size_t rowStart = flow.size();
            blocks(b.body, bx, bw, flow);
            // Every row after the first starts a new page when newPagePerRow is set; the first row
            // stays with the heading.
            if (b.newPagePerRow && !firstRow && rowStart < flow.size()) flow[rowStart].breakBefore = true;
            if (firstRow && !b.heading.empty()) {
                // The heading never stands alone at the foot of a page.
                const int g = m_nextGroup++;
                // The new group covers the pieces chosen above, the heading and the first row,
                // replacing any group they had before.
                for (size_t i = groupFrom; i < flow.size(); ++i)
                    flow[i].group = g;
            }
            // Advancing only while not at the end is what lets the empty case run its single body
            // pass.
            if (!p->eof()) p->next();
        }
        m_scope.pop_back();
        break;
    }
    // Each part is laid out in its own flow, its pieces are stacked vertically, and all parts are
    // overlaid into one piece as tall as the tallest part. Breaks and groups inside a part are
    // dropped.
    case Block::Kind::Columns: {
        Piece merged;
        for (const Block &part : b.body) {
            Flow sub;
            block(part, bx, bw, sub);
            double cy = 0;
            for (Piece &piece : sub) {
                for (PaintItem &item : piece.items) {
                    item.y += cy;
                    merged.items.push_back(std::move(item));
                }
                cy += piece.height;
            }
            merged.height = std::max(merged.height, cy);
        }
        flow.push_back(std::move(merged));
        break;
    }
    }

    // A block that produced nothing gets neither a break nor a group.
    if (flow.size() == start) return;
    if (b.pageBreakBefore) flow[start].breakBefore = true;
    if (b.keepTogether) {
        const int g = m_nextGroup++;
        for (size_t i = start; i < flow.size(); ++i)
            flow[i].group = g;
    }
}

// Starts a page. It paints the page header, sets the body area between header and footer, and
// paints the footer at once.
void ReportLayouter::newPage()
{
    m_doc.m_pages.emplace_back();
    m_pageHasBody = false;
    Piece header = band(m_def.pageHeader, 0, m_pageW);
    for (PaintItem &item : header.items)
        m_doc.m_pages.back().push_back(std::move(item));
    // The body begins below the header's actual height, which exceeds its nominal height when
    // header text grows.
    m_bodyTop = header.height;
    m_bodyBottom = m_pageH - mm(m_def.pageFooter.height);
    m_y = m_bodyTop;

    // The footer takes its values now, while the row that opened the page is current: after
    // the last row a forward-only pipeline has nothing current any more.
    Piece footer = band(m_def.pageFooter, 0, m_pageW);
    // A grown footer is drawn from its actual height. For example, a 10 mm footer whose text grows
    // to 14 mm starts 14 mm above the page bottom, while the body still ends 10 mm up.
    const double top = m_pageH - std::max(footer.height, mm(m_def.pageFooter.height));
    for (PaintItem &item : footer.items) {
        item.y += top;
        m_doc.m_pages.back().push_back(std::move(item));
    }
}

// Puts one piece at the cursor. A new page opens first for a forced break, or when the piece does
// not fit on a page that already has body; a piece that is still too tall is split across pages.
void ReportLayouter::place(Piece &piece)
{
    if (piece.breakBefore && m_pageHasBody) newPage();
    if (m_y + piece.height > m_bodyBottom && m_pageHasBody) newPage();

    // Taller than what is left of an empty page: split it between items.
    while (m_y + piece.height > m_bodyBottom + 0.01 && m_bodyBottom - m_y > mm(10)) {
        const double avail = m_bodyBottom - m_y;
        double cut = avail;
        for (const PaintItem &item : piece.items)
            if (item.type != PaintItem::Type::Frame && item.y < cut && item.bottom() > cut) cut = item.y;
        // If that leaves less than 1 mm, the cut falls at the page's end and the items there are
        // sliced.
        if (cut < mm(1)) cut = avail;
        std::vector<PaintItem> rest;
        auto &page = m_doc.m_pages.back();
        for (PaintItem &item : piece.items) {
            if (item.y >= cut) {
                item.y -= cut;
                rest.push_back(std::move(item));
            } else if (item.type == PaintItem::Type::Frame && item.bottom() > cut) {
                PaintItem tail = item;
                tail.y = 0;
                tail.h = item.bottom() - cut;
                rest.push_back(std::move(tail));
                item.h = cut - item.y;
                item.y += m_y;
                page.push_back(std::move(item));
            } else {
                item.y += m_y;
                page.push_back(std::move(item));
            }
        }
        piece.items = std::move(rest);
        piece.height -= cut;
        m_pageHasBody = true;
        newPage();
    }

    auto &page = m_doc.m_pages.back();
    for (PaintItem &item : piece.items) {
        item.y += m_y;
        page.push_back(std::move(item));
    }
    m_y += piece.height;
    m_pageHasBody = true;
}

// Places flow pieces in units, each either a single piece or a run of pieces sharing a group,
// ending at a forced break. A unit that would overflow the current page but fits a whole body
// moves to a new page; taller units start where they are and are split by place().
void ReportLayouter::paginate(Flow &flow)
{
    // Body height is taken from the page that is current when paginate starts.
    const double bodyHeight = m_bodyBottom - m_bodyTop;
    size_t i = 0;
    while (i < flow.size()) {
        size_t j = i + 1;
        double unitH = flow[i].height;
        if (flow[i].group >= 0) {
            // A forced break inside a group ends the unit there.
            while (j < flow.size() && flow[j].group == flow[i].group && !flow[j].breakBefore) {
                unitH += flow[j].height;
                ++j;
            }
        }
        if (flow[i].breakBefore && m_pageHasBody)
            newPage();
        else if (m_pageHasBody && m_y + unitH > m_bodyBottom && unitH <= bodyHeight)
            newPage();
        for (size_t k = i; k < j; ++k)
            place(flow[k]);
        i = j;
    }
}

// Runs the whole layout. Pipelines start before the first page so its header and footer can read
// them. Title blocks come before the detail rows, and the summary reads the last row through a
// snapshot.
ReportDocument ReportLayouter::run()
{
    ReportPipeline *main = m_data.main;
    if (main) {
        main->setRange(m_def.mainRange);
        main->beginRun();
        main->first();
        m_scope.emplace_back(m_def.mainPipeline, main);
    }
    // Named pipelines stand on their first row (or their current one) for single values.
    for (ReportPipeline *p : m_data.named) {
        if (p && p != main) {
            p->beginRun();
            p->first();
        }
    }
    // A report without a main pipeline counts as having no data.
    const bool empty = !main || main->eof();
    m_doc.m_noData = empty;

    // The first page opens before any row is consumed, so its footer shows the first row.
    newPage();
    Flow flow;
    blocks(m_def.titleBlocks, 0, m_pageW, flow);
    paginate(flow);

    if (empty) {
        // The message uses a temporary spec, so its style is looked up by value rather than by
        // address.
        const FontSpec font = FontSpec::strong(12);
        Piece piece;
        piece.height = mm(8);
        double h = 0;
        // The message is placed 2 mm down in a piece 8 mm tall, and it wraps to the page width.
        textLines(m_def.noDataText, style(font, false), 0, mm(2), m_pageW, Align::Left, true, piece.items, &h);
        place(piece);
        flow.clear();
        // The summary still prints without data, after the message.
        blocks(m_def.summary, 0, m_pageW, flow);
        paginate(flow);
    } else {
        // Fields that the page bands and the summary read from the main pipeline; only these are
        // copied from each row.
        QSet<QString> lastRowFields;
        for (const Band *b : {&m_def.pageHeader, &m_def.pageFooter})
            for (const ReportElement &e : b->elements)
                mainFields(e, m_def.mainPipeline, lastRowFields);
        mainFields(m_def.summary, m_def.mainPipeline, lastRowFields);
        RowSnapshot last;
        // Each row lays out the detail blocks into a fresh flow and paginates it at once, so the
        // flow never holds more than one row.
        for (; !main->eof(); main->next()) {
            flow.clear();
            blocks(m_def.detail, 0, m_pageW, flow);
            paginate(flow);
            // The capture follows each row's layout, so after the loop the snapshot holds the
            // final row.
            if (!lastRowFields.isEmpty()) last.capture(*main, lastRowFields);
        }
        // The summary, and any pages it opens with their header and footer, reads the last row
        // from the snapshot instead of the exhausted main pipeline.
        if (!lastRowFields.isEmpty()) m_scope.front().second = &last;
        flow.clear();
        blocks(m_def.summary, 0, m_pageW, flow);
        paginate(flow);
        // Restored while the snapshot is still alive, before the scope is cleared.
        m_scope.front().second = main;
    }

    m_scope.clear();
    // Named pipelines end first and the main one last, the reverse of the order they began in.
    for (ReportPipeline *p : m_data.named)
        if (p && p != main) p->endRun();
    if (main) main->endRun();
    return std::move(m_doc);
}

// --- ReportRenderer

ReportRenderer::ReportRenderer(ReportDef def, ReportData data) : m_def(std::move(def)), m_data(std::move(data)) {}

// Sets the device's page layout from the definition; layout() calls it before measuring, so every
// pixel size derives from it.
void ReportRenderer::applyPageLayout(const ReportDef &def, QPagedPaintDevice *device)
{
    device->setPageLayout(def.page.layout());
}

ReportDocument ReportRenderer::layout(QPagedPaintDevice *device) const
{
    applyPageLayout(m_def, device);
    ReportLayouter layouter(m_def, m_data, device);
    return layouter.run();
}

// Writes the PDF at 1200 dpi, so each millimetre is about 47.2 device pixels; the title falls back
// to the document name. The counts come from the layout even when painting then fails.
bool ReportRenderer::pdfTo(QIODevice *device, int *pageCount, bool *noData) const
{
    QPdfWriter writer(device);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Corvane 2008"));
    writer.setTitle(m_def.title.isEmpty() ? m_def.documentName : m_def.title);
    const ReportDocument doc = layout(&writer);
    if (pageCount) *pageCount = doc.pageCount();
    if (noData) *noData = doc.noData();
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    // Unlike print(), no page range is passed.
    doc.paint(painter, &writer);
    return painter.end();
}

// Renders into memory. An empty array means failure, both when painting fails and when setting the
// subject fails.
QByteArray ReportRenderer::pdf(int *pageCount, bool *noData) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!pdfTo(&buffer, pageCount, noData)) return {};
    QByteArray out = buffer.buffer();
    if (!m_def.subject.isEmpty() && !PdfInfo::setSubject(out, m_def.subject)) return {};
    return out;
}

// Without a subject the PDF streams straight into the output file; with one it is built in memory
// first, so the subject is set before saving.
Result<ReportRenderer::WrittenPdf> ReportRenderer::writePdf(const QString &path) const
{
    WrittenPdf written;
    if (m_def.subject.isEmpty()) {
        OutputFile out(path);
        // Opening, painting and committing are tried in order, stopping at the first failure; when
        // the file gives no error text, the failure is put down to painting.
        if (!out.open(QIODevice::WriteOnly) || !pdfTo(&out, &written.pages, &written.noData) || !out.commit())
            return ResultError(out.errorString().isEmpty() ? QStringLiteral("the report could not be painted")
                                                           : out.errorString());
        return written;
    }
    const QByteArray document = pdf(&written.pages, &written.noData);
    if (document.isEmpty()) return ResultError(QStringLiteral("the report could not be painted"));
    if (const Result<> saved = OutputFile::save(path, document); !saved) return ResultError(saved.error());
    return written;
}

} // namespace reports
