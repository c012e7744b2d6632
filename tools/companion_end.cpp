#include "tools/companion_end.h"

#include "engine/stopped_holder.h"
#include "lookup/database.h"
#include "platform/database_name.h"
#include "platform/termination_watch.h"
#include "platform/user_dictionary_copy.h"
#include "platform/user_folders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace sonorix {

namespace {

constexpr int kFailure = 2;
constexpr int kShutdownSeconds = 5;
bool g_outputClosed = false;

// Why the dictionary `name` gave no answer, as the end of the line that
// says so: the stopped program that holds it or the user's copy of it when
// there is one now (it may have stopped after the look before the open);
// otherwise a program that has it open is stopped where it is not seen as
// stopped, or stuck inside the engine.
std::string whyNoAnswer(const std::string& name)
{
    if (!isServerDatabaseName(name)) {
        for (const std::filesystem::path& file :
             {std::filesystem::path(name), dictionaryCopyPath(name, userDataFolder())})
            if (const auto holder = findStoppedHolder(file))
                return ". " + stoppedHolderText(*holder);
    }
    return "; another program that has it open may be stopped or stuck: it answers again once that "
           "program goes on, or once every program that has it open has ended";
}

bool isClosed(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) < 0 && errno == EBADF;
}

// Puts /dev/null at `descriptor`; the lowest free number is the one.
void fillWithNull(int descriptor)
{
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
        ::dup2(opened, descriptor);
        ::close(opened);
    }
}

}  // namespace

void beginCompanion()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (isClosed(descriptor)) {
            if (descriptor == STDOUT_FILENO)
                g_outputClosed = true;
            fillWithNull(descriptor);
        }
    }
    // No plan: a signal ends the program at once.
    watchTerminationSignals();
}

void endCompanion(int status)
{
    errno = 0;
    std::cout.flush();
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    int error = errno;
    // The write that failed may lie back before other calls: ask the
    // output itself why it takes nothing.
    if (failed && ::write(STDOUT_FILENO, "\n", 1) < 0)
        error = errno;
    if (g_outputClosed || failed) {
        const std::string reason = g_outputClosed ? "standard output is closed"
                                                  : std::strerror(error != 0 ? error : EIO);
        std::cerr << "sonorix-rhyme: cannot write the output: " << reason << "\n";
        status = kFailure;
    }
    if (connectionsAbandoned()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    // Everything is written and every connection closed: shut the engine
    // down now (it removes its lock files) and end without the exit-time
    // handlers and library unloading, which have nothing left to do.
    if (!shutDownClientLibrary(std::chrono::seconds(kShutdownSeconds)))
        std::cerr << "sonorix-rhyme: the database engine did not shut down within " << kShutdownSeconds
                  << " seconds\n";
    std::fflush(nullptr);
    std::_Exit(status);
}

struct DictionaryWaitLimit::State {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

DictionaryWaitLimit::DictionaryWaitLimit(std::string name) : m_state(std::make_shared<State>())
{
    int limit = seconds();
    if (isServerDatabaseName(name))
        limit += Database::connectTimeout();
    std::thread([state = m_state, name = std::move(name), limit] {
        // Time this process was stopped itself does not count: it is
        // measured in short steps, and a long gap counts as one step.
        constexpr auto kStep = std::chrono::milliseconds(250);
        std::chrono::steady_clock::duration waited{};
        auto last = std::chrono::steady_clock::now();
        std::unique_lock lock(state->mutex);
        while (waited < std::chrono::seconds(limit)) {
            if (state->ended.wait_for(lock, kStep, [&] { return state->done; }))
                return;
            const auto now = std::chrono::steady_clock::now();
            waited += std::min<std::chrono::steady_clock::duration>(now - last, 2 * kStep);
            last = now;
        }
        // The main thread is held inside the engine: end from here.
        const std::string line = "sonorix-rhyme: the dictionary \"" + name + "\" gave no answer within "
                                 + std::to_string(limit) + " seconds" + whyNoAnswer(name) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        std::_Exit(kFailure);
    }).detach();
}

DictionaryWaitLimit::~DictionaryWaitLimit()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->done = true;
    }
    m_state->ended.notify_all();
}

}  // namespace sonorix
