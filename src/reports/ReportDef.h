#pragma once

#include "crv_reports_core_export.h"

#include "reports/ReportPipeline.h"

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QPainter;

// A report is described as plain data (page, bands, blocks, elements) and interpreted by
// ReportRenderer. All positions and sizes are millimetres from the band's top-left corner,
// which is the page's printable area inside the margins.

namespace reports {

enum class Align
{
    Left,
    Centre,
    Right
};

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;

    static FontSpec value() { return {}; }
    static FontSpec caption() { return {QStringLiteral("Arial"), 10, false, false, QColor(0x33, 0x66, 0xff)}; }
    static FontSpec heading() { return caption(); }
    static FontSpec title(double size = 14) { return {QStringLiteral("Arial"), size, true, false, Qt::blue}; }
    static FontSpec section() { return {QStringLiteral("Arial"), 12, true, false, QColor(0x33, 0x66, 0xff)}; }
    static FontSpec strong(double size = 10) { return {QStringLiteral("Arial"), size, true, false, Qt::black}; }
};

// What a computed element can read: the rows current while its band is laid out.
class CRV_REPORTS_CORE_EXPORT ReportValues
{
public:
    virtual ~ReportValues() = default;
    // From the innermost pipeline in scope.
    virtual QVariant value(const QString &field) const = 0;
    // From a named pipeline: an enclosing one, or one of the run's named pipelines.
    virtual QVariant value(const QString &pipeline, const QString &field) const = 0;
};

enum class ElementKind
{
    Label,     // fixed text
    Field,     // a pipeline value, optionally after a caption
    Computed,  // text from a function of the current rows
    CheckBox,  // a drawn box, ticked when the value equals checkedValue
    Line,      // horizontal rule at top, width long
    Box,       // framed rectangle
    Stack,     // children printed one under the other
    PageNofM,  // "Page n of m"; text is the pattern with %1 and %2
    PrintDate, // the run's print time in format, after text
    Picture    // drawn by a function into the element's rectangle
};

// Paints into a rectangle in device units of the painter's device. Made while the page is laid
// out, so it holds the values it draws and can be painted any number of times later.
using Painting = std::function<void(QPainter &painter, const QRectF &rect)>;

struct CRV_REPORTS_CORE_EXPORT ReportElement
{
    ElementKind kind = ElementKind::Label;
    double left = 0;
    double top = 0;
    double width = 0; // <= 0: up to the right edge of the band
    double height = 5;
    QString text;
    QString field;
    QString pipeline; // empty: the innermost pipeline in scope
    QString format;   // "dd mmm yyyy", "hh:nn", "0.00", ...
    Align align = Align::Left;
    FontSpec font;
    bool grow = false;  // wraps (its caption too) and grows downwards, pushing what lies below it down
    bool frame = false; // draws a frame around the (grown) element
    QString caption;    // printed before the value in captionWidth
    double captionWidth = 0;
    Align captionAlign = Align::Right;
    FontSpec captionFont = FontSpec::caption();
    QString checkedValue = QStringLiteral("Yes");
    double lineWidth = 0.25;
    double pitch = 6; // Stack: distance from one line to the next
    std::vector<ReportElement> children;
    std::function<QString(const ReportValues &)> compute;
    std::function<Painting(const ReportValues &)> picture;

    ReportElement &at(double l, double t, double w, double h = 5)
    {
        left = l;
        top = t;
        width = w;
        height = h;
        return *this;
    }
    ReportElement &centred() { return aligned(Align::Centre); }
    ReportElement &right() { return aligned(Align::Right); }
    ReportElement &aligned(Align a)
    {
        align = a;
        return *this;
    }
    ReportElement &fmt(const QString &f)
    {
        format = f;
        return *this;
    }
    ReportElement &withFont(const FontSpec &f)
    {
        font = f;
        return *this;
    }
    ReportElement &growing(bool g = true)
    {
        grow = g;
        return *this;
    }
    ReportElement &framed(bool f = true)
    {
        frame = f;
        return *this;
    }
    ReportElement &from(const QString &pipelineName)
    {
        pipeline = pipelineName;
        return *this;
    }
    ReportElement &withCaption(const QString &c, double w, Align a = Align::Right)
    {
        caption = c;
        captionWidth = w;
        captionAlign = a;
        return *this;
    }
    ReportElement &withCaptionFont(const FontSpec &f)
    {
        captionFont = f;
        return *this;
    }
};

// Element makers; positions are set with at().
CRV_REPORTS_CORE_EXPORT ReportElement label(const QString &text);
CRV_REPORTS_CORE_EXPORT ReportElement field(const QString &name, const QString &format = {});
CRV_REPORTS_CORE_EXPORT ReportElement computed(std::function<QString(const ReportValues &)> fn);
CRV_REPORTS_CORE_EXPORT ReportElement checkBox(const QString &name, const QString &checkedValue = QStringLiteral("Yes"));
CRV_REPORTS_CORE_EXPORT ReportElement line(double left, double top, double width, double lineWidth = 0.25);
CRV_REPORTS_CORE_EXPORT ReportElement box(double left, double top, double width, double height, double lineWidth = 0.25);
CRV_REPORTS_CORE_EXPORT ReportElement stack(std::vector<ReportElement> children, double pitch = 6);
CRV_REPORTS_CORE_EXPORT ReportElement pageNofM(const QString &pattern = QStringLiteral("Page %1 of %2"));
CRV_REPORTS_CORE_EXPORT ReportElement printDate(const QString &prefix, const QString &format);
CRV_REPORTS_CORE_EXPORT ReportElement picture(std::function<Painting(const ReportValues &)> fn);

struct CRV_REPORTS_CORE_EXPORT Band
{
    double height = 0; // minimum height; the band grows to hold its elements
    std::vector<ReportElement> elements;

    Band() = default;
    explicit Band(double h, std::vector<ReportElement> e = {}) : height(h), elements(std::move(e)) {}
    Band &add(ReportElement e)
    {
        elements.push_back(std::move(e));
        return *this;
    }
};

// A node of the vertical flow of the body. Bands are never split across pages unless a
// single band is taller than a page; blocks may be kept together or start a new page.
struct CRV_REPORTS_CORE_EXPORT Block
{
    enum class Kind
    {
        Band,
        Group,
        SubList,
        Columns
    };
    Kind kind = Kind::Band;
    reports::Band band;
    std::vector<Block> body;    // Group: contents; SubList: printed per row; Columns: the parts
    std::vector<Block> heading; // SubList: printed once above the first row, not at all without rows
    QString pipeline;           // SubList: detail pipeline of the row in scope, or a named one
    double left = 0;            // offset from the enclosing block (mm)
    double width = 0;           // <= 0: the rest of the enclosing width
    bool keepTogether = false;
    bool pageBreakBefore = false;
    bool newPagePerRow = false; // SubList: every row after the first starts a new page
    bool printWhenEmpty = false; // SubList: without rows the body prints once, its values empty

    static Block of(reports::Band b);
    static Block group(std::vector<Block> blocks);
    static Block subList(const QString &pipeline, std::vector<Block> heading, std::vector<Block> body);
    static Block columns(std::vector<Block> parts);

    Block &keptTogether(bool k = true)
    {
        keepTogether = k;
        return *this;
    }
    Block &breakBefore(bool b = true)
    {
        pageBreakBefore = b;
        return *this;
    }
    Block &evenWhenEmpty(bool e = true)
    {
        printWhenEmpty = e;
        return *this;
    }
    Block &pagePerRow(bool p = true)
    {
        newPagePerRow = p;
        return *this;
    }
    Block &indented(double l, double w = 0)
    {
        left = l;
        width = w;
        return *this;
    }
};

struct CRV_REPORTS_CORE_EXPORT PageSetup
{
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double margin = 6.35; // mm, all four sides

    QPageLayout layout() const;
    QSizeF bodySize() const; // printable area in mm
};

struct ReportDef
{
    QString name;    // "ppReportActList"
    QString title;   // window caption and PDF title
    QString subject; // PDF subject, where set
    QString documentName = QStringLiteral("Report");
    PageSetup page;
    QString mainPipeline; // name of the pipeline the detail repeats over
    ReportPipeline::Range mainRange = ReportPipeline::Range::AllRows;
    Band pageHeader;
    Band pageFooter;
    std::vector<Block> titleBlocks; // once, before the first detail
    std::vector<Block> detail;      // per row of the main pipeline
    std::vector<Block> summary;     // once, after the last detail
    QString noDataText = QStringLiteral("No data found for this report.");
    QString noDataTitle = QStringLiteral("No Data Found");
};

} // namespace reports
