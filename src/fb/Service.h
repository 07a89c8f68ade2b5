#pragma once

#include "crv_fb_export.h"

#include <QString>

namespace Firebird {
class IService;
}

namespace fb {

// An attachment to a server's service manager.
class CRV_FB_EXPORT Service
{
public:
    Service() = default;
    ~Service();
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    // host empty: the local (embedded) service manager; otherwise the one serviceName(host) names
    // ("host:service_mgr", or "\\host\service_mgr" for a named-pipe host).
    void attach(const QString &host, const QString &user, const QString &password);
    void detach() noexcept;
    bool isAttached() const { return m_svc != nullptr; }

    // Changes the password of a user in the security database.
    void modifyUserPassword(const QString &user, const QString &newPassword);

    static QString serviceName(const QString &host);

private:
    Firebird::IService *m_svc = nullptr;
};

} // namespace fb
