/*
 * Seals the audit trail as a hash chain: each seal covers a range of AUDIT_IDs, hashes every row
 * in that range into one SHA-256 that also takes the previous seal's hash, and stores the per-row
 * digests in AUDIT_SEAL_ROW and the seal in AUDIT_SEAL. seal() first finds how far the numbers are
 * settled, that is, up to where the transactions that wrote rows have ended. It then seals up to
 * there in steps of at most kNumbersPerSeal numbers, each step in its own snapshot transaction.
 * anchorLine and parseAnchorLine turn a seal into one line of text kept outside the database, and
 * back.
 */
#include "data/AuditSeal.h"

#include "data/AuditSealHash.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QRegularExpression>

namespace AuditSeal {

namespace hash {

QString rowSelect(const QString &where)
{
    // rowDigest hashes these 11 columns by position. CHANGED_ON is cast to text on the server, so
    // the string that is hashed and stored does not depend on client-side formatting. Rows come
    // newest first, so the chain takes each range's rows in descending order.
    return QStringLiteral(
               "SELECT AUDIT_ID, CAST(CHANGED_ON AS VARCHAR(30)), USER_NAME, ROLE_NAME, OS_USER, TABLE_NAME, "
               "RECORD_KEY, OPERATION, COLUMN_NAME, OLD_VALUE, NEW_VALUE FROM AUDIT_LOG WHERE ") +
           where + QStringLiteral(" ORDER BY AUDIT_ID DESC");
}

QByteArray rowDigest(const fb::Statement &st)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Each value with its length, NULL apart from empty: no two rows read the same.
    for (int c = 0; c < 11; ++c) {
        if (st.isNull(c)) {
            h.addData(QByteArrayView("~"));
            continue;
        }
        const QByteArray v = st.value(c).toString().toUtf8();
        h.addData(QByteArray::number(v.size()) + ':');
        h.addData(v);
    }
    return h.result().toHex();
}

Chain::Chain(int seal, qint64 first, qint64 last, const QByteArray &previous)
{
    // The seal number, the id range and the previous seal's hex hash go in first, so the same rows
    // under another number or after another seal give another result.
    m_hash.addData(QStringLiteral("corvane audit seal %1 %2 %3 ").arg(seal).arg(first).arg(last).toUtf8());
    m_hash.addData(previous);
}

void Chain::addRow(qint64 id, const QString &changedOn, const QByteArray &digest)
{
    m_hash.addData(QStringLiteral("\n%1 %2 ").arg(id).arg(changedOn).toUtf8());
    m_hash.addData(digest);
}

QByteArray Chain::result()
{
    return m_hash.result().toHex();
}

} // namespace hash

namespace {

qint64 scalar(fb::Transaction &tx, const QString &sql)
{
    fb::Statement st(tx, sql);
    st.open();
    qint64 v = 0;
    // 0 when there is no row or the value is NULL, as with MAX over no rows.
    if (st.fetch() && !st.isNull(0)) v = st.value(0).toLongLong();
    st.close();
    return v;
}

struct LastSeal
{
    int seal = 0;
    qint64 lastId = 0;
    // The defaults stand for "no seal yet": number 0 and last id 0, so the first seal starts at id
    // 1 and chains from kNoSeal.
    QByteArray hash = hash::kNoSeal;
};

LastSeal lastSeal(fb::Transaction &tx)
{
    LastSeal s;
    fb::Statement st(
        tx, QStringLiteral("SELECT FIRST 1 SEAL_NO, LAST_ID, SEAL_HASH FROM AUDIT_SEAL ORDER BY SEAL_NO DESC"));
    st.open();
    if (st.fetch()) s = LastSeal{st.value(0).toInt(), st.value(1).toLongLong(), st.value(2).toString().toLatin1()};
    st.close();
    return s;
}

// One seal of the numbers first..last, in the caller's snapshot.
QByteArray sealRange(fb::Transaction &tx, const LastSeal &previous, qint64 last, Sealed &out)
{
    const int seal = previous.seal + 1;
    // A previous seal 4 that ends at id 1000, with last 1500, gives seal 5 over ids 1001 to 1500.
    const qint64 first = previous.lastId + 1;
    hash::Chain chain(seal, first, last, previous.hash);
    qint64 rows = 0;
    {
        fb::Statement read(tx, hash::rowSelect(QStringLiteral("AUDIT_ID BETWEEN :F AND :L")));
        fb::Statement keep(tx, QStringLiteral("INSERT INTO AUDIT_SEAL_ROW (AUDIT_ID, SEAL_NO, CHANGED_ON, DIGEST) "
                                              "VALUES (:ID, :S, :T, :D)"));
        read.setParameter(QStringLiteral("F"), first);
        read.setParameter(QStringLiteral("L"), last);
        read.open();
        while (read.fetch()) {
            const qint64 id = read.value(0).toLongLong();
            const QString changedOn = read.value(1).toString();
            const QByteArray digest = hash::rowDigest(read);
            chain.addRow(id, changedOn, digest);
            keep.setParameter(QStringLiteral("ID"), id);
            keep.setParameter(QStringLiteral("S"), seal);
            keep.setParameter(QStringLiteral("T"), changedOn);
            keep.setParameter(QStringLiteral("D"), QString::fromLatin1(digest));
            keep.execute();
            ++rows;
        }
        read.close();
    }
    const QByteArray result = chain.result();
    fb::Statement st(tx, QStringLiteral("INSERT INTO AUDIT_SEAL (SEAL_NO, FIRST_ID, LAST_ID, ROWS_SEALED, PREV_HASH, "
                                        "SEAL_HASH) VALUES (:S, :F, :L, :N, :P, :H)"));
    st.setParameter(QStringLiteral("S"), seal);
    st.setParameter(QStringLiteral("F"), first);
    st.setParameter(QStringLiteral("L"), last);
    st.setParameter(QStringLiteral("N"), rows);
    st.setParameter(QStringLiteral("P"), QString::fromLatin1(previous.hash));
    st.setParameter(QStringLiteral("H"), QString::fromLatin1(result));
    st.execute();
    ++out.seals;
    out.rows += rows;
    // Numbers in the range that have no row are counted here: 480 rows read over ids 1001 to 1500
    // add 20.
    out.unused += last - first + 1 - rows;
    return result;
}

} // namespace

bool available(fb::Attachment &att)
{
    fb::Transaction tx(att);
    const bool found = scalar(tx, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                                 "'AUDIT_SEAL'")) > 0;
    tx.commit();
    return found;
}

Sealed seal(fb::Attachment &att)
{
    Sealed out;
    // Without the AUDIT_SEAL table, the result is a default Sealed and nothing is written.
    if (!available(att)) return out;
    {
        // Nothing handed out since the last seal: nothing to mark either.
        fb::Transaction tx(att);
        const LastSeal last = lastSeal(tx);
        const qint64 highest = scalar(tx, QStringLiteral("SELECT LAST_NUMBER FROM P_AUDIT_LAST_NUMBER"));
        tx.commit();
        // When the highest number handed out is the one the last seal ends at, no mark is inserted
        // and the existing seal is reported.
        if (highest == last.lastId) {
            out.lastSeal = last.seal;
            out.sealedUpTo = last.lastId;
            out.hash = last.seal ? last.hash : QByteArray();
            return out;
        }
    }
    {
        // The mark reads the sequence and the next transaction number itself (see its trigger).
        fb::Transaction tx(att);
        att.executeImmediate(tx, QStringLiteral("INSERT INTO AUDIT_SEAL_MARK (SEQ_VALUE, TX_ID) VALUES (0, 0)"));
        tx.commit();
    }
    qint64 settled = 0;
    {
        // Ended before the snapshot below begins, so their rows are in it.
        fb::Transaction tx(att);
        // Stays 0 when no mark qualifies; the loop below then seals nothing and only reports.
        settled = scalar(tx, QStringLiteral("SELECT MAX(SEQ_VALUE) FROM AUDIT_SEAL_MARK WHERE TX_ID <= (SELECT "
                                            "MON$OLDEST_ACTIVE FROM MON$DATABASE)"));
        tx.commit();
    }
    fb::TransactionOptions snapshot;
    snapshot.isolation = fb::TransactionOptions::Isolation::Snapshot;
    // Each pass seals at most kNumbersPerSeal numbers and commits them, so a long backlog becomes
    // several seals, each chained to the one before. The loop ends once the last seal reaches
    // settled.
    for (;;) {
        fb::Transaction tx(att, snapshot);
        LastSeal last = lastSeal(tx);
        const qint64 highest = scalar(tx, QStringLiteral("SELECT LAST_NUMBER FROM P_AUDIT_LAST_NUMBER"));
        if (settled <= last.lastId) {
            out.lastSeal = last.seal;
            out.sealedUpTo = last.lastId;
            out.hash = last.seal ? last.hash : QByteArray();
            // Numbers handed out but not yet sealed, including those past settled; never below 0.
            out.pending = std::max<qint64>(0, highest - last.lastId);
            tx.commit();
            return out;
        }
        const qint64 upTo = std::min(settled, last.lastId + kNumbersPerSeal);
        sealRange(tx, last, upTo, out);
        tx.commit();
    }
}

QString anchorLine(const Anchor &a)
{
    return QStringLiteral("corvane-audit-seal %1 %2 %3").arg(a.seal).arg(a.lastId).arg(QString::fromLatin1(a.hash));
}

bool parseAnchorLine(const QString &line, Anchor *a)
{
    static const QRegularExpression re(
        QStringLiteral("^corvane-audit-seal ([1-9][0-9]{0,9}) ([1-9][0-9]{0,18}) ([0-9a-f]{64})$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch()) return false;
    bool ok1 = false, ok2 = false;
    a->seal = m.captured(1).toInt(&ok1);
    a->lastId = m.captured(2).toLongLong(&ok2);
    a->hash = m.captured(3).toLatin1();
    return ok1 && ok2;
}

} // namespace AuditSeal
