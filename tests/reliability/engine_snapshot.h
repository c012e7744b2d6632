#pragma once

// What the processes sharing a dictionary are doing inside the engine, for
// a test to print when one of them waits too long: a backtrace of every
// thread of every process that has the dictionary open or maps its lock
// table, and the lock table itself (owners, requests, locks and recent
// history). Each look is bounded in time, so a snapshot of a hang cannot
// hang the test.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace sonorix::testing {

// `waiter` is the process that waits; `dictionary` the file they share.
std::string engineSnapshot(pid_t waiter, const std::filesystem::path& dictionary);

}  // namespace sonorix::testing
