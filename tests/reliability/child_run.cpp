/*
 * Starts a program in its own process group with its output going to a file, and reads that file
 * back as lines. The constructor spawns the child; peeking and waiting for a line only look at the
 * file and leave the exit status uncollected. The final wait collects that status, kills what
 * remains of the group and stores the result for later calls. Once m_done is set, neither kill()
 * nor the destructor signals the process id again.
 */
#include "tests/reliability/child_run.h"

#include "tests/lookup/child_spawn.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace sonorix::testing {

std::vector<std::string> ChildOutput::linesStarting(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const auto& line : lines)
        if (line.starts_with(prefix))
            found.push_back(line.substr(prefix.size()));
    return found;
}

std::string ChildOutput::first(const std::string& prefix) const
{
    const auto found = linesStarting(prefix);
    return found.empty() ? std::string("<none>") : found.front();
}

std::string ChildOutput::text() const
{
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

namespace {

// Reopens the file on each call, so a growing output is seen afresh. A file that cannot be opened
// gives no lines, and a last line without its newline is returned as it stands, perhaps half
// written.
std::vector<std::string> readLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

BackgroundChild::BackgroundChild(std::vector<std::string> command, std::filesystem::path outputFile,
                                 ChildEnvironment environment)
    : m_outputFile(std::move(outputFile)), m_started(std::chrono::steady_clock::now())
{
    // try_emplace leaves a value given by the caller alone, so these are only defaults.
    environment.try_emplace("FIREBIRD", "");
    environment.try_emplace("FIREBIRD_LOCK", "");
    environment.try_emplace("QT_QPA_PLATFORM", "offscreen");
    environment.try_emplace("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Its own process group, so stopping it takes its helpers along.
    m_pid = spawnChild(command, m_outputFile, environment, true);
}

BackgroundChild::~BackgroundChild()
{
    // Reached when wait() was never called. SIGKILL cannot be caught, and waitpid then collects
    // the child so that no zombie is left.
    if (!m_done && m_pid > 0) {
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

ChildOutput BackgroundChild::peek() const
{
    // Before wait() the other fields still hold their defaults, such as exit code -1.
    ChildOutput output = m_result;
    output.lines = readLines(m_outputFile);
    return output;
}

bool BackgroundChild::waitForLine(const std::string& prefix, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& line : readLines(m_outputFile))
            if (line.starts_with(prefix))
                return true;
        // Ended? Asked without reaping it, so wait() still sees its status.
        siginfo_t info{};
        // With WNOHANG, waitid succeeds and leaves si_pid at 0 while the child still runs; a
        // nonzero value means it has ended.
        if (m_pid <= 0
            || ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0
            || info.si_pid != 0) {
            // The child may have written the line after the read above and before it ended, so the
            // file is read once more.
            for (const auto& line : readLines(m_outputFile))
                if (line.starts_with(prefix))
                    return true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void BackgroundChild::kill(int signal)
{
    // Signals the child alone, not its group.
    if (m_pid > 0 && !m_done)
        ::kill(m_pid, signal);
}

ChildOutput BackgroundChild::wait(std::chrono::milliseconds limit)
{
    // A repeated call returns the first result and ignores its limit.
    if (m_done)
        return m_result;
    m_done = true;
    if (m_pid <= 0) {
        m_result.lines = {"<the program could not be started>"};
        return m_result;
    }
    const ChildExit exit = waitForChild(m_pid, limit, true);
    m_result.exitCode = exit.exitCode;
    m_result.timedOut = exit.timedOut;
    // Helpers of the child (the page renderer) go with it.
    ::kill(-m_pid, SIGKILL);
    // Counted from construction, so time spent before wait() was called is included.
    m_result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    m_result.lines = readLines(m_outputFile);
    return m_result;
}

ChildOutput runChild(std::vector<std::string> command, const std::filesystem::path& outputFile,
                     ChildEnvironment environment, std::chrono::milliseconds limit)
{
    // The temporary lives until wait() has returned its copy of the result.
    return BackgroundChild(std::move(command), outputFile, std::move(environment)).wait(limit);
}

}  // namespace sonorix::testing
