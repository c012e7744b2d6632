#pragma once

// Ends a program that is asked to end from outside (SIGTERM from the
// desktop session, SIGINT from Ctrl+C, SIGHUP from a closed terminal)
// within a bound, whatever its main thread is doing at that moment: it may
// be waiting inside the database engine for another process, or for a
// server, for a long time.
//
// The signals are held back in every thread from the start and taken by a
// watcher thread of our own, so the embedded engine's handlers for them
// (installed at its first attach; they shut the engine down and leave the
// program running) never run. On a signal the watcher asks the program to
// end in good order, gives it a grace period, then has the program's last
// words said (what must be saved) and ends the process by the signal, with
// the usual status for it. Does nothing on Windows, which has no such
// signals.

#include <chrono>
#include <functional>

namespace sonorix {

struct TerminationPlan {
    // Asks the main thread to end in good order. Runs on the watcher
    // thread: it must only hand the request over (a queued call, a flag).
    std::function<void(int signal)> ask;
    // Said on the watcher thread when the grace has passed and the program
    // is still running, right before it ends: saves what must survive.
    // True when the program had already closed in good order and was only
    // slow to finish: it then ends with status 0, else by the signal.
    std::function<bool()> lastWords;
    // How long the program may take to end by itself once asked.
    std::chrono::milliseconds grace{0};
};

// Holds the signals back and starts the watcher. Call it first in main(),
// before any other thread exists; calling it again does nothing. Until a
// plan is set, a signal ends the program at once.
void watchTerminationSignals();

// Replaces the plan; thread-safe.
void setTerminationPlan(TerminationPlan plan);

// The signal that asked the program to end, or 0.
int terminationSignal() noexcept;

// Ends the process as `signal` would have without any handler.
[[noreturn]] void endBySignal(int signal) noexcept;

}  // namespace sonorix
