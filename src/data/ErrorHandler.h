#pragma once

#include "crv_data_export.h"

#include "data/Messages.h"
#include "fb/Error.h"

#include <QList>
#include <QString>

// Thrown after a failure has been shown to the user: the operation ends without a further box.
struct CRV_DATA_EXPORT Abort
{
};

// The support address named in the message for unlisted database errors.
inline constexpr const char *kSupportAddress = "support@corvane.co.uk";

// Turns every database client error into exactly one message box from the code table.
class CRV_DATA_EXPORT pFibErrorHandler
{
public:
    struct Entry
    {
        Messages::Kind kind;
        QString text;
    };
    static Entry messageFor(long code);

    // Shows the box for the error; callers then end the operation with Abort.
    static void pFibErrorHandlerFIBErrorEvent(const fb::Error &error);
    [[noreturn]] static void report(const fb::Error &error)
    {
        pFibErrorHandlerFIBErrorEvent(error);
        throw Abort{};
    }
};

// Holds the error reports made on this thread while it lives, for code that must not open a box
// now: a model's data() runs while painting, a control reloads inside a dataset's signal. What it
// holds is shown after the current event, each distinct message once; nested scopes hand theirs
// to the outer one.
class CRV_DATA_EXPORT HeldErrors
{
public:
    HeldErrors();
    ~HeldErrors();
    HeldErrors(const HeldErrors &) = delete;
    HeldErrors &operator=(const HeldErrors &) = delete;

    // Forgets what is held, for a caller that has already had the same failure shown.
    void drop() { m_held.clear(); }

    // Called by the reporter: true when a scope on this thread took the message.
    static bool take(const pFibErrorHandler::Entry &entry);

private:
    HeldErrors *m_outer;
    QList<pFibErrorHandler::Entry> m_held;
};

// Runs an operation; a database error is reported once and turned into Abort.
template <typename F> auto reportingErrors(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const fb::Error &e) {
        pFibErrorHandler::report(e);
    }
}

// Runs a user command: database errors are reported, aborts end it silently. True when it ran through.
template <typename F> bool runCommand(F &&f)
{
    try {
        f();
        return true;
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    } catch (const Abort &) {
    }
    return false;
}

// runCommand for code that must not open a box now (see HeldErrors): the report follows the event.
template <typename F> bool runHoldingErrors(F &&f)
{
    HeldErrors held;
    return runCommand(std::forward<F>(f));
}
