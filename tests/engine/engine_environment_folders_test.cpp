// The choice of the per-user engine folder and the making of the private
// configuration root, on real folders.

#include "engine/engine_folders.h"
#include "engine/engine_root.h"
#include "tests/kit/files.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sonorix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Any number but root's will do. It is used only when the tests run as root, and chown takes a
// numeric id that needs no account behind it.
constexpr uid_t otherUid = 12345;

// Asks with lstat, so a link reports its own mode and not its target's. For a missing path the
// zeroed struct gives 0, which then fails a comparison with 0700.
mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits: a private
    // folder's 040700 becomes 0700, while one with setgid would give 02700 and not match.
    return info.st_mode & 07777;
}

// A folder that belongs to someone else: as root one is made and given away;
// otherwise the root folder, which is root's.
fs::path foreignFolder(const fs::path& wanted)
{
    // Only root can give a folder away. For a normal user `wanted` is never made, so the caller
    // must use the returned path and not the one it passed in.
    if (::geteuid() != 0)
        return "/";
    fs::create_directories(wanted);
    // ASSERT_EQ can't be used in a function that returns a value, so a failed chown is reported
    // and the test goes on.
    EXPECT_EQ(::chown(wanted.c_str(), otherUid, otherUid), 0);
    return wanted;
}

// One row of the table below. What `arrange` leaves untouched stays as the loop made it: no
// variables set, an empty account home and no folder expected.
struct FolderCase {
    const char* description;
    // Builds the situation under `base`; returns the environment, the
    // account home and the folder expected (empty: none).
    std::function<void(const fs::path& base, std::map<std::string, std::string>& environment,
                       fs::path& accountHome, std::optional<fs::path>& expected)>
        arrange;
};

// Every case gets a fresh temporary folder. `arrange` must run before the EngineUser is filled in,
// because the account home is copied from what it wrote.
TEST(EngineFolders, ChoosesAFolderOfTheUsersOwn)
{
    const uid_t me = ::geteuid();
    // For uid 1000 this is "sonorix-1000". The name has to match the one engineUserFolder builds
    // from `user.uid`, both for the expected result and for the folders planted in advance.
    const std::string tmpName = "sonorix-" + std::to_string(me);
    const std::vector<FolderCase> cases = {
        {"the XDG cache folder comes first",
         [](const fs::path& base, auto& env, fs::path&, auto& expected) {
             // Only the parent is made. The "sonorix" folder inside it is left to
             // engineUserFolder, and the mode check in the loop shows that it exists and is
             // private.
             fs::create_directories(base / "xdg");
             fs::create_directories(base / "home");
             env = {{"XDG_CACHE_HOME", (base / "xdg").string()}, {"HOME", (base / "home").string()}};
             expected = base / "xdg" / "sonorix";
         }},
        {"a relative XDG cache folder is ignored; .cache is made in HOME",
         [](const fs::path& base, auto& env, fs::path&, auto& expected) {
             fs::create_directories(base / "home");
             env = {{"XDG_CACHE_HOME", "relative/cache"}, {"HOME", (base / "home").string()}};
             expected = base / "home" / ".cache" / "sonorix";
         }},
        {"a HOME of another user (root run with a user's HOME) is passed over",
         [](const fs::path& base, auto& env, fs::path& account, auto& expected) {
             // Run by a normal user, HOME becomes "/", which is root's; run by root, it is a
             // folder given to another uid. Either way the account home is the next choice.
             env = {{"HOME", foreignFolder(base / "theirs").string()}};
             fs::create_directories(base / "mine");
             account = base / "mine";
             expected = base / "mine" / ".cache" / "sonorix";
         }},
        {"an XDG cache folder of another user is passed over",
         [](const fs::path& base, auto& env, fs::path&, auto& expected) {
             fs::create_directories(base / "home");
             env = {{"XDG_CACHE_HOME", foreignFolder(base / "theirs").string()},
                    {"HOME", (base / "home").string()}};
             expected = base / "home" / ".cache" / "sonorix";
         }},
        {"no home at all: a private folder in the temporary folder",
         [tmpName](const fs::path& base, auto& env, fs::path& account, auto& expected) {
             // HOME points to a folder that was never made and the account home doesn't exist
             // either, so the temporary folder is what remains.
             env = {{"HOME", (base / "missing").string()}};
             account = "/nonexistent";
             expected = base / "tmp" / tmpName;
         }},
        {"a temporary folder others can write to is refused",
         [tmpName](const fs::path& base, auto&, fs::path&, auto& expected) {
             fs::create_directories(base / "tmp" / tmpName);
             // Set explicitly because the umask would trim the mode at creation. Name and owner
             // are right, so 0777 is the one thing that can lead to the refusal.
             fs::permissions(base / "tmp" / tmpName, fs::perms::all);
             expected = std::nullopt;
         }},
        {"a link planted in the temporary folder is refused",
         [tmpName](const fs::path& base, auto&, fs::path&, auto& expected) {
             // The link's target is a folder of the user's own, so the refusal must come from the
             // link itself and not from where it leads.
             fs::create_directories(base / "elsewhere");
             fs::create_directory_symlink(base / "elsewhere", base / "tmp" / tmpName);
             expected = std::nullopt;
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        TempFolder folder;
        const fs::path base = folder.path();
        // Made before `arrange` because the link case creates its link directly in it, which fails
        // without the parent.
        fs::create_directories(base / "tmp");
        std::map<std::string, std::string> environment;
        fs::path accountHome;
        std::optional<fs::path> expected;
        c.arrange(base, environment, accountHome, expected);

        EngineUser user;
        user.uid = me;
        // Answers like getenv: null for an unset name. The pointer leads into the map's own
        // string, so the map must outlive `user` and stay unchanged while the pointer is in use.
        user.environment = [&environment](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        };
        user.accountHome = accountHome;
        user.temporaryFolder = base / "tmp";

        const auto chosen = engineUserFolder(user);
        EXPECT_EQ(chosen, expected);
        if (chosen) {
            EXPECT_EQ(modeOf(*chosen), 0700u);
            // The second call meets a folder that already exists, where the first may have had to
            // create it, and must accept it.
            EXPECT_EQ(engineUserFolder(user), chosen) << "the same folder every time";
        }
        // True only as root, in the two cases that call foreignFolder; otherwise "theirs" was
        // never created.
        if (fs::exists(base / "theirs")) {
            EXPECT_TRUE(fs::is_empty(base / "theirs")) << "nothing made in another user's folder";
        }
    }
}

// A folder without room for the engine's mapped files is passed over (the
// engine would die of SIGBUS there), and named; with none left, none.
TEST(EngineUserFolder, FoldersWithoutRoomArePassedOver)
{
    TempFolder folder;
    const fs::path base = folder.path();
    fs::create_directories(base / "cache");
    fs::create_directories(base / "home");
    fs::create_directories(base / "tmp");
    const std::map<std::string, std::string> environment = {{"XDG_CACHE_HOME", (base / "cache").string()},
                                                            {"HOME", (base / "home").string()}};
    std::map<fs::path, std::uintmax_t> room;
    EngineUser user;
    user.uid = ::geteuid();
    user.environment = [&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    user.temporaryFolder = base / "tmp";
    // `room` is captured by reference, so assigning it below changes the answers without
    // rebuilding `user`. A folder with no entry is added by operator[] with 0, which counts as
    // full.
    user.freeSpace = [&room](const fs::path& candidate) { return room[candidate]; };
    const fs::path cache = base / "cache" / "sonorix";
    const fs::path home = base / "home" / ".cache" / "sonorix";
    const fs::path last = base / "tmp" / ("sonorix-" + std::to_string(user.uid));

    // Tests the limit from both sides: one short of kEngineFolderRoom is refused, exactly that
    // much is enough. The temporary folder has no entry, but the search ends at `home` before it
    // matters.
    room = {{cache, kEngineFolderRoom - 1}, {home, kEngineFolderRoom}};
    std::vector<fs::path> tooFull;
    EXPECT_EQ(engineUserFolder(user, &tooFull), home);
    EXPECT_EQ(tooFull, std::vector<fs::path>{cache});

    // All three folders now report 0. The expected list also fixes the order of trial: XDG cache,
    // HOME, temporary folder.
    room = {};
    tooFull.clear();
    EXPECT_EQ(engineUserFolder(user, &tooFull), std::nullopt);
    EXPECT_EQ(tooFull, (std::vector<fs::path>{cache, home, last}));
}

// A made-up system installation of small text files. Nothing loads the module, so the tests need
// only compare contents and links.
class EngineRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(system / "intl");
        fs::create_directories(system / "plugins");
        testing::writeFile(system / "firebird.conf", "ServerMode = Super\n");
        testing::writeFile(system / "plugins.conf", "Plugin = UDR {}\n");
        testing::writeFile(system / "firebird.msg", "messages");
        testing::writeFile(system / "intl" / "libfbintl.so", "module one");
        testing::writeFile(system / "intl" / "fbintl.conf", "intl_module = fbintl {}\n");
    }

    // `folder` must stay declared first: the two paths below are initialised from it, and members
    // are initialised in order of declaration.
    TempFolder folder;
    fs::path system = folder.path() / "system";
    fs::path root = folder.path() / "cache" / "firebird";
};

TEST_F(EngineRoot, PutsOurModeAheadOfTheSystemConfiguration)
{
    // Only the parent is made here, so the 0700 checked below is the mode populateEngineRoot
    // itself gave the root.
    fs::create_directories(root.parent_path());
    populateEngineRoot(root, system);

    std::istringstream conf(testing::readFile(root / "firebird.conf"));
    std::vector<std::string> settings;
    for (std::string line; std::getline(conf, line);)
        if (!line.empty() && line[0] != '#')
            settings.push_back(line);
    // Both lines are expected, since the system's own setting stays in the file. The vector keeps
    // their order, which is the point of the check.
    const std::vector<std::string> expected = {"ServerMode = SuperClassic", "ServerMode = Super"};
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(modeOf(root), 0700u);

    // The module is a real file (the engine refuses one reached by a link);
    // everything else is a link to the system's file.
    // It is there under the bare name its configuration gives too.
    for (const char* name : {"libfbintl.so", "fbintl"}) {
        EXPECT_FALSE(fs::is_symlink(root / "intl" / name)) << name;
        EXPECT_EQ(testing::readFile(root / "intl" / name), "module one") << name;
    }
    for (const char* name : {"plugins.conf", "firebird.msg", "plugins", "intl/fbintl.conf"}) {
        // ASSERT, because read_symlink throws on anything that is not a link.
        ASSERT_TRUE(fs::is_symlink(root / name)) << name;
        EXPECT_EQ(fs::read_symlink(root / name), system / name) << name;
    }
}

// The system's settings are copied, comments left out; a file that
// includes others or names its own folder is included where it lies.
TEST(EngineConfiguration, CopiesTheSystemSettingsUnlessTheFileIncludesOrNamesItsFolder)
{
    TempFolder folder;
    const fs::path system = folder.path() / "firebird.conf";
    const std::string ours = engineConfiguration(std::nullopt);
    // Rows worth noting: a missing final newline is added, a comment after a value stays, and a
    // file of comments alone gives just the heading while an empty file gives the include line.
    const struct {
        const char* text;
        const char* after;  // what follows our own lines; "include" for the include line
    } cases[] = {
        {"# comment\n\n  #indented comment\nUdfAccess = None\n\tRemoteBindAddress = localhost # here\n",
         "UdfAccess = None\n\tRemoteBindAddress = localhost # here\n"},
        {"DefaultDbCachePages = 2K", "DefaultDbCachePages = 2K\n"},
        {"UdfAccess = None\ninclude more.conf\n", "include"},
        {"  include /etc/firebird/*.conf\n", "include"},
        {"TempDirectories = $(this)/tmp\n", "include"},
        {"# only comments\n", ""},
        {"", "include"},
    };
    for (const auto& c : cases) {
        testing::writeFile(system, c.text);
        const std::string text = engineConfiguration(system);
        // Must stop the test on failure: with a text shorter than `ours`, the substr below would
        // throw.
        ASSERT_EQ(text.substr(0, ours.size()), ours) << c.text;
        std::string after = text.substr(ours.size());
        // Compared as a string_view because == on two char pointers would compare addresses.
        if (std::string_view(c.after) == "include")
            EXPECT_EQ(after, "include " + system.string() + "\n") << c.text;
        else
            EXPECT_EQ(after, "# The settings of " + system.string() + ":\n" + c.after) << c.text;
    }
}

TEST(EngineConfiguration, TellsWhetherItLeavesTheProvidersAtTheirDefault)
{
    // The rows show that a commented-out line doesn't count, that indentation and letter case
    // don't matter, and that the key must match as a whole, so ProvidersList is another setting.
    const struct {
        const char* text;
        bool atDefault;
    } cases[] = {
        {"ServerMode = SuperClassic\n#Providers = Remote, Engine12, Loopback\nUdfAccess = None\n", true},
        {"", true},
        {"ServerMode = SuperClassic\n  Providers = Remote, Loopback\n", false},
        {"providers=Engine12\n", false},
        {"ServerMode = SuperClassic\ninclude /etc/more.conf\n", false},  // may set them
        {"ProvidersList = x\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leavesProvidersAtDefault(c.text), c.atDefault) << c.text;
}

TEST_F(EngineRoot, FollowsAChangedSystemAndSurvivesRacingProcesses)
{
    fs::create_directories(root.parent_path());
    populateEngineRoot(root, system);

    // A changed system configuration is copied anew.
    testing::writeFile(system / "firebird.conf", "ServerMode = Super\nUdfAccess = None\n");
    populateEngineRoot(root, system);
    // The newline in front makes this match a whole line, not the tail of a commented one.
    EXPECT_NE(testing::readFile(root / "firebird.conf").find("\nUdfAccess = None\n"), std::string::npos);

    // An upgrade replaces the module with a new file; our copy follows.
    testing::writeFile(system / "intl" / "libfbintl.so.new", "module two, longer");
    // The rename puts a different file under the old name, and its text has 18 characters instead
    // of 10.
    fs::rename(system / "intl" / "libfbintl.so.new", system / "intl" / "libfbintl.so");
    fs::remove(system / "firebird.conf");
    // Something else where a link belongs is replaced too.
    fs::remove(root / "plugins");
    // The child folder makes "plugins" non-empty, so a plain remove would fail on it.
    fs::create_directories(root / "plugins" / "stale");

    std::vector<std::thread> starts;
    std::atomic<int> failures{0};
    // Threads stand in for processes here and share one process id, so temporary names built from
    // that id alone would collide.
    for (int i = 0; i < 8; ++i)
        starts.emplace_back([&] {
            // An exception that left the thread's function would end the whole test program
            // through std::terminate.
            try {
                populateEngineRoot(root, system);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                ++failures;
            }
        });
    for (auto& start : starts)
        start.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(testing::readFile(root / "intl" / "libfbintl.so"), "module two, longer");
    EXPECT_EQ(testing::readFile(root / "intl" / "fbintl"), "module two, longer");
    EXPECT_TRUE(fs::is_symlink(root / "plugins"));
    EXPECT_EQ(testing::readFile(root / "firebird.conf"), engineConfiguration(std::nullopt))
        << "no include of a configuration that is gone: the engine would refuse to start";
    // The iterator doesn't follow links to folders by default, so this searches our root and not
    // the system's "plugins".
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

// Unlike the tests above, this one looks at the engine really installed on the machine and fails
// without it.
TEST(EngineSystemRoot, IsFoundFromTheLoadedClientLibrary)
{
    const auto systemRoot = findSystemEngineRoot();
    // ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(systemRoot.has_value());
    EXPECT_TRUE(fs::exists(*systemRoot / "firebird.conf")) << *systemRoot;
    EXPECT_TRUE(fs::is_directory(*systemRoot / "intl")) << *systemRoot;
}

}  // namespace
}  // namespace sonorix
