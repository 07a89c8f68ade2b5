#pragma once

#include "crv_fb_export.h"

#include <firebird/Interface.h>

#include <QString>

namespace fb {

// Process-wide access to the client library. The first call prepares the environment the
// embedded engine needs (its lock directory) before the library reads its configuration.
class CRV_FB_EXPORT Client
{
public:
    static Firebird::IMaster *master();
    static Firebird::IUtil *util();
    static Firebird::IProvider *provider();

    // Throws fb::Error when the status carries an error.
    static void check(Firebird::IStatus *status);
    // Shuts the client library down; call once at program end, after every attachment is gone.
    static void shutdown();
};

// A status object that is reset on construction and disposed of on destruction.
class CRV_FB_EXPORT Status
{
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper *get() { return &m_wrapper; }
    // Throws fb::Error when the last call failed, then clears the status.
    void check();

private:
    Firebird::IStatus *m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

} // namespace fb
