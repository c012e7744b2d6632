// The dictionary as a running program meets it: missing, damaged, cut
// short, read-only, installed for every user, or held by another engine.
// Each case runs the main window in a process of its own (as a normal user
// where it matters) with a time limit: the user gets the message, nothing
// hangs or crashes, the file keeps every byte, and the next start after the
// fault is clean.

#include "tests/kit/dictionary_search.h"
#include "tests/kit/files.h"
#include "tests/kit/normal_user.h"
#include "tests/reliability/program_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

using namespace sonorix::testing;
namespace fs = std::filesystem;

namespace {

const std::string kUnableToOpen = "message: Error: Unable to open file ";

// Each `event:` line of a run.
std::vector<std::string> events(const ChildResult& output)
{
    return output.linesStarting("event: ");
}

// A start after the fault: no message, the search right.
void expectCleanStart(const ProgramCopy& program, const NormalUser* user = nullptr)
{
    const ChildResult next = program.run("next-start", {"search", "time"}, user);
    EXPECT_EQ(next.exitCode, 0) << next.text();
    EXPECT_TRUE(events(next).empty()) << next.text();
    EXPECT_EQ(next.first("status: "), statusLine("time", referenceCount("time")));
    EXPECT_EQ(next.first("shown: "), "time");
}

void setMode(const fs::path& path, mode_t mode)
{
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

TEST(DictionaryFaults, DamagedFileGivesTheMessageAndKeepsItsBytes)
{
    const std::string whole = readFile(builtDictionary());
    std::string noise(300000, '\0');
    std::uint32_t state = 7;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    const std::pair<const char*, std::string> cases[] = {
        {"not a database", noise},
        {"cut short", whole.substr(0, whole.size() / 2 / 8192 * 8192)},
        {"empty", ""},
        {"header page only", whole.substr(0, 8192)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ProgramCopy program;
        writeFile(program.dictionary, bytes);
        const ChildResult run = program.run("fault", {"show"});
        EXPECT_FALSE(run.timedOut) << run.text();
        EXPECT_EQ(run.exitCode, 0) << run.text();
        const auto shown = events(run);
        ASSERT_FALSE(shown.empty()) << run.text();
        EXPECT_EQ(shown.front(), kUnableToOpen + program.dictionary.string());
        EXPECT_EQ(run.first("visible: "), "0") << "the window did not close at its activation";
        EXPECT_TRUE(readFile(program.dictionary) == bytes) << "the damaged file was changed";

        writeFile(program.dictionary, whole);
        expectCleanStart(program);
    }
}

TEST(DictionaryFaults, MissingEverywhereAsksThenStartsCleanOnceItIsBack)
{
    ProgramCopy program;
    fs::remove(program.dictionary);
    const ChildResult run = program.run("missing", {"show"});
    EXPECT_FALSE(run.timedOut) << run.text();
    EXPECT_EQ(run.exitCode, 0) << run.text();
    const auto shown = events(run);
    ASSERT_GE(shown.size(), 3u) << run.text();
    EXPECT_TRUE(shown[0].starts_with("information: The Sonorix database could not be found."));
    EXPECT_EQ(shown[1], "open");
    EXPECT_EQ(shown[2], kUnableToOpen + (program.folder / "DB" / "SonorixFREE.fdb").string());
    EXPECT_EQ(run.first("visible: "), "0");

    fs::copy_file(builtDictionary(), program.dictionary);
    expectCleanStart(program);
}

// A dictionary the user cannot write is searched through the user's own
// copy; the original is never touched, and the copy is made only once.
TEST(DictionaryFaults, ReadOnlyDictionarySearchesThroughTheUsersCopy)
{
    struct Case {
        const char* name;
        bool folderReadOnly;  // a system-wide install: nothing there is the user's
    };
    for (const Case c : {Case{"read-only file", false}, Case{"system-wide install", true}}) {
        SCOPED_TRACE(c.name);
        ProgramCopy program;
        NormalUser user(program.home);
        ASSERT_TRUE(user.ready());
        if (!c.folderReadOnly)
            user.give(program.folder);
        setMode(program.dictionary, 0444);
        if (c.folderReadOnly) {
            setMode(program.folder / "Bd", 0555);
            setMode(program.folder, 0555);
        }
        const std::string original = readFile(program.dictionary);

        const ChildResult first = program.run("first", {"search", "time", "search", "cat"}, &user);
        EXPECT_EQ(first.exitCode, 0) << first.text();
        EXPECT_TRUE(events(first).empty()) << first.text();
        const auto status = first.linesStarting("status: ");
        ASSERT_EQ(status.size(), 2u) << first.text();
        EXPECT_EQ(status[0], statusLine("time", referenceCount("time")));
        EXPECT_EQ(status[1], statusLine("cat", referenceCount("cat")));
        EXPECT_EQ(first.linesStarting("shown: "), (std::vector<std::string>{"time", "cat"}));

        // The page: beside the program when the folder is the user's to
        // write, else in the user's data folder with the style sheet.
        const fs::path page = first.first("page: ");
        const fs::path pageFolder = c.folderReadOnly ? program.data : program.folder;
        EXPECT_EQ(page, pageFolder / "SonorixFREE.html");
        EXPECT_TRUE(readFile(page) == referencePage("cat")) << "the page is not the right one";
        if (c.folderReadOnly) {
            EXPECT_TRUE(readFile(pageFolder / "SonorixFREE.css")
                        == readFile(program.folder / "SonorixFREE.css"));
        }

        EXPECT_TRUE(readFile(program.dictionary) == original) << "the dictionary was changed";
        const auto copies = fs::directory_iterator(program.data / "Bd");
        std::vector<fs::path> made;
        for (const auto& entry : copies)
            if (entry.path().extension() == ".fdb")
                made.push_back(entry.path());
        ASSERT_EQ(made.size(), 1u);
        struct stat before {};
        ::stat(made[0].c_str(), &before);

        // The next start opens the same copy, and the stored location is
        // the dictionary the user knows.
        const ChildResult next = program.run("next", {"search", "time"}, &user);
        EXPECT_TRUE(events(next).empty()) << next.text();
        EXPECT_EQ(next.first("shown: "), "time");
        struct stat after {};
        ::stat(made[0].c_str(), &after);
        EXPECT_EQ(before.st_ino, after.st_ino) << "the copy was made again";
        EXPECT_NE(readFile(program.settings).find("DatabaseName=" + program.dictionary.string()),
                  std::string::npos)
            << readFile(program.settings);
        EXPECT_TRUE(readFile(program.dictionary) == original);

        setMode(program.folder, 0755);
        setMode(program.folder / "Bd", 0755);
    }
}

TEST(DictionaryFaults, ReadOnlyDictionaryWithoutRoomForACopyGivesTheMessage)
{
    ProgramCopy program;
    NormalUser user(program.home);
    ASSERT_TRUE(user.ready());
    setMode(program.dictionary, 0444);
    fs::create_directories(program.data);
    user.give(program.data);
    setMode(program.data, 0555);
    const std::string original = readFile(program.dictionary);

    const ChildResult run = program.run("no-room", {"show"}, &user);
    EXPECT_FALSE(run.timedOut) << run.text();
    EXPECT_EQ(run.exitCode, 0) << run.text();
    const auto shown = events(run);
    ASSERT_FALSE(shown.empty()) << run.text();
    EXPECT_EQ(shown.front(), kUnableToOpen + program.dictionary.string());
    EXPECT_EQ(run.first("visible: "), "0");
    EXPECT_TRUE(readFile(program.dictionary) == original);

    setMode(program.data, 0755);
    expectCleanStart(program, &user);
}

// Another engine that opened the dictionary for itself alone (here the
// system's own tool in the engine's default mode) keeps the program out:
// the message at once, never a wait.
TEST(DictionaryFaults, HeldByAnotherEngineGivesTheMessageAtOnce)
{
    ProgramCopy program;
    const fs::path holderLock = program.temp.path() / "holder-lock";
    fs::create_directories(holderLock);
    const fs::path release = program.temp.path() / "release";
    // isql reads its statements from a pipe that stays open until released.
    const std::string statements = "printf \"SELECT 'ATT' || 'ACHED' FROM RDB\\$DATABASE;\\n\"; "
                                   "while [ ! -e '"
                                   + release.string()
                                   + "' ]; do sleep 0.1; done; "
                                     "echo 'quit;'";
    ChildProcess holder({.command = {"sh", "-c",
                                     "(" + statements + ") | '" SONORIX_ISQL "' -user SYSDBA '"
                                         + program.dictionary.string() + "'"},
                         .environment = freshProgramEnvironment({{"FIREBIRD_LOCK", holderLock.string()}}),
                         .outputFile = program.output("holder")});
    ASSERT_TRUE(holder.waitForLine("ATTACHED", std::chrono::seconds(30))) << holder.peek().text();
    const std::string whileHeld = readFile(program.dictionary);

    const ChildResult run = program.run("held", {"show"}, nullptr, std::chrono::seconds(60));
    EXPECT_FALSE(run.timedOut) << run.text();
    EXPECT_EQ(run.exitCode, 0) << run.text();
    EXPECT_LT(run.seconds, 20.0) << "the start waited for the other engine";
    const auto shown = events(run);
    ASSERT_FALSE(shown.empty()) << run.text();
    EXPECT_EQ(shown.front(), kUnableToOpen + program.dictionary.string());
    EXPECT_TRUE(readFile(program.dictionary) == whileHeld) << "the held file was changed";

    writeFile(release, "");
    const ChildResult released = holder.wait(std::chrono::seconds(30));
    EXPECT_FALSE(released.timedOut) << released.text();
    expectCleanStart(program);
}

}  // namespace
