#pragma once

#include "crv_mail_export.h"

#include <QByteArray>
#include <QString>

// One mail to one recipient over SMTP (libcurl): plain, STARTTLS (required, never optional) or
// implicit TLS, with the server's certificate always verified.
class CRV_MAIL_EXPORT SmtpSender
{
public:
    struct Server
    {
        QString host;
        int port = 0;
        QString security; // "none", "starttls" or "tls"
        QString user;     // empty: no login
        QString password;
        QString caFile; // a private certificate authority; empty: the system's
        int connectTimeoutSeconds = 20;
        int timeoutSeconds = 120;
    };

    enum class Failure
    {
        None,
        Unreachable, // no connection, or it timed out
        Tls,         // the certificate or the TLS handshake was refused
        Login,       // the server refused the user name or password
        Recipient,   // the server refused the recipient
        Other
    };

    struct Result
    {
        bool ok = false;
        Failure failure = Failure::None;
        QString reply;   // the server's last answer when it gave one
        QString message; // one line, for the user and the record
    };

    static Result send(const Server &server, const QString &from, const QString &to, const QByteArray &message);
};
