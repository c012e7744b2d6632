// The condition variable the engine's processes share: real processes on
// one shared mapping, killed at the moments that break the C library's.

#include "engine/shared_condition.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Shared {
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    int count;
};

// A robust process-shared mutex and a shared condition on `clock`, in
// memory that children forked later share.
Shared* makeShared(clockid_t clock = CLOCK_REALTIME)
{
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::runtime_error("no shared memory");
    auto* shared = new (memory) Shared{};
    pthread_mutexattr_t attributes;
    ::pthread_mutexattr_init(&attributes);
    ::pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    ::pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    ::pthread_mutex_init(&shared->mutex, &attributes);
    sonorix::makeSharedCondition(&shared->condition, clock);
    return shared;
}

int relock(pthread_mutex_t* mutex)
{
    const int result = ::pthread_mutex_lock(mutex);
    if (result == EOWNERDEAD)
        return ::pthread_mutex_consistent(mutex);
    return result;
}

// Children that are killed when the test ends, whatever happened.
class Children {
public:
    ~Children()
    {
        for (const pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    pid_t start(const std::function<void()>& body)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        m_pids.push_back(pid);
        return pid;
    }
    // True when `pid` has exited with status 0 within `limit`.
    bool endsWithin(pid_t pid, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(m_pids, pid);
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

private:
    std::vector<pid_t> m_pids;
};

// Waits, as the engine does, until the count reaches `target`.
void waitForCount(Shared* shared, int target)
{
    relock(&shared->mutex);
    while (shared->count < target)
        if (sonorix::waitOn(&shared->condition, &shared->mutex, nullptr, relock) != 0)
            ::_exit(1);
    ::pthread_mutex_unlock(&shared->mutex);
}

// Long enough for a child to be asleep in its wait.
constexpr auto kFallAsleep = 100ms;
// A waiter must have seen its wake-up by then: a slice and room for a
// loaded machine.
constexpr auto kWoken = 3s;

// A process killed after it counted a wake-up but before it sent it (and
// holding the mutex, as the engine's wake does): the C library's waiter
// would sleep on for good; this one looks again within a slice.
TEST(SharedCondition, AWakeUpLostWithItsSenderIsFoundAfterASlice)
{
    Shared* shared = makeShared();
    Children children;
    const pid_t waiter = children.start([&] { waitForCount(shared, 1); });
    std::this_thread::sleep_for(kFallAsleep);
    const pid_t sender = children.start([&] {
        relock(&shared->mutex);
        ++shared->count;
        ::kill(::getpid(), SIGKILL);
    });
    ASSERT_FALSE(children.endsWithin(sender, 5s));  // killed
    EXPECT_TRUE(children.endsWithin(waiter, kWoken));
}

// Waiters killed in their wait leave nothing behind: a wake-up reaches
// every waiter that came after them, and sending it does not wait.
TEST(SharedCondition, WaitersKilledInTheirWaitLeaveItWorking)
{
    Shared* shared = makeShared();
    Children children;
    for (int dead = 0; dead < 3; ++dead) {
        const pid_t doomed = children.start([&] { waitForCount(shared, 1); });
        std::this_thread::sleep_for(kFallAsleep);
        ::kill(doomed, SIGKILL);
        ::waitpid(doomed, nullptr, 0);
    }
    std::vector<pid_t> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(children.start([&] { waitForCount(shared, 1); }));
    std::this_thread::sleep_for(kFallAsleep);
    const pid_t sender = children.start([&] {
        relock(&shared->mutex);
        ++shared->count;
        sonorix::wakeAllOn(&shared->condition);
        ::pthread_mutex_unlock(&shared->mutex);
    });
    EXPECT_TRUE(children.endsWithin(sender, kWoken));
    for (const pid_t waiter : waiters)
        EXPECT_TRUE(children.endsWithin(waiter, kWoken));
}

// A deadline on either clock ends the wait with ETIMEDOUT, not before it,
// and with the mutex held again; slices before it end as a spurious
// wake-up, which the caller's loop absorbs.
TEST(SharedCondition, ADeadlineEndsTheWaitWithTheMutexHeld)
{
    for (const clockid_t clock : {CLOCK_REALTIME, CLOCK_MONOTONIC}) {
        SCOPED_TRACE(clock == CLOCK_REALTIME ? "realtime" : "monotonic");
        Shared* shared = makeShared(clock);
        ASSERT_TRUE(sonorix::isSharedCondition(&shared->condition));
        relock(&shared->mutex);
        struct timespec deadline {};
        ::clock_gettime(clock, &deadline);
        deadline.tv_nsec += 600'000'000;
        if (deadline.tv_nsec >= 1'000'000'000) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1'000'000'000;
        }
        const auto started = std::chrono::steady_clock::now();
        int result = 0;
        int returns = 0;
        while ((result = sonorix::waitOn(&shared->condition, &shared->mutex, &deadline, relock)) == 0)
            ++returns;
        EXPECT_EQ(result, ETIMEDOUT);
        EXPECT_GE(std::chrono::steady_clock::now() - started, 600ms);
        EXPECT_GE(returns, 1);  // the slices in between
        EXPECT_EQ(::pthread_mutex_trylock(&shared->mutex), EBUSY);
        ::pthread_mutex_unlock(&shared->mutex);
        sonorix::dropSharedCondition(&shared->condition);
        EXPECT_FALSE(sonorix::isSharedCondition(&shared->condition));
    }
    pthread_cond_t library = PTHREAD_COND_INITIALIZER;
    EXPECT_FALSE(sonorix::isSharedCondition(&library));
}

}  // namespace
