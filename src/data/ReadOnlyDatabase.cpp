/*
 * Turns the engine's error about having no permission for read-write access into a message for the
 * user. It tells a read-only mount apart from a read-only file by asking the file system about the
 * path named in the error.
 */
#include "data/ReadOnlyDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/statvfs.h>

QString readOnlyDatabaseText(const fb::Error &error)
{
    static const QRegularExpression access(QStringLiteral("no permission for read-write access to database ([^\\n]+)"));
    if (error.code() != fb::codes::noPermission)
        return {};
    const QRegularExpressionMatch m = access.match(error.text());
    if (!m.hasMatch())
        return {};
    const QString path = m.captured(1).trimmed();
    struct statvfs fs{};
    // If statvfs fails, for example because the path does not exist here, the message says the
    // file is read-only.
    if (::statvfs(QFile::encodeName(path).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return QStringLiteral("The database %1 is on a read-only file system (the folder is mounted read-only): "
                              "it can be read but not changed, so it cannot be opened. Mount it read-write, or copy "
                              "the file to a folder that can be written.")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral("The database file %1 is read-only for this user, so it cannot be opened. Make the file "
                          "writable for this user, or copy it to a folder that can be written.")
        .arg(QDir::toNativeSeparators(path));
}
