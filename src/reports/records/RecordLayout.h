#pragma once

#include "reports/ReportDef.h"

#include <QStringList>

namespace reports::records {

// The common parts of the record reports: the frame, captioned values in rows, section headings
// and the record's associated actions.

inline const QString kDate = QStringLiteral("dd mmm yyyy");

// A record report over the current row of mainPipeline, with the common page frame and a header
// band of headerHeight holding the product title; the caller adds the header's own elements.
ReportDef recordReport(const QString &name, const QString &title, const QString &mainPipeline, PageSetup page,
                       double headerHeight);

PageSetup letterPage(QPageLayout::Orientation orientation);
// The six address columns, optionally with a prefix (NOK1_).
QStringList addressFields(const QString &prefix = {});

// A caption right-aligned so that it ends just before right, as the captions before values are.
ReportElement captionAt(const QString &text, double top, double right, double width = 0);

// Rows of captioned values built top to bottom into one band. Captions end at captionWidth from
// the band's left (plus left), values start there; text values grow and push the rows below down.
class FieldRows
{
public:
    explicit FieldRows(double captionWidth, double left = 0, double width = 0);

    FieldRows &one(const QString &caption, const QString &field, const QString &format = {});
    FieldRows &text(const QString &caption, const QString &field, double minHeight = 5);
    // A framed box of the given size that grows with its text.
    FieldRows &box(const QString &caption, const QString &field, double boxWidth, double boxHeight);
    FieldRows &stacked(const QString &caption, const QStringList &fields);
    // Several captioned values on one line; a value width of 0 reaches the right edge.
    struct Part
    {
        QString caption;
        QString field;
        QString format;
        double left;
        double captionWidth;
        double valueWidth;
    };
    FieldRows &line(const std::vector<Part> &parts);
    // A caption on a line of its own with the growing text under it.
    FieldRows &textBelow(const QString &caption, const QString &field);
    FieldRows &heading(const QString &text, bool rule = true);
    FieldRows &gap(double mm);
    FieldRows &add(ReportElement e); // placed at the current line's top, left relative to the band

    double top() const { return m_top; }
    Band band() const;
    Block block() const { return Block::of(band()); }

private:
    double valueLeft() const { return m_left + m_captionWidth; }
    double valueWidth() const { return m_width > 0 ? m_width - m_captionWidth : 0; }

    double m_captionWidth;
    double m_left;
    double m_width;
    double m_top = 1;
    Band m_band;
};

// Captioned values on a line of the page header: the captions in 11 point bold, the values in 11 point.
void headerLine(Band &header, double top, const std::vector<FieldRows::Part> &parts);

// A section heading (12 point bold) with a rule under it.
Band sectionHeading(const QString &text);

// The record's action list after a page break, nothing at all when it has no actions.
// One line per action: number, category, description, priority, status, date, owner.
Block actionsOneLine(const QString &pipeline);
// Two lines per action: category over description, priority over status, date over owner.
Block actionsTwoLine(const QString &pipeline);

} // namespace reports::records
