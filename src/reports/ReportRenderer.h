#pragma once

#include "crv_reports_core_export.h"
#include "data/Result.h"

#include "reports/ReportDef.h"
#include "reports/ReportDocument.h"

#include <QDateTime>
#include <QHash>

class QIODevice;
class QPagedPaintDevice;
class QPrinter;

namespace reports {

// The pipelines one run reads: the main one the detail repeats over, and named ones that
// elements and sub-lists may refer to (the organisation row, action lists kept elsewhere).
struct ReportData
{
    ReportPipeline *main = nullptr;
    QHash<QString, ReportPipeline *> named;
    QDateTime printTime; // "Printed on:"; now when not set
};

class CRV_REPORTS_CORE_EXPORT ReportRenderer
{
public:
    ReportRenderer(ReportDef def, ReportData data);

    // First pass: sets the report's page layout on the device and lays out every page for it.
    // The main pipeline's range is set from the report before it is read.
    ReportDocument layout(QPagedPaintDevice *device) const;

    // Both passes into a PDF written to device as it is painted, so that a long report (pages of
    // pictures) never sits in memory whole; without the subject, which needs the whole document.
    [[nodiscard]] bool pdfTo(QIODevice *device, int *pageCount = nullptr, bool *noData = nullptr) const;
    // Both passes into a PDF document (title and subject from the report); empty if painting failed.
    QByteArray pdf(int *pageCount = nullptr, bool *noData = nullptr) const;
    struct WrittenPdf
    {
        int pages = 0;
        bool noData = false; // the report had no rows and printed its one page
    };
    // The document into a file, replacing it only when complete (OutputFile), or why not.
    // Written as it is painted unless the report has a subject.
    Result<WrittenPdf> writePdf(const QString &path) const;
    // Both passes onto a configured printer, honouring its page range.
    [[nodiscard]] bool print(QPrinter *printer, bool *noData = nullptr) const;

    static void applyPageLayout(const ReportDef &def, QPagedPaintDevice *device);

    const ReportDef &definition() const { return m_def; }
    const ReportData &data() const { return m_data; }

private:
    ReportDef m_def;
    ReportData m_data;
};

} // namespace reports
