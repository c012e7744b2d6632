/*
 * Works out the user's base folders from environment variables and, outside Windows, creates
 * folders below them that other users cannot write to. The lookups run from userBaseFolders
 * through userBaseFolder to userProgramFolder, and an empty path means that no base was found.
 * ensurePrivateFolder picks a base for a folder, then walks down from it, making and checking one
 * level at a time; a failure throws Error with the folder's name.
 */
#include "platform/user_folders.h"

#include "lookup/error.h"
#include "platform/program_files.h"

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

// An unset, empty or relative value counts as absent, and so does an empty reader, so callers get
// an absolute path or nothing.
std::optional<fs::path> absoluteVariable(const EnvironmentReader& environment, const char* name)
{
    const char* value = environment ? environment(name) : nullptr;
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path.lexically_normal();
}

#ifndef _WIN32
std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

// The path without "." or ".." parts and without a trailing separator.
fs::path normalFolder(const fs::path& folder)
{
    // "/a/b/" keeps its trailing separator when normalised and then has no file name; its
    // parent_path is "/a/b". The root has no file name either and is kept as it is.
    fs::path normal = folder.lexically_normal();
    return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

// A group that is the user's own private group (named as the user, no
// members listed): a folder it may write is still closed to others.
bool isPrivateGroup(gid_t group)
{
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    struct passwd user {};
    struct passwd* me = nullptr;
    std::vector<char> userBuffer(16384);
    // A failed lookup, including an entry too big for the buffer, counts as not private, so group
    // write access is then held against the folder.
    return ::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found
           && (found->gr_mem == nullptr || found->gr_mem[0] == nullptr)
           && ::getpwuid_r(::geteuid(), &user, userBuffer.data(), userBuffer.size(), &me) == 0 && me
           && me->pw_gid == group && std::strcmp(me->pw_name, found->gr_name) == 0;
}

bool othersMayWrite(const struct stat& info)
{
    // Mode 0775 passes when the group is the user's private one; mode 0777 is refused whatever the
    // group.
    return (info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !isPrivateGroup(info.st_gid));
}

// Throws unless `folder` is a folder of `uid`'s that others cannot write.
void checkPrivate(const fs::path& folder, uid_t uid, bool followLink)
{
    struct stat info {};
    // stat reports on a link's target and lstat on the link itself, so the link test below can
    // only succeed when followLink is false.
    if ((followLink ? ::stat(folder.c_str(), &info) : ::lstat(folder.c_str(), &info)) != 0)
        throw Error("Cannot use the folder " + quoted(folder) + ": " + std::strerror(errno));
    if (S_ISLNK(info.st_mode))
        throw Error("The folder " + quoted(folder)
                    + " is a symbolic link; the program keeps its files only in folders of your own");
    if (!S_ISDIR(info.st_mode))
        throw Error("Cannot use the folder " + quoted(folder) + ": it is not a folder");
    if (info.st_uid != uid)
        throw Error("The folder " + quoted(folder) + " belongs to another user (user id "
                    + std::to_string(info.st_uid)
                    + "); the program keeps its files only in folders of your own");
    if (othersMayWrite(info))
        throw Error("Other users may write to the folder " + quoted(folder)
                    + "; the program keeps its files only in folders that only you can change"
                      " (chmod go-w fixes it)");
}

void makeFolder(const fs::path& folder)
{
    // EEXIST is accepted for an entry of any kind; whether it is a folder, and whose, is for
    // checkPrivate to judge.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Error("Cannot create the folder " + quoted(folder) + ": " + std::strerror(errno));
}

const std::string& accountHome()
{
    // Looked up once, for the effective user. The string is static, so the pointer that
    // processEnvironment hands out from it stays valid after the call.
    static const std::string home = [] {
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
            && found->pw_dir && found->pw_dir[0] == '/')
            return std::string(found->pw_dir);
        return std::string();
    }();
    return home;
}
#endif

}  // namespace

const char* processEnvironment(const char* name)
{
    const char* value = std::getenv(name);
#ifndef _WIN32
    // An unset or relative HOME gives way to the home folder in the account database, or to null
    // if that has none.
    if (std::strcmp(name, "HOME") == 0 && (value == nullptr || value[0] != '/'))
        return accountHome().empty() ? nullptr : accountHome().c_str();
#endif
    return value;
}

// The order counts, since userBaseFolder takes the first entry. With XDG_CONFIG_HOME=/x and
// HOME=/home/u, Config gives /x and then /home/u/.config.
std::vector<fs::path> userBaseFolders(UserFolder kind, const EnvironmentReader& environment)
{
    std::vector<fs::path> folders;
#ifdef _WIN32
    const char* variable = kind == UserFolder::Cache ? "LOCALAPPDATA" : "APPDATA";
    if (auto folder = absoluteVariable(environment, variable))
        folders.push_back(*folder);
#else
    const char* variable = "XDG_DATA_HOME";
    fs::path underHome = fs::path(".local") / "share";
    if (kind == UserFolder::Config) {
        variable = "XDG_CONFIG_HOME";
        underHome = ".config";
    } else if (kind == UserFolder::Cache) {
        variable = "XDG_CACHE_HOME";
        underHome = ".cache";
    }
    if (auto folder = absoluteVariable(environment, variable))
        folders.push_back(*folder);
    if (auto home = absoluteVariable(environment, "HOME"))
        folders.push_back(*home / underHome);
#endif
    return folders;
}

fs::path userBaseFolder(UserFolder kind, const EnvironmentReader& environment)
{
    auto folders = userBaseFolders(kind, environment);
    return folders.empty() ? fs::path() : folders.front();
}

fs::path userProgramFolder(UserFolder kind, const EnvironmentReader& environment)
{
    const fs::path base = userBaseFolder(kind, environment);
    // An empty base stays empty; appending the names to it would give a path relative to the
    // current folder.
    return base.empty() ? base : base / kMakerFolderName / kProductFolderName;
}

#ifndef _WIN32
void ensurePrivateFolder(const fs::path& base, const fs::path& folder, unsigned uid)
{
    // Compared as text, without touching the disk. Against the base /home/u/.config,
    // /home/u/.config/a/b gives "a/b" and passes, while /home/u/other gives "../other" and is
    // refused.
    const fs::path below = normalFolder(folder).lexically_relative(normalFolder(base));
    if (base.empty() || below.empty() || *below.begin() == "..")
        throw Error("Cannot use the folder " + quoted(folder) + ": it is outside " + quoted(base));
    struct stat info {};
    if (::stat(base.c_str(), &info) != 0) {
        // A fresh account may lack ~/.config or ~/.local/share.
        fs::path level = normalFolder(base);
        // Climbs to the nearest level that exists, which must be the user's own before anything is
        // made in it. If only /home/u exists for /home/u/.local/share, the list holds share and
        // then .local, so it is worked through backwards to make parents first.
        std::vector<fs::path> toMake;
        while (::stat(level.c_str(), &info) != 0 && level != level.parent_path()) {
            toMake.push_back(level);
            level = level.parent_path();
        }
        checkPrivate(level, uid, true);
        for (auto it = toMake.rbegin(); it != toMake.rend(); ++it)
            makeFolder(*it);
    }
    // The base itself may be a symbolic link, for instance to another disk; the levels below it
    // may not.
    checkPrivate(base, uid, true);
    fs::path level = normalFolder(base);
    for (const fs::path& part : below) {
        if (part.empty() || part == ".")
            continue;
        level /= part;
        makeFolder(level);
        // Checked before the next level is made, so nothing is created inside a folder that failed
        // the check.
        checkPrivate(level, uid, false);
    }
}

bool othersMayWrite(const fs::path& folder)
{
    struct stat info {};
    // A folder that cannot be examined counts as open to others.
    return ::stat(folder.c_str(), &info) != 0 || othersMayWrite(info);
}

void ensurePrivateFolder(const fs::path& folder)
{
    const fs::path normal = normalFolder(folder);
    // The parent serves as base unless the folder lies below one of the user's base folders; that
    // one is then used, so every level in between is checked too. A folder equal to a base folder
    // gives "." and keeps its parent as base.
    fs::path base = normal.parent_path();
    for (const auto kind : {UserFolder::Config, UserFolder::Data, UserFolder::Cache}) {
        const fs::path candidate = normalFolder(userBaseFolder(kind));
        const fs::path below = normal.lexically_relative(candidate);
        if (!candidate.empty() && !below.empty() && *below.begin() != ".." && *below.begin() != ".")
            base = candidate;
    }
    ensurePrivateFolder(base, normal, ::geteuid());
}
#endif

}  // namespace sonorix
