#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace fb {
class Statement;
}

// What a seal hashes; shared by the sealing and the check, and nothing else.
namespace AuditSeal::hash {

// The trail's columns a row's digest covers, in this order; the select reads them so (the
// number first, the time as the database writes it as text, to the tenth of a millisecond).
QString rowSelect(const QString &where);

// The digest (hex) of the row the statement's cursor stands on, read with rowSelect.
QByteArray rowDigest(const fb::Statement &st);

// A seal's hash: its number, range and the previous seal's hash, then each sealed row from the
// newest down. Numbers in the range without an entry are the ones found unused.
class Chain
{
public:
    Chain(int seal, qint64 first, qint64 last, const QByteArray &previous);
    void addRow(qint64 id, const QString &changedOn, const QByteArray &digest);
    QByteArray result();

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// Before the first seal.
inline const QByteArray kNoSeal = QByteArray(64, '0');

} // namespace AuditSeal::hash
