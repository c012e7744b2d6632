#pragma once

// Starting another program as a real child process for tests: the parent's
// environment with some variables changed, standard input from /dev/null,
// standard output and error into one file; and waiting for it with a time
// limit.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sonorix::testing {

// The parent's environment with `changes` applied: a variable given with a
// value is set to it, one given with an empty value is removed.
inline std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('='))))
            variables.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            variables.push_back(name + "=" + value);
    return variables;
}

// Spawns `command` (looked up on PATH) and returns its pid, or -1. With
// `ownProcessGroup` the child leads a process group of its own, so a kill
// of the group takes its helpers along.
inline pid_t spawnChild(const std::vector<std::string>& command, const std::filesystem::path& outputFile,
                        const std::map<std::string, std::string>& environment, bool ownProcessGroup)
{
    std::vector<std::string> variables = childEnvironment(environment);
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownProcessGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// How a waited-for child ended.
struct ChildExit {
    int exitCode = -1;      // -1 when it did not exit by itself
    bool timedOut = false;  // killed for running past the limit
};

// Waits at most `limit` for the child `pid` and reaps it. One still running
// then is killed with SIGKILL, with its whole process group when
// `killGroup` (see spawnChild's `ownProcessGroup`).
inline ChildExit waitForChild(pid_t pid, std::chrono::milliseconds limit, bool killGroup)
{
    ChildExit result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return result;
        }
        if (done < 0)
            return result;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(killGroup ? -pid : pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.timedOut = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace sonorix::testing
