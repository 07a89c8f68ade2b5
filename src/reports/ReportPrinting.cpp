// Printing onto a printer: the one part of the renderer that needs the print-support library.
#include "reports/ReportDocument.h"
#include "reports/ReportRenderer.h"

#include <QPainter>
#include <QPrinter>

namespace reports {

bool ReportRenderer::print(QPrinter *printer, bool *noData) const
{
    if (printer->docName().isEmpty()) printer->setDocName(m_def.documentName);
    const ReportDocument doc = layout(printer);
    if (noData) *noData = doc.noData();
    QPainter painter;
    if (!painter.begin(printer)) return false;
    int from = 1;
    int to = 0;
    if (printer->printRange() == QPrinter::PageRange) {
        from = printer->fromPage();
        to = printer->toPage();
    }
    doc.paint(painter, printer, from, to);
    return painter.end();
}

} // namespace reports
