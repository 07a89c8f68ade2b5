#pragma once

#include "crv_mail_export.h"

#include <QString>
#include <QStringList>

// E-mail addresses as the records hold them. Only a plain addr-spec is used: anything that could
// end a header line or smuggle in another recipient is refused, not cleaned.
namespace MailAddress {

CRV_MAIL_EXPORT bool isUsable(const QString &address);
// "a@x, b@y; c@z" into its addresses, blanks trimmed, empty parts dropped.
CRV_MAIL_EXPORT QStringList split(const QString &list);
// For comparing recipients: addresses differ by case only in their local part in theory, never in practice.
CRV_MAIL_EXPORT QString key(const QString &address);

} // namespace MailAddress
