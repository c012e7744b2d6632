// One misbehaving process of the user's must not freeze the others: real
// windows and companions on one real dictionary, with companions killed at
// random in mid-search, a process stopped while it holds the dictionary, a
// server that accepts and never answers, and the dictionary overwritten in
// place while a window has it open. Every wait here has a bound, and each
// case prints its figures ("figure: ...") for the record.

#include "hazard_processes.h"
#include "program_copy.h"

#include "tests/kit/child_process.h"
#include "tests/kit/files.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace sonorix::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A signal ends a program within 2 s; the rest is the test's own slack.
constexpr double kEndAfterSignal = 2.5;

// Sends `signal` and says how long the child took to end.
double endsAfter(ChildProcess& child, int signal, ChildResult& result)
{
    const auto sent = std::chrono::steady_clock::now();
    child.kill(signal);
    result = child.wait(10s);
    return secondsSince(sent);
}

// A companion that gave up: exit 2 within `seconds`, and one line on
// standard error that holds `text`.
void expectCompanionGaveUp(const ChildResult& result, double seconds, const std::string& text)
{
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_LT(result.seconds, seconds);
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find(text), std::string::npos) << result.errors;
}

// A loopback server that accepts every connection and never answers.
class SilentServer {
public:
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 16) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0 || m_stopping)
                    break;
                m_connections.push_back(connection);
            }
        });
    }
    ~SilentServer()
    {
        m_stopping = true;
        ::shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        ::close(m_socket);
        for (const int connection : m_connections)
            ::close(connection);
    }
    std::string databaseName() const { return "127.0.0.1/" + std::to_string(m_port) + ":/srv/x.fdb"; }

private:
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::vector<int> m_connections;
    std::thread m_thread;
};

// A stopped process keeps what it holds of the dictionary until it goes on,
// and the engine would wait for it for good: a companion or a window
// started meanwhile says so at once, and all work as soon as it goes on.
TEST(ProcessHazards, BehindAStoppedProcessEveryoneAnswersAtOnce)
{
    ProgramCopy program;
    const std::string dictionary = program.dictionary.string();
    const fs::path goOn = program.temp.path() / "go-on";
    ChildProcess stopped(
        window(program, {"show", "search", "time", "wait", goOn.string(), "search", "cat"}, "stopped"));
    ASSERT_TRUE(stopped.waitForLine("shown: time", 120s)) << stopped.peek().text();
    stopped.kill(SIGSTOP);

    const ChildResult refused = runChild(companion(program, dictionary, "time"), 30s);
    figure("companion behind a stopped window: exit " + std::to_string(refused.exitCode) + " after "
           + std::to_string(refused.seconds) + " s");
    expectCompanionGaveUp(refused, 5, dictionary);
    EXPECT_NE(refused.errors.find("(process " + std::to_string(stopped.pid()) + "), which is stopped"),
              std::string::npos)
        << refused.errors;

    const ChildResult starting = program.run("starting", {"show", "search", "time"}, nullptr, 30s);
    figure("window starting behind a stopped window: exit " + std::to_string(starting.exitCode) + " after "
           + std::to_string(starting.seconds) + " s");
    EXPECT_EQ(starting.exitCode, 0) << starting.text();
    EXPECT_LT(starting.seconds, 10) << starting.text();
    EXPECT_EQ(starting.first("event: message: "), "Error: Unable to open file " + dictionary);
    EXPECT_EQ(starting.first("visible: "), "0");

    // Once it goes on, it and everyone else work.
    stopped.kill(SIGCONT);
    writeFile(goOn, "");
    const ChildResult resumed = stopped.wait(60s);
    EXPECT_EQ(resumed.exitCode, 0) << resumed.text();
    EXPECT_EQ(resumed.first("status: "), statusLine("time", referenceCount("time")));
    EXPECT_EQ(resumed.linesStarting("status: ").back(), statusLine("cat", referenceCount("cat")));
    const ChildResult next = runChild(companion(program, dictionary, "time"), kBoundedWait);
    EXPECT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_NE(next.output.find("Rhymes for \"time\""), std::string::npos) << next.output;
}

// A control group of its own whose processes can be frozen: frozen, a
// process is as stuck as a stopped one to the engine, but it is not shown
// as stopped, so the look before an open cannot see it, just as it cannot
// see a process that stops right after the look. Needs a writable freezer
// (v1 or v2) of the system's.
class Freezer {
public:
    Freezer()
    {
        const fs::path group = "sonorix-test-" + std::to_string(::getpid());
        std::error_code error;
        if (fs::exists("/sys/fs/cgroup/freezer/tasks")
            && fs::create_directory("/sys/fs/cgroup/freezer" / group, error)) {
            m_group = "/sys/fs/cgroup/freezer" / group;
            m_state = m_group / "freezer.state";
            m_frozen = "FROZEN";
            m_thawed = "THAWED";
        } else if (fs::exists("/sys/fs/cgroup/cgroup.controllers")
                   && fs::create_directory("/sys/fs/cgroup" / group, error)) {
            m_group = "/sys/fs/cgroup" / group;
            m_state = m_group / "cgroup.freeze";
            m_frozen = "1";
            m_thawed = "0";
        }
    }
    ~Freezer()
    {
        if (m_group.empty())
            return;
        thaw();
        // The group can go once its processes have ended.
        std::error_code error;
        for (int tries = 0; tries < 100 && !fs::remove(m_group, error); ++tries)
            std::this_thread::sleep_for(50ms);
    }
    bool available() const { return !m_group.empty(); }
    void add(pid_t pid) { set(m_group / "cgroup.procs", std::to_string(pid)); }
    void freeze() { set(m_state, m_frozen); }
    void thaw() { set(m_state, m_thawed); }

private:
    // The group's files are written in place, never replaced.
    static void set(const fs::path& file, const std::string& value)
    {
        std::ofstream out(file);
        out << value << std::flush;
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
    }

    fs::path m_group;
    fs::path m_state;
    std::string m_frozen;
    std::string m_thawed;
};

// A new open waits for good behind a process of the user's that holds the
// dictionary and cannot go on (measured: an attached window's searches and
// an open while another live process has the file go past it). A window
// whose open has not ended within the bound gives it up, says it cannot
// open the dictionary and closes; SIGTERM ends it at any moment meanwhile;
// once the holder goes on, everything works.
TEST(ProcessHazards, AWindowWhoseOpenWaitsGivesItUpWithinTheBound)
{
    Freezer freezer;
    if (!freezer.available())
        GTEST_SKIP() << "a control group freezer is needed (run the tests as root)";
    ProgramCopy program;
    const std::string dictionary = program.dictionary.string();
    ChildProcess held(companion(program, dictionary, "a"));
    freezer.add(held.pid());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!isAttached(held.pid()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    freezer.freeze();

    const auto started = std::chrono::steady_clock::now();
    ChildProcess giving(window(program, {"show"}, "starting"));
    ASSERT_TRUE(giving.waitForLine("event: message: ", 20s)) << giving.peek().text();
    const double messageSeconds = secondsSince(started);
    const ChildResult starting = giving.wait(20s);
    const double endSeconds = secondsSince(started);
    figure("window whose open waits behind a frozen companion: message after "
           + std::to_string(messageSeconds) + " s, exit " + std::to_string(starting.exitCode) + " after "
           + std::to_string(endSeconds) + " s");
    EXPECT_EQ(starting.exitCode, 0) << starting.text();
    EXPECT_LT(endSeconds, 10) << starting.text();
    EXPECT_EQ(starting.first("event: message: "), "Error: Unable to open file " + dictionary);
    EXPECT_EQ(starting.first("database: "), dictionary + " open=0 closeOnActivate=1");
    EXPECT_EQ(starting.first("visible: "), "0");

    // The companion's own bound: one line naming the dictionary and what
    // may hold it (a frozen process is not seen as stopped).
    const ChildResult waited = runChild(companion(program, dictionary, "time"), 30s);
    figure("companion behind a frozen companion: exit " + std::to_string(waited.exitCode) + " after "
           + std::to_string(waited.seconds) + " s");
    expectCompanionGaveUp(waited, 15,
                          "\"" + dictionary
                              + "\" gave no answer within 12 seconds; another program that has it open "
                                "may be stopped or stuck");

    ChildProcess ending(window(program, {"show"}, "ending"));
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(ending.isRunning()) << ending.peek().text();
    ChildResult ended;
    const double seconds = endsAfter(ending, SIGTERM, ended);
    figure("window whose open waits: ended " + std::to_string(seconds) + " s after SIGTERM");
    EXPECT_EQ(ended.signal, SIGTERM) << ended.text();
    EXPECT_LT(seconds, kEndAfterSignal);

    freezer.thaw();
    EXPECT_EQ(held.wait(30s).exitCode, 0);
    const ChildResult after = program.run("after", {"show", "search", "time"});
    EXPECT_EQ(after.exitCode, 0) << after.text();
    EXPECT_EQ(after.first("status: "), statusLine("time", referenceCount("time")));
    EXPECT_TRUE(readFile(program.folder / "SonorixFREE.html") == referencePage("time"));
}

// The window ends within 2 s of SIGTERM whatever it is doing, and stores
// its placement whenever it was shown.
TEST(ProcessHazards, SigtermEndsTheWindowInEveryState)
{
    ProgramCopy program;
    const std::string dictionary = program.dictionary.string();
    const fs::path never = program.temp.path() / "never";

    // Idle after a search: it closes as by File > Exit.
    {
        ChildProcess idle(window(program, {"show", "search", "time", "wait", never.string()}, "idle"));
        ASSERT_TRUE(idle.waitForLine("shown: time", 120s)) << idle.peek().text();
        fs::remove(program.settings);
        ChildResult ended;
        const double seconds = endsAfter(idle, SIGTERM, ended);
        figure("idle window: ended " + std::to_string(seconds) + " s after SIGTERM");
        EXPECT_EQ(ended.exitCode, 0) << ended.text();
        EXPECT_LT(seconds, kEndAfterSignal);
        EXPECT_NE(readFile(program.settings).find("Maximized=0"), std::string::npos)
            << "placement not stored: " << readFile(program.settings);
    }

    // Held inside the engine: its closing waits for a stopped companion
    // that holds the dictionary. One window gets SIGTERM, one File > Exit.
    {
        const fs::path exit = program.temp.path() / "exit";
        ChildProcess holding(window(program, {"show", "search", "time", "wait", never.string()}, "held"));
        ChildProcess exiting(
            window(program, {"show", "search", "time", "wait", exit.string(), "close"}, "exiting"));
        ASSERT_TRUE(holding.waitForLine("shown: time", 120s)) << holding.peek().text();
        ASSERT_TRUE(exiting.waitForLine("shown: time", 120s)) << exiting.peek().text();
        ChildProcess stoppedCompanion(companion(program, dictionary, "a"));
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!isAttached(stoppedCompanion.pid()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        stoppedCompanion.kill(SIGSTOP);
        fs::remove(program.settings);
        ChildResult ended;
        const double seconds = endsAfter(holding, SIGTERM, ended);
        figure("window whose close meets a stopped companion: ended " + std::to_string(seconds)
               + " s after SIGTERM (" + (ended.signal ? "by the signal" : "by itself") + ")");
        EXPECT_LT(seconds, kEndAfterSignal);
        EXPECT_TRUE(ended.exitCode == 0 || ended.signal == SIGTERM) << ended.text();
        EXPECT_NE(readFile(program.settings).find("Maximized=0"), std::string::npos)
            << "placement not stored: " << readFile(program.settings);
        const auto asked = std::chrono::steady_clock::now();
        writeFile(exit, "");
        const ChildResult exited = exiting.wait(20s);
        const double exitSeconds = secondsSince(asked);
        figure("window told to Exit while a companion is stopped: exit " + std::to_string(exited.exitCode)
               + " after " + std::to_string(exitSeconds) + " s");
        EXPECT_EQ(exited.exitCode, 0) << exited.text();
        EXPECT_LT(exitSeconds, kEndAfterSignal);
        stoppedCompanion.kill(SIGCONT);
        EXPECT_EQ(stoppedCompanion.wait(30s).exitCode, 0);
    }

    // Waiting for a server that never answers, before the window is shown.
    {
        SilentServer server;
        writeFile(program.settings, "[Settings]\nDatabaseName=" + server.databaseName() + "\n");
        ChildProcess connecting(window(program, {"show", "close"}, "connecting"));
        std::this_thread::sleep_for(2s);
        ASSERT_TRUE(connecting.isRunning()) << connecting.peek().text();
        ChildResult ended;
        const double seconds = endsAfter(connecting, SIGTERM, ended);
        figure("window waiting for a silent server: ended " + std::to_string(seconds) + " s after SIGTERM");
        EXPECT_EQ(ended.signal, SIGTERM) << ended.text();
        EXPECT_LT(seconds, kEndAfterSignal);
    }
}

TEST(ProcessHazards, ASilentServerIsGivenUpOnceWithinTheTimeout)
{
    ProgramCopy program;
    SilentServer server;

    const ChildResult alone = runChild(companion(program, server.databaseName(), "time"), 60s);
    figure("companion on a silent server: exit " + std::to_string(alone.exitCode) + " after "
           + std::to_string(alone.seconds) + " s");
    expectCompanionGaveUp(alone, 15, server.databaseName());

    // The window: the message once the timeout has passed, no second try
    // by the later start-up steps or the shutdown, closed at once.
    writeFile(program.settings, "[Settings]\nDatabaseName=" + server.databaseName() + "\n");
    const ChildResult shown = program.run("window", {"show"}, nullptr, 60s);
    figure("window on a silent server: done after " + std::to_string(shown.seconds) + " s");
    EXPECT_EQ(shown.exitCode, 0) << shown.text();
    EXPECT_LT(shown.seconds, 18) << shown.text();
    EXPECT_EQ(shown.first("event: message: "), "Error: Unable to open file " + server.databaseName());
    EXPECT_EQ(shown.first("visible: "), "0");
}

TEST(ProcessHazards, DictionaryOverwrittenInPlaceIsReportedOnceAndExitEndsAtOnce)
{
    ProgramCopy program;
    // The dictionary as it was before the window's own transactions: the
    // engine then finds the file's transaction counters behind its own.
    const std::string before = readFile(program.dictionary);

    const fs::path replaced = program.temp.path() / "replaced";
    ChildProcess open(window(program,
                             {"show", "search", "time", "touch", (program.temp.path() / "searched").string(),
                              "wait", replaced.string(), "search", "day", "search", "cat", "close"},
                             "overwritten"));
    ASSERT_TRUE(waitForFile(program.temp.path() / "searched", 120s)) << open.peek().text();
    {
        // In place: the same file, truncated and written again.
        std::ofstream out(program.dictionary, std::ios::binary | std::ios::trunc);
        out << before;
    }
    writeFile(replaced, "");
    ASSERT_TRUE(open.waitForLine("done", 60s)) << open.peek().text();
    const auto done = std::chrono::steady_clock::now();
    const ChildResult result = open.wait(20s);
    const double exitSeconds = secondsSince(done);
    figure("window after its dictionary was overwritten: exit " + std::to_string(result.exitCode) + ", "
           + std::to_string(exitSeconds) + " s from Exit to the end");
    EXPECT_EQ(result.exitCode, 0) << result.text();
    EXPECT_LT(exitSeconds, 3.0) << result.text();
    // One box, with the engine's message and what to do.
    EXPECT_EQ(result.linesStarting("event: error: ").size(), 1u) << result.text();
    const std::string advice = "damaged or was changed while in use";
    const auto box = result.text().find(advice);
    EXPECT_NE(box, std::string::npos) << result.text();
    // The later search says so in the status bar only.
    const auto statuses = result.linesStarting("status: ");
    ASSERT_EQ(statuses.size(), 3u) << result.text();
    EXPECT_NE(statuses.back().find(advice), std::string::npos) << result.text();
}

TEST(ProcessHazards, CtrlCEndsTheCompanionInMidSearch)
{
    ProgramCopy program;
    int interrupted = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        ChildProcess searching(companion(program, program.dictionary.string(), "a"));
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!isAttached(searching.pid()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ChildResult ended;
        const double seconds = endsAfter(searching, SIGINT, ended);
        // It may have finished first; one that did not ends by the signal.
        if (ended.exitCode != 0) {
            EXPECT_EQ(ended.signal, SIGINT) << ended.errors;
            EXPECT_LT(seconds, kEndAfterSignal);
            ++interrupted;
        }
    }
    figure("companion searching: " + std::to_string(interrupted) + " of 5 interrupted by SIGINT");
    EXPECT_GT(interrupted, 0);
    EXPECT_EQ(runChild(companion(program, program.dictionary.string(), "time"), 60s).exitCode, 0);
}

TEST(ProcessHazards, CompanionOutputThatCannotBeWrittenIsExit2)
{
    ProgramCopy program;
    const std::string dictionary = program.dictionary.string();
    const struct {
        const char* name;
        std::vector<std::string> command;
        const char* reason;
    } cases[] = {
        {"full device", {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"}, "No space left on device"},
        {"closed output", {"/bin/sh", "-c", "exec \"$0\" \"$@\" >&-"}, "standard output is closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildLaunch launch = companion(program, dictionary, "time");
        std::vector<std::string> command = c.command;
        command.insert(command.end(), launch.command.begin(), launch.command.end());
        launch.command = command;
        const ChildResult result = runChild(launch, 60s);
        EXPECT_EQ(result.exitCode, 2) << result.errors;
        EXPECT_EQ(result.errors, std::string("sonorix-rhyme: cannot write the output: ") + c.reason + "\n");
    }
    // The dictionary was not written to through a reused descriptor.
    const ChildResult after = runChild(companion(program, dictionary, "time"), 60s);
    EXPECT_EQ(after.exitCode, 0) << after.errors;
}

}  // namespace
