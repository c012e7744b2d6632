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

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace sonorix {

// What the folder choice depends on, gathered once so it can be tested.
struct EngineUser {
    uid_t uid = 0;
    // Reads an environment variable; nullptr when it is not set.
    EnvironmentReader environment;
    // The home folder of the user's account (empty when unknown).
    std::filesystem::path accountHome;
    std::filesystem::path temporaryFolder = "/tmp";
    // Free bytes in a folder; none: every folder counts as roomy.
    std::function<std::uintmax_t(const std::filesystem::path&)> freeSpace;
};

// The room the engine's files need in its folder: its lock table and
// monitoring area (1 MB each, mapped into memory and filled as it runs),
// the character-set module when it must be copied, and a margin. The engine
// dies of SIGBUS when a mapped page finds the disk full, so a folder with
// less is passed over.
inline constexpr std::uintmax_t kEngineFolderRoom = 8u << 20;

// Free bytes in the file system of `folder` (0 when unknown).
std::uintmax_t freeSpaceOf(const std::filesystem::path& folder);

// The calling process's effective user, environment and account home.
EngineUser currentEngineUser();

// "sonorix" under the user's cache folder: $XDG_CACHE_HOME, else
// $HOME/.cache, else .cache in the account's home; a candidate counts only
// when it is a folder of the user's own (or can be made in one). The last
// resort is "sonorix-<uid>" in the temporary folder. Folders are made with
// mode 0700 when missing. A candidate with less than kEngineFolderRoom free
// is passed over and added to `tooFull`. Empty when the user has no such
// folder.
std::optional<std::filesystem::path> engineUserFolder(const EngineUser& user,
                                                      std::vector<std::filesystem::path>* tooFull = nullptr);

// Makes `folder` (mode 0700) if it is missing, in a parent that must exist.
// True when it then is a folder owned by `uid`.
bool ensureOwnedFolder(const std::filesystem::path& folder, uid_t uid);

}  // namespace sonorix
