#pragma once

// Ends the program in good order when it is asked to from outside: SIGTERM
// (the desktop session logging out or shutting down), SIGINT (Ctrl+C in the
// terminal it was started from) and SIGHUP (that terminal closed). The main
// window then closes as by File > Exit, storing its placement and releasing
// the dictionary, and every event loop ends, a modal box's included.
//
// Without this the program would not end at all: the embedded database
// engine installs handlers for SIGINT and SIGTERM at its first attach that
// shut the engine down and leave the program running. So these handlers are
// installed after the window has opened the dictionary, and replace them.

class QWidget;

namespace sonorix {

// Holds those signals back from the start of the program (call it first in
// main(), before any thread exists), so one that arrives while the window
// is still being made waits for our handlers instead of reaching the
// engine's. Does nothing on Windows.
void holdTerminationSignals();

// Installs the handlers for `mainWindow`, which must outlive the event
// loop, and lets held signals through to them. Does nothing on Windows,
// which has no such signals.
void closeOnTerminationSignals(QWidget& mainWindow);

}  // namespace sonorix
