#pragma once

#include "crv_schema_export.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace fb {
class Attachment;
}

// Seals over the audit trail, so that a row removed or changed after its seal is found, even
// when the database owner did it. A seal covers the numbers after the previous seal up to one
// that is settled (every transaction that could hold a number up to it has ended): each row's
// digest, and implicitly each number without a row, which no transaction can still commit.
// Its hash covers the previous seal's hash, so the seals form one chain; a seal's hash kept
// outside the database (an anchor) pins every row up to it.
//
// Each sealed row keeps its own digest beside the trail, so a purged row is still part of the
// chain, and a row rewritten on purpose (redaction) can be told from one changed behind the
// trail's back: its content no longer matches its digest while the chain still does.
namespace AuditSeal {

// The database has the seal tables (schema version 6 on).
CRV_SCHEMA_EXPORT bool available(fb::Attachment &att);

struct Sealed
{
    int seals = 0;         // seals made by this call
    int lastSeal = 0;      // the newest seal there is, 0 for none
    qint64 sealedUpTo = 0; // the last number it covers
    qint64 rows = 0;       // rows sealed by this call
    qint64 unused = 0;     // numbers sealed by this call as never committed
    qint64 pending = 0;    // numbers handed out after it, not settled yet
    QByteArray hash;       // the newest seal's hash (hex)
};

// Seals every settled number not sealed yet, in seals of at most kNumbersPerSeal numbers.
// Throws fb::Error (another seal being made at the same time is one).
CRV_SCHEMA_EXPORT Sealed seal(fb::Attachment &att);
inline constexpr qint64 kNumbersPerSeal = 100000;

// A seal as kept outside the database.
struct Anchor
{
    int seal = 0;
    qint64 lastId = 0;
    QByteArray hash; // hex
    bool operator==(const Anchor &) const = default;
};
// One line of an anchor file, without the line break; parse gives false for any other text.
CRV_SCHEMA_EXPORT QString anchorLine(const Anchor &a);
CRV_SCHEMA_EXPORT bool parseAnchorLine(const QString &line, Anchor *a);

struct Finding
{
    enum Kind
    {
        Removed,       // a sealed row is gone and no purge explains it
        Changed,       // a sealed row no longer matches its digest
        Added,         // a row holds a number its seal found unused
        SealBroken,    // a seal does not match its rows, or does not follow the one before
        SealGone,      // rows were sealed by a seal that is no longer there
        SequenceBack,  // the trail's sequence was set back below sealed numbers
        PurgeForged,   // a purge entry that no purge wrote: rows it would have removed are there
        AnchorMissing, // a seal of the anchor file is not in the database
        AnchorDiffers, // a seal of the anchor file differs from the database's
        Redacted,      // a sealed row redacted by the entry in other (explained, not a finding)
    };
    Kind kind;
    qint64 first = 0; // numbers, or the seal number
    qint64 last = 0;
    qint64 other = 0; // the row a forged purge entry left, or the sequence's value
};

struct Report
{
    int seals = 0;
    qint64 sealedUpTo = 0;
    qint64 highest = 0;    // the last number handed out
    qint64 sealedRows = 0; // rows there that are sealed and match
    qint64 unused = 0;     // numbers sealed as never committed
    qint64 purged = 0;     // sealed rows a purge removed
    qint64 unsealed = 0;   // rows after the last seal, not checked
    int anchored = 0;      // seals of the anchor file that match
    qint64 redacted = 0;   // sealed rows changed by a redaction entry (AUDIT_REDACTED)
    QList<Finding> findings;
    QList<Finding> redactions; // Redacted, by ranges of one entry

};

// Checks every seal against its rows and the one before it, every sealed row against its digest,
// and the seals in anchors (when given) against the database's. In one snapshot. Throws fb::Error.
CRV_SCHEMA_EXPORT Report verify(fb::Attachment &att, const QList<Anchor> &anchors = {});

} // namespace AuditSeal
