// The check of the sealed trail (AuditSeal::verify).
#include "data/AuditSeal.h"
#include "data/AuditSealHash.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QRegularExpression>
#include <QSet>

#include <memory>
#include <optional>

namespace AuditSeal {

namespace {

struct SealRow
{
    int seal = 0;
    qint64 first = 0;
    qint64 last = 0;
    QByteArray previous;
    QByteArray hash;
};

struct Purge
{
    qint64 entry = 0; // the purge's own row
    QString before;   // yyyy-mm-dd: it removed the rows written before that day
};

// Findings of one kind over consecutive numbers become one range.
void add(Report &r, Finding::Kind kind, qint64 id)
{
    if (!r.findings.isEmpty()) {
        Finding &f = r.findings.last();
        if (f.kind == kind && f.first == id + 1 && kind != Finding::SealBroken) {
            f.first = id;
            return;
        }
    }
    r.findings << Finding{kind, id, id, 0};
}

// A cursor read one row ahead.
class Reader
{
public:
    // Fetches the first row at once, so atEnd() and id() are valid straight after construction;
    // id() gives 0 at the end, which lets std::max in verify pick the other cursor's number.
    Reader(fb::Transaction &tx, const QString &sql) : m_st(tx, sql)
    {
        m_st.open();
        next();
    }
    ~Reader() { m_st.close(); }
    bool atEnd() const { return m_end; }
    qint64 id() const { return m_end ? 0 : m_st.value(0).toLongLong(); }
    const fb::Statement &row() const { return m_st; }
    void next() { m_end = !m_st.fetch(); }

private:
    fb::Statement m_st;
    bool m_end = false;
};

// Keeps only the purge entries whose claim holds: no row numbered below the entry and written
// before its day is still there. Any other entry goes into r as PurgeForged, with other set to the
// leftover row.
QList<Purge> purges(fb::Transaction &tx, Report &r)
{
    // P_AUDIT_PURGE removes every row written before its day; an entry with rows of that kind
    // below it was not written by a purge, and explains nothing.
    static const QRegularExpression re(QStringLiteral("^rows before (\\d{4}-\\d{2}-\\d{2}) removed"));
    QList<Purge> found;
    {
        fb::Statement st(tx, QStringLiteral("SELECT AUDIT_ID, NEW_VALUE FROM AUDIT_LOG WHERE OPERATION = 'PURGE'"));
        st.open();
        while (st.fetch()) {
            const QRegularExpressionMatch m = re.match(st.value(1).toString());
            if (m.hasMatch()) found << Purge{st.value(0).toLongLong(), m.captured(1)};
        }
        st.close();
    }
    QList<Purge> credible;
    // Prepared once and reopened for each entry; ":P - 1" leaves the entry's own row out of the
    // search.
    fb::Statement left(tx, QStringLiteral("SELECT FIRST 1 AUDIT_ID FROM AUDIT_LOG WHERE AUDIT_ID BETWEEN 1 AND :P - 1 "
                                          "AND CHANGED_ON < CAST(CAST(:D AS VARCHAR(10)) AS TIMESTAMP)"));
    for (const Purge &p : std::as_const(found)) {
        left.setParameter(QStringLiteral("P"), p.entry);
        left.setParameter(QStringLiteral("D"), p.before);
        left.open();
        if (left.fetch())
            r.findings << Finding{Finding::PurgeForged, p.entry, p.entry, left.value(0).toLongLong()};
        else
            credible << p;
        left.close();
    }
    return credible;
}

// The redaction entries and, per changed row, the entry that redacted it (schema version 13 on).
class Redactions
{
public:
    // Without the AUDIT_REDACTED table m_by stays null, so entryOf returns 0 for every row and
    // each mismatch counts as Changed.
    explicit Redactions(fb::Transaction &tx)
    {
        {
            fb::Statement st(tx,
                             QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AUDIT_REDACTED'"));
            st.open();
            const bool there = st.fetch();
            st.close();
            if (!there)
                return;
        }
        fb::Statement st(tx, QStringLiteral("SELECT REDACTION_NO FROM AUDIT_REDACTED"));
        st.open();
        while (st.fetch())
            m_entries.insert(st.value(0).toLongLong());
        st.close();
        m_by = std::make_unique<fb::Statement>(
            tx, QStringLiteral("SELECT REDACTED_BY FROM AUDIT_LOG WHERE AUDIT_ID = :I"));
    }
    // The entry that explains the row's change, 0 for none.
    qint64 entryOf(qint64 id)
    {
        if (!m_by)
            return 0;
        m_by->setParameter(QStringLiteral("I"), id);
        m_by->open();
        // A missing row or a null REDACTED_BY gives 0. A REDACTED_BY that is not listed in
        // AUDIT_REDACTED also gives 0, so it explains nothing.
        const qint64 entry = m_by->fetch() && !m_by->isNull(0) ? m_by->value(0).toLongLong() : 0;
        m_by->close();
        return m_entries.contains(entry) ? entry : 0;
    }

private:
    QSet<qint64> m_entries;
    std::unique_ptr<fb::Statement> m_by;
};

// Counts every redacted row. Rows come newest first, so an id one below the last range's first,
// redacted by the same entry, extends that range downward.
void addRedacted(Report &r, qint64 id, qint64 entry)
{
    ++r.redacted;
    if (!r.redactions.isEmpty()) {
        Finding &f = r.redactions.last();
        if (f.other == entry && f.first == id + 1) {
            f.first = id;
            return;
        }
    }
    r.redactions << Finding{Finding::Redacted, id, id, entry};
}

// Compares the change time as text with the purge's yyyy-mm-dd day, so a time that starts with
// that same day does not count as before it.
bool purged(const QList<Purge> &purges, qint64 id, const QString &changedOn)
{
    for (const Purge &p : purges)
        if (id < p.entry && changedOn < p.before) return true;
    return false;
}

} // namespace

// Everything is read in one read-only snapshot, so rows, digests, seals and the sequence all come
// from the same moment.
Report verify(fb::Attachment &att, const QList<Anchor> &anchors)
{
    Report r;
    fb::TransactionOptions options;
    options.readOnly = true;
    options.isolation = fb::TransactionOptions::Isolation::Snapshot;
    fb::Transaction tx(att, options);
    {
        fb::Statement st(tx, QStringLiteral("SELECT LAST_NUMBER FROM P_AUDIT_LAST_NUMBER"));
        st.execute();
        r.highest = st.value(0).toLongLong();
    }
    QList<SealRow> seals;
    {
        fb::Statement st(tx, QStringLiteral("SELECT SEAL_NO, FIRST_ID, LAST_ID, PREV_HASH, SEAL_HASH FROM AUDIT_SEAL "
                                            "ORDER BY SEAL_NO"));
        st.open();
        while (st.fetch())
            seals << SealRow{st.value(0).toInt(), st.value(1).toLongLong(), st.value(2).toLongLong(),
                             st.value(3).toString().toLatin1(), st.value(4).toString().toLatin1()};
        st.close();
    }
    // Each seal follows the one before it: next number, next range, its hash.
    for (int i = 0; i < seals.size(); ++i) {
        const SealRow &s = seals.at(i);
        // The first seal must be number 1, start at 1 and name kNoSeal as its previous hash. Each
        // later seal must start one past the previous seal's last number and carry that seal's
        // hash. For example, seal 3 covering 201..300 follows seal 2 only if seal 2 ends at 200.
        const bool follows = i == 0 ? s.seal == 1 && s.first == 1 && s.previous == hash::kNoSeal
                                    : s.seal == seals.at(i - 1).seal + 1 && s.first == seals.at(i - 1).last + 1 &&
                                          s.previous == seals.at(i - 1).hash;
        if (!follows) r.findings << Finding{Finding::SealBroken, s.seal, s.seal, 0};
    }
    r.seals = int(seals.size());
    r.sealedUpTo = seals.isEmpty() ? 0 : seals.last().last;
    // Said after the rows, which they concern.
    Report early;
    // Here first holds the last sealed number and other holds the sequence's current value.
    if (r.highest < r.sealedUpTo)
        early.findings << Finding{Finding::SequenceBack, r.sealedUpTo, r.sealedUpTo, r.highest};
    const QList<Purge> credible = purges(tx, early);

    // The rows and the sealed digests side by side, newest first; each seal's hash is made again
    // from what it sealed.
    {
        Redactions redactions(tx);
        Reader rows(tx, hash::rowSelect(QStringLiteral("AUDIT_ID >= 1")));
        Reader sealed(tx, QStringLiteral("SELECT AUDIT_ID, SEAL_NO, CHANGED_ON, DIGEST FROM AUDIT_SEAL_ROW ORDER BY "
                                         "AUDIT_ID DESC"));
        // The walk goes from the newest seal down, matching the descending order of both cursors.
        int s = int(seals.size()) - 1;
        std::optional<hash::Chain> chain;
        qint64 digests = 0;
        // Builds the chain lazily, so that finish can still build and check one for a seal that
        // holds no digest at all.
        auto begin = [&] {
            if (!chain) chain.emplace(seals.at(s).seal, seals.at(s).first, seals.at(s).last, seals.at(s).previous);
        };
        auto finish = [&] {
            begin();
            if (chain->result() != seals.at(s).hash)
                r.findings << Finding{Finding::SealBroken, seals.at(s).seal, seals.at(s).seal, 0};
            chain.reset();
            --s;
        };
        while (!rows.atEnd() || !sealed.atEnd()) {
            // Merges the two descending cursors: the larger current number is handled next,
            // whichever cursor or cursors hold it.
            const qint64 id = std::max(rows.id(), sealed.id());
            // Every seal that starts above this number is complete, including seals that no row or
            // digest reached, so each is checked and the walk steps to the seal below.
            while (s >= 0 && id < seals.at(s).first)
                finish();
            const bool inSeal = s >= 0 && id <= seals.at(s).last;
            if (inSeal) begin();
            const bool hasRow = !rows.atEnd() && rows.id() == id;
            const bool hasDigest = !sealed.atEnd() && sealed.id() == id;
            // Above every remaining seal: a digest there means its seal has vanished (SealGone),
            // while a bare row is simply not sealed yet.
            if (!inSeal) {
                if (hasDigest)
                    add(r, Finding::SealGone, id);
                else
                    ++r.unsealed;
            } else if (hasDigest) {
                const QString changedOn = sealed.row().value(2).toString();
                const QByteArray digest = sealed.row().value(3).toString().toLatin1();
                chain->addRow(id, changedOn, digest);
                ++digests;
                // Cases checked in order: a row matching its digest counts as sealed; a row that
                // no longer matches is either redacted or Changed; a missing row is either purged
                // or Removed.
                if (hasRow && hash::rowDigest(rows.row()) == digest)
                    ++r.sealedRows;
                else if (hasRow) {
                    if (const qint64 entry = redactions.entryOf(id))
                        addRedacted(r, id, entry);
                    else
                        add(r, Finding::Changed, id);
                }
                else if (purged(credible, id, changedOn))
                    ++r.purged;
                else
                    add(r, Finding::Removed, id);
            } else {
                // A row inside a seal's range but without a digest holds a number that the seal
                // recorded as never committed.
                add(r, Finding::Added, id);
            }
            if (hasRow) rows.next();
            if (hasDigest) sealed.next();
        }
        // Seals below the lowest number either cursor reached still need their hash checked.
        while (s >= 0)
            finish();
        // Unused numbers are the numbers the seals cover minus the digests found in them. For
        // example, seals covering 1..100 and 101..250 with 240 digests leave 250 - 240 = 10
        // unused.
        for (const SealRow &x : std::as_const(seals))
            r.unused += x.last - x.first + 1;
        r.unused -= digests;
    }
    tx.commit();
    // Appended last so that the merging in add, which only looks at the last finding, never joins
    // them with row findings.
    r.findings += early.findings;

    // The anchor file holds hashes the owner of the database could not reach.
    for (const Anchor &a : anchors) {
        // An anchor is matched by seal number and must agree on both last number and hash. Its
        // findings carry the seal number as first and the anchor's last number as last.
        const auto it = std::find_if(seals.cbegin(), seals.cend(), [&](const SealRow &s) { return s.seal == a.seal; });
        if (it == seals.cend())
            r.findings << Finding{Finding::AnchorMissing, a.seal, a.lastId, 0};
        else if (it->last != a.lastId || it->hash != a.hash)
            r.findings << Finding{Finding::AnchorDiffers, a.seal, a.lastId, 0};
        else
            ++r.anchored;
    }
    return r;
}

} // namespace AuditSeal
