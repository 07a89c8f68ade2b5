#include "data/WriteTransaction.h"
#include "data/ErrorHandler.h"

// Read committed, record version; no wait: a row another user is writing is a lock conflict at once.
WriteTransaction::WriteTransaction(fb::Attachment &att)
    : m_tx(att, fb::TransactionOptions{.readOnly = false,
                                       .isolation = fb::TransactionOptions::Isolation::ReadCommitted,
                                       .recordVersion = true,
                                       .wait = false})
{
}

WriteTransaction::Scope::Scope(WriteTransaction &writes) : m_writes(writes) { ++m_writes.m_depth; }

WriteTransaction::Scope::~Scope()
{
    if (m_done)
        return;
    // Left without commit: by an exception, so the whole save fails.
    m_writes.rollbackAll();
    if (--m_writes.m_depth == 0)
        m_writes.m_failed = false;
}

void WriteTransaction::Scope::commit()
{
    m_done = true;
    WriteTransaction &w = m_writes;
    const bool outermost = --w.m_depth == 0;
    if (w.m_failed) {
        if (outermost)
            w.m_failed = false;
        throw Abort{};
    }
    if (!outermost)
        return;
    try {
        if (w.m_tx.isActive())
            w.m_tx.commit();
    } catch (const fb::Error &) {
        w.rollbackAll();
        w.m_failed = false;
        throw;
    }
    w.finish();
}

void WriteTransaction::finish()
{
    m_undo.clear();
    const std::vector<std::function<void()>> next = std::move(m_next);
    m_next.clear();
    // The save is committed whatever follows; a failing follow-up is reported and the rest
    // still run, so every dataset hears of the save.
    bool aborted = false;
    for (const auto &f : next) {
        try {
            f();
        } catch (const fb::Error &e) {
            pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
            aborted = true;
        } catch (const Abort &) {
            aborted = true;
        }
    }
    if (aborted)
        throw Abort{};
}

void WriteTransaction::rollbackAll() noexcept
{
    if (m_depth > 0)
        m_failed = true;
    try {
        m_tx.rollback();
    } catch (const fb::Error &) {
        // The transaction is gone either way; nothing of the save is kept.
    }
    const std::vector<std::function<void()>> undo = std::move(m_undo);
    m_undo.clear();
    m_next.clear();
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
        }
    }
}

void WriteTransaction::onRollback(std::function<void()> undo)
{
    if (m_depth > 0)
        m_undo.push_back(std::move(undo));
}

void WriteTransaction::afterCommit(std::function<void()> next)
{
    if (m_depth > 0) {
        m_next.push_back(std::move(next));
        return;
    }
    // Nothing to wait for: run it now, reporting as a save would.
    m_next.push_back(std::move(next));
    finish();
}
