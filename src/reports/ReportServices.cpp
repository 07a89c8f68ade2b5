/*
 * Supplies the default hooks of ReportServices. instance holds one static object, created on the
 * first call, with the print dialog and the file opener set; message and pdfFileName stay empty
 * until useMessageService fills them. standardPrintDialog reads printChoices to decide whether to
 * add a pictures tab, and it writes the answer back only when the dialog is accepted.
 */
#include "reports/ReportServices.h"

#include "data/Messages.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPrintDialog>
#include <QUrl>
#include <QVBoxLayout>

namespace reports {

bool ReportServices::standardPrintDialog(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer, parent);
    PrintChoices &choices = instance().printChoices;
    QCheckBox *pictures = nullptr;
    // The tab exists only when the caller offered the choice; otherwise pictures stays null and
    // the answer below is not touched.
    if (choices.offerPictures) {
        auto *tab = new QWidget;
        tab->setWindowTitle(QObject::tr("Pictures"));
        pictures = new QCheckBox(QObject::tr("Print the &pictures kept with the record"), tab);
        pictures->setObjectName(QStringLiteral("printPictures"));
        pictures->setChecked(choices.pictures);
        auto *layout = new QVBoxLayout(tab);
        layout->addWidget(pictures);
        layout->addStretch(1);
        dialog.setOptionTabs({tab});
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    // A cancelled dialog leaves choices.pictures at the value the caller set.
    if (pictures) choices.pictures = pictures->isChecked();
    return true;
}

ReportServices &ReportServices::instance()
{
    // The initialisers follow member order: message and pdfFileName empty, then printDialog, then
    // openFile.
    static ReportServices services{
        {},
        {},
        &ReportServices::standardPrintDialog,
        [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
    };
    return services;
}

void ReportServices::useMessageService()
{
    // Installed once, so later calls leave any hooks set in between as they are.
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
        // The suggested path is split into its folder and file name for the prompt.
        prompt.directory = QFileInfo(suggested).absolutePath();
        prompt.suggestedName = QFileInfo(suggested).fileName();
        return Messages::askFileName(prompt);
    };
}

} // namespace reports
