#pragma once

// A condition variable that processes share in a shared memory mapping,
// made so that a process killed at any moment cannot leave it broken.
//
// The C library's condition variable keeps an internal lock and per-group
// counts of waiters inside the shared memory. A process killed while it
// holds that lock, in the middle of a wake-up it was sending to another
// process, leaves the lock taken for good and the wake-up unsent: the
// other process sleeps on, and the next process to send a wake-up there
// waits for good. This one is a wake counter and nothing else: a wake adds
// one to it and wakes the sleepers on it (a futex); a waiter notes it,
// lets go of its mutex and sleeps while it is unchanged. Nothing is held
// between two instructions, so a death leaves nothing to give back. A
// waiter never sleeps longer than `kSharedConditionSlice` at a time, so
// even a wake-up lost with a process killed between counting and sending
// it is found that long after: the caller looks at what it waits for
// again, as it must after any wake-up.

#include <pthread.h>
#include <time.h>

#include <chrono>

namespace sonorix {

inline constexpr std::chrono::milliseconds kSharedConditionSlice{500};

// Makes `condition` one of these, timed on `clock` (as a process-shared
// pthread_cond_init would).
void makeSharedCondition(pthread_cond_t* condition, clockid_t clock);
// True when `condition` was made by makeSharedCondition, in any process.
bool isSharedCondition(const pthread_cond_t* condition);
// Ends it (pthread_cond_destroy).
void dropSharedCondition(pthread_cond_t* condition);

// Wakes the waiters (pthread_cond_broadcast), or at least one of them.
void wakeAllOn(pthread_cond_t* condition);
void wakeOneOn(pthread_cond_t* condition);

// Takes a mutex back after a wait: 0, or the mutex's error.
using MutexRelock = int (*)(pthread_mutex_t*);

// pthread_cond_wait (no deadline) and pthread_cond_timedwait: `mutex` is
// held on entry and again on return, taken back with `relock`. Returns 0
// (perhaps before any wake-up), ETIMEDOUT once `deadline` has passed, or
// the error of `relock`.
int waitOn(pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* deadline,
           MutexRelock relock);

}  // namespace sonorix
