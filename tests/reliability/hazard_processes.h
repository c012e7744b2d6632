#pragma once

// The windows and companions the process-hazard tests start on a program
// copy, and what those tests share about their waits.

#include "program_copy.h"

#include "tests/kit/child_process.h"

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace sonorix::testing {

// The built companion, `sonorix-rhyme`.
const std::string& companionProgram();

// The longest a process may take to answer when no other process of the
// user's is stopped: the lock timeout with room for a loaded machine.
inline constexpr std::chrono::seconds kBoundedWait{15};

// Prints "figure: <text>" for the record.
void figure(const std::string& text);

// The environment of a program of ours run on `program`'s home.
ChildEnvironment homeOf(const ProgramCopy& program);
// The companion searching `word` in `database`, its errors kept apart.
ChildLaunch companion(const ProgramCopy& program, const std::string& database, const std::string& word);
// The window probe doing `actions`, its output in program.output(name).
ChildLaunch window(const ProgramCopy& program, const std::vector<std::string>& actions,
                   const std::string& name);

// True once `pid` has the engine's lock table mapped: it is attached.
bool isAttached(pid_t pid);

double secondsSince(std::chrono::steady_clock::time_point start);

}  // namespace sonorix::testing
