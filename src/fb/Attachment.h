#pragma once

#include "crv_fb_export.h"

#include <firebird/Interface.h>

#include <QString>

#include <vector>

namespace fb {

class Attachment;
class Transaction;

// Something that lives inside an attachment and must be let go before the attachment is
// detached (a transaction with its statements and cursors). It registers itself for its
// whole life; an attachment object that goes first leaves it without owner instead of
// dangling, and using it then fails as on a closed database.
class CRV_FB_EXPORT Resource
{
public:
    explicit Resource(Attachment &owner);
    virtual ~Resource();
    Resource(const Resource &) = delete;
    Resource &operator=(const Resource &) = delete;

    virtual void releaseHandles() noexcept = 0;
    // Null once the attachment object is destroyed.
    Attachment *owner() const { return m_owner; }

private:
    friend class Attachment;
    Attachment *m_owner;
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
class CRV_FB_EXPORT Attachment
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

private:
    friend class Resource;
    void releaseResources() noexcept;

    Firebird::IAttachment *m_att = nullptr;
    bool m_borrowed = false;
    QString m_database;
    std::vector<Resource *> m_resources;
};

} // namespace fb
