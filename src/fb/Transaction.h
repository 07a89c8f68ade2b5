#pragma once

#include "crv_fb_export.h"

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

// A transaction of one attachment and the statements prepared on it. The statements are tied
// to it: a transaction object that goes first frees them, and using one afterwards fails
// with an error instead of reaching into a dead object.
class CRV_FB_EXPORT Transaction : public Resource
{
public:
    explicit Transaction(Attachment &att, TransactionOptions options = {});
    ~Transaction() override;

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
    const TransactionOptions &options() const { return m_options; }
    // Throws as on a closed database when the attachment object is gone.
    Attachment &attachment() const;

    // Ends the transaction (rolled back) and frees the statements' handles; the objects stay.
    void releaseHandles() noexcept override;

private:
    friend class Statement;
    void addStatement(Statement *s);
    void removeStatement(Statement *s) noexcept;
    void addCursorOwner(Statement *s);
    void removeCursorOwner(Statement *s) noexcept;
    void closeCursors() noexcept;

    TransactionOptions m_options;
    Firebird::ITransaction *m_tra = nullptr;
    std::vector<Statement *> m_statements;
    std::vector<Statement *> m_cursorOwners;
};

} // namespace fb
