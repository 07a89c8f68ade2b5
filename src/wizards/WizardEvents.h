#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QWidget;
class TLogger;

// How the library's windows log their button presses. The wizards and the small pickers write
// "Process event [Sender : btnNext]", the action frames and the action window
// "[ProcessEvents] [Sender: btnNew)".
enum class EventStyle { None, Wizard, Frame };

struct EventLog
{
    TLogger *logger = nullptr;
    QString source; // class name of the window writing
    EventStyle style = EventStyle::None;

    void log(const QString &message) const;
    void logError(const QString &message) const;
    void event(const QString &senderName) const;
};

// A push button whose presses are logged before anything else connected to it runs.
QPushButton *loggedButton(const QString &text, const QString &name, const EventLog &log, QWidget *parent);

// Runs the body of a slot: no exception leaves it. A database error goes to the one error
// reporter and the log; anything else is logged. True when the body ran through.
bool guarded(const EventLog &log, const std::function<void()> &body);
