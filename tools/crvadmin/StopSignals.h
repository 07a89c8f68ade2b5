#pragma once

// SIGINT and SIGTERM stop a command at once: one line on stderr, the files being written
// removed (their targets stay as they were), exit status 128 + the signal. What the database
// has committed stays; a transaction in flight is undone by the engine when the database is
// next opened. Install before any thread is started, so that every later thread, the
// engine's included, leaves these signals to the one thread that waits for them.
namespace StopSignals {
void install();
}
