/*
 * Starts a program in a forked child with the given input, environment, identity and folder, then
 * collects what it wrote and how it ended. Output goes to memory files or a named file instead of
 * pipes, so a child never blocks on a reader and its text can be read while it runs. An exited
 * child stays a zombie until wait() or the destructor reaps it, which keeps its process and group
 * ids valid for the signals sent here. stop() ends through wait(), and wait() stores the result
 * that later calls return.
 */
#include "tests/kit/child_process.h"

#include "lookup/error.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace sonorix::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The program file: as given when it holds a "/", else the first match on PATH.
std::string programPath(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // With "/a:/b" (size 5), start 0 tries "/a", start 3 tries "/b" with end clamped to 5, and
    // start 6 ends the loop.
    for (std::size_t start = 0; start <= folders.size();) {
        const auto end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return name;
}

// argv and envp, built before fork so the child only makes calls that are
// safe between fork and exec.
struct ExecImage {
    std::string program;
    std::vector<std::string> argumentTexts;
    std::vector<std::string> environmentTexts;
    // These point into the strings above, so both text vectors must be complete before a pointer
    // is taken, and a copy of this object would still point into the old one.
    std::vector<char*> argv;
    std::vector<char*> envp;

    // An empty command throws from at(0), before any process exists.
    explicit ExecImage(const ChildLaunch& launch)
        : program(programPath(launch.command.at(0))), argumentTexts(launch.command)
    {
        // A child with a home of its own keeps its cache there too, not in
        // the one folder the test run gives every test.
        const auto home = launch.environment.find("HOME");
        const bool ownHome = home != launch.environment.end() && !home->second.empty();
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (!launch.environment.contains(name) && !(ownHome && name == "XDG_CACHE_HOME"))
                environmentTexts.push_back(text);
        }
        // An empty value removes a variable: its name kept the inherited entry out above, and
        // nothing is added here. An XDG_CACHE_HOME given by the launch still gets through, even
        // with a home of its own.
        for (const auto& [name, value] : launch.environment)
            if (!value.empty())
                environmentTexts.push_back(name + "=" + value);
        for (auto& text : argumentTexts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        for (auto& text : environmentTexts)
            envp.push_back(text.data());
        envp.push_back(nullptr);
    }
};

int memoryFile(const char* name)
{
    // The flag closes this descriptor at exec; the copies dup2 makes on the standard streams don't
    // carry it and stay open.
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        throw Error(std::string("cannot make a memory file for a child's ") + name);
    return fd;
}

// Reads from offset 0 with pread, because the descriptor shares its file position with the
// child's: a plain read would move the place where the child writes next. A read error ends the
// text just as the end of the file does.
std::string readAll(int fd)
{
    std::string text;
    char buffer[8192];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

// "a\nb" and "a\nb\n" both give two lines; empty lines in between are kept, and empty text gives
// none.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void closeQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// True once the child has exited; it stays a zombie (not reaped), so its
// process group id cannot be taken by another process meanwhile.
bool hasExited(pid_t pid)
{
    // With WNOHANG, waitid also returns 0 for a child still running and leaves si_pid at 0. A
    // failed call counts as exited, so the loops polling this can't spin on it.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0
           || info.si_pid != 0;
}

}  // namespace

std::vector<std::string> ChildResult::lines() const
{
    return splitLines(output);
}

std::vector<std::string> ChildResult::linesStarting(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const auto& line : lines())
        if (line.starts_with(prefix))
            found.push_back(line.substr(prefix.size()));
    return found;
}

std::string ChildResult::first(const std::string& prefix) const
{
    const auto found = linesStarting(prefix);
    return found.empty() ? std::string("<none>") : found.front();
}

ChildEnvironment freshProgramEnvironment(ChildEnvironment environment)
{
    // try_emplace leaves the caller's own values alone; the empty ones drop the inherited variable
    // when the child's environment is built.
    environment.try_emplace("FIREBIRD", "");
    environment.try_emplace("FIREBIRD_LOCK", "");
    environment.try_emplace("QT_QPA_PLATFORM", "offscreen");
    environment.try_emplace("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return environment;
}

ChildProcess::ChildProcess(ChildLaunch launch) : m_spec(std::move(launch)), m_started(Clock::now())
{
    const ExecImage image(m_spec);
    int input = -1;
    if (m_spec.input.empty()) {
        input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    } else {
        input = memoryFile("input");
        // The child inherits the file position, so without the rewind it would start reading at
        // the end of its input.
        if (::write(input, m_spec.input.data(), m_spec.input.size())
                != static_cast<ssize_t>(m_spec.input.size())
            || ::lseek(input, 0, SEEK_SET) != 0)
            throw Error("cannot hand the input to " + image.program);
    }
    int output = -1;
    if (m_spec.outputFile.empty()) {
        output = memoryFile("output");
        m_outputFd = ::dup(output);
    } else {
        output = ::open(m_spec.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    // Left at -1, standard error goes to the same open file as standard output, and the two mix in
    // the order written.
    int errors = -1;
    if (m_spec.separateErrors) {
        errors = memoryFile("errors");
        m_errorFd = ::dup(errors);
    }
    if (input < 0 || output < 0)
        throw Error("cannot open the input or output of " + image.program);

    // Taken before fork: if the parent dies before the child's prctl call, no death signal would
    // come, and the changed getppid() tells the child to leave.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw Error("cannot start " + image.program);
    if (pid == 0) {
        ::setpgid(0, 0);
        // The user id goes last, since giving up root first would take away the right to change
        // the groups.
        if (m_spec.identity
            && (::setgroups(0, nullptr) != 0 || ::setgid(m_spec.identity->group) != 0
                || ::setuid(m_spec.identity->user) != 0))
            ::_exit(125);
        // After the change of identity, which clears it.
        if (m_spec.endsWithUs && (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent))
            ::_exit(125);
        ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(errors >= 0 ? errors : output, STDERR_FILENO);
        // A relative program path containing "/" is resolved after this step, so against the
        // working folder.
        if (!m_spec.workingFolder.empty() && ::chdir(m_spec.workingFolder.c_str()) != 0)
            ::_exit(126);
        ::execve(image.program.c_str(), image.argv.data(), image.envp.data());
        ::_exit(127);
    }
    // Set here too, so a kill of the group right after the start finds it.
    ::setpgid(pid, pid);
    closeQuietly(input);
    closeQuietly(output);
    closeQuietly(errors);
    m_pid = pid;
}

ChildProcess::~ChildProcess()
{
    // Once m_done is set the child has been reaped and its id may belong to another process, so it
    // must not be signalled.
    if (!m_done && m_pid > 0) {
        ::kill(-m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    closeQuietly(m_outputFd);
    closeQuietly(m_errorFd);
}

bool ChildProcess::isRunning() const
{
    return !m_done && m_pid > 0 && !hasExited(m_pid);
}

void ChildProcess::readOutput(ChildResult& result) const
{
    result.output = m_outputFd >= 0 ? readAll(m_outputFd) : std::string();
    // A named output file is opened afresh at each call; if it can't be opened, the output stays
    // empty.
    if (m_outputFd < 0 && !m_spec.outputFile.empty()) {
        const int fd = ::open(m_spec.outputFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            result.output = readAll(fd);
            ::close(fd);
        }
    }
    if (m_errorFd >= 0)
        result.errors = readAll(m_errorFd);
}

ChildResult ChildProcess::peek() const
{
    ChildResult result = m_result;
    readOutput(result);
    return result;
}

bool ChildProcess::waitForLine(const std::string& prefix, std::chrono::milliseconds limit)
{
    // A last line without its newline counts too, so the text after the prefix may still be
    // incomplete.
    const auto hasLine = [&] { return !peek().linesStarting(prefix).empty(); };
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (hasLine())
            return true;
        // The child may have written the line between the look above and its exit, so look once
        // more.
        if (!isRunning())
            return hasLine();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void ChildProcess::kill(int signal)
{
    if (m_pid > 0 && !m_done)
        ::kill(m_pid, signal);
}

ChildResult ChildProcess::wait(std::chrono::milliseconds limit)
{
    if (m_done)
        return m_result;
    m_done = true;
    const auto deadline = Clock::now() + limit;
    while (!hasExited(m_pid)) {
        // A child that has already exited never gets here, so even a limit of 0 reports its real
        // status.
        if (Clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            m_result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Its helpers go with it, while its id is still held by the zombie.
    ::kill(-m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit with 3 gives exitCode 3 and signal 0; death by SIGSEGV gives -1 and 11; a time-out
    // gives -1 and 0.
    m_result.exitCode = !m_result.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_result.signal = !m_result.timedOut && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    m_result.seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
    readOutput(m_result);
    return m_result;
}

ChildResult ChildProcess::stop(std::chrono::milliseconds grace)
{
    if (m_done)
        return m_result;
    ::kill(m_pid, SIGTERM);
    const auto deadline = Clock::now() + grace;
    while (!hasExited(m_pid) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A child that left within the grace period keeps its own status; one still running is killed
    // at once and reports -1 and 0. The flag is cleared in both copies because a later wait()
    // returns the stored one.
    ChildResult result = wait(std::chrono::milliseconds(0));
    // Ended by our signal, as asked: not a time-out.
    m_result.timedOut = false;
    result.timedOut = false;
    return result;
}

ChildResult runChild(ChildLaunch launch, std::chrono::milliseconds limit)
{
    return ChildProcess(std::move(launch)).wait(limit);
}

bool waitForFile(const fs::path& file, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    // Tells only that the file exists, not that its writer has finished. Looking before checking
    // the deadline lets a limit of 0 succeed for a file already there.
    while (!fs::exists(file)) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace sonorix::testing
