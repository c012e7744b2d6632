#include "platform/user_folders.h"

#include "platform/program_files.h"

#include <cstdlib>
#include <optional>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

const char* processEnvironment(const char* name)
{
    return std::getenv(name);
}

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
    return base.empty() ? base : base / kMakerFolderName / kProductFolderName;
}

}  // namespace sonorix
