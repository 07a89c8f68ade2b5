#pragma once

#include "TestEnv.h"
#include "data/ConnectionSettings.h"

namespace shelldb {

// What the login window returns for the loopback server over TCP/IP.
inline ConnectionSettings serverSettings(const QString &user, const QString &password, const QString &role)
{
    ConnectionSettings s;
    s.host = testenv::serverHost();
    s.protocolIndex = ConnectionSettings::TcpIp;
    s.userName = user;
    s.password = password;
    s.role = role;
    return s;
}

} // namespace shelldb
