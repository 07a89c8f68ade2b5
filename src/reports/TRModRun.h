#pragma once

#include "crv_reports_export.h"

#include <QString>

class QWidget;
class TRMod;

// RunReport of the report module: device is "Screen" (preview, returns when it is closed) or
// "Printer" (print dialog, then printing). A report without rows shows the "No Data Found"
// message and prints its one page. Database errors are reported and end the run. False when
// nothing was shown or printed. It needs the window layer, so it lives beside the preview
// rather than in TRMod, which tools without widgets link.
CRV_REPORTS_EXPORT bool RunReport(TRMod &rm, const QString &report, const QString &device, QWidget *parent = nullptr);
