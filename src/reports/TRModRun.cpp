// Running a report as the user sees it: preview or print dialog. Kept apart from the catalogue
// and the headless PDF path, which tools without widgets link.
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "reports/ReportRunner.h"
#include "reports/ReportServices.h"
#include "reports/TRMod.h"
#include "reports/TRModBound.h"

#include <QFileInfo>

using namespace reports;

namespace {

// The report engine's dialogs go through the program's message service.
void installServices()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ReportServices &services = ReportServices::instance();
    services.message = [](const QString &title, const QString &text) {
        Messages::show(Messages::Kind::Information, text, Messages::Buttons::Ok, title);
    };
    services.pdfFileName = [](const QString &title, const QString &suggested) {
        Messages::FilePrompt prompt;
        prompt.save = true;
        prompt.title = title;
        prompt.filter = QStringLiteral("PDF Files|*.pdf");
        prompt.defaultSuffix = QStringLiteral("pdf");
        prompt.directory = QFileInfo(suggested).absolutePath();
        prompt.suggestedName = QFileInfo(suggested).fileName();
        return Messages::askFileName(prompt);
    };
}

} // namespace

bool TRMod::RunReport(const QString &report, const QString &device, QWidget *parent)
{
    const ReportDef def = definition(report);
    if (def.name.isEmpty()) {
        Messages::error(tr("The report %1 is not available.").arg(report));
        return false;
    }
    ReportDevice target;
    if (device == QLatin1String("Screen"))
        target = ReportDevice::Screen;
    else if (device == QLatin1String("Printer"))
        target = ReportDevice::Printer;
    else {
        Messages::error(tr("Reports print on \"Screen\" or \"Printer\", not \"%1\".").arg(device));
        return false;
    }
    installServices();
    bool shown = false;
    runCommand([&] {
        const std::unique_ptr<Bound> bound = bind(def);
        // Reading the main list first ends a run whose data cannot be read before any window opens.
        ReportRunner::hasData(def, bound->data);
        if (bound->failed()) return;
        shown = ReportRunner::run(def, bound->data, target, parent) && !bound->failed();
    });
    return shown;
}
