/*
 * A save prompt runs through the messages service with a file name derived from the dataset, then
 * CsvWriter writes the dataset's rows inside runCommand. A write failure is reported through the
 * messages service, and the return value says whether the file was written.
 */
#include "ui/widgets/ListExport.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"

#include <QDir>

namespace ListExport {

QString caption()
{
    return QStringLiteral("Export &List\u2026");
}

bool exportList(Dataset *ds, const QVector<CsvColumn> &columns)
{
    if (!ds || !ds->isOpen()) return false;
    Messages::FilePrompt prompt;
    prompt.save = true;
    prompt.title = QStringLiteral("Export List");
    prompt.filter = QStringLiteral("CSV Files|*.csv");
    QString stem = ds->name();
    // "pFIBDataSetRA" becomes "RA.csv". A dataset whose name is only that prefix gives an empty
    // stem, which becomes "list.csv".
    stem.remove(QStringLiteral("pFIBDataSet"));
    prompt.suggestedName = (stem.isEmpty() ? QStringLiteral("list") : stem) + QStringLiteral(".csv");
    prompt.defaultSuffix = QStringLiteral("csv");
    const QString path = Messages::askFileName(prompt);
    // An empty path means the prompt was cancelled, so nothing is written and nothing is shown.
    if (path.isEmpty()) return false;

    // The result holds a failure until the writer's own result replaces it inside the command.
    Result<int> written = ResultError(QString());
    // A database error reading the remaining rows is reported by the error handler.
    if (!runCommand([&] { written = CsvWriter::writeList(*ds, columns, path); })) return false;
    if (!written)
        Messages::error(QStringLiteral("The list could not be written to %1: %2")
                            .arg(QDir::toNativeSeparators(path), written.error()));
    return written.ok();
}

} // namespace ListExport
