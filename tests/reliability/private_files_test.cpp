// What a user keeps (the login with its password, the settings, the result
// page) never goes through a folder that another user can change. Another
// user prepares the trap first: a folder in the shared temporary folder
// with a link or a file of theirs in it, a program folder open to everyone
// with a link at the page's name. The victim is a second real user, run
// with HOME unset or relative XDG variables; afterwards nothing of the
// victim's exists outside the victim's own folders and the program folder.

#include "tests/kit/dictionary_search.h"
#include "tests/kit/files.h"
#include "tests/kit/normal_user.h"
#include "tests/reliability/program_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace sonorix::testing;
namespace fs = std::filesystem;

namespace {

const std::string kCompanion = std::string(SONORIX_PROGRAM_DIR) + "/sonorix-rhyme";

struct Info {
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
};

Info infoOf(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    return {true, status.st_mode, status.st_uid};
}

// Files of `uid` under `roots`, outside `allowed`. Folders that vanish or
// cannot be read while other tests run are passed over.
void collectStray(uid_t uid, const fs::path& folder, const std::vector<fs::path>& allowed,
                  std::vector<std::string>& stray)
{
    std::error_code error;
    // Stepping on without throwing: an entry removed meanwhile ends only this
    // folder's walk, never the whole scan.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path path = entry->path();
        if (std::any_of(allowed.begin(), allowed.end(),
                        [&](const fs::path& inside) { return path.string().starts_with(inside.string()); }))
            continue;
        const Info info = infoOf(path);
        if (info.exists && info.owner == uid)
            stray.push_back(path.string());
        if (info.exists && S_ISDIR(info.mode))
            collectStray(uid, path, allowed, stray);
    }
}

std::vector<std::string> strayFilesOf(uid_t uid, const std::vector<fs::path>& roots,
                                      const std::vector<fs::path>& allowed)
{
    std::vector<std::string> stray;
    for (const fs::path& root : roots)
        collectStray(uid, root, allowed, stray);
    std::sort(stray.begin(), stray.end());
    stray.erase(std::unique(stray.begin(), stray.end()), stray.end());
    return stray;
}

uid_t uidOf(const NormalUser& user)
{
    return infoOf(user.home()).owner;
}

// The companion as `user` in `folder`, with `environment`, standard input
// `input`.
ChildResult companion(const NormalUser& user, const fs::path& folder, const std::string& name,
                      const std::string& arguments, const std::string& input, ChildEnvironment environment)
{
    const std::string line = "cd '" + folder.string() + "' && printf '" + input + "' | exec " + kCompanion
                             + " " + arguments;
    return runChild(user.as({.command = {"/bin/sh", "-c", line},
                             .environment = freshProgramEnvironment(std::move(environment)),
                             .outputFile = folder.parent_path() / (name + ".out")}),
                    std::chrono::seconds(60));
}

class PrivateFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = std::make_unique<NormalUser>(home);
        ASSERT_TRUE(user->ready());
        if (!user->madeForTheTest())
            GTEST_SKIP() << "a second user is needed (run the tests as root)";
        fs::create_directories(work);
        fs::create_directories(shared);
        fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
        writeFile(victim, "the victim's own notes\n");
        user->give(home);
        // The user id may have belonged to an earlier throw-away user.
        before = strayFiles();
    }

    std::vector<std::string> strayFiles() const
    {
        return strayFilesOf(uidOf(*user), {shared, "/tmp", "/var/tmp", "/dev/shm"}, {home, program.folder});
    }

    void expectNothingStray() const
    {
        std::vector<std::string> added;
        for (const std::string& file : strayFiles())
            if (std::find(before.begin(), before.end(), file) == before.end())
                added.push_back(file);
        EXPECT_EQ(added, std::vector<std::string>{});
    }

    std::string dictionary() const { return "--db '" + program.dictionary.string() + "' "; }

    ProgramCopy program;
    fs::path home = program.home;
    fs::path work = home / "work";
    fs::path shared = program.temp.path() / "shared-tmp";
    fs::path victim = home / "notes.txt";
    std::unique_ptr<NormalUser> user;
    std::vector<std::string> before;
};

TEST_F(PrivateFiles, LoginGoesToTheAccountsOwnFolderWhateverTheEnvironmentSays)
{
    // Another user was first: a folder of theirs where a login without a
    // home would have gone, with a link to the victim's notes.
    const fs::path trap = shared / "Bluefinch";
    fs::create_directories(trap);
    fs::permissions(trap, fs::perms::all);
    fs::create_symlink(victim, trap / "Sonorix FREE login.conf");

    const fs::path login = home / ".config" / "Bluefinch" / "Sonorix FREE login.conf";
    const std::pair<const char*, ChildEnvironment> environments[] = {
        {"HOME unset", {{"HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"TMPDIR", shared.string()}}},
        {"relative XDG_CONFIG_HOME",
         {{"HOME", home.string()}, {"XDG_CONFIG_HOME", "config"}, {"TMPDIR", shared.string()}}},
    };
    for (const auto& [name, environment] : environments) {
        SCOPED_TRACE(name);
        fs::remove_all(home / ".config");
        const ChildResult stored = companion(*user, work, "store", "--store-login SYSDBA", "secret\\n",
                                             environment);
        EXPECT_EQ(stored.exitCode, 0) << stored.text();
        const Info file = infoOf(login);
        ASSERT_TRUE(file.exists) << stored.text();
        EXPECT_TRUE(S_ISREG(file.mode));
        EXPECT_EQ(file.mode & 0777, 0600u);
        EXPECT_EQ(file.owner, uidOf(*user));
        EXPECT_EQ(infoOf(login.parent_path()).mode & 0777, 0700u);
        EXPECT_NE(readFile(login).find("Password=secret\n"), std::string::npos);
        EXPECT_EQ(readFile(victim), "the victim's own notes\n");
        EXPECT_FALSE(fs::exists(work / "config"));
    }

    // A login file planted there is never read: its maker's address would
    // go into every page.
    fs::remove(trap / "Sonorix FREE login.conf");
    writeFile(trap / "Sonorix FREE login.conf",
              "[Database]\nUserName=planted\n[Maker]\nWebAddress=https://planted.example/\n");
    const ChildResult searched = companion(*user, work, "search", dictionary() + "--page page.html time", "",
                                           {{"HOME", ""}, {"TMPDIR", shared.string()}});
    EXPECT_EQ(searched.exitCode, 0) << searched.text();
    EXPECT_EQ(readFile(work / "page.html").find("planted"), std::string::npos);
    expectNothingStray();
}

TEST_F(PrivateFiles, FilesAndFoldersThatAreNotTheUsersOwnAreRefusedWithAMessage)
{
    const fs::path folder = home / ".config" / "Bluefinch";
    const fs::path login = folder / "Sonorix FREE login.conf";
    const ChildEnvironment environment = user->environment();
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string message;  // what the companion and the window say
    };
    const Case cases[] = {
        {"folder others may write",
         [&] {
             fs::create_directories(folder);
             fs::permissions(folder, fs::perms::all);
         },
         "Other users may write to the folder \"" + folder.string() + "\""},
        {"login file is a pipe",
         [&] {
             fs::create_directories(folder);
             ::mkfifo(login.c_str(), 0600);
         },
         "The file \"" + login.string() + "\" is not a regular file; it is not read"},
        {"login file links to a device",
         [&] {
             fs::create_directories(folder);
             fs::create_symlink("/dev/zero", login);
         },
         "The file \"" + login.string() + "\" is a symbolic link; it is not read"},
        {"settings file is a pipe",
         [&] {
             fs::create_directories(folder);
             ::mkfifo((folder / "Sonorix FREE.ini").c_str(), 0600);
         },
         "The file \"" + (folder / "Sonorix FREE.ini").string()
             + "\" is not a regular file; it is not read: settings are kept for this run only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home / ".config");
        fs::create_directories(home / ".config");
        c.plant();
        user->give(home / ".config");

        user->give(program.folder);
        const ChildResult rhyme = companion(*user, work, "rhyme", dictionary() + "time", "", environment);
        EXPECT_FALSE(rhyme.timedOut);
        if (std::string(c.name) == "settings file is a pipe") {
            // The companion keeps no settings.
            EXPECT_EQ(rhyme.exitCode, 0) << rhyme.text();
        } else if (std::string(c.name) == "folder others may write") {
            // Nothing is read from there, and nothing stored there.
            EXPECT_EQ(rhyme.exitCode, 0) << rhyme.text();
            const ChildResult stored = companion(*user, work, "store", "--store-login SYSDBA", "pw\\n",
                                                 environment);
            EXPECT_EQ(stored.exitCode, 2) << stored.text();
            EXPECT_NE(stored.text().find(c.message), std::string::npos) << stored.text();
            EXPECT_FALSE(fs::exists(login));
        } else {
            EXPECT_EQ(rhyme.exitCode, 2) << rhyme.text();
            EXPECT_NE(rhyme.text().find(c.message), std::string::npos) << rhyme.text();
        }

        // The window says so once and works on with what it has.
        const ChildResult window = runChild(
            user->as(
                {.command = {SONORIX_WINDOW_PROBE, "--folder", program.folder.string() + "/", "--settings",
                             "user", "--data", program.data.string() + "/", "search", "time"},
                 .environment = freshProgramEnvironment(environment),
                 .outputFile = program.output("window")}),
            std::chrono::seconds(90));
        EXPECT_EQ(window.exitCode, 0) << window.text();
        const auto events = window.linesStarting("event: ");
        ASSERT_EQ(events.size(), 1u) << window.text();
        EXPECT_NE(events[0].find(c.message), std::string::npos) << window.text();
        EXPECT_EQ(window.first("status: "), statusLine("time", referenceCount("time")));
    }

    // A folder that only the user's own private group may write (a umask of
    // 002 with a group per user) is still the user's alone.
    fs::remove_all(home / ".config");
    fs::create_directories(folder);
    user->give(home / ".config");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all);
    const ChildResult stored = companion(*user, work, "store", "--store-login SYSDBA", "pw\\n", environment);
    EXPECT_EQ(stored.exitCode, 0) << stored.text();
    EXPECT_TRUE(fs::exists(login));
    expectNothingStray();
}

TEST_F(PrivateFiles, PageNeverGoesThroughAProgramFolderOthersCanChange)
{
    // A program folder everyone may write, and a link planted at the
    // page's name to the victim's notes.
    fs::permissions(program.folder, fs::perms::all);
    fs::create_symlink(victim, program.folder / "SonorixFREE.html");
    const ChildResult run = program.run("search", {"search", "time"}, user.get());
    EXPECT_EQ(run.exitCode, 0) << run.text();
    EXPECT_EQ(run.first("page: "), (program.data / "SonorixFREE.html").string());
    EXPECT_EQ(run.first("shown: "), "time");
    EXPECT_EQ(readFile(victim), "the victim's own notes\n");
    EXPECT_TRUE(fs::is_symlink(program.folder / "SonorixFREE.html"));
    EXPECT_EQ(infoOf(program.data).mode & 0777, 0700u);
    expectNothingStray();
}

}  // namespace
