#pragma once

// Other programs as real child processes, for every test that needs one:
// run to the end within a time limit (a child that hangs is killed and
// reported, never a frozen test), or started in the background and waited
// for, stopped or killed at will. A child can run as another user, in
// another folder, with standard input fed from a text, and it leads a
// process group of its own, so ending it takes its helpers (a page
// renderer) along.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sonorix::testing {

// Variables set for the child on top of this process's environment; an
// empty value removes the variable. A child given a HOME of its own gets
// its cache under it: XDG_CACHE_HOME is then passed on only when named.
using ChildEnvironment = std::map<std::string, std::string>;

// `environment` as a freshly started program of ours finds it: the engine
// variables FIREBIRD and FIREBIRD_LOCK removed unless it sets them, and Qt
// offscreen with WebEngine's sandbox off (so window code runs as root and
// without a display) unless it says otherwise.
ChildEnvironment freshProgramEnvironment(ChildEnvironment environment = {});

// Another user to run the child as (the tests must run as root).
struct ChildIdentity {
    uid_t user = 0;
    gid_t group = 0;
};

// Every member has an initializer, so designated initializers may leave
// any of them out.
struct ChildLaunch {
    // The program, looked up on PATH when it holds no "/", then its arguments.
    std::vector<std::string> command{};
    ChildEnvironment environment{};
    std::filesystem::path workingFolder{};  // empty: this process's
    std::optional<ChildIdentity> identity{};
    std::string input{};  // the child's standard input; empty: /dev/null
    // Where standard output goes (and standard error, unless kept apart);
    // empty: kept in memory.
    std::filesystem::path outputFile{};
    bool separateErrors = false;  // standard error in ChildResult::errors
    // The child is killed should this process die first. Start it from the
    // main thread: the kernel ties that to the thread that started it.
    bool endsWithUs = false;
};

struct ChildResult {
    int exitCode = -1;      // -1: it did not exit by itself (killed)
    bool timedOut = false;  // killed for running past the limit
    int signal = 0;         // the signal that ended it, unless killed for the limit
    double seconds = 0;     // how long it ran
    std::string output;     // standard output, and standard error unless kept apart
    std::string errors;     // standard error, when kept apart

    std::vector<std::string> lines() const;
    // The lines that start with `prefix`, with the prefix removed.
    std::vector<std::string> linesStarting(const std::string& prefix) const;
    // The first such line, or "<none>".
    std::string first(const std::string& prefix) const;
    const std::string& text() const { return output; }
};

class ChildProcess {
public:
    // Starts the child; throws sonorix::Error when it cannot be started.
    explicit ChildProcess(ChildLaunch launch);
    // Kills what is still running of it and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // True while the child has not exited (it is not reaped here).
    bool isRunning() const;
    // Waits for the end; once `limit` has passed the child is killed. Its
    // process group is killed in either case. Later calls return the same.
    ChildResult wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
    // SIGTERM, then SIGKILL when it is still there after `grace`; waits.
    ChildResult stop(std::chrono::milliseconds grace = std::chrono::seconds(10));
    // The output so far.
    ChildResult peek() const;
    // Waits until a line of the output starts with `prefix`; false when the
    // child ends first or `limit` passes.
    bool waitForLine(const std::string& prefix, std::chrono::milliseconds limit);
    // Sends `signal` to the child alone.
    void kill(int signal);

private:
    void readOutput(ChildResult& result) const;

    ChildLaunch m_spec;
    pid_t m_pid = -1;
    int m_outputFd = -1;  // ours, to read the output back
    int m_errorFd = -1;
    std::chrono::steady_clock::time_point m_started;
    bool m_done = false;
    ChildResult m_result;
};

// Runs the child to its end within `limit`.
ChildResult runChild(ChildLaunch launch, std::chrono::milliseconds limit = std::chrono::seconds(60));

// Waits until `file` exists or `limit` passes.
bool waitForFile(const std::filesystem::path& file,
                 std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace sonorix::testing
