// A full disk where the program writes: the saved page, the companion's
// --page file, the engine's lock folder in the cache folder, and the user's
// data folder where a read-only dictionary is copied. Each disk is a small
// tmpfs made by the test and filled. The old files stay whole, the
// messages name the file or folder and the cause, no process dies of a
// signal, and nothing half-written is left behind.

#include "tests/kit/dictionary_search.h"
#include "tests/kit/files.h"
#include "tests/kit/normal_user.h"
#include "tests/kit/small_file_system.h"
#include "tests/reliability/program_copy.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace sonorix::testing;
namespace fs = std::filesystem;

namespace {

const std::string kCompanion = std::string(SONORIX_PROGRAM_DIR) + "/sonorix-rhyme";
const std::string kFull = "No space left on device";

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(FullDisk, SavedPageAndPageFileKeepTheirOldContent)
{
    ProgramCopy program;
    SmallFileSystem disk(program.temp.path() / "disk", 2 << 20);
    SONORIX_REQUIRE_MOUNTED(disk);
    const fs::path saved = disk.path() / "saved.html";
    const fs::path page = disk.path() / "page.html";
    const std::string oldPage(20000, 'o');
    writeFile(saved, oldPage);
    writeFile(page, oldPage);
    disk.fill();

    const ChildResult window = program.run("save", {"search", "time", "save", saved.string()});
    EXPECT_EQ(window.exitCode, 0) << window.text();
    EXPECT_EQ(window.first("event: error: "), "Cannot write file \"" + saved.string() + "\": " + kFull + ".");
    EXPECT_TRUE(readFile(saved) == oldPage) << "the saved page was cut";

    const ChildResult rhyme = runProgram(
        {kCompanion, "--db", program.dictionary.string(), "--page", page.string(), "time"},
        program.output("rhyme"), {{"HOME", program.home.string()}});
    EXPECT_EQ(rhyme.exitCode, 2) << rhyme.text();
    EXPECT_TRUE(contains(rhyme.text(), "Cannot write file \"" + page.string() + "\": " + kFull))
        << rhyme.text();
    EXPECT_TRUE(readFile(page) == oldPage) << "the page file was cut";
    EXPECT_EQ(namesIn(disk.path()), (std::vector<std::string>{".filler", "page.html", "saved.html"}));
}

// The engine maps its lock files into memory; on a full disk the first
// page it touches kills the process with SIGBUS. A full cache folder sends
// the lock files elsewhere, and the user is told where.
TEST(FullDisk, FullCacheFolderMovesTheEngineFilesAndSaysWhere)
{
    ProgramCopy program;
    SmallFileSystem cache(program.temp.path() / "cache", 4 << 20);
    SONORIX_REQUIRE_MOUNTED(cache);
    cache.fill();
    const ChildEnvironment environment = {{"HOME", program.home.string()},
                                          {"XDG_CACHE_HOME", cache.path().string()}};
    const std::string notice = "The cache folder \"" + (cache.path() / "sonorix").string()
                               + "\" (0 kB free) has no room for the database engine's lock files";

    const ChildResult rhyme = runProgram({kCompanion, "--db", program.dictionary.string(), "time"},
                                         program.output("rhyme"), environment);
    EXPECT_EQ(rhyme.exitCode, 0) << rhyme.text();
    EXPECT_TRUE(contains(rhyme.text(), notice)) << rhyme.text();
    EXPECT_TRUE(contains(rhyme.text(), "\"" + (program.home / ".cache" / "sonorix").string() + "\" instead"))
        << rhyme.text();

    const ChildResult window = runProgram(program.probe({"search", "time"}), program.output("window"),
                                          environment);
    EXPECT_EQ(window.exitCode, 0) << window.text();
    EXPECT_TRUE(contains(window.first("event: error: "), notice)) << window.text();
    EXPECT_EQ(window.first("status: "), statusLine("time", referenceCount("time")));
}

// A dictionary the user cannot write is searched through a private copy in
// the user's data folder. With that folder full, the message says so (not
// the engine's "no permission for read-write access"); once there is room,
// the next start makes the copy, and what killed copies left is gone.
TEST(FullDisk, FullDataFolderNamesTheCopyAndTheCause)
{
    ProgramCopy program;
    NormalUser user(program.home);
    ASSERT_TRUE(user.ready());
    SmallFileSystem data(program.temp.path() / "data", 40 << 20);
    SONORIX_REQUIRE_MOUNTED(data);
    user.give(data.path());
    const fs::path copies = data.path() / "Bluefinch" / "Sonorix FREE" / "Bd";
    ChildEnvironment environment = user.environment();
    environment["XDG_DATA_HOME"] = data.path().string();
    const auto rhyme = [&](const std::string& name) {
        return runProgram({kCompanion, "--db", program.dictionary.string(), "time"}, program.output(name),
                          environment, &user);
    };

    data.fill(1 << 20);
    const ChildResult full = rhyme("full");
    EXPECT_EQ(full.exitCode, 2) << full.text();
    EXPECT_TRUE(contains(full.text(), "its private copy could not be made in \"" + copies.string() + "\""))
        << full.text();
    EXPECT_TRUE(contains(full.text(), kFull)) << full.text();
    EXPECT_EQ(namesIn(copies), std::vector<std::string>{}) << "a half-made copy was left";

    // Copies of processes that were killed, in the form of this version
    // and of earlier ones.
    fs::remove(data.path() / ".filler");
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string pid = std::to_string(gone);
    for (const std::string& name :
         {".SonorixFREE-0.fdb.partial-" + pid + "-abc123", "SonorixFREE-0.fdb.partial-" + pid})
        writeFile(copies / name, std::string(1 << 20, 'p'));
    user.give(copies);
    const ChildResult roomy = rhyme("roomy");
    EXPECT_EQ(roomy.exitCode, 0) << roomy.text();
    const auto left = namesIn(copies);
    ASSERT_EQ(left.size(), 2u) << ::testing::PrintToString(left);
    EXPECT_TRUE(left[0].ends_with(".fdb") && left[1].ends_with(".fdb.source"))
        << ::testing::PrintToString(left);
    EXPECT_TRUE(contains(roomy.text(), "Rhymes for \"time\"")) << roomy.text();
}
