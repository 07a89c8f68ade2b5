/*
 * Reads the mode from the first candidate that is an existing regular file, looking beside the
 * program before the system-wide path. Only a trimmed, case-insensitive "Server" under
 * Connection/Mode gives Server; a missing file, key or other value gives Local.
 */
#include "app/InstallationMode.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace InstallationMode {

QStringList candidateFiles(const QString &programDir)
{
    return {QDir(programDir).filePath(QStringLiteral("CRV2008R1.conf")), QStringLiteral("/etc/corvane/corvane.conf")};
}

QString decidingFile(const QString &programDir)
{
    for (const QString &f : candidateFiles(programDir)) {
        // isFile skips directories and missing paths.
        if (QFileInfo(f).isFile())
            return f;
    }
    return QString();
}

ConnectionMode read(const QString &programDir)
{
    const QString file = decidingFile(programDir);
    if (file.isEmpty())
        return ConnectionMode::Local;
    QSettings s(file, QSettings::IniFormat);
    const QString mode = s.value(QStringLiteral("Connection/Mode")).toString().trimmed();
    return mode.compare(QLatin1String("Server"), Qt::CaseInsensitive) == 0 ? ConnectionMode::Server
                                                                           : ConnectionMode::Local;
}

} // namespace InstallationMode
