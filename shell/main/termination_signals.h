#pragma once

// Ends the program in good order when it is asked to from outside: SIGTERM
// (the desktop session logging out or shutting down), SIGINT (Ctrl+C in the
// terminal it was started from) and SIGHUP (that terminal closed). The main
// window then closes as by File > Exit, storing its placement and releasing
// the dictionary, and every event loop ends, a modal box's included.
//
// When the user-interface thread cannot do that in time (it is waiting
// inside the database engine for another process, or for a server), the
// program still ends within two seconds of the signal: the placement last
// seen is stored from the watcher thread, and the process ends by the
// signal; a window that did close and is only slow to finish (its detach
// waits) ends with status 0 (platform/termination_watch.h).

#include <chrono>

namespace sonorix {

class TfrmMain;

// Takes those signals from the start of the program (call it first in
// main(), before any thread exists). Until the main window is handed over,
// a signal ends the program at once: there is nothing to store yet.
void holdTerminationSignals();

// From now on a signal closes `mainWindow` as File > Exit does. The window
// must outlive the event loop.
void closeOnTerminationSignals(TfrmMain& mainWindow);

// After the event loop: a signal ends the program at once (the window has
// stored its placement as it closed).
void endAtOnceOnTerminationSignals();

// After the event loop: what is left to do (release the scratch rows,
// detach, the client library's shutdown) may wait for another process
// that is stopped while it holds the dictionary. The window has closed in
// good order, so the program ends with `status` `limit` from now whatever
// is left.
void finishWithin(std::chrono::milliseconds limit, int status);

}  // namespace sonorix
