#pragma once

#include "data/ConnectionSettings.h"

#include <QString>
#include <QStringList>

// Local or server mode is an installation's choice, not the user's: it is read once at start
// from the first of these files that exists, each an INI file with
//
//     [Connection]
//     Mode=Server        ; or Local
//
//   1. CRV2008R1.conf beside the program;
//   2. /etc/corvane/corvane.conf (system-wide).
//
// Without either file, or with any other value, the installation is in local mode.
namespace InstallationMode {

QStringList candidateFiles(const QString &programDir);
ConnectionMode read(const QString &programDir);
// The file that decided, empty when none did.
QString decidingFile(const QString &programDir);

} // namespace InstallationMode
