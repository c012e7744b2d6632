// The command-line companion, run as a real process on a fixture dictionary.

#include "lookup/dictionary_session.h"
#include "lookup/result_page.h"
#include "tests/kit/child_process.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sonorix {
namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs the tool with a private configuration folder; standard error goes
// to the captured output with standard output.
ToolRun runTool(std::vector<std::string> arguments, const testing::TempFolder& home,
                const std::string& input = {})
{
    arguments.insert(arguments.begin(), SONORIX_RHYME_TOOL);
    const testing::ChildResult result = testing::runChild(
        {.command = std::move(arguments), .environment = {{"XDG_CONFIG_HOME", home.file("config")}}, .input = input});
    return {result.exitCode, result.output};
}

class SonorixRhymeTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = folder.file("dict.fdb");
        testing::createFixtureDatabase(db,
                                       {{"time", "M AY1 T", 1, 1}, {"rhyme", "M AY1 R", 1, 2},
                                        {"sublime", "M AY1 L B AH0 S", 2, 5}, {"cat", "T AE1 K", 1, 1}},
                                       {{"A Stitch In Time", "time"}});
    }
    testing::TempFolder folder;
    std::string db;
};

TEST_F(SonorixRhymeTool, PrintsRhymesAndWritesTheDesktopPage)
{
    const ToolRun run = runTool({"--db", db, "--page", folder.file("tool.html"), "Time"}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out,
              "Rhymes for \"Time\": 2 words found.\n"
              "\n1 syllable:\n  rhyme\n"
              "\n2 syllables:\n  sublime\n"
              "\nIdioms, phrases and proverbs:\n  a stitch in time\n");

    // The same page the window writes for the same word.
    DictionarySession session;
    session.open(db);
    PageSettings settings{folder.file("library.html"), "SonorixFREE.css",
                          "https://www.bluefinch-sonorix.com/", true};
    session.search("Time", settings);
    EXPECT_TRUE(readFileBytes(folder.file("tool.html")) == readFileBytes(folder.file("library.html")));

    // ... while this connection is still open: both can use the file at once.
    const ToolRun plain = runTool({"--db", db, "--no-highlight", "--page", folder.file("plain.html"), "time"},
                                  folder);
    EXPECT_EQ(plain.exitCode, 0) << plain.out;
    EXPECT_NE(readFileBytes(folder.file("plain.html")).find("<SPAN CLASS=\"link\">rhyme</SPAN>"),
              std::string::npos);
}

TEST_F(SonorixRhymeTool, ExitStatusTellsFoundNotFoundAndError)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--db", db, "zzz"}, 1, "\"zzz\" is not in the dictionary."},
        {{"--db", db, "cat"}, 0, "0 words found."},
        {{"--db", folder.file("missing.fdb"), "time"}, 2, folder.file("missing.fdb")},
        {{"--db", db}, 2, "no word given"},
        {{"--bogus", "time"}, 2, "unknown option --bogus"},
        {{"--db", db, "one", "two"}, 2, "only one word"},
        {{"--help"}, 0, "Usage: sonorix-rhyme"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.arguments, folder);
        const std::string said = c.arguments.front() + " ... " + c.arguments.back();
        EXPECT_EQ(run.exitCode, c.exitCode) << said << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << said << "\n" << run.out;
        if (c.exitCode == 2) {
            EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one line: " << run.out;
        }
    }
}

TEST_F(SonorixRhymeTool, StoresTheLoginReadableOnlyByItsOwner)
{
    ASSERT_EQ(runTool({"--store-login", "SYSDBA"}, folder, "secret\n").exitCode, 0);
    const auto path = std::filesystem::path(folder.file("config")) / "Bluefinch" / "Sonorix FREE login.conf";
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto permissions = std::filesystem::status(path).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    EXPECT_NE(readFileBytes(path.string()).find("Password=secret"), std::string::npos);
    // The embedded engine does not check passwords: the search still works.
    EXPECT_EQ(runTool({"--db", db, "time"}, folder).exitCode, 0);
}

}  // namespace
}  // namespace sonorix
