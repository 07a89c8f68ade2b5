/*
 * The program's own folder and the folder of the shared library holding this code are gathered as
 * canonical paths, dropping missing folders and repeats, in that order. load() tries a named
 * library in each folder in turn and stops at the first one that loads.
 */
#include "ui/widgets/ModuleFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace ModuleFolders {

namespace {

// The folder of the shared library this function is linked into.
QString sharedLibraryFolder()
{
    Dl_info info{};
    // dladdr is given an address inside this function, so it reports the file of the shared object
    // that contains it. A failure or a null name gives an empty string, which folders() skips.
    if (::dladdr(reinterpret_cast<const void *>(&sharedLibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

QStringList folders()
{
    QStringList result;
    for (const QString &f : {QCoreApplication::applicationDirPath(), sharedLibraryFolder()}) {
        if (f.isEmpty() || !QFileInfo(f).isDir())
            continue;
        // Canonical paths make a symlinked or relative route to the same place compare equal. In a
        // build tree where the program and its libraries share one folder, the result holds a
        // single entry.
        const QString canonical = QFileInfo(f).canonicalFilePath();
        if (!result.contains(canonical))
            result << canonical;
    }
    return result;
}

bool load(QLibrary &lib, const QString &name, const QStringList &where)
{
    for (const QString &folder : where) {
        // QLibrary is given folder plus bare name and adds the platform's prefix and suffix
        // itself. When every folder fails, lib keeps the file name of the last attempt.
        lib.setFileName(QDir(folder).filePath(name));
        if (lib.load())
            return true;
    }
    return false;
}

} // namespace ModuleFolders
