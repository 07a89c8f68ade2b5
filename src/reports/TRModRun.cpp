/*
 * Looks up the named report's definition, turns the device string into a print target and hands
 * the run to TRMod with a callback that renders the bound data through ReportRunner. An unknown
 * report or device shows an error and returns false before anything runs.
 */
#include "reports/TRModRun.h"

#include "data/Messages.h"
#include "reports/ReportRunner.h"
#include "reports/ReportServices.h"
#include "reports/TRMod.h"

using namespace reports;

bool RunReport(TRMod &rm, const QString &report, const QString &device, QWidget *parent)
{
    const ReportDef def = TRMod::definition(report);
    // An empty name is how an unknown report comes back from TRMod::definition.
    if (def.name.isEmpty()) {
        Messages::error(TRMod::tr("The report %1 is not available.").arg(report));
        return false;
    }
    ReportDevice target;
    if (device == QLatin1String("Screen"))
        target = ReportDevice::Screen;
    else if (device == QLatin1String("Printer"))
        target = ReportDevice::Printer;
    else {
        Messages::error(TRMod::tr("Reports print on \"Screen\" or \"Printer\", not \"%1\".").arg(device));
        return false;
    }
    ReportServices::useMessageService();
    return rm.run(def, [&](const ReportData &data) { return ReportRunner::run(def, data, target, parent); });
}
