// The user's data, configuration and cache folders, from the environment.

#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sonorix {
namespace {

namespace fs = std::filesystem;

// Builds a stand-alone environment from a map, so the real one has no effect on these tests. An
// absent name gives nullptr, as getenv does, while a variable set to "" gives an empty string; the
// two cases stay distinct.
EnvironmentReader environmentOf(std::map<std::string, std::string> variables)
{
    // The map is moved into the closure, so a returned pointer stays valid only while the reader
    // that gave it lives.
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

#ifdef _WIN32
TEST(UserFolders, ComeFromTheApplicationDataFolders)
{
    const auto environment = environmentOf(
        {{"APPDATA", "C:\\Users\\me\\AppData\\Roaming"}, {"LOCALAPPDATA", "C:\\Users\\me\\AppData\\Local"}});
    EXPECT_EQ(userBaseFolder(UserFolder::Data, environment), fs::path("C:\\Users\\me\\AppData\\Roaming"));
    EXPECT_EQ(userBaseFolder(UserFolder::Config, environment), fs::path("C:\\Users\\me\\AppData\\Roaming"));
    EXPECT_EQ(userBaseFolder(UserFolder::Cache, environment), fs::path("C:\\Users\\me\\AppData\\Local"));
    EXPECT_EQ(userProgramFolder(UserFolder::Data, environment),
              fs::path("C:\\Users\\me\\AppData\\Roaming") / "Bluefinch" / "Sonorix FREE");
    // With no variables the result is an empty path.
    EXPECT_TRUE(userBaseFolder(UserFolder::Data, environmentOf({})).empty());
}
#else
TEST(UserFolders, FollowTheBaseDirectoryVariablesThenTheHomeFolder)
{
    const auto set = environmentOf({{"HOME", "/home/me"},
                                    {"XDG_DATA_HOME", "/data"},
                                    {"XDG_CONFIG_HOME", "/config/"},
                                    {"XDG_CACHE_HOME", "/cache"}});
    EXPECT_EQ(userBaseFolder(UserFolder::Data, set), fs::path("/data"));
    // The trailing slash matters: path comparison goes element by element, so "/config/" and
    // "/config" are unequal.
    EXPECT_EQ(userBaseFolder(UserFolder::Config, set), fs::path("/config/"));
    // The list form keeps the home default as a second entry after the variable's folder.
    EXPECT_EQ(userBaseFolders(UserFolder::Cache, set), (std::vector<fs::path>{"/cache", "/home/me/.cache"}));
    EXPECT_EQ(userProgramFolder(UserFolder::Data, set), fs::path("/data/Bluefinch/Sonorix FREE"));

    // Unset, empty or relative variables do not count.
    const auto homeOnly = environmentOf(
        {{"HOME", "/home/me"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "relative/config"}});
    // Each lookup falls back for a different reason: data is set but empty, configuration is
    // relative, and cache is unset.
    EXPECT_EQ(userBaseFolder(UserFolder::Data, homeOnly), fs::path("/home/me/.local/share"));
    EXPECT_EQ(userBaseFolder(UserFolder::Config, homeOnly), fs::path("/home/me/.config"));
    EXPECT_EQ(userBaseFolder(UserFolder::Cache, homeOnly), fs::path("/home/me/.cache"));

    // A relative HOME is rejected too, leaving nothing to fall back on.
    EXPECT_TRUE(userBaseFolder(UserFolder::Data, environmentOf({{"HOME", "home"}})).empty());
    // The program's subfolders must not be appended to an empty base, which would give a path
    // relative to the working directory.
    EXPECT_TRUE(userProgramFolder(UserFolder::Data, environmentOf({})).empty());
}
#endif

}  // namespace
}  // namespace sonorix
