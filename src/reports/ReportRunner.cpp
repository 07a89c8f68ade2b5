/*
 * Runs a report the way the user meets it. run warns through the message hook when the main
 * pipeline has no rows in the report's range, builds one renderer, and either shows it in the
 * modal preview or sends it to print. print fills the shared ReportServices print choices before
 * it calls the dialog hook, so the dialog can offer a pictures tab. It then reads the answer back
 * and builds the renderer it actually prints, with the pictures pipeline removed when they are
 * left out. Output to a PDF file goes through a temporary file and OutputFile, and the printer
 * name, the pictures choice and the PDF folder are remembered in ReportPreferences.
 */
#include "reports/ReportRunner.h"

#include "data/OutputFile.h"
#include "reports/AttachmentPages.h"
#include "reports/PdfInfo.h"
#include "reports/ReportPreferences.h"
#include "reports/ReportPreview.h"
#include "reports/ReportServices.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

namespace reports {

bool ReportRunner::run(const ReportDef &def, const ReportData &data, ReportDevice device, QWidget *parent)
{
    // A null main pipeline counts as no rows, the same as an empty main range; the message is
    // shown only when the hook is set, and the run goes on either way.
    if (!data.main || !data.main->hasRows(def.mainRange)) {
        // The report still runs and shows the message on its one page.
        if (const auto &message = ReportServices::instance().message) message(def.noDataTitle, def.noDataText);
    }
    const ReportRenderer renderer(def, data);
    // Screen gives preview's result, which is true however the preview is closed; Printer gives
    // print's.
    return device == ReportDevice::Screen ? preview(renderer, parent) : print(renderer, parent);
}

bool ReportRunner::preview(const ReportRenderer &renderer, QWidget *parent)
{
    ReportPreview preview(renderer, parent);
    preview.exec();
    return true;
}

namespace {

// The print dialog's "print to file": the printer writes a temporary file, which then goes in
// place like every other PDF, so a failed print never spoils the file chosen.
bool printToPdfFile(const ReportRenderer &renderer, QPrinter &printer)
{
    // The chosen file name is kept because the printer is pointed at the temporary file and then
    // set back, so the caller's openFile later sees the real path.
    const QString target = printer.outputFileName();
    // QTemporaryFile fills in the XXXXXX part and removes the file when temp goes out of scope, on
    // every return below.
    QTemporaryFile temp(QDir::temp().filePath(QStringLiteral("crv-print-XXXXXX.pdf")));
    if (!temp.open()) return false;
    printer.setOutputFileName(temp.fileName());
    const bool printed = renderer.print(&printer);
    printer.setOutputFileName(target);
    if (!printed) return false;
    QByteArray pdf = temp.readAll();
    // The printer does not report failed writes; a complete document ends with its marker.
    if (!pdf.trimmed().endsWith("%%EOF")) return false;
    const QString &subject = renderer.definition().subject;
    // The subject is written into the finished bytes here; a subject that cannot be set fails the
    // whole print rather than leaving it out.
    if (!subject.isEmpty() && !PdfInfo::setSubject(pdf, subject)) return false;
    // Only this save touches the chosen file, so any earlier failure leaves it as it was.
    return OutputFile::save(target, pdf).ok();
}

} // namespace

bool ReportRunner::offersPictures(const ReportRenderer &renderer)
{
    // The offer depends only on whether the run's data carries the pictures pipeline.
    return renderer.data().named.contains(AttachmentPages::picturesPipeline());
}

ReportRenderer ReportRunner::withPictures(const ReportRenderer &renderer, bool pictures)
{
    ReportData data = renderer.data();
    // data is a copy, so the given renderer keeps its pictures; the copy still points at the same
    // pipelines.
    if (!pictures) data.named.remove(AttachmentPages::picturesPipeline());
    return ReportRenderer(renderer.definition(), data);
}

bool ReportRunner::picturesChosen()
{
    // Defaults to true, so pictures are printed until the user has chosen.
    return ReportPreferences::value(QStringLiteral("Print/Pictures"), true).toBool();
}

void ReportRunner::choosePictures(bool pictures)
{
    ReportPreferences::setValue(QStringLiteral("Print/Pictures"), pictures);
}

bool ReportRunner::print(const ReportRenderer &asked, QWidget *parent)
{
    ReportServices &services = ReportServices::instance();
    const auto &dialog = services.printDialog;
    // Set before the dialog runs, because standardPrintDialog reads this same shared struct to
    // decide on its tab and writes the answer back into it.
    services.printChoices = {offersPictures(asked), picturesChosen()};
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(asked.definition().documentName);
    const QString printerName = ReportPreferences::value(QStringLiteral("Printer/Name")).toString();
    // An empty saved name leaves the printer's default in place.
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    // The report's page layout goes onto the printer before the dialog, so the dialog opens with
    // it.
    ReportRenderer::applyPageLayout(asked.definition(), &printer);
    // A missing dialog hook counts as a cancelled dialog.
    if (!dialog || !dialog(&printer, parent)) return false;
    // The choice is stored only when it was offered; otherwise printChoices.pictures still holds
    // the value read from preferences.
    if (services.printChoices.offerPictures) choosePictures(services.printChoices.pictures);
    const ReportServices::PrintChoices &chosen = services.printChoices;
    // Example: offered and unticked gives withPictures(false), which drops the pictures pipeline;
    // not offered gives true, and there is nothing to drop anyway.
    const ReportRenderer renderer = withPictures(asked, !chosen.offerPictures || chosen.pictures);
    // Only a real printer's name is saved, never a PDF target.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        ReportPreferences::setValue(QStringLiteral("Printer/Name"), printer.printerName());
    // A PDF with a file name goes through printToPdfFile; anything else prints directly.
    const bool toPdf = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const bool ok = toPdf ? printToPdfFile(renderer, printer) : renderer.print(&printer);
    if (ok && toPdf && ReportServices::instance().openFile)
        ReportServices::instance().openFile(printer.outputFileName());
    // A cancel has already returned above, so this message is only for printing that failed.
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
    // The last folder used, or the home folder the first time.
    const QString folder = ReportPreferences::value(QStringLiteral("Pdf/Folder"), QDir::homePath()).toString();
    // The file prompt adds ".pdf" before it asks about replacing a file.
    const QString path = services.pdfFileName(QObject::tr("Save Report as PDF"),
                                              QDir(folder).filePath(renderer.definition().documentName + ".pdf"));
    // An empty path is a cancelled prompt and shows no message.
    if (path.isEmpty()) return false;
    if (!renderer.writePdf(path)) {
        if (services.message)
            services.message(renderer.definition().documentName,
                             QObject::tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The folder is remembered only after a successful write.
    ReportPreferences::setValue(QStringLiteral("Pdf/Folder"), QFileInfo(path).absolutePath());
    if (services.openFile) services.openFile(path);
    return true;
}

} // namespace reports
