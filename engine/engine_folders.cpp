/*
 * Picks the folder for the engine's files by trying candidates in order and returning the first
 * that belongs to the user and has room. currentEngineUser() gathers the user id, environment,
 * account home and free-space function; engineUserFolder() works from those, creating folders as
 * it goes, and falls back to the temporary folder.
 */
#include "engine/engine_folders.h"

#include "platform/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

// Follows links, so a cache folder that is a link to a folder of the user's own counts.
bool isOwnedFolder(const fs::path& folder, uid_t uid)
{
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
}

// A folder in the shared temporary folder is trusted only when it is a real
// folder (not a link someone else planted), ours, and closed to others.
bool isPrivateFolder(const fs::path& folder, uid_t uid)
{
    // Only write permission for group or others rules a folder out here: mode 0755 passes, 0775
    // does not.
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid
           && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool hasRoom(const EngineUser& user, const fs::path& folder, std::vector<fs::path>* tooFull)
{
    if (!user.freeSpace || user.freeSpace(folder) >= kEngineFolderRoom)
        return true;
    if (tooFull)
        tooFull->push_back(folder);
    return false;
}

}  // namespace

std::uintmax_t freeSpaceOf(const fs::path& folder)
{
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return 0;
    // Blocks open to ordinary users, in units of f_frsize: 2,048 blocks of 4,096 bytes are 8 MB,
    // just enough for kEngineFolderRoom. The 0 returned on failure makes hasRoom() pass the folder
    // over.
    return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

bool ensureOwnedFolder(const fs::path& folder, uid_t uid)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // Something that existed already may be a file or another user's folder, so the result is
    // checked either way.
    return isOwnedFolder(folder, uid);
}

EngineUser currentEngineUser()
{
    EngineUser user;
    user.uid = ::geteuid();
    user.environment = [](const char* name) -> const char* { return std::getenv(name); };
    user.freeSpace = freeSpaceOf;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // An account without an entry also returns 0 but leaves `found` null; accountHome then stays
    // empty and engineUserFolder() skips it.
    if (::getpwuid_r(user.uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        user.accountHome = found->pw_dir;
    return user;
}

std::optional<fs::path> engineUserFolder(const EngineUser& user, std::vector<fs::path>* tooFull)
{
    std::vector<fs::path> cacheFolders = userBaseFolders(UserFolder::Cache, user.environment);
    if (user.accountHome.is_absolute())
        cacheFolders.push_back(user.accountHome.lexically_normal() / ".cache");

    for (const fs::path& cache : cacheFolders) {
        // Only create the cache folder itself inside a folder of the user's.
        if (!isOwnedFolder(cache, user.uid)
            && !(isOwnedFolder(cache.parent_path(), user.uid) && ensureOwnedFolder(cache, user.uid)))
            continue;
        const fs::path folder = cache / "sonorix";
        // The folder is made before its space is measured, so one passed over as too full stays
        // behind, empty if new.
        if (ensureOwnedFolder(folder, user.uid) && hasRoom(user, folder, tooFull))
            return folder;
    }

    const fs::path fallback = user.temporaryFolder / ("sonorix-" + std::to_string(user.uid));
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (isPrivateFolder(fallback, user.uid) && hasRoom(user, fallback, tooFull))
        return fallback;
    return std::nullopt;
}

}  // namespace sonorix
