#pragma once

// The folder where the embedded database engine keeps one user's files: its
// configuration root and its lock folder. Every process of a user picks the
// same folder, so all of them share one lock folder, and no process ever
// creates a file in a folder that belongs to someone else (a process running
// as root with a normal user's HOME must not leave root's files there, or
// that user is locked out afterwards).
//
// The cache folder, not $XDG_RUNTIME_DIR: that one exists only during a
// login session, is emptied at log-out under programs that still run, and is
// missing for processes started outside a session, which would then pick
// another lock folder than the user's other processes.

#include "platform/user_folders.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace sonorix {

// What the folder choice depends on, gathered once so it can be tested.
struct EngineUser {
    uid_t uid = 0;
    // Reads an environment variable; nullptr when it is not set.
    EnvironmentReader environment;
    // The home folder of the user's account (empty when unknown).
    std::filesystem::path accountHome;
    std::filesystem::path temporaryFolder = "/tmp";
};

// The calling process's effective user, environment and account home.
EngineUser currentEngineUser();

// "sonorix" under the user's cache folder: $XDG_CACHE_HOME, else
// $HOME/.cache, else .cache in the account's home; a candidate counts only
// when it is a folder of the user's own (or can be made in one). The last
// resort is "sonorix-<uid>" in the temporary folder. Folders are made with
// mode 0700 when missing. Empty when the user has no such folder.
std::optional<std::filesystem::path> engineUserFolder(const EngineUser& user);

// Makes `folder` (mode 0700) if it is missing, in a parent that must exist.
// True when it then is a folder owned by `uid`.
bool ensureOwnedFolder(const std::filesystem::path& folder, uid_t uid);

}  // namespace sonorix
