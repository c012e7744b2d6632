/*
 * Describes how to launch a test's windows and companions, both on the home that homeOf sets, and
 * tells from outside whether one is attached.
 */
#include "hazard_processes.h"

#include <fstream>
#include <iostream>

namespace sonorix::testing {

const std::string& companionProgram()
{
    // Initialised once, even when two threads launch companions at the same moment.
    static const std::string program = std::string(SONORIX_PROGRAM_DIR) + "/sonorix-rhyme";
    return program;
}

void figure(const std::string& text)
{
    std::cout << "figure: " << text << std::endl;
}

ChildEnvironment homeOf(const ProgramCopy& program)
{
    return freshProgramEnvironment(
        {{"HOME", program.home.string()}, {"XDG_DATA_HOME", (program.home / "share").string()}});
}

ChildLaunch companion(const ProgramCopy& program, const std::string& database, const std::string& word)
{
    return {.command = {companionProgram(), "--db", database, word},
            .environment = homeOf(program),
            .separateErrors = true};
}

ChildLaunch window(const ProgramCopy& program, const std::vector<std::string>& actions,
                   const std::string& name)
{
    // Windows running at the same time need different names, or they share one output file.
    return {.command = program.probe(actions),
            .environment = homeOf(program),
            .outputFile = program.output(name)};
}

bool isAttached(pid_t pid)
{
    // For a process that has ended no line can be read, so the result is false, as for one not yet
    // attached.
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("fb_lock_") != std::string::npos)
            return true;
    return false;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    // Unaffected by changes to the system time; 1500 ms gives 1.5.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace sonorix::testing
