#pragma once

#include "crv_mail_export.h"

#include <QString>

// The mail server's password: never in the database, but in a file only its owner can read (a
// looser file is refused, as ssh refuses a key others could read) or in the sending machine's
// environment.
class CRV_MAIL_EXPORT MailPassword
{
public:
    static constexpr const char *kEnvironment = "CORVANE_SMTP_PASSWORD";

    bool found = false;
    QString password;
    QString error;  // why the password could not be had; empty when none was asked for
    QString source; // the file or the variable it came from

    // The file given, else the environment variable, else the default file when it exists.
    static MailPassword resolve(const QString &file = QString());
    static MailPassword fromFile(const QString &file);
    // $XDG_CONFIG_HOME/corvane/smtp-password (~/.config when unset).
    static QString defaultFile();
};
