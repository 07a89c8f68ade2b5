/*
 * Opens, creates, borrows and closes Firebird attachments. attach and create build a DPB, open
 * through the client provider and add the object to a process-wide list that openDatabases()
 * reads; borrow takes a reference on a foreign IAttachment and never enters that list. Resources
 * register with their attachment, and releaseResources lets them go newest first before a detach
 * or drop. An attachment destroyed first clears their owner pointers. detach runs at the start of
 * attach, create, borrow and the destructor, so one object holds at most one attachment.
 */
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/OpenDatabases.h"
#include "fb/Transaction.h"

#include <algorithm>

namespace fb {

namespace {

Firebird::IXpbBuilder *buildDpb(Firebird::CheckStatusWrapper *st, const ConnectParams &p)
{
    Firebird::IXpbBuilder *dpb = Client::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    // A failure to get the builder throws before anything is inserted.
    Client::check(st);
    // Order matters to nobody but is kept as user, password, role, then the character set.
    dpb->insertString(st, isc_dpb_user_name, p.user.toUtf8().constData());
    dpb->insertString(st, isc_dpb_password, p.password.toUtf8().constData());
    if (!p.role.isEmpty())
        dpb->insertString(st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
    if (!p.charset.isEmpty())
        dpb->insertString(st, isc_dpb_lc_ctype, p.charset.toUtf8().constData());
    Client::check(st);
    // The caller owns the builder and disposes of it.
    return dpb;
}

std::vector<const Attachment *> &allAttachments()
{
    // Pointers not owned here; each attachment removes itself through forget() in detach() and
    // dropDatabase().
    static std::vector<const Attachment *> all;
    return all;
}

void forget(const Attachment *att)
{
    auto &all = allAttachments();
    // Removes every entry for the attachment; when it is absent nothing changes.
    all.erase(std::remove(all.begin(), all.end(), att), all.end());
}

} // namespace

Resource::Resource(Attachment &owner) : m_owner(&owner) { owner.m_resources.push_back(this); }

Resource::~Resource()
{
    // A null owner means the attachment object is gone and there is no list to leave.
    if (m_owner) {
        auto &list = m_owner->m_resources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

Attachment::~Attachment()
{
    detach();
    // Resources outliving the attachment object lose their owner, so they no longer reach into it.
    for (Resource *r : m_resources)
        r->m_owner = nullptr;
}

void Attachment::attach(const QString &database, const ConnectParams &params)
{
    detach();
    Status st;
    Firebird::IXpbBuilder *dpb = buildDpb(st.get(), params);
    const QByteArray name = database.toUtf8();
    Firebird::IAttachment *att = Client::provider()->attachDatabase(
        st.get(), name.constData(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    // Disposed before st.check(), so a failed open throws without keeping the builder.
    dpb->dispose();
    st.check();
    // Members are set only after a successful open; on failure the object stays detached and
    // unlisted.
    m_att = att;
    m_database = database;
    allAttachments().push_back(this);
}

void Attachment::create(const QString &database, const ConnectParams &params, int pageSize)
{
    detach();
    Status st;
    Firebird::IXpbBuilder *dpb = buildDpb(st.get(), params);
    // Dialect and page size go only into the create DPB.
    dpb->insertInt(st.get(), isc_dpb_sql_dialect, 3);
    dpb->insertInt(st.get(), isc_dpb_page_size, pageSize);
    if (!params.charset.isEmpty())
        dpb->insertString(st.get(), isc_dpb_set_db_charset, params.charset.toUtf8().constData());
    st.check();
    const QByteArray name = database.toUtf8();
    Firebird::IAttachment *att = Client::provider()->createDatabase(
        st.get(), name.constData(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    dpb->dispose();
    st.check();
    m_att = att;
    m_database = database;
    allAttachments().push_back(this);
}

QStringList openDatabases()
{
    QStringList out;
    for (const Attachment *a : allAttachments()) {
        if (a->isAttached() && !a->isBorrowed() && !a->database().isEmpty())
            out << a->database();
    }
    return out;
}

void Attachment::releaseResources() noexcept
{
    // Newest first; they stay registered and may be used again after the next attach.
    const std::vector<Resource *> resources = m_resources;
    for (auto it = resources.rbegin(); it != resources.rend(); ++it)
        (*it)->releaseHandles();
}

void Attachment::borrow(Firebird::IAttachment *att)
{
    detach();
    // The previous attachment is already detached when a null handle throws.
    if (!att)
        throw Error(codes::ioError, QStringLiteral("The database is not open"));
    att->addRef();
    m_att = att;
    m_borrowed = true;
    // The empty name also keeps a borrowed attachment out of openDatabases().
    m_database.clear();
}

void Attachment::detach() noexcept
{
    // Removed from the list first, even when nothing is attached.
    forget(this);
    if (!m_att)
        return;
    // Resources live inside the attachment, so they are let go before it.
    releaseResources();
    if (m_borrowed) {
        // Only the reference taken in borrow() is released; the owner's connection stays open.
        m_att->release();
        m_att = nullptr;
        m_borrowed = false;
        return;
    }
    Status st;
    m_att->detach(st.get());
    // A successful detach frees the interface itself; on failure init() clears the error and
    // release() frees it.
    if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        // A broken network link cannot be detached cleanly; drop the handle anyway.
        st.get()->init();
        m_att->release();
    }
    m_att = nullptr;
}

void Attachment::dropDatabase()
{
    if (!m_att)
        return;
    if (m_borrowed)
        throw Error(codes::ioError, QStringLiteral("A borrowed connection cannot drop its database"));
    releaseResources();
    Status st;
    m_att->dropDatabase(st.get());
    // When the drop fails this throws, and the attachment stays open and listed.
    st.check();
    forget(this);
    m_att = nullptr;
}

void Attachment::executeImmediate(Transaction &tx, const QString &sql)
{
    if (!m_att)
        throw Error(codes::ioError, QStringLiteral("The database is not open"));
    tx.ensureStarted();
    Status st;
    const QByteArray text = sql.toUtf8();
    // Runs with SQL dialect 3 and no input or output messages.
    m_att->execute(st.get(), tx.raw(), text.size(), text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    st.check();
}

} // namespace fb
