/*
 * Maps database error codes to a message kind and text, and sends each report either straight to
 * Messages::show or, while a HeldErrors scope lives on the calling thread, into that scope. Scopes
 * form a per-thread stack through t_innermost and m_outer. When an inner scope closes, it passes
 * its entries to the outer one, and the outermost passes them to showLater. showLater merges them
 * into s_pending without repeating a text. When an application object exists it queues one
 * showPending call on the event loop; without one it shows them at once.
 */
#include "data/ErrorHandler.h"
#include "data/ReadOnlyDatabase.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

using Messages::Kind;

// Codes not in the table fall to the default, an Error whose text carries the numeric code and the
// support address, so an unknown code still gives one box.
pFibErrorHandler::Entry pFibErrorHandler::messageFor(long code)
{
    switch (code) {
    case fb::codes::ioError:
        return {Kind::Information, QStringLiteral("A I/O error has occured, please recheck the database name and try again.")};
    case fb::codes::lockConflict:
    // Firebird 3 reports a row held by another transaction as an update conflict.
    case fb::codes::updateConflict:
        return {Kind::Warning, QStringLiteral("Lock Conflict has occurred, someone else has the record open")};
    case fb::codes::notNull: return {Kind::Error, QStringLiteral("Input not Valid")};
    case fb::codes::noPermission:
        return {Kind::Information, QStringLiteral("You do not have sufficient Privilages to perform this operation, "
                                                  "please check you have selected the correct Role")};
    case fb::codes::foreignKey:
        return {Kind::Information, QStringLiteral("Master Record must be saved or if attempting deletion Record is in "
                                                  "use - Deletion not possible")};
    case fb::codes::loginFailed:
        return {Kind::Information,
                QStringLiteral("Login Unsuccessfull, please check User Name, Password and Role and try again")};
    case fb::codes::uniqueKey: return {Kind::Information, QStringLiteral("Record already exists")};
    case fb::codes::networkError:
        return {Kind::Information, QStringLiteral("A Network Error has occurred, connection not possible, please "
                                                  "ensure Host is correct")};
    case fb::codes::serverUnavailable:
        return {Kind::Error, QStringLiteral("Firebird Server is not running, check Firebird installation")};
    default:
        return {Kind::Error, QStringLiteral("An unhandled database error has occurred, please note error number %1 and "
                                            "email to %2 for further advice.")
                                 .arg(code)
                                 .arg(QLatin1String(kSupportAddress))};
    }
}

void pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(const fb::Error &error)
{
    // The code table gives the first entry; a non-empty text from readOnlyDatabaseText replaces it
    // as Information, whatever the code was.
    Entry e = messageFor(error.code());
    if (const QString readOnly = readOnlyDatabaseText(error); !readOnly.isEmpty())
        e = {Kind::Information, readOnly};
    // take() succeeds only when a HeldErrors scope is open on this thread; otherwise the box opens
    // now.
    if (!HeldErrors::take(e))
        Messages::show(e.kind, e.text);
}

namespace {

// Top of this thread's stack of HeldErrors scopes, null when none is open; each scope keeps the
// one below it in m_outer.
thread_local HeldErrors *t_innermost = nullptr;

// Reports held until the event loop is back (GUI thread); one box per distinct text.
QList<pFibErrorHandler::Entry> s_pending;

void showPending()
{
    // The list is swapped out first, so entries added while a box is open start a fresh list and
    // queue their own call instead of changing the list being looped over.
    const QList<pFibErrorHandler::Entry> now = std::exchange(s_pending, {});
    for (const pFibErrorHandler::Entry &e : now)
        Messages::show(e.kind, e.text);
}

void showLater(const QList<pFibErrorHandler::Entry> &entries)
{
    QCoreApplication *app = QCoreApplication::instance();
    // A non-empty list means a queued showPending is already waiting, so only the first batch
    // since the last run queues a call; later batches just join the list.
    const bool scheduled = !s_pending.isEmpty();
    for (const pFibErrorHandler::Entry &e : entries) {
        // Duplicates are judged by text alone: a second entry with the same text but another kind
        // is dropped.
        const bool known = std::any_of(s_pending.cbegin(), s_pending.cend(),
                                       [&](const pFibErrorHandler::Entry &p) { return p.text == e.text; });
        if (!known)
            s_pending.append(e);
    }
    // Without a QCoreApplication there is no event loop to wait for, so everything pending is
    // shown straight away.
    if (!app) {
        showPending();
        return;
    }
    if (!scheduled)
        QMetaObject::invokeMethod(app, &showPending, Qt::QueuedConnection);
}

} // namespace

// Pushes this scope; scopes on one thread must be destroyed in reverse order of creation for the
// stack to stay right.
HeldErrors::HeldErrors() : m_outer(t_innermost) { t_innermost = this; }

HeldErrors::~HeldErrors()
{
    // Pops first, so t_innermost is the outer scope again even when this one held nothing.
    t_innermost = m_outer;
    if (m_held.isEmpty())
        return;
    // The outer scope decides when these appear; only the outermost scope hands entries to
    // showLater.
    if (m_outer)
        m_outer->m_held.append(m_held);
    else
        showLater(m_held);
}

bool HeldErrors::take(const pFibErrorHandler::Entry &entry)
{
    if (!t_innermost)
        return false;
    t_innermost->m_held.append(entry);
    return true;
}
