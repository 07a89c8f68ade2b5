#include "reports/ReportServices.h"

#include "data/Messages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPrintDialog>
#include <QUrl>

namespace reports {

ReportServices &ReportServices::instance()
{
    static ReportServices services{
        {},
        {},
        [](QPrinter *printer, QWidget *parent) {
            QPrintDialog dialog(printer, parent);
            return dialog.exec() == QDialog::Accepted;
        },
        [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
    };
    return services;
}

void ReportServices::useMessageService()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ReportServices &services = instance();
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

} // namespace reports
