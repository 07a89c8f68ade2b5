#pragma once

#include "crv_data_export.h"

#include "fb/Transaction.h"

#include <functional>
#include <vector>

// The short read-write transaction every save runs in. Lists are read elsewhere, in a
// long-lived read-only transaction that lets the server collect old record versions; a
// write transaction lives only as long as one save.
//
// A save may post several datasets (a pending master with its detail, a master row with its
// details before it is left). They share one transaction: it is committed when the outermost
// save ends, or rolled back as a whole at the first failure, with every dataset put back as
// it was before the save.
class CRV_DATA_EXPORT WriteTransaction
{
public:
    explicit WriteTransaction(fb::Attachment &att);
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // Statements that write are prepared on this transaction; it starts when first used.
    fb::Transaction &transaction() { return m_tx; }
    bool inSave() const { return m_depth > 0; }

    // One save; a save begun inside another joins it.
    class Scope
    {
    public:
        explicit Scope(WriteTransaction &writes);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

        // The outermost commits (a failed commit rolls back and throws fb::Error) and then
        // runs what waited for the commit. Throws Abort when the save already failed.
        void commit();
        // Ends the whole save at once, before its failure is shown to the user.
        void rollback() noexcept { m_writes.rollbackAll(); }

    private:
        WriteTransaction &m_writes;
        bool m_done = false;
    };

    // During a save: how to put a dataset back should the save fail (run newest first) ...
    void onRollback(std::function<void()> undo);
    // ... and what must wait until the save is committed (run in order), such as re-reading
    // lists in the read transaction, which sees only committed rows. Outside a save it runs now.
    void afterCommit(std::function<void()> next);

private:
    void rollbackAll() noexcept;
    void finish();

    fb::Transaction m_tx;
    int m_depth = 0;
    bool m_failed = false;
    std::vector<std::function<void()>> m_undo;
    std::vector<std::function<void()>> m_next;
};
