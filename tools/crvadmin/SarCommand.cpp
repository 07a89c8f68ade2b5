/*
 * Writes a subject access pack for one person. It checks --db, --person and --out, and requires
 * the database file to exist and the output folder to be new or empty. SubjectAccess::resolve
 * turns the person into a key, and SubjectAccess::find gathers what refers to that key.
 * SubjectAccessPack then writes the pack, using a TRMod built on the same data module. Finally
 * each written file is listed, followed by a count of records, mentions to review, pages and
 * attachments.
 */
#include "CrvAdmin.h"

#include "data/ErrorHandler.h"
#include "data/SubjectAccess.h"
#include "data/TDMod.h"
#include "fb/Error.h"
#include "reports/SubjectAccessPack.h"
#include "reports/TRMod.h"

#include <QDir>
#include <QFileInfo>

int sarCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString db, person, folder;
    const QString problem = readOptions(
        args, {}, {QStringLiteral("--db"), QStringLiteral("--person"), QStringLiteral("--out")},
        [&](const QString &option, const QString &value) {
            (option == QLatin1String("--db") ? db : option == QLatin1String("--person") ? person : folder) = value;
            return QString();
        });
    if (!problem.isEmpty()) return usageError(err, problem);
    // The person is trimmed for this check so that a blank name is refused, while db and folder
    // only need to be non-empty.
    if (db.isEmpty() || person.trimmed().isEmpty() || folder.isEmpty())
        return usageError(err, QStringLiteral("sar needs --db PATH, --person NAME and --out FOLDER"));
    // Made absolute so the existence check, the attach and the messages all use the same path.
    db = QFileInfo(db).absoluteFilePath();
    const QString shownOut = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    if (!QFileInfo::exists(db)) {
        err << "crvadmin: there is no database " << QDir::toNativeSeparators(db) << "\n";
        return 1;
    }
    // A missing folder is allowed; an existing file, or a folder with anything in it, is refused.
    if (const QFileInfo f(folder); f.exists() && (!f.isDir() || !QDir(folder).isEmpty()))
        return usageError(
            err, QStringLiteral("%1 is not an empty folder; the pack goes into a new or empty one").arg(shownOut));

    MessagesToStream messages(err);
    TDMod dm;
    if (const int status = attachDataModule(dm, db, err)) return status;

    SubjectAccess::Found found;
    try {
        QString why;
        // An empty key means the person could not be resolved, and why holds the reason that is
        // printed.
        const QString key = SubjectAccess::resolve(dm.pFIBDatabase, person, &why);
        if (key.isEmpty()) {
            err << "crvadmin: " << why << "\n";
            return 1;
        }
        found = SubjectAccess::find(dm.pFIBDatabase, key);
    } catch (const fb::Error &e) {
        err << "crvadmin: could not search " << QDir::toNativeSeparators(db) << ": " << e.text().simplified() << "\n";
        return 1;
    }

    TRMod rm(dm);
    const Result<reports::SubjectAccessPack::Written> written =
        reports::SubjectAccessPack::write(rm, dm, found, folder);
    if (!written) {
        err << "crvadmin: could not write the pack to " << shownOut
            << (written.error().isEmpty() ? QString() : QStringLiteral(": ") + written.error()) << "\n";
        return 1;
    }
    for (const QString &f : written->files)
        out << QDir::toNativeSeparators(QDir(written->folder).filePath(f)) << "\n";
    // Singular and plural are chosen separately for each count, e.g. 1 record names, 3 mentions, 1
    // page, 0 attachments.
    out << written->records << (written->records == 1 ? " record names " : " records name ")
        << SubjectAccess::plainName(found.person) << "; " << written->mentions
        << (written->mentions == 1 ? " mention" : " mentions") << " to review before sending; " << written->pages
        << (written->pages == 1 ? " page, " : " pages, ") << written->attachments
        << (written->attachments == 1 ? " attachment" : " attachments") << "\n";
    return 0;
}
