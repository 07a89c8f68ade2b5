/*
 * EventLog writes messages only when a logger is set, and event formats a button press in one of
 * two styles or drops it. loggedButton connects that logging before any caller adds its own slots.
 * guarded turns every exception from a slot body into log entries and a false result.
 */
#include "wizards/WizardEvents.h"

#include "data/ErrorHandler.h"
#include "wizards/TLogger.h"

#include <QPushButton>

void EventLog::log(const QString &message) const
{
    if (logger)
        logger->Log(source, message);
}

void EventLog::logError(const QString &message) const
{
    if (logger)
        logger->LogError(source, message);
}

void EventLog::event(const QString &senderName) const
{
    switch (style) {
    case EventStyle::None: return;
    case EventStyle::Wizard: log(QStringLiteral("Process event [Sender : ") + senderName + QLatin1Char(']')); return;
    case EventStyle::Frame: log(QStringLiteral("[ProcessEvents] [Sender: ") + senderName + QLatin1Char(')')); return;
    }
}

QPushButton *loggedButton(const QString &text, const QString &name, const EventLog &log, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // The EventLog is captured by value, so the button keeps logging after the caller's copy is
    // gone.
    QObject::connect(b, &QPushButton::clicked, b, [log, name] { log.event(name); });
    return b;
}

bool guarded(const EventLog &log, const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const fb::Error &e) {
        log.logError(QStringLiteral("Error: ") + e.text());
        // A database error also goes to the error handler. An Abort ends the body without any log
        // entry.
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    } catch (const Abort &) {
    } catch (const std::exception &e) {
        log.logError(QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        log.logError(QStringLiteral("Error: unknown failure"));
    }
    return false;
}
