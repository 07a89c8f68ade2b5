#pragma once

#include "crv_reports_export.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace reports {

// The report layer shows no dialog of its own: messages, file names and the print dialog go
// through these hooks, which the program connects to its message service at start-up and
// tests answer in advance. Unset hooks behave like a cancelled dialog.
struct CRV_REPORTS_EXPORT ReportServices
{
    // "No Data Found" and failures: title, text.
    std::function<void(const QString &title, const QString &text)> message;
    // A file name to save a PDF under; empty when cancelled.
    std::function<QString(const QString &title, const QString &suggestedName)> pdfFileName;
    // Lets the user set up the printer; false when cancelled.
    std::function<bool(QPrinter *printer, QWidget *parent)> printDialog;
    // Opens a written file in the default viewer.
    std::function<void(const QString &path)> openFile;

    // The print dialog's own choices for the report it is shown for: whether to offer leaving the
    // record's pictures out, and the answer, which the dialog sets when accepted.
    struct PrintChoices
    {
        bool offerPictures = false;
        bool pictures = true;
    };
    PrintChoices printChoices;

    // The print dialog the hook shows unless told otherwise, with the choices' own tab.
    static bool standardPrintDialog(QPrinter *printer, QWidget *parent);

    static ReportServices &instance();
    // Messages and file names through the program's message service. The program does this
    // at start-up: the report layer is one shared library, and modules such as the audit
    // viewer preview through the same services.
    static void useMessageService();
};

} // namespace reports
