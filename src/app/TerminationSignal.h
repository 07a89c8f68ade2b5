#pragma once

class QWidget;

// Turns SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) into an orderly close of the main
// window, so the recent-databases list is written and the database is detached.
//
// The signals are blocked in every thread and read from a descriptor on the event loop. A
// plain handler would also let the database engine's own handler run, which starts the
// engine's shutdown on another thread while the window is still detaching: both then hang.
namespace TerminationSignal {
// Call first in main, before any thread exists, so every thread inherits the mask.
void blockInAllThreads();
void closeOnSignal(QWidget *mainWindow);
} // namespace TerminationSignal
