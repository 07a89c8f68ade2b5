#pragma once

#include "crv_reports_export.h"

#include "reports/ReportRenderer.h"

class QWidget;

namespace reports {

enum class ReportDevice
{
    Screen,
    Printer
};

// Running a report as the user sees it: the "No Data Found" message, then the modal preview or
// the print dialog and printing. Dialogs go through ReportServices.
class CRV_REPORTS_EXPORT ReportRunner
{
public:
    // Screen returns when the preview is closed. False when nothing was shown or printed.
    static bool run(const ReportDef &def, const ReportData &data, ReportDevice device, QWidget *parent = nullptr);

    static bool preview(const ReportRenderer &renderer, QWidget *parent = nullptr);
    [[nodiscard]] static bool print(const ReportRenderer &renderer, QWidget *parent = nullptr);
    // Whether the run prints pictures kept with the record it can leave out, and the renderer
    // of the run with them left out or kept.
    static bool offersPictures(const ReportRenderer &renderer);
    static ReportRenderer withPictures(const ReportRenderer &renderer, bool pictures);
    // The user's last choice; pictures are printed until one is made.
    static bool picturesChosen();
    static void choosePictures(bool pictures);

    // Asks for a file name, writes the PDF and opens it in the default viewer.
    [[nodiscard]] static bool savePdf(const ReportRenderer &renderer, QWidget *parent = nullptr);
};

} // namespace reports
