#include "reports/ReportRunner.h"

#include "reports/PdfInfo.h"
#include "reports/ReportPreferences.h"
#include "reports/ReportPreview.h"
#include "reports/ReportServices.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace reports {

bool ReportRunner::hasData(const ReportDef &def, const ReportData &data)
{
    if (!data.main) return false;
    data.main->setRange(def.mainRange);
    data.main->beginRun();
    data.main->first();
    const bool rows = !data.main->eof();
    data.main->endRun();
    return rows;
}

bool ReportRunner::run(const ReportDef &def, const ReportData &data, ReportDevice device, QWidget *parent)
{
    if (!hasData(def, data)) {
        // The report still runs and shows the message on its one page.
        if (const auto &message = ReportServices::instance().message) message(def.noDataTitle, def.noDataText);
    }
    const ReportRenderer renderer(def, data);
    return device == ReportDevice::Screen ? preview(renderer, parent) : print(renderer, parent);
}

bool ReportRunner::preview(const ReportRenderer &renderer, QWidget *parent)
{
    ReportPreview preview(renderer, parent);
    preview.exec();
    return true;
}

bool ReportRunner::print(const ReportRenderer &renderer, QWidget *parent)
{
    const auto &dialog = ReportServices::instance().printDialog;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(renderer.definition().documentName);
    const QString printerName = ReportPreferences::value(QStringLiteral("Printer/Name")).toString();
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    ReportRenderer::applyPageLayout(renderer.definition(), &printer);
    if (!dialog || !dialog(&printer, parent)) return false;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        ReportPreferences::setValue(QStringLiteral("Printer/Name"), printer.printerName());
    bool ok = renderer.print(&printer);
    const bool toPdf = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (ok && toPdf) {
        if (!renderer.definition().subject.isEmpty())
            ok = PdfInfo::setSubject(printer.outputFileName(), renderer.definition().subject);
        if (ok && ReportServices::instance().openFile) ReportServices::instance().openFile(printer.outputFileName());
    }
    if (!ok) {
        if (const auto &message = ReportServices::instance().message)
            message(renderer.definition().documentName, QObject::tr("The report could not be printed."));
    }
    return ok;
}

bool ReportRunner::savePdf(const ReportRenderer &renderer, QWidget *)
{
    const ReportServices &services = ReportServices::instance();
    if (!services.pdfFileName) return false;
    const QString folder = ReportPreferences::value(QStringLiteral("Pdf/Folder"), QDir::homePath()).toString();
    QString path = services.pdfFileName(QObject::tr("Save Report as PDF"),
                                        QDir(folder).filePath(renderer.definition().documentName + ".pdf"));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    if (!renderer.writePdf(path)) {
        if (services.message)
            services.message(renderer.definition().documentName,
                             QObject::tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    ReportPreferences::setValue(QStringLiteral("Pdf/Folder"), QFileInfo(path).absolutePath());
    if (services.openFile) services.openFile(path);
    return true;
}

} // namespace reports
