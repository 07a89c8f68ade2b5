#pragma once

#include <firebird/Interface.h>

#include <QString>

#include <vector>

namespace fb {

class Transaction;

// Something that lives inside an attachment and must be let go before the attachment is
// detached: open cursors, prepared statements, running transactions.
class Resource
{
public:
    virtual ~Resource() = default;
    virtual void releaseHandles() noexcept = 0;
};

struct ConnectParams
{
    QString user;
    QString password;
    QString role;
    QString charset = QStringLiteral("UTF8");
};

// One database attachment. A bare path opens through the embedded engine, "host:path" or
// "host/port:path" through the network client.
class Attachment
{
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    void attach(const QString &database, const ConnectParams &params);
    // Creates a new database file (dialect 3, default character set from params) and keeps it attached.
    void create(const QString &database, const ConnectParams &params, int pageSize = 8192);
    // Takes a reference on an attachment another part of the process opened (the wizards library
    // works on the program's connection). detach() then lets go of the reference and leaves the
    // owner's connection open.
    void borrow(Firebird::IAttachment *att);
    bool isBorrowed() const { return m_borrowed; }
    // Closes cursors, ends transactions (rolled back; committed work is already durable) and detaches.
    void detach() noexcept;
    // Removes the database file; the attachment must be the only one.
    void dropDatabase();

    bool isAttached() const { return m_att != nullptr; }
    const QString &database() const { return m_database; }
    Firebird::IAttachment *raw() const { return m_att; }

    // Runs a statement without parameters or result, e.g. DDL or PSQL bodies with their own ':' names.
    void executeImmediate(Transaction &tx, const QString &sql);

    void addResource(Resource *r);
    void removeResource(Resource *r) noexcept;

private:
    void releaseResources() noexcept;

    Firebird::IAttachment *m_att = nullptr;
    bool m_borrowed = false;
    QString m_database;
    std::vector<Resource *> m_resources;
};

} // namespace fb
