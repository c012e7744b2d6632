// Mutexes and condition variables of the embedded engine that a killed
// process cannot leave locked.
//
// In SuperClassic mode every process of the user maps the engine's lock
// table (a file in the lock folder) and takes turns at it under one mutex
// that lives in that shared file; each process and each lock owner has an
// event there too (a mutex, a condition variable and a count), on which
// another process wakes it when it must give up a lock or has been granted
// one. The engine knows how to go on after a process died holding the lock
// table: it keeps a note of the change in progress, finishes it, and
// purges the dead process's locks. It learns of the death from a robust
// mutex, which reports EOWNERDEAD to the next process that takes it.
//
// The engine library of this system makes its mutexes without the robust
// attribute: its build looks for the old names of the robust-mutex calls,
// which the C library keeps only for old programs, and finding none it
// leaves robustness out. A process killed while it holds the lock table
// then leaves it locked for ever, and every other process of the user hangs
// at its next lock request.
//
// The C library's condition variable cannot be made robust at all: a
// process killed in the middle of waking another (the engine does that
// while it holds the lock table, to ask the window to give up a lock a new
// companion needs) leaves the condition's internal lock taken and the
// wake-up unsent. The other process never hears of the request, the engine
// does not ask again, and every later attach waits for that lock for good
// (engine/shared_condition.h has the whole story).
//
// These definitions come first in every symbol lookup of the executables
// that contain them (they are exported for that), so the engine's calls
// reach them: a process-shared mutex the engine makes is made robust, and
// an EOWNERDEAD the engine's lock or wait meets is made consistent and
// reported as success, which is what the engine does itself where its build
// has robust mutexes; a process-shared condition variable the engine makes
// is a shared condition (engine/shared_condition.h), in whichever process
// later uses it. Every other caller gets the C library's behaviour
// unchanged. Only processes of ours use the lock folder of ours, so every
// process that maps a lock table treats its conditions alike.

#include "engine/shared_condition.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>

#include <atomic>
#include <cstring>

namespace {

// True when `address` lies in the engine or its client library.
bool calledFromEngine(const void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return false;
    const char* file = info.dli_fname;
    return std::strstr(file, "libfbclient") != nullptr || std::strstr(file, "libEngine") != nullptr
           || std::strstr(file, "/firebird/") != nullptr;
}

// A mutex whose owner died: the engine repairs what it guarded.
int recovered(pthread_mutex_t* mutex, int result, const void* caller)
{
    if (result == EOWNERDEAD && calledFromEngine(caller)) {
        ::pthread_mutex_consistent(mutex);
        return 0;
    }
    return result;
}

// The C library's definition of `name`, found once: in the version this
// system's callers were linked against, else the default one.
template <class Function>
Function libraryDefinition(std::atomic<Function>& cache, const char* name, const char* version)
{
    Function found = cache.load(std::memory_order_acquire);
    if (found == nullptr) {
        found = reinterpret_cast<Function>(::dlvsym(RTLD_NEXT, name, version));
        if (found == nullptr)
            found = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
        cache.store(found, std::memory_order_release);
    }
    return found;
}

using MutexInit = int (*)(pthread_mutex_t*, const pthread_mutexattr_t*);
using MutexLock = int (*)(pthread_mutex_t*);
using CondInit = int (*)(pthread_cond_t*, const pthread_condattr_t*);
using CondWake = int (*)(pthread_cond_t*);
using CondWait = int (*)(pthread_cond_t*, pthread_mutex_t*);
using CondTimedWait = int (*)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);

std::atomic<MutexInit> g_mutexInit{nullptr};
std::atomic<MutexLock> g_mutexLock{nullptr};
std::atomic<MutexLock> g_mutexTrylock{nullptr};
std::atomic<CondInit> g_condInit{nullptr};
std::atomic<CondWake> g_condBroadcast{nullptr};
std::atomic<CondWake> g_condSignal{nullptr};
std::atomic<CondWake> g_condDestroy{nullptr};
std::atomic<CondWait> g_condWait{nullptr};
std::atomic<CondTimedWait> g_condTimedWait{nullptr};

int initMutex(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes)
{
    return libraryDefinition(g_mutexInit, "pthread_mutex_init", "GLIBC_2.2.5")(mutex, attributes);
}

int lockMutex(pthread_mutex_t* mutex)
{
    return libraryDefinition(g_mutexLock, "pthread_mutex_lock", "GLIBC_2.2.5")(mutex);
}

// The mutex of a shared condition, taken back after the wait: only the
// engine waits on those.
int relockForEngine(pthread_mutex_t* mutex)
{
    const int result = lockMutex(mutex);
    if (result == EOWNERDEAD) {
        ::pthread_mutex_consistent(mutex);
        return 0;
    }
    return result;
}

}  // namespace

extern "C" {

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) noexcept
{
    int shared = PTHREAD_PROCESS_PRIVATE;
    if (attributes != nullptr && ::pthread_mutexattr_getpshared(attributes, &shared) == 0
        && shared == PTHREAD_PROCESS_SHARED && calledFromEngine(__builtin_return_address(0))) {
        pthread_mutexattr_t robust = *attributes;
        ::pthread_mutexattr_setrobust(&robust, PTHREAD_MUTEX_ROBUST);
        return initMutex(mutex, &robust);
    }
    return initMutex(mutex, attributes);
}

int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
{
    return recovered(mutex, lockMutex(mutex), __builtin_return_address(0));
}

int pthread_mutex_trylock(pthread_mutex_t* mutex) noexcept
{
    const int result = libraryDefinition(g_mutexTrylock, "pthread_mutex_trylock", "GLIBC_2.34")(mutex);
    return recovered(mutex, result, __builtin_return_address(0));
}

int pthread_cond_init(pthread_cond_t* condition, const pthread_condattr_t* attributes) noexcept
{
    int shared = PTHREAD_PROCESS_PRIVATE;
    clockid_t clock = CLOCK_REALTIME;
    if (attributes != nullptr && ::pthread_condattr_getpshared(attributes, &shared) == 0
        && shared == PTHREAD_PROCESS_SHARED && ::pthread_condattr_getclock(attributes, &clock) == 0
        && calledFromEngine(__builtin_return_address(0))) {
        sonorix::makeSharedCondition(condition, clock);
        return 0;
    }
    return libraryDefinition(g_condInit, "pthread_cond_init", "GLIBC_2.3.2")(condition, attributes);
}

int pthread_cond_destroy(pthread_cond_t* condition) noexcept
{
    if (sonorix::isSharedCondition(condition)) {
        sonorix::dropSharedCondition(condition);
        return 0;
    }
    return libraryDefinition(g_condDestroy, "pthread_cond_destroy", "GLIBC_2.3.2")(condition);
}

int pthread_cond_broadcast(pthread_cond_t* condition) noexcept
{
    if (sonorix::isSharedCondition(condition)) {
        sonorix::wakeAllOn(condition);
        return 0;
    }
    return libraryDefinition(g_condBroadcast, "pthread_cond_broadcast", "GLIBC_2.3.2")(condition);
}

int pthread_cond_signal(pthread_cond_t* condition) noexcept
{
    if (sonorix::isSharedCondition(condition)) {
        sonorix::wakeOneOn(condition);
        return 0;
    }
    return libraryDefinition(g_condSignal, "pthread_cond_signal", "GLIBC_2.3.2")(condition);
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) noexcept
{
    if (sonorix::isSharedCondition(condition))
        return sonorix::waitOn(condition, mutex, nullptr, relockForEngine);
    const int result = libraryDefinition(g_condWait, "pthread_cond_wait", "GLIBC_2.3.2")(condition, mutex);
    return recovered(mutex, result, __builtin_return_address(0));
}

int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex,
                           const struct timespec* deadline) noexcept
{
    if (sonorix::isSharedCondition(condition))
        return sonorix::waitOn(condition, mutex, deadline, relockForEngine);
    const int result = libraryDefinition(g_condTimedWait, "pthread_cond_timedwait",
                                         "GLIBC_2.3.2")(condition, mutex, deadline);
    return recovered(mutex, result, __builtin_return_address(0));
}

}  // extern "C"
