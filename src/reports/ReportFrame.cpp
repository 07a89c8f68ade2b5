/*
 * Builds the shared header and footer bands at fixed millimetre positions. A width of 0 stretches
 * an element to the band's right edge, so the rules and right-aligned texts follow any page width.
 */
#include "reports/ReportFrame.h"

namespace reports {

Band ReportFrame::recordHeader(double height)
{
    Band band(height);
    band.add(label(productTitle()).at(0, 0, 100, 7).withFont(FontSpec::title()));
    return band;
}

Band ReportFrame::footer(const PageSetup &page, const QString &printFormat)
{
    const double width = page.bodySize().width();
    Band band(8);
    band.add(line(0, 0, 0, 0.3));
    band.add(field(QStringLiteral("ORG_NAME"))
                 .from(orgPipeline())
                 .at(0, 1.5, width * 0.36, 5)
                 .withFont(FontSpec::title(10)));
    // The page number spans the whole width, centred, while the organisation name takes the left
    // 36 %.
    band.add(pageNofM().at(0, 1.5, 0, 5).centred().withFont(FontSpec::strong(10)));
    if (!printFormat.isEmpty())
        band.add(printDate(QStringLiteral("Printed on: "), printFormat).at(width * 0.64, 1.5, 0, 5).right());
    return band;
}

Band ReportFrame::listHeader(const QString &title, const std::vector<Column> &columns)
{
    bool twoLines = false;
    for (const Column &c : columns)
        twoLines = twoLines || !c.heading2.isEmpty();

    // The headings sit at 12.7 mm and, on a second line, at 17.7 mm. The closing rule then lies at
    // 18.5 or 23.5 mm, and the band height leaves room below it.
    Band band(twoLines ? 28.6 : 23.0);
    band.add(label(productTitle()).at(0, 0, 100, 7).withFont(FontSpec::title()));
    band.add(label(title).at(0, 0, 0, 7).right().withFont(FontSpec::title()));
    band.add(line(0, 8.5, 0, 0.3));
    for (const Column &c : columns) {
        band.add(label(c.heading).at(c.left, 12.7, c.width, 5).aligned(c.align).withFont(FontSpec::heading()));
        if (!c.heading2.isEmpty())
            band.add(label(c.heading2).at(c.left, 17.7, c.width, 5).aligned(c.align).withFont(FontSpec::heading()));
    }
    band.add(line(0, twoLines ? 23.5 : 18.5, 0, 0.3));
    return band;
}

void ReportFrame::applyList(ReportDef &def, const std::vector<Column> &columns, const QString &printFormat)
{
    // def.title and def.page must be set before this call, because both are read here.
    def.pageHeader = listHeader(def.title, columns);
    def.pageFooter = footer(def.page, printFormat);
}

} // namespace reports
