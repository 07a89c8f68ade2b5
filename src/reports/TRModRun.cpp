// Running a report as the user sees it: preview or print dialog. Kept apart from the catalogue
// and the headless PDF path, which tools without widgets link.
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "reports/ReportRunner.h"
#include "reports/ReportServices.h"
#include "reports/TRMod.h"
#include "reports/TRModBound.h"

using namespace reports;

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
    ReportServices::useMessageService();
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
