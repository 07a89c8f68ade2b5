#pragma once

#include "crv_data_export.h"

#include <QString>

// How an installation reaches its databases; fixed for the installation, read at start.
enum class ConnectionMode { Local, Server };

// The process-wide connection settings: what the connect step used last, or what the login
// window has just written.
struct CRV_DATA_EXPORT ConnectionSettings
{
    // Items of the login window's Network Protocol list, by index.
    enum Protocol { Local = 0, NetBEUI = 1, SPX = 2, TcpIp = 3 };

    QString host;
    QString userName;
    QString password;
    QString role;
    int protocolIndex = Local;
    QString databasePath;
    QString clientLibrary;

    // The database name handed to the client, built by plain concatenation:
    // Local: path; NetBEUI: \\host\path; SPX and TCP/IP: host:path.
    static QString connectionString(int protocolIndex, const QString &host, const QString &path);
    QString connectionString() const { return connectionString(protocolIndex, host, databasePath); }
    static QStringView protocolText(int protocolIndex);

    // What the client is handed in the given mode. Server mode reaches Location "Local" through
    // the server on this machine: a bare path would go to the embedded engine, which opens the
    // file exclusively and locks every other user out.
    QString connectionString(ConnectionMode mode) const;
    // The host whose service manager answers for these settings in server mode.
    QString serviceHost() const;
    // The server on this machine: "localhost", or another port of it ("localhost/3051").
    static QString localServer();
    static void setLocalServer(const QString &host);

    // The fixed credentials of local mode, where the embedded engine does no authentication.
    static ConnectionSettings localDefaults(const QString &path);
};
