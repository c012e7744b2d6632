// The companion's text on a terminal: a dictionary row that holds control
// characters (an escape sequence that sets the terminal's title, one that
// clears the screen) is shown with visible escapes, while the --page file
// keeps the bytes; and a word that is not UTF-8 is named as such.

#include "tests/kit/child_process.h"
#include "tests/kit/files.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace sonorix::testing;

namespace {

const std::string kCompanion = std::string(SONORIX_PROGRAM_DIR) + "/sonorix-rhyme";

ChildResult rhyme(const TempFolder& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), kCompanion);
    return runChild({.command = std::move(arguments),
                     .environment = freshProgramEnvironment({{"HOME", folder.path().string()}}),
                     .separateErrors = true});
}

}  // namespace

TEST(CompanionTerminal, ControlCharactersAreShownNotObeyed)
{
    TempFolder folder;
    const std::string dictionary = folder.file("controls.fdb");
    const std::string title = "\x1b]0;owned\x07";
    createFixtureDatabase(dictionary,
                          {{"time", "M AY1 T", 1, 1},
                           {"rhyme", "M AY1 R", 1, 5},
                           {"cl" + title + "imb", "M AY1 L K", 1, 9, "climb"}},
                          {{"clear \x1b[2J the screen", "rhyme"}});
    const ChildResult result = rhyme(folder,
                                     {"--db", dictionary, "--page", folder.file("page.html"), "time"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("cl\\x1b]0;owned\\x07imb"), std::string::npos) << result.output;
    // Idioms are listed lower-cased.
    EXPECT_NE(result.output.find("clear \\x1b[2j the screen"), std::string::npos) << result.output;
    const std::string page = readFile(folder.file("page.html"));
    EXPECT_NE(page.find(title), std::string::npos) << "the page file lost its bytes";
}

TEST(CompanionTerminal, WordsThatAreNotUtf8AreNamedSo)
{
    TempFolder folder;
    const struct {
        const char* word;
        const char* message;
    } cases[] = {
        {"caf\xe9", "sonorix-rhyme: the word is not valid UTF-8 text"},
        {"\xc0\xaftime", "sonorix-rhyme: the word is not valid UTF-8 text"},
        {"\xe6\x99\x82", "sonorix-rhyme: the word holds a character the dictionary cannot hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const ChildResult result = rhyme(folder, {c.word});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.errors.rfind(c.message, 0), 0u) << result.errors;
    }
}
