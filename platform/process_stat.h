#pragma once

// What a process (or one of its threads) says of itself in /proc/<pid>/stat
// and /proc/<pid>/task/<tid>/stat, read in one place: the line starts with
// the id and the command name in parentheses, and the name may itself hold
// blanks and parentheses, so the fields after it are counted from the last
// closing parenthesis. Linux only.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace sonorix {

struct ProcessStat {
    std::string name;  // the command name, at most 15 characters
    char state = 0;    // R running, S sleeping, T stopped, t traced, Z zombie...
    pid_t parent = 0;
    long userTicks = 0;    // CPU time in user mode, in clock ticks
    long systemTicks = 0;  // and in the kernel
};

// The fields of one stat line; nothing for a line cut short or not of that
// form.
std::optional<ProcessStat> parseProcessStat(std::string_view line);

// Reads and parses the stat file at `path`, relative to the open folder
// `folder` (AT_FDCWD for the working folder or an absolute path), with one
// open and one read: cheap enough to look at every process on the system.
// Nothing when the process has gone or the file does not parse.
std::optional<ProcessStat> readProcessStat(int folder, const char* path);

}  // namespace sonorix
