// Where a cold call of the companion spends its time: the companion's own
// steps, each timed, in a fresh process every run (the engine starts anew,
// as it does for every call of sonorix-rhyme), with the companion's memo of
// missing libraries. Prints the median of each step over the runs.
//
//   build/release/bench/cold_call_phases [--runs 31] [--db FILE] WORD...
//
// Steps: the engine's folders and configuration, the attach (the engine's
// start with its plug-ins, character sets and Unicode library, then the
// attach itself), the scratch table check, each search (the first one
// prepares the statements and reads cold pages), the release and detach.
// The process start before main() and the exit after it are outside.

#include "engine/engine_environment.h"
#include "engine/stopped_holder.h"
#include "lookup/dictionary_session.h"
#include "platform/program_files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// One run in this process: "<step>\t<ms>" lines on standard output.
int runOnce(const std::string& database, const std::vector<std::string>& words)
{
    auto last = Clock::now();
    auto step = [&last](const std::string& name) {
        const auto now = Clock::now();
        std::printf("%s\t%.3f\n", name.c_str(),
                    std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    };
    sonorix::prepareEngineEnvironment();
    step("engine folders and configuration");
    sonorix::DictionarySession session;
    step("session (collator)");
    // The attach makes the same look again; this one only times it.
    sonorix::findStoppedHolder(database);
    step("stopped holder look");
    session.attach(database);
    step("attach (engine start + attach)");
    session.prepareScratchTable();
    step("scratch table check");
    sonorix::PageSettings page;
    page.resultPagePath = (std::filesystem::temp_directory_path()
                           / ("sonorix-cold-" + std::to_string(::getpid()) + ".html"))
                              .string();
    page.styleSheetName = sonorix::kStyleSheetFileName;
    for (std::size_t i = 0; i < words.size(); ++i) {
        session.search(words[i], page);
        step("search " + std::to_string(i + 1) + " \"" + words[i] + "\"");
    }
    session.release();
    step("release and detach");
    std::filesystem::remove(page.resultPagePath);
    return 0;
}

std::string runChild(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    if (!failed) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return output;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 31;
    bool once = false;
    std::string database = SONORIX_BENCH_DEFAULT_DB;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--db" && i + 1 < argc)
            database = argv[++i];
        else if (arg == "--once")
            once = true;
        else
            words.push_back(arg);
    }
    if (words.empty())
        words = {"time"};
    try {
        if (once)
            return runOnce(database, words);
    } catch (const std::exception& e) {
        std::cerr << "cold_call_phases: " << e.what() << "\n";
        return 1;
    }

    std::vector<std::string> childArguments{argv[0], "--once", "--db", database};
    childArguments.insert(childArguments.end(), words.begin(), words.end());
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    for (int run = 0; run < runs; ++run) {
        std::istringstream lines(runChild(childArguments));
        for (std::string line; std::getline(lines, line);) {
            const auto tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            const std::string name = line.substr(0, tab);
            if (!times.count(name))
                order.push_back(name);
            times[name].push_back(std::stod(line.substr(tab + 1)));
        }
    }
    double total = 0;
    std::printf("median of %d fresh processes, ms\n", runs);
    for (const auto& name : order) {
        auto& values = times[name];
        std::sort(values.begin(), values.end());
        const double median = values[values.size() / 2];
        total += median;
        std::printf("  %-36s %7.2f\n", name.c_str(), median);
    }
    std::printf("  %-36s %7.2f\n", "sum of the medians", total);
    return 0;
}
