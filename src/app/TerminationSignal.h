#pragma once

class QWidget;

// Turns SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) into an orderly close of the main
// window, so the recent-databases list is written and the database is detached.
namespace TerminationSignal {
void closeOnSignal(QWidget *mainWindow);
}
