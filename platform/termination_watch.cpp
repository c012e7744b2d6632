/*
 * Takes termination signals on a detached thread with sigwait, so the reaction is ordinary code
 * and not a signal handler. The plan is shared under a mutex and the signal number through an
 * atomic, which is set before the program is asked to end. After the grace the thread ends the
 * process itself. On Windows nothing is watched.
 */
#include "platform/termination_watch.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace sonorix {

namespace {

std::atomic<int> g_signal{0};
std::mutex g_planMutex;
TerminationPlan g_plan;

TerminationPlan currentPlan()
{
    // A copy is handed out so that the plan's functions run with the mutex free; one of them may
    // then call setTerminationPlan without a deadlock.
    const std::lock_guard lock(g_planMutex);
    return g_plan;
}

}  // namespace

void setTerminationPlan(TerminationPlan plan)
{
    const std::lock_guard lock(g_planMutex);
    g_plan = std::move(plan);
}

int terminationSignal() noexcept
{
    return g_signal.load();
}

#ifdef _WIN32

void watchTerminationSignals()
{}

void endBySignal(int signal) noexcept
{
    std::_Exit(128 + signal);
}

#else

namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

// The watcher: takes the first signal, asks, waits out the grace, ends.
void watch()
{
    const sigset_t set = terminationSignals();
    int signal = 0;
    while (sigwait(&set, &signal) != 0 || signal == 0) {
    }
    g_signal.store(signal);
    TerminationPlan plan = currentPlan();
    if (plan.ask && plan.grace.count() > 0) {
        plan.ask(signal);
        // Ending by itself, the program takes this thread along.
        const auto deadline = std::chrono::steady_clock::now() + plan.grace;
        while (std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Read again, as the program may have replaced the plan during the grace.
        plan = currentPlan();
    }
    bool closed = false;
    if (plan.lastWords) {
        try {
            closed = plan.lastWords();
        } catch (...) {
            // Nothing is left to report it with.
        }
    }
    if (closed) {
        // _Exit skips the stdio flush, destructors and atexit handlers, so buffered output has to
        // be flushed first.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    endBySignal(signal);
}

}  // namespace

void watchTerminationSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Blocked before the thread starts: new threads inherit the mask, and sigwait needs its
        // signals blocked.
        const sigset_t set = terminationSignals();
        ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread(watch).detach();
    });
}

void endBySignal(int signal) noexcept
{
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // The watcher has the signal blocked, so raise would only leave it pending. Should the process
    // survive it, the exit status follows the shell's custom, 128 + 15 = 143 for SIGTERM.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
}

#endif

}  // namespace sonorix
