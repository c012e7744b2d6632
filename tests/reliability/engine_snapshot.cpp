#include "engine_snapshot.h"

#include "platform/process_stat.h"
#include "tests/kit/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace sonorix::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The engine's lock tables `pid` has mapped ("fb_lock_<id>" in the lock folder).
std::set<std::string> lockTablesOf(pid_t pid)
{
    std::set<std::string> tables;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path != std::string::npos && line.find("/fb_lock_", path) != std::string::npos)
            tables.insert(line.substr(path));
    }
    return tables;
}

bool hasOpen(pid_t pid, const struct stat& file)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        struct stat opened {};
        if (::stat(entry.path().c_str(), &opened) == 0 && opened.st_dev == file.st_dev
            && opened.st_ino == file.st_ino)
            return true;
    }
    return false;
}

std::string commandOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The threads of a backtrace listing that are in the engine or in our
// code: a window has dozens more of the page renderer's.
std::string engineThreads(const std::string& listing)
{
    std::string kept;
    std::string thread;
    const auto keep = [&] {
        for (const char* mark : {"libEngine", "libfbclient", "sonorix::"})
            if (thread.find(mark) != std::string::npos) {
                kept += thread;
                break;
            }
        thread.clear();
    };
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = std::min(listing.find('\n', start), listing.size());
        const std::string line = listing.substr(start, end - start + 1);
        if (line.starts_with("Thread "))
            keep();
        if (line.starts_with("Thread ") || line.starts_with("#"))
            thread += line;
        start = end + 1;
    }
    keep();
    return kept.empty() ? listing : kept;
}

// The output of `command`, less the lines that say nothing about the
// processes ("[New LWP ...]", blank lines), through `filter` when given.
std::string run(std::vector<std::string> command, std::chrono::milliseconds limit,
                std::string (*filter)(const std::string&) = nullptr)
{
    const ChildResult result = runChild({.command = std::move(command)}, limit);
    std::string text;
    for (const std::string& line : result.lines())
        if (!line.empty() && !line.starts_with("[New LWP") && !line.starts_with("[Thread debugging")
            && !line.starts_with("Using host libthread_db"))
            text += line + "\n";
    if (filter != nullptr)
        text = filter(text);
    if (result.timedOut)
        text += "(no answer within " + std::to_string(limit.count() / 1000) + " s)\n";
    return text;
}

// CPU time (clock ticks) of every thread of `pids`, by thread.
std::map<pid_t, long> cpuTimes(const std::vector<pid_t>& pids)
{
    std::map<pid_t, long> times;
    for (const pid_t pid : pids) {
        std::error_code error;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
            const auto stat = readProcessStat(AT_FDCWD, (task.path() / "stat").c_str());
            if (!stat)
                continue;
            times[std::stoi(task.path().filename().string())] = stat->userTicks + stat->systemTicks;
        }
    }
    return times;
}

// The threads of `pid` that used CPU between the two looks (a thread that
// loops forever shows here with about all of the time).
std::string busyThreads(pid_t pid, const std::map<pid_t, long>& before, const std::map<pid_t, long>& after)
{
    std::string text;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        const pid_t thread = std::stoi(task.path().filename().string());
        const auto first = before.find(thread);
        const auto second = after.find(thread);
        if (first == before.end() || second == after.end() || second->second == first->second)
            continue;
        text += "thread " + std::to_string(thread) + " used "
                + std::to_string((second->second - first->second) / tick) + " s of CPU in 0.5 s\n";
    }
    return text;
}

// Where the engine's library lies in `pid`, to turn its frames into
// offsets of the library file.
std::string engineAddress(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libEngine") != std::string::npos)
            return "engine library at 0x" + line.substr(0, line.find('-')) + "\n";
    return "";
}

// The mutex every process takes to use the lock table: the engine keeps
// it at the start of the table's file (its processes map that page on its
// own, and every waiter for the table waits at offset 16 of it). Who holds
// it, by the C library's layout of a mutex: the futex word (the holder's
// thread id, 0x80000000 with waiters, 0x40000000 when the holder died),
// the owner and the kind; and whether that thread still lives.
std::string lockTableMutex(const std::string& table)
{
    const int descriptor = ::open(table.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return "";
    std::uint32_t words[6]{};
    const bool read = ::pread(descriptor, words, sizeof words, 16) == static_cast<ssize_t>(sizeof words);
    ::close(descriptor);
    if (!read)
        return "";
    char text[160];
    const pid_t holder = static_cast<pid_t>(words[0] & 0x3fffffff);
    std::snprintf(text, sizeof text, "lock table mutex: word 0x%08x, owner %u, kind %u; thread %d ", words[0],
                  words[2], words[4], holder);
    std::string line = text;
    std::ifstream status("/proc/" + std::to_string(holder) + "/status");
    std::string tgid = "gone";
    for (std::string entry; std::getline(status, entry);)
        if (entry.starts_with("Tgid:"))
            tgid = "of process " + entry.substr(entry.find_first_not_of(" \t", 5));
    return line + (holder == 0 ? "(none)" : tgid) + "\n";
}

}  // namespace

std::string engineSnapshot(pid_t waiter, const fs::path& dictionary)
{
    // The waiter is held still meanwhile, also while another snapshot
    // runs: its own time limit must not end it before it has been looked
    // at (time stopped does not count there).
    ::kill(waiter, SIGSTOP);
    // One debugger at a time can attach to a process.
    static std::mutex one;
    const std::lock_guard lock(one);
    struct stat file {};
    const bool known = ::stat(dictionary.c_str(), &file) == 0;
    std::set<std::string> tables = lockTablesOf(waiter);
    std::vector<pid_t> sharing;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(name);
        const auto mapped = lockTablesOf(pid);
        bool shares = pid == waiter || (known && hasOpen(pid, file));
        for (const std::string& table : mapped)
            shares = shares || tables.contains(table);
        if (!shares)
            continue;
        sharing.push_back(pid);
        tables.insert(mapped.begin(), mapped.end());
    }

    std::string text = "--- engine snapshot: process " + std::to_string(waiter) + " waits on "
                       + dictionary.string() + "\n";
    const auto before = cpuTimes(sharing);
    std::this_thread::sleep_for(500ms);
    const auto after = cpuTimes(sharing);
    for (const pid_t pid : sharing) {
        text += "--- process " + std::to_string(pid) + " (" + commandOf(pid) + ")"
                + (pid == waiter ? ", the one that waits" : "") + "\n";
        text += busyThreads(pid, before, after) + engineAddress(pid);
        text += run({"gdb", "-p", std::to_string(pid), "-batch", "-nx", "-ex", "set pagination off", "-ex",
                     "thread apply all bt 40"},
                    20s, engineThreads);
    }
    for (const std::string& table : tables) {
        text += "--- lock table " + table + "\n" + lockTableMutex(table);
        // The owners, what each waits for, and the locks someone waits on.
        text += run({"fb_lock_print", "-o", "-w", "-f", table}, 15s);
        text += run({"fb_lock_print", "-l", "-n", "-f", table}, 15s);
    }
    ::kill(waiter, SIGCONT);
    return text + "--- end of the engine snapshot\n";
}

}  // namespace sonorix::testing
