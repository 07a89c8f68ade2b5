#pragma once

#include "fb/Attachment.h"

#include <vector>

namespace fb {

class Statement;

struct TransactionOptions
{
    enum class Isolation { ReadCommitted, Snapshot };
    bool readOnly = false;
    Isolation isolation = Isolation::ReadCommitted;
    bool recordVersion = true;
    bool wait = false;
};

class Transaction : public Resource
{
public:
    explicit Transaction(Attachment &att, TransactionOptions options = {});
    ~Transaction() override;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    // Starts the transaction when it is not running yet.
    void ensureStarted()
    {
        if (!m_tra)
            start();
    }
    bool isActive() const { return m_tra != nullptr; }

    // A hard commit or rollback ends every cursor opened in this transaction.
    void commit();
    void rollback();
    // Keep the transaction context and its open cursors.
    void commitRetaining();
    void rollbackRetaining();

    Firebird::ITransaction *raw() const { return m_tra; }
    Attachment &attachment() const { return m_att; }

    void addCursorOwner(Statement *s);
    void removeCursorOwner(Statement *s) noexcept;

    void releaseHandles() noexcept override;

private:
    void closeCursors() noexcept;

    Attachment &m_att;
    TransactionOptions m_options;
    Firebird::ITransaction *m_tra = nullptr;
    std::vector<Statement *> m_cursorOwners;
};

} // namespace fb
