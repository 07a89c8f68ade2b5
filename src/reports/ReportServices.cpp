#include "reports/ReportServices.h"

#include <QDesktopServices>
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

} // namespace reports
