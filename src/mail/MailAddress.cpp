#include "mail/MailAddress.h"

#include <QRegularExpression>

namespace MailAddress {

bool isUsable(const QString &address)
{
    if (address.size() > 254) return false;
    // Printable ASCII without blanks, quotes, brackets or list separators; one @ with a dotted domain.
    static const QRegularExpression re(
        QStringLiteral(R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$)"));
    return re.match(address).hasMatch() && !address.startsWith(u'.') && !address.contains(QStringLiteral(".."));
}

QStringList split(const QString &list)
{
    QStringList out;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    for (const QString &part : list.split(separators, Qt::SkipEmptyParts))
        out << part.trimmed();
    return out;
}

QString key(const QString &address)
{
    return address.trimmed().toLower();
}

} // namespace MailAddress
