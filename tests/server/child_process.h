#pragma once

// Running other programs from the server tests: a bounded run that captures
// the output (for sonorix-rhyme and isql-fb), and a background child that
// lives until it is stopped (for the Firebird server).

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace sonorix::testing {

struct ProcessSpec {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    // Set (or, with an empty optional, removed) on top of this process's
    // environment.
    std::map<std::string, std::optional<std::string>> environment;
    std::filesystem::path workingFolder;  // empty: this process's
    // Run as this user and group instead of ours (needs root).
    struct Identity {
        uid_t user;
        gid_t group;
    };
    std::optional<Identity> identity;
};

struct ProcessResult {
    int exitCode = -1;       // -1 when the program did not exit by itself
    bool timedOut = false;   // killed after the time limit
    std::string out;
    std::string err;
};

// Runs the program to its end with `input` on its standard input. A program
// still running after `limit` is killed and reported as timed out.
ProcessResult runProcess(const ProcessSpec& spec, const std::string& input = {},
                         std::chrono::milliseconds limit = std::chrono::seconds(60));

// A child process that runs in the background, its standard output and
// error going to `logFile`. It is sent SIGKILL should this process die
// first, so a crashed or killed test never leaves it behind. Start it from
// the main thread: the kernel ties that signal to the starting thread.
class BackgroundProcess {
public:
    BackgroundProcess() = default;
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    void start(const ProcessSpec& spec, const std::filesystem::path& logFile);
    // True while the child has not exited; reaps it once it has.
    bool isRunning();
    // SIGTERM, then SIGKILL when it is still there after `grace`; waits for
    // it either way. Harmless when it is not running.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(10));
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

}  // namespace sonorix::testing
