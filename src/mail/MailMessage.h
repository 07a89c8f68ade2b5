#pragma once

#include "crv_mail_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A plain UTF-8 text mail as it goes over the wire: headers, quoted-printable body, CRLF lines.
// Addresses must have passed MailAddress::isUsable; nothing from the records goes into a header
// but them.
namespace MailMessage {

CRV_MAIL_EXPORT QByteArray compose(const QString &from, const QString &to, const QString &subject, const QString &body,
                                   const QDateTime &when);
// Quoted-printable (RFC 2045) of UTF-8 text with CRLF line ends.
CRV_MAIL_EXPORT QByteArray quotedPrintable(const QString &text);

} // namespace MailMessage
