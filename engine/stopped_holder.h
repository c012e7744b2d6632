#pragma once

// Finds a process of the user's that is stopped (Ctrl+Z, SIGSTOP) while it
// has a given dictionary file open.
//
// The embedded engine cannot go past such a process: the locks it keeps
// are given up only by its own engine thread, which is stopped with it,
// and the engine counts it as alive, so a new attach waits for it for
// good. Looking first lets the program say so at once instead.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace sonorix {

struct StoppedHolder {
    pid_t pid = 0;
    std::string name;  // the program's name, as the system shows it
};

// The first process of this user, other than this one, that is stopped and
// has `databaseFile` open; none when the file cannot be found.
std::optional<StoppedHolder> findStoppedHolder(const std::filesystem::path& databaseFile);

// What the user is told of it: "It is open in <name> (process <pid>),
// which is stopped; let that program go on or end it".
std::string stoppedHolderText(const StoppedHolder& holder);

}  // namespace sonorix
