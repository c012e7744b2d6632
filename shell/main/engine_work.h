#pragma once

// The main window's work in the database engine, on a thread of its own.
//
// Inside a call the engine may wait for as long as another process of the
// user's that holds the dictionary is stopped (Ctrl+Z, SIGSTOP): only that
// process can give back what it holds. Meanwhile the user-interface thread
// goes on processing events, so the window repaints, answers Exit, Alt+F4
// and SIGTERM, and can say what it waits for. The caller still sees one
// call that returns when the work is done, as before.
//
// The worker never touches Qt: what must happen on the user-interface
// thread in the middle of the work is handed over with the function the
// work is given, and the worker waits until it has run.

#include <chrono>
#include <functional>
#include <memory>

namespace sonorix {

// Runs a function on the user-interface thread and returns once it has run
// (at once, without running it, when the work was given up).
using OnUserInterfaceThread = std::function<void(const std::function<void()>&)>;

// Said on the user-interface thread while the work has not finished: first
// after `firstNotice`, then every `interval`.
struct EngineWaitNotice {
    std::chrono::milliseconds firstNotice{0};
    std::chrono::milliseconds interval{1000};
    std::function<void()> say;
};

class EngineWork {
public:
    EngineWork();
    // Work still running is given up: it runs on alone.
    ~EngineWork();
    EngineWork(const EngineWork&) = delete;
    EngineWork& operator=(const EngineWork&) = delete;

    // Runs `job` on a worker thread and processes the user-interface
    // thread's events until it has finished; its error passes on here.
    // False when the work was given up first (giveUp(), or the event loops
    // were told to end): the job then runs on alone and must own or share
    // everything it uses. Throws Error while work given up earlier still
    // runs, or another run waits: the engine's objects are not to be used
    // by two threads.
    bool run(std::function<void(const OnUserInterfaceThread&)> job, const EngineWaitNotice& notice = {});
    // Ends the wait of a run() in progress, which then returns false.
    void giveUp();
    // True while a run() waits.
    bool waiting() const;

    // Waits up to `limit` for work given up to finish; true when none runs.
    bool settle(std::chrono::milliseconds limit);

private:
    struct Shared;
    std::shared_ptr<Shared> m_current;
    std::shared_ptr<Shared> m_givenUp;
};

// True while work given up by any window of this process still runs in the
// engine. The program then ends with std::_Exit once its own work is done:
// the engine's shutdown at exit would wait for that work.
bool engineWorkLeftRunning() noexcept;

}  // namespace sonorix
