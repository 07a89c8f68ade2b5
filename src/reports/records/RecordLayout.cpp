/*
 * Implements the shared layout helpers for record reports. FieldRows keeps a running top, starting
 * at 1. Each row method places its elements at that top and then moves it down by the row's
 * height, mostly the pitch of 6, and band() returns the collected elements with that top as the
 * band height. captionAt builds the right-aligned caption that ends captionGap before a value;
 * text, box and stacked use it. actions gives both action lists their section heading, column
 * headings and page break.
 */
#include "reports/records/RecordLayout.h"

#include "reports/ReportFrame.h"

namespace reports::records {

namespace {

// Height of one single-line row in FieldRows and the spacing between stacked values.
constexpr double pitch = 6;
constexpr double captionGap = 1.5; // as the renderer leaves between a caption and its value

} // namespace

ReportDef recordReport(const QString &name, const QString &title, const QString &mainPipeline, PageSetup page,
                       double headerHeight)
{
    ReportDef def;
    def.name = name;
    def.title = title;
    def.mainPipeline = mainPipeline;
    def.mainRange = ReportPipeline::Range::CurrentRow;
    def.page = page;
    // def.page is set first because the footer is built from it.
    def.pageHeader = ReportFrame::recordHeader(headerHeight);
    def.pageFooter = ReportFrame::footer(def.page);
    return def;
}

PageSetup letterPage(QPageLayout::Orientation orientation)
{
    // Only size and orientation change; everything else keeps PageSetup's defaults.
    PageSetup page;
    page.size = QPageSize::Letter;
    page.orientation = orientation;
    return page;
}

QStringList addressFields(const QString &prefix)
{
    QStringList out;
    // Fixed order: property reference, street, locality, postal town, county, postal code, each
    // after the prefix.
    for (const char *f : {"PROPERTY_REFERENCE", "STREET", "LOCALITY", "POSTAL_TOWN", "COUNTY", "POSTAL_CODE"})
        out << prefix + QLatin1String(f);
    return out;
}

ReportElement captionAt(const QString &text, double top, double right, double width)
{
    // With no width the caption spans from 0 to right. For example, captionAt(t, 1, 38) gives left
    // 0 and width 36.5, and width 38 at right 144 gives left 106 and width 36.5.
    const double w = width > 0 ? width : right;
    return label(text).at(right - w, top, w - captionGap).right().withFont(FontSpec::caption());
}

FieldRows::FieldRows(double captionWidth, double left, double width)
    : m_captionWidth(captionWidth), m_left(left), m_width(width)
{
}

FieldRows &FieldRows::one(const QString &caption, const QString &name, const QString &format)
{
    // The captioned field takes the whole row from m_left, and the top always moves by one pitch.
    m_band.add(field(name, format).withCaption(caption, m_captionWidth).at(m_left, m_top, m_width));
    m_top += pitch;
    return *this;
}

FieldRows &FieldRows::text(const QString &caption, const QString &name, double minHeight)
{
    m_band.add(captionAt(caption, m_top, valueLeft(), m_captionWidth));
    m_band.add(field(name).at(valueLeft(), m_top, valueWidth(), minHeight).growing());
    // With the default minHeight of 5 the row advances max(6, 6) = 6; a minHeight of 10 advances
    // 11.
    m_top += std::max(pitch, minHeight + 1);
    return *this;
}

FieldRows &FieldRows::box(const QString &caption, const QString &name, double boxWidth, double boxHeight)
{
    m_band.add(captionAt(caption, m_top, valueLeft(), m_captionWidth));
    m_band.add(field(name).at(valueLeft(), m_top, boxWidth, boxHeight).growing().framed());
    // The next row starts 1.5 below the box's given height.
    m_top += boxHeight + 1.5;
    return *this;
}

FieldRows &FieldRows::stacked(const QString &caption, const QStringList &fields)
{
    m_band.add(captionAt(caption, m_top, valueLeft(), m_captionWidth));
    std::vector<ReportElement> values;
    for (const QString &f : fields)
        values.push_back(field(f));
    m_band.add(stack(values, pitch).at(valueLeft(), m_top, valueWidth()));
    // Each stacked value takes one pitch, so the six address fields take 36.
    m_top += pitch * double(fields.size());
    return *this;
}

FieldRows &FieldRows::line(const std::vector<Part> &parts)
{
    // Part lefts are relative to m_left. A positive value width gives a box of caption plus value,
    // for example 25 + 65 = 90, while 0 leaves the width at 0.
    for (const Part &p : parts)
        m_band.add(field(p.field, p.format)
                       .withCaption(p.caption, p.captionWidth)
                       .at(m_left + p.left, m_top, p.valueWidth > 0 ? p.captionWidth + p.valueWidth : 0));
    m_top += pitch;
    return *this;
}

FieldRows &FieldRows::textBelow(const QString &caption, const QString &name)
{
    m_band.add(label(caption).at(m_left, m_top, m_width).withFont(FontSpec::caption()));
    // The value starts 5.5 below the caption, and the next row starts one pitch below that.
    m_top += pitch - 0.5;
    m_band.add(field(name).at(m_left, m_top, m_width).growing());
    m_top += pitch;
    return *this;
}

FieldRows &FieldRows::heading(const QString &text, bool rule)
{
    // With the rule the heading takes 1 + 6.5 + 1.5 = 9; without it, 7.5.
    m_top += 1;
    m_band.add(label(text).at(m_left, m_top, m_width, 6).withFont(FontSpec::section()));
    m_top += 6.5;
    if (rule) {
        m_band.add(reports::line(m_left, m_top, m_width, 0.3));
        m_top += 1.5;
    }
    return *this;
}

FieldRows &FieldRows::gap(double mm)
{
    m_top += mm;
    return *this;
}

FieldRows &FieldRows::add(ReportElement e)
{
    // The element's own top is replaced by the current top, and its left is made relative to
    // m_left. The top does not move, so follow this with gap() to cover the element's height.
    e.top = m_top;
    e.left += m_left;
    m_band.add(std::move(e));
    return *this;
}

Band FieldRows::band() const
{
    // Works on a copy, so setting the height and adding the end mark leave the FieldRows
    // unchanged.
    Band b = m_band;
    b.height = m_top;
    // An empty mark at the foot, pushed down like the rest, keeps the space under text that grew.
    b.add(label(QString()).at(0, m_top, 1, 0));
    return b;
}

void headerLine(Band &header, double top, const std::vector<FieldRows::Part> &parts)
{
    FontSpec captionFont = FontSpec::strong(11);
    captionFont.colour = FontSpec::caption().colour;
    FontSpec value = FontSpec::value();
    value.pointSize = 11;
    // Unlike in line(), lefts here are absolute header positions, and each value gets height 6.
    for (const FieldRows::Part &p : parts)
        header.add(field(p.field, p.format)
                       .withCaption(p.caption, p.captionWidth)
                       .withCaptionFont(captionFont)
                       .withFont(value)
                       .at(p.left, top, p.valueWidth > 0 ? p.captionWidth + p.valueWidth : 0, 6));
}

Band sectionHeading(const QString &text)
{
    // A heading with its rule gives a band 10 high: the starting 1 plus 9.
    return FieldRows(0).heading(text).band();
}

namespace {

struct ActionColumn
{
    QString heading;
    double left;
    double width;
    Align align;
};

// The sub-list gets two header blocks, the section heading and then the column headings.
Block actions(const QString &pipeline, const std::vector<ActionColumn> &columns, Band row)
{
    Band headings(7);
    for (const ActionColumn &c : columns)
        headings.add(label(c.heading).at(c.left, 0.5, c.width).aligned(c.align).withFont(FontSpec::heading()));
    headings.add(line(0, 6, 0, 0.3));
    Block list =
        Block::subList(pipeline, {Block::of(sectionHeading(QStringLiteral("Associated Actions"))), Block::of(headings)},
                       {Block::of(row)});
    return list.breakBefore();
}

} // namespace

Block actionsOneLine(const QString &pipeline)
{
    const std::vector<ActionColumn> columns{
        {QStringLiteral("Action No."), 0, 20, Align::Centre}, {QStringLiteral("Category"), 22, 34, Align::Left},
        {QStringLiteral("Description"), 58, 96, Align::Left}, {QStringLiteral("Priority"), 156, 20, Align::Left},
        {QStringLiteral("Status"), 178, 26, Align::Left},     {QStringLiteral("To be completed"), 206, 29, Align::Left},
        {QStringLiteral("Owner"), 237, 29, Align::Left},
    };
    const QStringList fields{"ACTION_NBR", "ACTION_CATEGORY",  "ACTION_DESCRIPTION", "PRIORITY",
                             "STATUS",     "COMPLETE_BY_DATE", "OWNER_NAME"};
    Band row(6);
    // columns and fields pair up by index, so both lists must keep the same order and the same
    // count of seven.
    for (size_t i = 0; i < columns.size(); ++i) {
        const ActionColumn &c = columns[i];
        const QString &name = fields.at(int(i));
        ReportElement e = field(name, name == QLatin1String("COMPLETE_BY_DATE") ? kDate : QString())
                              .at(c.left, 0.5, c.width)
                              .aligned(c.align);
        // Only the description and owner grow; the other columns stay on one line.
        if (name == QLatin1String("ACTION_DESCRIPTION") || name == QLatin1String("OWNER_NAME")) e.growing();
        row.add(e);
    }
    return actions(pipeline, columns, row);
}

Block actionsTwoLine(const QString &pipeline)
{
    const std::vector<ActionColumn> columns{
        {QStringLiteral("Action No."), 0, 22, Align::Centre},
        {QStringLiteral("Category/Description"), 25, 95, Align::Left},
        {QStringLiteral("Priority/Status"), 123, 30, Align::Left},
        {QStringLiteral("To be completed/Owner"), 156, 41, Align::Left},
    };
    // 12 high: each stack puts its second field one pitch below the first.
    Band row(12);
    row.add(field(QStringLiteral("ACTION_NBR")).at(0, 0.5, 22).centred());
    row.add(
        stack({field(QStringLiteral("ACTION_CATEGORY")), field(QStringLiteral("ACTION_DESCRIPTION")).growing()}, pitch)
            .at(25, 0.5, 95));
    row.add(stack({field(QStringLiteral("PRIORITY")), field(QStringLiteral("STATUS"))}, pitch).at(123, 0.5, 30));
    row.add(stack({field(QStringLiteral("COMPLETE_BY_DATE"), kDate), field(QStringLiteral("OWNER_NAME"))}, pitch)
                .at(156, 0.5, 41));
    return actions(pipeline, columns, row);
}

} // namespace reports::records
