#pragma once

// The user's own folders, in one place: where per-user data, configuration
// and cache live, and the program's folder inside each. On Linux they follow
// the XDG base-directory rules (a variable counts only when it holds an
// absolute path; otherwise the default under $HOME, and when HOME is unset
// or relative, under the home folder of the user's account); on Windows
// they are %APPDATA% (data, configuration) and %LOCALAPPDATA% (cache).
//
// The program's folders below a base are made with mode 0700 and must be
// the user's own and closed to writing by others: a folder that someone
// else made or could change (a planted link, another user's folder) is
// refused with a message, never written into (ensurePrivateFolder).

#include <filesystem>
#include <functional>
#include <vector>

namespace sonorix {

enum class UserFolder { Data, Config, Cache };

// Reads an environment variable; nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// The process's own environment; HOME, when unset or not absolute, is the
// home folder of the effective user's account in the password database
// (never the current or the shared temporary folder).
const char* processEnvironment(const char* name);

// The candidates for the user's base folder of `kind`, best first: the
// variable's folder, then the default under the home folder. Empty when
// neither variable is usable.
std::vector<std::filesystem::path> userBaseFolders(UserFolder kind,
                                                   const EnvironmentReader& environment = processEnvironment);

// The first candidate; empty when there is none.
std::filesystem::path userBaseFolder(UserFolder kind,
                                     const EnvironmentReader& environment = processEnvironment);

// The maker's folder, then the product's, in the user's base folder of
// `kind`: ".../Bluefinch/Sonorix FREE". Empty when there is no base folder.
// Not created here.
std::filesystem::path userProgramFolder(UserFolder kind,
                                        const EnvironmentReader& environment = processEnvironment);

// The user's data folder: where the program keeps what it writes when its
// own folder is not writable (a system-wide install).
inline std::filesystem::path userDataFolder()
{
    return userProgramFolder(UserFolder::Data);
}

// Makes `folder` and any missing level between `base` and it (mode 0700),
// and checks every level from `base` down: a real folder (`base` itself may
// be reached through a link), owned by `uid`, that no other user may write
// (othersMayWrite). Missing levels above `base` are made when the first
// existing one passes the same check. Throws sonorix::Error naming the
// folder and the reason otherwise.
void ensurePrivateFolder(const std::filesystem::path& base, const std::filesystem::path& folder,
                         unsigned uid);

// True when users other than the owner may write to `folder` (or it cannot
// be looked at): others may, or its group may and the group is not the
// owner's private group (named as the user, with no other members).
bool othersMayWrite(const std::filesystem::path& folder);

// The same for the effective user, with `base` the user's base folder that
// holds `folder`, or `folder`'s parent when none does.
void ensurePrivateFolder(const std::filesystem::path& folder);

}  // namespace sonorix
