/*
 * Wraps a client transaction handle that is started lazily from TransactionOptions and may end and
 * start again during the object's life. It keeps two lists of Statements: every statement prepared
 * for it, and those with an open cursor. Ending the transaction drops those cursors first.
 * Releasing handles or destroying the object frees every statement's handles, and the destructor
 * also clears their back pointers so that later calls fail as on a closed database.
 */
#include "fb/Transaction.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/Statement.h"

#include <algorithm>

namespace fb {

Transaction::Transaction(Attachment &att, TransactionOptions options) : Resource(att), m_options(options) {}

Transaction::~Transaction()
{
    releaseHandles();
    // Each statement outlives this object only with a null m_tx, so its transaction() throws.
    for (Statement *s : m_statements)
        s->m_tx = nullptr;
}

Attachment &Transaction::attachment() const
{
    // Without an owning attachment every operation fails as on a closed database.
    if (!owner())
        throw Error(codes::ioError, QStringLiteral("The database is not open"));
    return *owner();
}

void Transaction::start()
{
    // Starting is a no-op while a handle exists, which lets callers use ensureStarted-style calls
    // freely.
    if (m_tra)
        return;
    Attachment &att = attachment();
    if (!att.isAttached())
        throw Error(codes::ioError, QStringLiteral("The database is not open"));
    Status st;
    // The builder writes isc_tpb_version3 itself.
    Firebird::IXpbBuilder *tpb = Client::util()->getXpbBuilder(st.get(), Firebird::IXpbBuilder::TPB, nullptr, 0);
    st.check();
    // The tags give read or write access, then read committed (with or without record version) or
    // concurrency, then wait or no wait.
    tpb->insertTag(st.get(), m_options.readOnly ? isc_tpb_read : isc_tpb_write);
    if (m_options.isolation == TransactionOptions::Isolation::ReadCommitted) {
        tpb->insertTag(st.get(), isc_tpb_read_committed);
        tpb->insertTag(st.get(), m_options.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
    } else {
        tpb->insertTag(st.get(), isc_tpb_concurrency);
    }
    tpb->insertTag(st.get(), m_options.wait ? isc_tpb_wait : isc_tpb_nowait);
    Firebird::ITransaction *tra =
        att.raw()->startTransaction(st.get(), tpb->getBufferLength(st.get()), tpb->getBuffer(st.get()));
    // The builder is disposed before the status check, so a failed start does not leak it.
    tpb->dispose();
    st.check();
    m_tra = tra;
}

void Transaction::closeCursors() noexcept
{
    // Takes owners from the back. dropCursor already removes the owner through m_tx, and the extra
    // removal still ends the loop when the statement's m_tx is null.
    while (!m_cursorOwners.empty()) {
        Statement *s = m_cursorOwners.back();
        s->dropCursor();
        removeCursorOwner(s);
    }
}

void Transaction::commit()
{
    if (!m_tra)
        return;
    // Cursors close before the commit. m_tra is cleared only after success, so a failed commit
    // leaves the transaction active for a rollback.
    closeCursors();
    Status st;
    m_tra->commit(st.get());
    st.check();
    m_tra = nullptr;
}

void Transaction::rollback()
{
    if (!m_tra)
        return;
    closeCursors();
    Status st;
    m_tra->rollback(st.get());
    if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        // A transaction that cannot even be rolled back (a broken link) is dropped.
        m_tra->release();
        m_tra = nullptr;
        st.check();
    }
    m_tra = nullptr;
}

void Transaction::commitRetaining()
{
    if (!m_tra)
        return;
    Status st;
    // Retaining keeps the handle and open cursors, so nothing else changes here.
    m_tra->commitRetaining(st.get());
    st.check();
}

void Transaction::rollbackRetaining()
{
    if (!m_tra)
        return;
    Status st;
    m_tra->rollbackRetaining(st.get());
    st.check();
}

void Transaction::addStatement(Statement *s) { m_statements.push_back(s); }

void Transaction::removeStatement(Statement *s) noexcept
{
    m_statements.erase(std::remove(m_statements.begin(), m_statements.end(), s), m_statements.end());
    removeCursorOwner(s);
}

void Transaction::addCursorOwner(Statement *s)
{
    if (std::find(m_cursorOwners.begin(), m_cursorOwners.end(), s) == m_cursorOwners.end())
        m_cursorOwners.push_back(s);
}

void Transaction::removeCursorOwner(Statement *s) noexcept
{
    m_cursorOwners.erase(std::remove(m_cursorOwners.begin(), m_cursorOwners.end(), s), m_cursorOwners.end());
}

// Frees the handles of all statements, then rolls back uncommitted work. Errors are swallowed by
// resetting the status, and the handle is released locally.
void Transaction::releaseHandles() noexcept
{
    closeCursors();
    for (Statement *s : m_statements)
        s->releaseHandles();
    if (!m_tra)
        return;
    Status st;
    m_tra->rollback(st.get());
    if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        st.get()->init();
        m_tra->release();
    }
    m_tra = nullptr;
}

} // namespace fb
