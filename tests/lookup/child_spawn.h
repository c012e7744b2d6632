#pragma once

// Starting another program as a real child process for tests: the parent's
// environment with some variables changed, standard input from /dev/null,
// standard output and error into one file.

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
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

}  // namespace sonorix::testing
