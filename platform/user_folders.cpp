#include "platform/user_folders.h"

#include "lookup/error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

fs::path absoluteVariable(const EngineUser& user, const char* name)
{
    const char* value = user.environment ? user.environment(name) : nullptr;
    if (value == nullptr || *value != '/')
        return {};
    return fs::path(value).lexically_normal();
}

fs::path homeFolder(const EngineUser& user)
{
    if (fs::path home = absoluteVariable(user, "HOME"); !home.empty())
        return home;
    if (user.accountHome.is_absolute())
        return user.accountHome.lexically_normal();
    return {};
}

// Throws unless `folder` is a folder of `uid`'s that others cannot write.
void checkPrivate(const fs::path& folder, uid_t uid, bool followLink)
{
    struct stat info {};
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
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw Error("Other users may write to the folder " + quoted(folder)
                    + "; the program keeps its files only in folders that only you can change"
                      " (chmod go-w fixes it)");
}

// The path without "." or ".." parts and without a trailing separator.
fs::path normalFolder(const fs::path& folder)
{
    fs::path normal = folder.lexically_normal();
    return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

void makeFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Error("Cannot create the folder " + quoted(folder) + ": " + std::strerror(errno));
}

}  // namespace

fs::path userBaseFolder(UserFolderKind kind, const EngineUser& user)
{
    const char* variable = kind == UserFolderKind::Config ? "XDG_CONFIG_HOME"
                           : kind == UserFolderKind::Data ? "XDG_DATA_HOME"
                                                          : "XDG_CACHE_HOME";
    if (fs::path base = absoluteVariable(user, variable); !base.empty())
        return base;
    const fs::path home = homeFolder(user);
    if (home.empty())
        return {};
    return kind == UserFolderKind::Config ? home / ".config"
           : kind == UserFolderKind::Data ? home / ".local" / "share"
                                          : home / ".cache";
}

fs::path programUserFolder(UserFolderKind kind, const EngineUser& user)
{
    const fs::path base = userBaseFolder(kind, user);
    if (base.empty())
        return {};
    return kind == UserFolderKind::Data ? base / "Bluefinch" / "Sonorix FREE" : base / "Bluefinch";
}

void ensurePrivateFolder(const fs::path& base, const fs::path& folder, uid_t uid)
{
    const fs::path below = normalFolder(folder).lexically_relative(normalFolder(base));
    if (base.empty() || below.empty() || *below.begin() == "..")
        throw Error("Cannot use the folder " + quoted(folder) + ": it is outside " + quoted(base));
    struct stat info {};
    if (::stat(base.c_str(), &info) != 0) {
        // A fresh account may lack ~/.config or ~/.local/share; their
        // parent must then be the user's own.
        fs::path level = base;
        std::vector<fs::path> toMake;
        while (::stat(level.c_str(), &info) != 0 && level != level.parent_path()) {
            toMake.push_back(level);
            level = level.parent_path();
        }
        checkPrivate(level, uid, true);
        for (auto it = toMake.rbegin(); it != toMake.rend(); ++it)
            makeFolder(*it);
    }
    checkPrivate(base, uid, true);
    fs::path level = base;
    for (const fs::path& part : below) {
        if (part.empty() || part == ".")
            continue;
        level /= part;
        makeFolder(level);
        checkPrivate(level, uid, false);
    }
}

void ensurePrivateFolder(const fs::path& folder, const EngineUser& user)
{
    const fs::path normal = normalFolder(folder);
    fs::path base = normal.parent_path();
    for (const auto kind : {UserFolderKind::Config, UserFolderKind::Data, UserFolderKind::Cache}) {
        const fs::path candidate = normalFolder(userBaseFolder(kind, user));
        const fs::path below = normal.lexically_relative(candidate);
        if (!candidate.empty() && !below.empty() && *below.begin() != ".." && *below.begin() != ".")
            base = candidate;
    }
    ensurePrivateFolder(base, normal, user.uid);
}

}  // namespace sonorix
