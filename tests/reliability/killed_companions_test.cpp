// Companions killed in the middle of their work while a window and other
// companions use the same dictionary: at random moments, many times over,
// and at the one moment that used to freeze everyone after (a companion
// killed while it wakes another process inside the engine). Afterwards
// every process answers within the bounded wait. Each case prints its
// figures ("figure: ...") for the record.

#include "engine_snapshot.h"
#include "hazard_processes.h"
#include "program_copy.h"

#include "tests/kit/child_process.h"
#include "tests/kit/files.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace sonorix::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A process still waiting this long after it started (the lock timeout
// and a second) waits for something the lock timeout does not cover: the
// test then shows what it waits on.
constexpr auto kSnapshotAfter = 6s;

// The end of the engine's own log in the program's home (it notes there
// what it found wrong, a bugcheck or a lock table it gave up on).
std::string engineLog(const ProgramCopy& program)
{
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(program.home, error))
        if (entry.path().filename() == "firebird.log") {
            const std::string text = readFile(entry.path());
            return "--- " + entry.path().string() + " (end)\n"
                   + text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
        }
    return "";
}

TEST(ProcessHazards, CompanionsKilledInMidSearchFreezeNoOne)
{
    ProgramCopy program;
    const std::string dictionary = program.dictionary.string();
    ChildProcess looping(window(program, {"loop", "a", "time", "day"}, "looping"));
    ASSERT_TRUE(looping.waitForLine("searched 2", 120s)) << looping.peek().text();

    // Two streams: each starts a companion on a long search, kills it at a
    // random moment of its run, then asks a fresh one, which must answer.
    // SONORIX_KILLS_PER_STREAM raises the count for a hunt.
    const char* kills = std::getenv("SONORIX_KILLS_PER_STREAM");
    const int kKillsPerStream = kills != nullptr && std::atoi(kills) > 0 ? std::atoi(kills) : 150;
    std::atomic<int> survived{0};
    std::atomic<long> longestMs{0};
    std::atomic<bool> frozen{false};
    std::string frozenOutput;
    std::mutex frozenMutex;
    const auto stream = [&](unsigned seed) {
        std::minstd_rand random(seed);
        for (int kill = 0; kill < kKillsPerStream && !frozen; ++kill) {
            ChildProcess doomed(companion(program, dictionary, random() % 2 ? "a" : "day"));
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 200));
            doomed.kill(SIGKILL);
            doomed.wait(10s);
            ChildProcess asking(companion(program, dictionary, "time"));
            const auto started = std::chrono::steady_clock::now();
            while (asking.isRunning() && std::chrono::steady_clock::now() - started < kSnapshotAfter)
                std::this_thread::sleep_for(1ms);
            const std::string snapshot = asking.isRunning() ? engineSnapshot(asking.pid(), dictionary) : "";
            const ChildResult next = asking.wait(kBoundedWait);
            if (next.timedOut || next.exitCode != 0) {
                const std::lock_guard lock(frozenMutex);
                frozenOutput = "exit " + std::to_string(next.exitCode) + ", signal "
                               + std::to_string(next.signal) + (next.timedOut ? ", killed for the limit" : "")
                               + ", after " + std::to_string(next.seconds) + " s\n" + next.output
                               + next.errors + snapshot + engineLog(program);
                frozen = true;
                return;
            }
            longestMs = std::max<long>(longestMs, static_cast<long>(next.seconds * 1000));
            ++survived;
        }
    };
    std::thread first(stream, 1u);
    std::thread second(stream, 2u);
    first.join();
    second.join();
    figure("kills survived: " + std::to_string(survived.load()) + " of " + std::to_string(2 * kKillsPerStream)
           + ", longest answer after a kill: " + std::to_string(longestMs.load()) + " ms");
    ASSERT_FALSE(frozen) << "a companion gave no answer after " << survived << " kills: " << frozenOutput;

    // The window searched on through the storm and still does (one search
    // of "a" takes seconds on a loaded machine).
    const std::string before = looping.peek().lines().back();
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    while (looping.peek().lines().back() == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_NE(looping.peek().lines().back(), before) << "the looping window stopped searching";
    EXPECT_TRUE(looping.isRunning());
    looping.kill(SIGKILL);
    looping.wait(10s);

    // Pages and counts as on a dictionary nobody killed anything on.
    const ChildResult after = program.run("after", {"search", "time", "search", "day"});
    EXPECT_EQ(after.exitCode, 0) << after.text();
    EXPECT_EQ(after.linesStarting("status: "),
              (std::vector<std::string>{statusLine("time", referenceCount("time")),
                                        statusLine("day", referenceCount("day"))}));
    EXPECT_TRUE(readFile(program.folder / "SonorixFREE.html") == referencePage("day"));
}

// Runs the program under the debugger until it sends its HIT-th wake-up to
// another process through memory in the engine's lock table (a futex wake
// there), and kills it at that call: the wake-up is counted and not sent.
// Prints "killed at wake-up <n>", or "ended after <n> wake-ups".
constexpr const char* kKillAtWakeUp = R"(import gdb, os, signal
gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("break main")
gdb.execute("run")
pid = gdb.selected_inferior().pid
gdb.execute("delete")
gdb.execute("catch syscall futex")
target = int(os.environ["HIT"])
def in_lock_table(address):
    with open("/proc/%d/maps" % pid) as maps:
        for line in maps:
            fields = line.split()
            low, high = (int(x, 16) for x in fields[0].split("-"))
            if low <= address < high:
                return len(fields) > 5 and "/fb_lock_" in fields[5]
    return False
hits = 0
try:
    while True:
        gdb.execute("continue", to_string=True)
        if int(gdb.parse_and_eval("$rax")) != -38:
            continue  # the return from a call, not the call
        operation = int(gdb.parse_and_eval("$rsi"))
        if operation & 0x7f != 1 or operation & 128:
            continue  # not a wake of memory shared between processes
        if in_lock_table(int(gdb.parse_and_eval("$rdi"))):
            hits += 1
            if hits >= target:
                print("killed at wake-up %d" % hits)
                os.kill(pid, signal.SIGKILL)
                break
except gdb.error:
    print("ended after %d wake-ups" % hits)
)";

// A companion killed while it wakes the window inside the engine (asking
// it to give up a lock the companion needs) must not leave the window deaf
// to the next request: the companion after it answers within the bound.
TEST(ProcessHazards, ACompanionKilledAsItWakesAnotherProcessFreezesNoOne)
{
    ProgramCopy program;
    const std::string dictionary = program.dictionary.string();
    const fs::path script = program.temp.path() / "kill_at_wake_up.py";
    writeFile(script, kKillAtWakeUp);
    ChildProcess looping(window(program, {"loop", "a", "time", "day"}, "looping"));
    ASSERT_TRUE(looping.waitForLine("searched 2", 120s)) << looping.peek().text();

    int killed = 0;
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE("wake-up " + std::to_string(hit));
        ChildLaunch debugged = companion(program, dictionary, "a");
        debugged.command.insert(debugged.command.begin(),
                                {"gdb", "-batch", "-nx", "-x", script.string(), "--args"});
        debugged.environment["HIT"] = std::to_string(hit);
        const ChildResult run = runChild(debugged, 120s);
        const bool killedThere = run.output.find("killed at wake-up") != std::string::npos;
        ASSERT_TRUE(killedThere || run.output.find("ended after") != std::string::npos)
            << "gdb with Python is needed (scripts/install-deps.sh): " << run.output << run.errors;
        if (!killedThere)
            break;  // it sent fewer wake-ups
        ++killed;
        const ChildResult next = runChild(companion(program, dictionary, "time"), kBoundedWait);
        figure("companion after one killed at its wake-up " + std::to_string(hit) + ": exit "
               + std::to_string(next.exitCode) + " after " + std::to_string(next.seconds) + " s");
        EXPECT_EQ(next.exitCode, 0) << next.errors;
        EXPECT_NE(next.output.find("Rhymes for \"time\""), std::string::npos) << next.output;
    }
    EXPECT_GT(killed, 0) << "the companion sent the window no wake-up";
    EXPECT_TRUE(looping.isRunning());
}

}  // namespace
