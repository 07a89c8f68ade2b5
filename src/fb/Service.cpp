/*
 * Attaches to a server's service manager and runs a user password change through it. attach()
 * builds a parameter block holding user and password, and stores the handle only once the
 * attachment succeeds. modifyUserPassword() needs that handle; it starts the action and then polls
 * its output so that the start completes.
 */
#include "fb/Service.h"
#include "fb/Client.h"
#include "fb/Error.h"

namespace fb {

Service::~Service() { detach(); }

// For example "srv" gives "srv:service_mgr", and an empty host gives the bare name.
QString Service::serviceName(const QString &host)
{
    if (host.isEmpty())
        return QStringLiteral("service_mgr");
    // A named-pipe host joins with a backslash, as its database names do.
    if (host.startsWith(QLatin1String("\\\\")))
        return host + QStringLiteral("\\service_mgr");
    return host + QStringLiteral(":service_mgr");
}

void Service::attach(const QString &host, const QString &user, const QString &password)
{
    // Drops any earlier attachment, so attaching again does not leak a handle.
    detach();
    Status st;
    Firebird::IXpbBuilder *spb =
        Client::util()->getXpbBuilder(st.get(), Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
    st.check();
    spb->insertString(st.get(), isc_spb_user_name, user.toUtf8().constData());
    spb->insertString(st.get(), isc_spb_password, password.toUtf8().constData());
    st.check();
    const QByteArray name = serviceName(host).toUtf8();
    Firebird::IService *svc = Client::provider()->attachServiceManager(
        st.get(), name.constData(), spb->getBufferLength(st.get()), spb->getBuffer(st.get()));
    // The builder is disposed before the status is checked, so it is freed even when attaching
    // failed.
    spb->dispose();
    st.check();
    m_svc = svc;
}

void Service::detach() noexcept
{
    if (!m_svc)
        return;
    Status st;
    m_svc->detach(st.get());
    // The handle is released locally only when the server-side detach fails.
    if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS)
        m_svc->release();
    m_svc = nullptr;
}

void Service::modifyUserPassword(const QString &user, const QString &newPassword)
{
    if (!m_svc)
        throw Error(codes::networkError, QStringLiteral("The service manager is not attached"));
    Status st;
    Firebird::IXpbBuilder *spb =
        Client::util()->getXpbBuilder(st.get(), Firebird::IXpbBuilder::SPB_START, nullptr, 0);
    st.check();
    spb->insertTag(st.get(), isc_action_svc_modify_user);
    spb->insertString(st.get(), isc_spb_sec_username, user.toUtf8().constData());
    spb->insertString(st.get(), isc_spb_sec_password, newPassword.toUtf8().constData());
    st.check();
    m_svc->start(st.get(), spb->getBufferLength(st.get()), spb->getBuffer(st.get()));
    spb->dispose();
    st.check();
    // Wait for the action to finish so a failure is not lost.
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char out[1024];
    // Each query returns one output line: out[0] is the item tag and out[1..2] a little-endian
    // length. The loop ends at an empty line, at another tag, or after 100 queries.
    for (int guard = 0; guard < 100; ++guard) {
        m_svc->query(st.get(), 0, nullptr, sizeof items, items, sizeof out, out);
        st.check();
        if (out[0] != isc_info_svc_line)
            break;
        const unsigned len = unsigned(out[1]) | (unsigned(out[2]) << 8);
        if (len == 0)
            break;
    }
}

} // namespace fb
