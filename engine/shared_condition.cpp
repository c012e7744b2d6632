/*
 * Lays a wake counter, a clock id and a mark over the caller's pthread_cond_t and builds waiting
 * and waking on the Linux futex call. A wake raises the counter and then calls the kernel; a wait
 * notes the counter, unlocks the mutex, sleeps for one slice at most and relocks. A condition has
 * to go through makeSharedCondition first, since waitOn reads its clock from the shared memory
 * without looking at the mark.
 */
#include "engine/shared_condition.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace sonorix {

namespace {

// Its layout inside the pthread_cond_t. The mark tells it apart from the
// C library's own, also in a process that did not make it.
struct Layout {
    // Only compared for equality, so wrapping past the top value back to zero does no harm.
    std::uint32_t wakes;
    std::int32_t clock;
    std::uint64_t mark;
};
static_assert(sizeof(Layout) <= sizeof(pthread_cond_t));
static_assert(alignof(pthread_cond_t) >= alignof(Layout));

constexpr std::uint64_t kMark = 0x536f6e6f43766172ull;

Layout* layoutOf(pthread_cond_t* condition)
{
    return reinterpret_cast<Layout*>(condition);
}

std::atomic_ref<std::uint32_t> wakesOf(pthread_cond_t* condition)
{
    return std::atomic_ref<std::uint32_t>(layoutOf(condition)->wakes);
}

// Futex calls on memory shared between processes (no private flag).
long futex(std::uint32_t* word, int operation, std::uint32_t value, const struct timespec* until)
{
    return ::syscall(SYS_futex, word, operation, value, until, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void wake(pthread_cond_t* condition, int waiters)
{
    // The count goes up before the kernel call: a waiter that noted the old value but is not yet
    // asleep is then turned back by the kernel's own comparison.
    wakesOf(condition).fetch_add(1, std::memory_order_release);
    futex(&layoutOf(condition)->wakes, FUTEX_WAKE, static_cast<std::uint32_t>(waiters), nullptr);
}

bool before(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Carries whole seconds over: 10 s 700,000,000 ns plus 500 ms gives 11 s 200,000,000 ns. `step`
// must not be negative.
struct timespec later(struct timespec time, std::chrono::nanoseconds step)
{
    const long long nanoseconds = time.tv_nsec + step.count();
    time.tv_sec += static_cast<time_t>(nanoseconds / 1'000'000'000);
    time.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    return time;
}

}  // namespace

void makeSharedCondition(pthread_cond_t* condition, clockid_t clock)
{
    std::memset(static_cast<void*>(condition), 0, sizeof *condition);
    Layout* layout = layoutOf(condition);
    layout->clock = clock;
    // Stored last, with release order, so a process that sees the mark also sees the clock and the
    // zeroed counter.
    std::atomic_ref<std::uint64_t>(layout->mark).store(kMark, std::memory_order_release);
}

bool isSharedCondition(const pthread_cond_t* condition)
{
    auto* layout = reinterpret_cast<Layout*>(const_cast<pthread_cond_t*>(condition));
    return std::atomic_ref<std::uint64_t>(layout->mark).load(std::memory_order_acquire) == kMark;
}

void dropSharedCondition(pthread_cond_t* condition)
{
    std::atomic_ref<std::uint64_t>(layoutOf(condition)->mark).store(0, std::memory_order_release);
}

void wakeAllOn(pthread_cond_t* condition)
{
    wake(condition, INT_MAX);
}

void wakeOneOn(pthread_cond_t* condition)
{
    wake(condition, 1);
}

int waitOn(pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* deadline,
           MutexRelock relock)
{
    const clockid_t clock = layoutOf(condition)->clock;
    // Noted while the mutex is held: a wake sent after the caller looked
    // at what it waits for changes it, and the sleep below does not begin.
    const std::uint32_t seen = wakesOf(condition).load(std::memory_order_acquire);
    ::pthread_mutex_unlock(mutex);

    struct timespec now {};
    ::clock_gettime(clock, &now);
    struct timespec until = later(now, kSharedConditionSlice);
    // With 200 ms left the sleep ends at the deadline; with 2 s left it ends after 500 ms and the
    // caller gets 0.
    if (deadline != nullptr && before(*deadline, until))
        until = *deadline;
    // This operation takes an absolute time, on the monotonic clock unless the flag selects the
    // real-time one.
    const int operation = FUTEX_WAIT_BITSET | (clock == CLOCK_REALTIME ? FUTEX_CLOCK_REALTIME : 0);
    // The result is not needed: a wake, a changed counter, a signal and a timeout all continue
    // with the relock.
    futex(&layoutOf(condition)->wakes, operation, seen, &until);

    const int locked = relock(mutex);
    if (locked != 0)
        return locked;
    if (deadline != nullptr) {
        ::clock_gettime(clock, &now);
        // The clock is read again after the relock, so time spent getting the mutex counts too,
        // and reaching the deadline exactly is a timeout.
        if (!before(now, *deadline))
            return ETIMEDOUT;
    }
    return 0;
}

}  // namespace sonorix
