#pragma once

#include "crv_reports_core_export.h"

#include "reports/ReportDef.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>

#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace reports {

// One drawing instruction in device units of the device the document was laid out for.
struct PaintItem
{
    enum class Type : quint8
    {
        Text,
        Line,
        Frame,
        Check,
        PageNofM,
        Picture
    };
    Type type = Type::Text;
    Align align = Align::Left; // PageNofM only; other texts are placed already
    bool checked = false;
    quint16 style = 0;
    double x = 0;
    double y = 0; // top
    double w = 0;
    double h = 0;
    double pen = 0;
    int picture = -1; // Picture: index into the document's pictures
    QString text;

    double bottom() const { return y + h; }
};

struct PaintStyle
{
    QFont font;
    QColor colour;
    QFontMetricsF metrics;
};

// The result of the first pass: every page as a list of paint items. Page numbers and the
// page count are filled in while painting, which is why they are right on the first page.
class CRV_REPORTS_CORE_EXPORT ReportDocument
{
public:
    int pageCount() const { return int(m_pages.size()); }
    bool noData() const { return m_noData; }
    const QPageLayout &pageLayout() const { return m_layout; }
    int resolution() const { return m_resolution; }

    // Paints pages from..to (1-based, 0 for the last) on the device the document was laid out
    // for, starting a new device page between them.
    void paint(QPainter &painter, QPagedPaintDevice *device, int from = 1, int to = 0) const;
    void paintPage(QPainter &painter, int index) const;

private:
    friend class ReportLayouter;

    std::vector<std::vector<PaintItem>> m_pages;
    std::vector<PaintStyle> m_styles;
    std::vector<Painting> m_pictures;
    QPageLayout m_layout;
    int m_resolution = 0;
    bool m_noData = false;
};

} // namespace reports
