#pragma once

#include "crv_reports_core_export.h"

#include "reports/PipelineId.h"
#include "reports/ReportDef.h"

namespace reports {

// The page frame every report shares: product title on top, the organisation's name and
// "Page n of m" in the footer, and for list reports the title, column headings and print time.
class CRV_REPORTS_CORE_EXPORT ReportFrame
{
public:
    static QString productTitle() { return QStringLiteral("Corvane 2008"); }
    static QString orgPipeline() { return pipes::Org; }
    static QString listPrintFormat() { return QStringLiteral("dd mmm yyyy hh:nn"); }

    struct Column
    {
        QString heading;
        QString heading2; // second heading line, where the list has two
        double left = 0;
        double width = 0;
        Align align = Align::Left;
    };

    // Product title at the top left; record reports add their own header elements.
    static Band recordHeader(double height);
    // Organisation name, "Page n of m", and "Printed on:" with the time where printFormat is set.
    static Band footer(const PageSetup &page, const QString &printFormat = {});
    // The list report header: product title, title at the right margin, rules, headings.
    static Band listHeader(const QString &title, const std::vector<Column> &columns);
    // Header and footer of a list report.
    static void applyList(ReportDef &def, const std::vector<Column> &columns,
                          const QString &printFormat = listPrintFormat());
};

} // namespace reports
