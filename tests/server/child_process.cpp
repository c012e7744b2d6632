/*
 * Starts child programs with fork and exec and keeps hold of them until they are reaped. Both ways
 * in build an ExecImage in the parent, fork, wire up the standard streams in the child and leave
 * the rest to ExecImage, which ends in execve or _exit. runProcess stays in a poll loop that feeds
 * the input and gathers the output, then reaps the child before it returns.
 * BackgroundProcess::start returns right after the fork and keeps just the pid, which isRunning
 * and stop use to reap the child later.
 */
#include "tests/server/child_process.h"

#include "lookup/error.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace sonorix::testing {

namespace {

using Clock = std::chrono::steady_clock;

// argv and envp built before fork, so the child only calls functions that
// are safe between fork and exec.
struct ExecImage {
    std::vector<std::string> argumentTexts;
    std::vector<std::string> environmentTexts;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::string program;
    std::string workingFolder;
    std::optional<ProcessSpec::Identity> identity;

    // Both text vectors must be complete before argv and envp are filled: those point into the
    // strings, and a later push_back could move them. For the same reason a copied ExecImage would
    // still point at the original's texts.
    explicit ExecImage(const ProcessSpec& spec)
        : program(spec.program.string()), workingFolder(spec.workingFolder.string()), identity(spec.identity)
    {
        argumentTexts.push_back(program);
        argumentTexts.insert(argumentTexts.end(), spec.arguments.begin(), spec.arguments.end());
        // Inherited entries named in spec.environment are dropped here, so the loop below can set
        // them without duplicates. With PATH=/bin inherited and PATH mapped to /opt, the child
        // gets just PATH=/opt.
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const auto name = text.substr(0, text.find('='));
            if (!spec.environment.contains(name))
                environmentTexts.push_back(text);
        }
        for (const auto& [name, value] : spec.environment)
            if (value)
                environmentTexts.push_back(name + "=" + *value);
        for (auto& text : argumentTexts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        for (auto& text : environmentTexts)
            envp.push_back(text.data());
        envp.push_back(nullptr);
    }

    // In the child: takes on the identity, if any; false when it cannot.
    bool becomeIdentity() const
    {
        // The order matters: setgroups and setgid need root's rights, which setuid gives up, so
        // the user changes last. Without setgroups the child would keep root's supplementary
        // groups.
        return !identity
               || (::setgroups(0, nullptr) == 0 && ::setgid(identity->group) == 0
                   && ::setuid(identity->user) == 0);
    }

    // In the child: never returns.
    [[noreturn]] void exec() const
    {
        // The exit code tells how far the child got: 125 for the identity, 126 for the folder, 127
        // for the program itself. _exit is used because exit would run handlers and flush buffers
        // copied from the parent.
        if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
};

void closeQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Waits for the child to exit, up to `limit`; true when it did.
bool waitForExit(pid_t pid, int& status, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so it counts as gone. The deadline
        // is tested after waitpid, so even a limit of zero looks once.
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

ProcessResult runProcess(const ProcessSpec& spec, const std::string& input,
                         std::chrono::milliseconds limit)
{
    // A program that exits before reading all its input must not end us.
    static const bool ignoringBrokenPipes = (std::signal(SIGPIPE, SIG_IGN), true);
    (void)ignoringBrokenPipes;
    const ExecImage image(spec);
    int toChild[2], fromOut[2], fromErr[2];
    // O_CLOEXEC closes these descriptors at exec, while the dup2 copies stay open. Otherwise the
    // child would hold the write end of its own input and never see it end.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromOut, O_CLOEXEC) != 0
        || ::pipe2(fromErr, O_CLOEXEC) != 0)
        throw Error("cannot create pipes for " + image.program);

    const pid_t pid = ::fork();
    if (pid < 0)
        throw Error("cannot start " + image.program);
    if (pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromOut[1], STDOUT_FILENO);
        ::dup2(fromErr[1], STDERR_FILENO);
        if (!image.becomeIdentity())
            ::_exit(125);
        image.exec();
    }
    ::close(toChild[0]);
    ::close(fromOut[1]);
    ::close(fromErr[1]);
    // The child's ends had to be closed here, since a read reports end of file only once no write
    // end is open. The input end is non-blocking so that a full pipe cannot stall us while the
    // child waits for its output to be read.
    int inFd = toChild[1], outFd = fromOut[0], errFd = fromErr[0];
    ::fcntl(inFd, F_SETFL, O_NONBLOCK);

    ProcessResult result;
    std::size_t written = 0;
    if (input.empty())
        closeQuietly(inFd);
    const auto deadline = Clock::now() + limit;
    while (outFd >= 0 || errFd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            break;
        }
        pollfd fds[3];
        int count = 0;
        for (int fd : {outFd, errFd, inFd})
            if (fd >= 0)
                fds[count++] = {fd, static_cast<short>(fd == inFd ? POLLOUT : POLLIN), 0};
        // After EINTR the revents are still the zeros set above, so nothing is handled and the
        // loop comes round with a fresh remaining time.
        if (::poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < count; ++i) {
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == inFd) {
                const ssize_t n = ::write(inFd, input.data() + written, input.size() - written);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
                // Closing the pipe is what gives the child its end of input. A failed write, such
                // as EPIPE from a child that stopped reading, ends the feeding but not the
                // collecting of output.
                if (n < 0 || written == input.size())
                    closeQuietly(inFd);
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (fds[i].fd == outFd ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                closeQuietly(fds[i].fd == outFd ? outFd : errFd);
            }
        }
    }
    closeQuietly(inFd);
    closeQuietly(outFd);
    closeQuietly(errFd);

    int status = 0;
    // The pipes can close before the program ends, so it gets up to five more seconds to exit.
    // After that it counts as timed out even if `limit` was not reached; the output gathered so
    // far is kept.
    if (result.timedOut || !waitForExit(pid, status, std::chrono::seconds(5))) {
        result.timedOut = true;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return result;
    }
    // A child ended by a signal fails this test, so its exitCode stays -1 while timedOut stays
    // false.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

BackgroundProcess::~BackgroundProcess()
{
    stop();
}

void BackgroundProcess::start(const ProcessSpec& spec, const std::filesystem::path& logFile)
{
    stop();
    const ExecImage image(spec);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log < 0 || devNull < 0)
        throw Error("cannot open " + logFile.string());
    // Taken before the fork because the parent may die before prctl takes effect, and then no
    // signal would come. The child compares it with getppid and quits if it has been given a new
    // parent.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw Error("cannot start " + image.program);
    if (pid == 0) {
        // A change of identity clears the parent-death signal: set it after.
        if (!image.becomeIdentity())
            ::_exit(125);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(125);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        image.exec();
    }
    ::close(log);
    ::close(devNull);
    m_pid = pid;
}

bool BackgroundProcess::isRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == 0)
        return true;
    // Reaped or gone: the kernel may now reuse the number, so it must be forgotten before anything
    // sends a signal to it.
    m_pid = -1;
    return false;
}

void BackgroundProcess::stop(std::chrono::milliseconds grace)
{
    if (!isRunning())
        return;
    int status = 0;
    ::kill(m_pid, SIGTERM);
    if (!waitForExit(m_pid, status, grace)) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
}

}  // namespace sonorix::testing
