#pragma once

#include "data/DatabaseCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

// A database made from the schema for one fuzz run, as "crvadmin create" makes it, in a folder
// of its own that goes when the run ends.
namespace fuzzdb {

// The application object crvadmin has; call from LLVMFuzzerInitialize.
inline void application(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
}

inline QTemporaryDir &folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/crvfuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "fuzz: cannot make a temporary folder\n");
        std::abort();
    }
    return dir;
}

inline QString create(const QString &name, bool demo)
{
    const QString path = folder().filePath(name);
    try {
        DatabaseCreator::createFile(path, demo);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "fuzz: cannot create %s: %s\n", qPrintable(path), e.what());
        std::abort();
    }
    return path;
}

} // namespace fuzzdb
