#pragma once

// The user's own folders, in one place: where per-user data, configuration
// and cache live, and the program's folder inside each. On Linux they follow
// the XDG base-directory rules (a variable counts only when it holds an
// absolute path; otherwise the default under $HOME); on Windows they are
// %APPDATA% (data, configuration) and %LOCALAPPDATA% (cache).

#include <filesystem>
#include <functional>
#include <vector>

namespace sonorix {

enum class UserFolder { Data, Config, Cache };

// Reads an environment variable; nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// The process's own environment.
const char* processEnvironment(const char* name);

// The candidates for the user's base folder of `kind`, best first: the
// variable's folder, then the default under the home folder. Empty when
// neither variable is usable.
std::vector<std::filesystem::path> userBaseFolders(
    UserFolder kind, const EnvironmentReader& environment = processEnvironment);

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

}  // namespace sonorix
