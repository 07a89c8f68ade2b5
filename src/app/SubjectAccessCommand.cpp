/*
 * Runs the subject access pack command for one person. It asks for a parent folder, picks a new
 * folder name inside it, searches the records under a busy indicator, writes the pack with a
 * cancellable progress dialog and reports the counts. Each early exit returns kModalCancel: an
 * empty person key, a cancelled folder prompt, a failed search, or a failed or cancelled write.
 * Only a finished write returns kModalOk.
 */
#include "app/SubjectAccessCommand.h"

#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/FolderPrompt.h"
#include "data/Messages.h"
#include "data/SubjectAccess.h"
#include "data/TDMod.h"
#include "reports/SubjectAccessPack.h"
#include "reports/TRMod.h"
#include "ui/widgets/WindowTable.h"

#include <QDir>
#include <QProgressDialog>
#include <QStandardPaths>

namespace SubjectAccessCommand {

namespace {

// The base name comes from the plain name and today's ISO date, made file-safe. A " (n)" suffix
// from 2 upward is then added until no entry of that name exists in parent; if both the name and
// "name (2)" exist, the result is "name (3)".
QString newFolderIn(const QString &parent, const QString &person)
{
    const QString name = reports::SubjectAccessPack::safeFileName(
        QStringLiteral("Subject access pack - %1 - %2")
            .arg(SubjectAccess::plainName(person), Clock::today().toString(Qt::ISODate)));
    const QDir dir(parent);
    QString candidate = name;
    for (int n = 2; dir.exists(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return dir.filePath(candidate);
}

} // namespace

int run(TDMod &dm, QWidget *parent, const QString &person)
{
    // A blank key ends the command before any prompt appears.
    if (person.trimmed().isEmpty()) return WindowTable::kModalCancel;
    Messages::FilePrompt prompt;
    prompt.title = QStringLiteral("Subject Access Pack: choose the folder to write it in");
    prompt.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString parentFolder = Messages::askFolder(prompt);
    if (parentFolder.isEmpty()) return WindowTable::kModalCancel;
    const QString folder = newFolderIn(parentFolder, person);

    SubjectAccess::Found found;
    {
        Messages::Busy busy(QStringLiteral("Searching the records"));
        // The search runs inside runCommand. A false result ends the command here without a
        // further message.
        if (!runCommand([&] { found = SubjectAccess::find(dm.pFIBDatabase, person); }))
            return WindowTable::kModalCancel;
    }

    // The range 0 to 1 only holds until the first progress call, which sets the real maximum from
    // total.
    QProgressDialog progress(
        QStringLiteral("Writing the subject access pack of %1...").arg(SubjectAccess::plainName(person)),
        QStringLiteral("Cancel"), 0, 1, parent);
    progress.setObjectName(QStringLiteral("SubjectAccessProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 shows the dialog at once instead of after Qt's usual delay.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    TRMod rm(dm);
    const Result<reports::SubjectAccessPack::Written> written =
        reports::SubjectAccessPack::write(rm, dm, found, folder, [&progress](int done, int total) {
            progress.setMaximum(total);
            // Setting the value of a modal progress dialog also handles the events waiting.
            progress.setValue(done);
            // Returning false after Cancel tells write to stop.
            return !progress.wasCanceled();
        });
    progress.reset();
    if (!written) {
        // An empty error marks a stop without a fault, as after Cancel, so nothing is shown.
        if (!written.error().isEmpty())
            Messages::error(QStringLiteral("The subject access pack could not be written: %1").arg(written.error()));
        return WindowTable::kModalCancel;
    }
    const reports::SubjectAccessPack::Written &w = *written;
    // Singular and plural are chosen from the counts. With 1 record, 3 files and 2 attachments,
    // the text ends "1 record names the person in 3 files, 2 of them attached files.".
    QString text =
        QStringLiteral("The subject access pack of %1 was written to %2:\n%3 %4 in %5 %6")
            .arg(SubjectAccess::plainName(person), QDir::toNativeSeparators(w.folder))
            .arg(w.records)
            .arg(w.records == 1 ? QStringLiteral("record names the person") : QStringLiteral("records name the person"))
            .arg(w.files.size())
            .arg(w.files.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"));
    if (w.attachments > 0) text += QStringLiteral(", %1 of them attached files").arg(w.attachments);
    text += QLatin1Char('.');
    if (w.mentions > 0)
        text += QStringLiteral("\n%1 other %2 the surname; they are listed apart in %3 and on the cover, to be "
                               "reviewed before sending.")
                    .arg(w.mentions)
                    .arg(w.mentions == 1 ? QStringLiteral("record mentions") : QStringLiteral("records mention"))
                    .arg(reports::SubjectAccessPack::kMentionsName);
    Messages::information(text);
    return WindowTable::kModalOk;
}

} // namespace SubjectAccessCommand
