#pragma once

// The user's own folders, where the program keeps what belongs to one user:
// settings and the login file (config), the copy of a read-only dictionary
// and result pages (data), the engine's lock files (cache).
//
// The base folders follow the XDG base-directory rules: $XDG_CONFIG_HOME,
// $XDG_DATA_HOME and $XDG_CACHE_HOME when they hold an absolute path (a
// relative one is ignored, as the rules say), otherwise .config,
// .local/share and .cache in the home folder. The home folder is $HOME when
// it is absolute, otherwise the one of the user's account in the password
// database, never the shared temporary folder or the current folder.
//
// The program's folders below a base are made with mode 0700 and must be
// the user's own and closed to writing by others: a folder that someone
// else made or could change (a planted link, a folder of another user's) is
// refused with a message, never written into.

#include "engine/engine_folders.h"

#include <filesystem>

namespace sonorix {

enum class UserFolderKind { Config, Data, Cache };

// The user's base folder of `kind`; empty when the user has no home.
std::filesystem::path userBaseFolder(UserFolderKind kind, const EngineUser& user = currentEngineUser());

// The program's folder of `kind`: <base>/Bluefinch for Config (the
// settings and login files are named "Sonorix FREE ..." in it), and
// <base>/Bluefinch/Sonorix FREE for Data. Not created here.
std::filesystem::path programUserFolder(UserFolderKind kind, const EngineUser& user = currentEngineUser());

// Makes `folder` and any missing level between `base` and it (mode 0700),
// and checks every level from `base` down: a real folder (`base` itself may
// be reached through a link), owned by `uid`, that neither its group nor
// others may write. Throws sonorix::Error naming the folder and the reason
// otherwise.
void ensurePrivateFolder(const std::filesystem::path& base, const std::filesystem::path& folder,
                         uid_t uid);

// The same for the process's own user, with `base` the user's base folder
// that holds `folder`, or `folder`'s parent when none does.
void ensurePrivateFolder(const std::filesystem::path& folder, const EngineUser& user = currentEngineUser());

}  // namespace sonorix
