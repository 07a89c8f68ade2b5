// Linked into the tests and fuzz targets of a sanitizer build only.
//
// Firebird's plugin manager unloads a plugin module (the engine, the authentication plugins)
// when its last user lets go. LeakSanitizer keeps the thread-local block such a module gave a
// thread and crashes reading it at its next scan ("Tracer caught signal 11"), so here every
// plugin module stays loaded for the life of the process. At the end the client is shut down,
// as the programs do, so that no engine thread runs while the last scan stops the threads.
#include "fb/Client.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <dlfcn.h>

namespace {

void keepPluginsLoaded()
{
    const QDir plugins(QString::fromLocal8Bit(
        fb::Client::master()->getConfigManager()->getDirectory(Firebird::IConfigManager::DIR_PLUGINS)));
    for (const QString &name : plugins.entryList({QStringLiteral("*.so")}, QDir::Files))
        dlopen(QFile::encodeName(plugins.filePath(name)).constData(), RTLD_NOW | RTLD_NODELETE);
    std::atexit([] { fb::Client::shutdown(); });
}

} // namespace

// When the application object is made: the environment the client needs is set by then.
Q_COREAPP_STARTUP_FUNCTION(keepPluginsLoaded)
