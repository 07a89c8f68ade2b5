/*
 * Maker functions for report elements and blocks, plus the page geometry helpers. Each maker
 * default-constructs a ReportElement or Block, sets its kind, and fills only the fields that kind
 * uses, leaving the rest at the header's defaults. The result can then be positioned and styled
 * through the chaining setters. PageSetup turns its size, orientation and single margin into a
 * QPageLayout in millimetres, and bodySize reads the printable area from that layout.
 */
#include "reports/ReportDef.h"

namespace reports {

ReportElement label(const QString &text)
{
    ReportElement e;
    e.kind = ElementKind::Label;
    e.text = text;
    return e;
}

ReportElement field(const QString &name, const QString &format)
{
    ReportElement e;
    e.kind = ElementKind::Field;
    e.field = name;
    e.format = format;
    return e;
}

ReportElement computed(std::function<QString(const ReportValues &)> fn)
{
    ReportElement e;
    e.kind = ElementKind::Computed;
    e.compute = std::move(fn);
    return e;
}

ReportElement checkBox(const QString &name, const QString &checkedValue)
{
    ReportElement e;
    e.kind = ElementKind::CheckBox;
    e.field = name;
    e.checkedValue = checkedValue;
    // Check boxes are centred by default, unlike the other elements, which start left aligned.
    e.align = Align::Centre;
    return e;
}

ReportElement line(double left, double top, double width, double lineWidth)
{
    ReportElement e;
    e.kind = ElementKind::Line;
    // A rule's rectangle is as tall as its line width, so at() receives lineWidth as the height as
    // well.
    e.at(left, top, width, lineWidth);
    e.lineWidth = lineWidth;
    return e;
}

ReportElement box(double left, double top, double width, double height, double lineWidth)
{
    ReportElement e;
    e.kind = ElementKind::Box;
    e.at(left, top, width, height);
    e.lineWidth = lineWidth;
    return e;
}

ReportElement stack(std::vector<ReportElement> children, double pitch)
{
    ReportElement e;
    e.kind = ElementKind::Stack;
    e.children = std::move(children);
    e.pitch = pitch;
    return e;
}

ReportElement picture(std::function<Painting(const ReportValues &)> fn)
{
    ReportElement e;
    e.kind = ElementKind::Picture;
    e.picture = std::move(fn);
    return e;
}

ReportElement pageNofM(const QString &pattern)
{
    ReportElement e;
    e.kind = ElementKind::PageNofM;
    // The pattern goes in text and keeps its %1 and %2 placeholders.
    e.text = pattern;
    return e;
}

ReportElement printDate(const QString &prefix, const QString &format)
{
    ReportElement e;
    e.kind = ElementKind::PrintDate;
    // The prefix is kept in text and the date pattern in format.
    e.text = prefix;
    e.format = format;
    return e;
}

Block Block::of(reports::Band b)
{
    Block block;
    block.kind = Kind::Band;
    block.band = std::move(b);
    return block;
}

Block Block::group(std::vector<Block> blocks)
{
    Block block;
    block.kind = Kind::Group;
    block.body = std::move(blocks);
    return block;
}

Block Block::subList(const QString &pipeline, std::vector<Block> heading, std::vector<Block> body)
{
    Block block;
    block.kind = Kind::SubList;
    // Only the name is stored here; which pipeline it resolves to is decided when the sub-list is
    // laid out.
    block.pipeline = pipeline;
    block.heading = std::move(heading);
    block.body = std::move(body);
    return block;
}

Block Block::columns(std::vector<Block> parts)
{
    Block block;
    block.kind = Kind::Columns;
    block.body = std::move(parts);
    return block;
}

QPageLayout PageSetup::layout() const
{
    // The same margin is used on all four sides, and the layout is expressed in millimetres.
    return QPageLayout(QPageSize(size), orientation, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Millimeter);
}

QSizeF PageSetup::bodySize() const
{
    // For example, A4 portrait with 6.35 mm margins leaves 197.3 by 284.3 mm.
    return layout().paintRect(QPageLayout::Millimeter).size();
}

} // namespace reports
