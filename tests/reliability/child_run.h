#pragma once

// Other programs as real child processes for the reliability tests: run to
// the end within a time limit (a child that hangs is killed and reported),
// or started in the background and stopped, or killed, at will. The child's
// standard output and error go to a file and are read back as lines.
//
// Every child runs with a clean engine environment (FIREBIRD and
// FIREBIRD_LOCK removed unless given), as a freshly started program does,
// and offscreen with WebEngine's sandbox off, so window code runs as root
// and without a display.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sonorix::testing {

struct ChildOutput {
    int exitCode = -1;      // -1: killed (by the time limit or a signal)
    bool timedOut = false;
    double seconds = 0;     // how long it ran
    std::vector<std::string> lines;

    // The lines that start with `prefix`, with the prefix removed.
    std::vector<std::string> linesStarting(const std::string& prefix) const;
    // The first such line, or "<none>".
    std::string first(const std::string& prefix) const;
    std::string text() const;
};

// Variables to set for the child; an empty value removes the variable.
using ChildEnvironment = std::map<std::string, std::string>;

class BackgroundChild {
public:
    BackgroundChild(std::vector<std::string> command, std::filesystem::path outputFile,
                    ChildEnvironment environment = {});
    ~BackgroundChild();
    BackgroundChild(const BackgroundChild&) = delete;
    BackgroundChild& operator=(const BackgroundChild&) = delete;

    pid_t pid() const { return m_pid; }
    // Waits for the end; kills the child once `limit` has passed.
    ChildOutput wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
    // The output so far.
    ChildOutput peek() const;
    // Waits until a line of the output starts with `prefix`; false when the
    // child ends first or `limit` passes.
    bool waitForLine(const std::string& prefix, std::chrono::milliseconds limit);
    void kill(int signal);

private:
    pid_t m_pid = -1;
    std::filesystem::path m_outputFile;
    std::chrono::steady_clock::time_point m_started;
    bool m_done = false;
    ChildOutput m_result;
};

ChildOutput runChild(std::vector<std::string> command, const std::filesystem::path& outputFile,
                     ChildEnvironment environment = {},
                     std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace sonorix::testing
