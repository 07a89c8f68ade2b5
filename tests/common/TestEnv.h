/*
 * Paths and credentials for the tests, all read from environment variables that have fallbacks: a
 * shared temporary folder for database files, unique file names in it, SYSDBA login parameters,
 * and the address of the loopback server that scripts/test starts. Each helper reads the
 * environment on every call, so a variable set during a run is seen at once.
 */
#pragma once

#include "fb/Attachment.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>
#include <QUuid>

// Where tests keep their databases, and how they reach the server scripts/test started.
namespace testenv {

inline QString tempDir()
{
    // CRV_TEST_TMP overrides the folder. mkpath succeeds when the folder already exists, so every
    // call can repeat it.
    const QString base = qEnvironmentVariable("CRV_TEST_TMP", QDir::tempPath() + QStringLiteral("/crvtest"));
    QDir().mkpath(base);
    return base;
}

inline QString newDatabasePath(const QString &stem = QStringLiteral("db"))
{
    // Twelve hex digits of a fresh UUID keep names apart between tests and between programs
    // running at the same time, e.g. shell-3f2a9c01b4de.fdb.
    return QDir(tempDir()).filePath(
        stem + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".fdb"));
}

inline fb::ConnectParams sysdba(const QString &password = QStringLiteral("masterkey"))
{
    return fb::ConnectParams{QStringLiteral("SYSDBA"), password, QString()};
}

inline bool hasServer() { return qEnvironmentVariableIsSet("CRV_TEST_SERVER_PORT"); }
inline QString serverHost() { return QStringLiteral("127.0.0.1/") + qEnvironmentVariable("CRV_TEST_SERVER_PORT"); }
inline QString serverPath(const QString &file) { return serverHost() + QLatin1Char(':') + file; }
inline QString sysdbaPassword() { return qEnvironmentVariable("CRV_TEST_SYSDBA_PASSWORD"); }

} // namespace testenv

// Server tests must run in CI; a developer running one test binary by hand may lack the server.
#define REQUIRE_SERVER()                                                                                               \
    do {                                                                                                               \
        if (!testenv::hasServer()) {                                                                                   \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                QFAIL("CRV_TEST_SERVER_PORT is not set: run through scripts/test");                                   \
            QSKIP("no test server: run through scripts/test");                                                         \
        }                                                                                                              \
    } while (0)
