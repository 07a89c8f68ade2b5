/*
 * Gives the process one lazily built IMaster, IUtil and IProvider through function-local statics.
 * The first master() call sets FIREBIRD_LOCK when needed, before fb_get_master_interface is
 * reached. check() turns an error status into fb::Error carrying the gds codes and the formatted
 * text. Status wraps a master status object in the CheckStatusWrapper that callers pass to each
 * API call.
 */
#include "fb/Client.h"
#include "fb/Error.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

namespace fb {

namespace {

// The engine's default lock directory belongs to the firebird group; a normal user cannot
// create lock files there, so such a user gets a private one instead.
void prepareLockDirectory()
{
    // A setting already in the environment is never overridden.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString standard = QStringLiteral("/tmp/firebird");
    QFileInfo info(standard);
    // The root user is left with the standard directory.
    if (::geteuid() == 0)
        return;
    // A missing standard directory, or one this user cannot write and enter, leads to a private
    // directory.
    if (info.exists() && info.isDir() && ::access(standard.toLocal8Bit().constData(), W_OK | X_OK) == 0)
        return;
    // Named after the effective user id so users do not share it, and opened to its owner only.
    const QString own = QStringLiteral("/tmp/crv-firebird-%1").arg(::geteuid());
    QDir().mkpath(own);
    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("FIREBIRD_LOCK", own.toLocal8Bit());
}

Firebird::IMaster *initMaster()
{
    prepareLockDirectory();
    return Firebird::fb_get_master_interface();
}

} // namespace

Firebird::IMaster *Client::master()
{
    static Firebird::IMaster *m = initMaster();
    return m;
}

Firebird::IUtil *Client::util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *Client::provider()
{
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

void Client::check(Firebird::IStatus *status)
{
    if (!(status->getState() & Firebird::IStatus::STATE_ERRORS))
        return;
    QVector<long> codes;
    const intptr_t *v = status->getErrors();
    // The error vector holds tag/value pairs up to isc_arg_end, and only gds codes are collected.
    while (v && *v != isc_arg_end) {
        const intptr_t tag = *v++;
        const intptr_t value = *v++;
        if (tag == isc_arg_gds)
            codes.append(static_cast<long>(value));
        else if (tag == isc_arg_cstring)
            ++v; // length, then pointer
    }
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, status);
    QString text = QString::fromUtf8(buffer).trimmed();
    // Cleared before throwing so the status can be used again.
    status->init();
    throw Error(codes, text);
}

void Client::shutdown()
{
    Status st;
    // Errors from shutdown are not reported; the local status is disposed on return.
    provider()->shutdown(&st, 0, fb_shutrsn_app_stopped);
}

Status::Status() : m_status(Client::master()->getStatus()), m_wrapper(m_status) {}

Status::~Status() { m_status->dispose(); }

void Status::check()
{
    if (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS)
        Client::check(&m_wrapper);
}

} // namespace fb
