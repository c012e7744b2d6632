// The command-line companion, run as a real process on a fixture dictionary.

#include "lookup/dictionary_session.h"
#include "lookup/result_page.h"
#include "tests/kit/child_process.h"
#include "tests/kit/files.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace sonorix {
namespace {

// Runs the companion program on a small dictionary and checks its exit status, its output in each
// format and the files it writes. The fixture builds a new database in a temporary folder before
// each test, and that folder also holds the tool's configuration, so no run sees the user's
// settings. Tests pass their options through a shell helper and compare the result with literal
// text, parsed JSON or a page written by the library. The exit status is 0 for a word in the
// dictionary, 1 for a missing one and 2 for an error.
struct ToolRun {
    // No process exits with -1, so a run that was never filled in cannot pass for a real status.
    int exitCode = -1;
    std::string out;
};

// Runs the tool with a private configuration folder and `arguments` as a
// shell reads them, standard input from `input`; standard error goes to the
// captured output too, or to the file `errors` when one is named.
ToolRun runTool(const std::string& arguments, const testing::TempFolder& home, const std::string& errors = {},
                const std::string& input = {})
{
    // `exec` replaces the shell with the tool, so the exit status is the tool's own. The arguments
    // are pasted in unquoted, which leaves callers to put quotes around paths and phrases.
    const testing::ChildResult result = testing::runChild(
        {.command = {"/bin/sh", "-c", "exec '" SONORIX_RHYME_TOOL "' " + arguments},
         .environment = {{"XDG_CONFIG_HOME", home.file("config")}},
         .input = input,
         .separateErrors = !errors.empty()});
    // Errors are captured apart only when a file is named. Otherwise they are already part of the
    // output, where the tests for error messages look for them.
    if (!errors.empty())
        testing::writeFile(errors, result.errors);
    return {result.exitCode, result.output};
}

class SonorixRhymeTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = folder.file("dict.fdb");
        // Sounds are stored last to first: "M AY1 T" for time is reported as "T AY1 M". The two
        // numbers are the syllable count and the frequency, so sublime has 2 syllables and
        // frequency 5. The expected lists in the tests depend on these values, and a new word can
        // change their counts.
        testing::createFixtureDatabase(db,
                                       {{"time", "M AY1 T", 1, 1},
                                        {"rhyme", "M AY1 R", 1, 2},
                                        {"sublime", "M AY1 L B AH0 S", 2, 5},
                                        {"cat", "T AE1 K", 1, 1},
                                        // near rhymes of time: family, additive, assonance
                                        {"fine", "N AY1 F", 1, 1},
                                        {"divine", "N AY1 V IH0 D", 2, 4},
                                        {"times", "Z M AY1 T", 1, 2},
                                        {"tide", "D AY1 T", 1, 3}},
                                       {{"A Stitch In Time", "time"}});
    }
    // Made anew for each test along with the fixture, so files written by one test are not seen by
    // another.
    testing::TempFolder folder;
    std::string db;
};

TEST_F(SonorixRhymeTool, PrintsRhymesAndWritesTheDesktopPage)
{
    const ToolRun run = runTool("--db '" + db + "' --page '" + folder.file("tool.html") + "' Time", folder);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The count covers rhyme and sublime; neither the searched word nor the idiom is counted. Near
    // rhymes are absent because `--near` was not given.
    EXPECT_EQ(run.out, "Rhymes for \"Time\": 2 words found.\n"
                       "\n1 syllable:\n  rhyme\n"
                       "\n2 syllables:\n  sublime\n"
                       "\nIdioms, phrases and proverbs:\n  a stitch in time\n");

    // The same page the window writes for the same word.
    DictionarySession session;
    session.open(db);
    // These values have to agree with what the tool uses by itself, as the two pages are compared
    // byte for byte. The differing file names must leave no trace in the content.
    PageSettings settings{folder.file("library.html"), "SonorixFREE.css",
                          "https://www.bluefinch-sonorix.com/", true};
    session.search("Time", settings);
    // Compared inside `EXPECT_TRUE` so that a failure does not print two whole pages.
    EXPECT_TRUE(readFileBytes(folder.file("tool.html")) == readFileBytes(folder.file("library.html")));

    // ... while this connection is still open: both can use the file at once.
    const ToolRun plain = runTool(
        "--db '" + db + "' --no-highlight --page '" + folder.file("plain.html") + "' time", folder);
    EXPECT_EQ(plain.exitCode, 0) << plain.out;
    EXPECT_NE(readFileBytes(folder.file("plain.html")).find("<SPAN CLASS=\"link\">rhyme</SPAN>"),
              std::string::npos);
}

TEST_F(SonorixRhymeTool, ExitStatusTellsFoundNotFoundAndError)
{
    struct Case {
        std::string arguments;
        int exitCode;
        std::string says;
    };
    // The word decides between 0 and 1, not the number of rhymes: cat has none and still gives 0,
    // while zzz gives 1. For a phrase the last word counts, stripped of punctuation, so "a stitch
    // in Time!" searches Time. The last row ends with an option that lacks its value.
    const std::vector<Case> cases = {
        {"--db '" + db + "' zzz", 1, "\"zzz\" is not in the dictionary."},
        {"--db '" + db + "' cat", 0, "0 words found."},
        {"--db '" + folder.file("missing.fdb") + "' time", 2, folder.file("missing.fdb")},
        {"--db '" + db + "'", 2, "no word given"},
        {"--bogus time", 2, "unknown option --bogus"},
        {"--db '" + db + "' one two", 1, "Rhymes for the last word, \"two\", not in the dictionary"},
        {"--db='" + db + "' a stitch in Time!", 0, "Rhymes for the last word, \"Time\": 2 words found."},
        {"--help", 0, "Usage: sonorix-rhyme"},
        {"--version", 0, "sonorix-rhyme 2."},
        {"--near --db", 2, "--db needs a value"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
        // An error is a single line, so scripts get one message and no usage text after it.
        if (c.exitCode == 2) {
            EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one line: " << run.out;
        }
    }
}

// At its end the companion shuts down the embedded engine it started: the
// engine's files in its lock folder stay only under their kept names. A
// process that ends without that shutdown leaves the engine's trace files.
TEST_F(SonorixRhymeTool, ShutsDownTheEmbeddedEngineAtItsEnd)
{
    // A cache folder of its own keeps the engine's lock files of this run apart from those of
    // other runs.
    const std::string cache = folder.file("cache");
    const testing::ChildResult result = testing::runChild(
        {.command = {SONORIX_RHYME_TOOL, "--db", db, "time"},
         .environment = testing::freshProgramEnvironment(
             {{"XDG_CONFIG_HOME", folder.file("config")}, {"XDG_CACHE_HOME", cache}})});
    // Must hold before the loop: if the tool failed early the lock folder might not exist, and the
    // directory iterator would throw.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(cache + "/sonorix/firebird-lock")) {
        const std::string name = entry.path().filename().string();
        // One fixed name and one prefix are accepted. Any other file is collected by name, so a
        // failure shows what was left.
        if (name != "fb_init" && !name.starts_with("kept-"))
            left += " " + name;
    }
    EXPECT_EQ(left, "") << "left by the engine";
}

// What the JSON object holds is what the text and the word list show.
TEST_F(SonorixRhymeTool, FormatsAgree)
{
    // The three runs share these options, so their results can differ only by format.
    const std::string common = "--db '" + db + "' --near ";
    const ToolRun text = runTool(common + "Time", folder);
    const ToolRun words = runTool(common + "--words Time", folder);
    const ToolRun json = runTool(common + "--json Time", folder);
    for (const auto* run : {&text, &words, &json})
        EXPECT_EQ(run->exitCode, 0) << run->out;

    // Near rhymes follow the true rhymes in groups of their own, and the header still counts only
    // the two true ones.
    EXPECT_EQ(text.out, "Rhymes for \"Time\": 2 words found.\n"
                        "\n1 syllable:\n  rhyme\n"
                        "\n2 syllables:\n  sublime\n"
                        "\nFamily rhymes:\n  fine, divine\n"
                        "\nAdditive and subtractive rhymes:\n  times\n"
                        "\nAssonance:\n  tide\n"
                        "\nIdioms, phrases and proverbs:\n  a stitch in time\n");
    // One word per line in the order of the text output, without headings, count or idioms.
    EXPECT_EQ(words.out, "rhyme\nsublime\nfine\ndivine\ntimes\ntide\n");

    const auto object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object["input"], "Time");
    EXPECT_EQ(object["word"], "Time");
    EXPECT_EQ(object["lastWordOfPhrase"], false);
    EXPECT_EQ(object["found"], true);
    EXPECT_EQ(object["guessed"], false);
    // Given in speaking order, the reverse of how the fixture stores it.
    EXPECT_EQ(object["pronunciations"], nlohmann::json::array({"T AY1 M"}));
    EXPECT_EQ(object["count"], 2);
    // Grouped by syllables, so the number stands on the group; in the near groups below each word
    // carries its own.
    EXPECT_EQ(object["rhymes"], nlohmann::json::parse(R"([
        {"syllables": 1, "words": [{"word": "rhyme", "frequency": 2}]},
        {"syllables": 2, "words": [{"word": "sublime", "frequency": 5}]}])"));
    EXPECT_EQ(object["near"], nlohmann::json::parse(R"([
        {"kind": "family", "words": [{"word": "fine", "syllables": 1, "frequency": 1},
                                     {"word": "divine", "syllables": 2, "frequency": 4}]},
        {"kind": "additive-subtractive", "words": [{"word": "times", "syllables": 1, "frequency": 2}]},
        {"kind": "assonance", "words": [{"word": "tide", "syllables": 1, "frequency": 3}]}])"));
    // The fixture stores this phrase with capitals; it is reported in lower case.
    EXPECT_EQ(object["idioms"], nlohmann::json::array({"a stitch in time"}));

    // Without --near the object has no near rhymes; a missing word is found false.
    EXPECT_FALSE(nlohmann::json::parse(runTool("--db '" + db + "' -j time", folder).out).contains("near"));
    const ToolRun missing = runTool("--db '" + db + "' --json --near zzz", folder);
    EXPECT_EQ(missing.exitCode, 1);
    const auto absent = nlohmann::json::parse(missing.out);
    // For a missing word the list of rhymes is present but empty, so a reader of the JSON need not
    // test for the key. No guess can help here, as zzz yields no rhymes.
    EXPECT_EQ(absent["found"], false);
    EXPECT_EQ(absent["rhymes"], nlohmann::json::array());
}

TEST_F(SonorixRhymeTool, FiltersWorkInEveryFormat)
{
    // The word comes before the options that the runs append, so this also checks that options are
    // accepted after it.
    const std::string common = "--db '" + db + "' --near time ";
    EXPECT_EQ(runTool(common + "--words --syllables 2", folder).out, "sublime\ndivine\n");
    // Keeps frequencies up to and including 2: rhyme 2, fine 1 and times 2 stay, while sublime 5,
    // divine 4 and tide 3 go.
    EXPECT_EQ(runTool(common + "--words --common=2", folder).out, "rhyme\nfine\ntimes\n");
    // Both filters must hold. Of the words with one syllable only fine has frequency 1, as rhyme
    // and times have 2 and tide has 3.
    EXPECT_EQ(runTool(common + "--words -s 1 -c 1", folder).out, "fine\n");
    // Groups emptied by the filter lose their headings in the text, and idioms are not filtered.
    // The header still says 2 although one true rhyme is listed.
    EXPECT_EQ(runTool(common + "--syllables 2", folder).out,
              "Rhymes for \"time\": 2 words found.\n"
              "\n2 syllables:\n  sublime\n"
              "\nFamily rhymes:\n  divine\n"
              "\nIdioms, phrases and proverbs:\n  a stitch in time\n");
    const auto object = nlohmann::json::parse(runTool(common + "--json --syllables 3", folder).out);
    EXPECT_EQ(object["rhymes"], nlohmann::json::array());
    // Unlike the text, the JSON keeps a near group that the filter has emptied.
    EXPECT_EQ(object["near"][0]["words"], nlohmann::json::array());
    EXPECT_EQ(object["count"], 2) << "the count is the search's, before the filters";
}

// A word the dictionary lacks is rhymed by the letter-to-sound rules, says
// so in every format, and still exits 1; its page is not written.
TEST_F(SonorixRhymeTool, GuessesThePronunciationOfAMissingWord)
{
    // Every run built on this asks for a page, so its absence below is due to the missing word and
    // not to a missing option.
    const std::string common = "--db '" + db + "' --page '" + folder.file("page.html") + "' ";
    const ToolRun text = runTool(common + "Chime", folder);
    EXPECT_EQ(text.exitCode, 1);
    // Three words where a search for time finds two: time is now itself a rhyme and joins rhyme
    // and sublime.
    EXPECT_EQ(text.out, "Rhymes for \"Chime\", not in the dictionary, by a guessed pronunciation (CH AY1 M): "
                        "3 words found.\n"
                        "\n1 syllable:\n  rhyme, time\n"
                        "\n2 syllables:\n  sublime\n"
                        "\nIdioms, phrases and proverbs:\n  a stitch in time\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("page.html")));

    const auto object = nlohmann::json::parse(runTool(common + "--json --near 'my chime'", folder).out);
    // Only the last word of the phrase is looked up and guessed.
    EXPECT_EQ(object["word"], "chime");
    EXPECT_EQ(object["lastWordOfPhrase"], true);
    EXPECT_EQ(object["found"], false);
    EXPECT_EQ(object["guessed"], true);
    EXPECT_EQ(object["pronunciations"], nlohmann::json::array({"CH AY1 M"}));
    EXPECT_EQ(object["near"][0]["words"][0]["word"], "fine");

    // Standard output keeps to the words; the mark goes to standard error.
    const ToolRun words = runTool(common + "--words chime", folder, folder.file("err"));
    EXPECT_EQ(words.exitCode, 1);
    // An exact match is possible because the errors went to a file; merged into the output, the
    // note about the guess would break it.
    EXPECT_EQ(words.out, "rhyme\ntime\nsublime\n");
    EXPECT_NE(readFileBytes(folder.file("err")).find("guessed pronunciation (CH AY1 M)"), std::string::npos);

    // No letters, no guess: not in the dictionary, nothing else.
    const ToolRun none = runTool("--db '" + db + "' --json 42", folder);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(nlohmann::json::parse(none.out)["guessed"], false);
}

TEST_F(SonorixRhymeTool, StoresTheLoginReadableOnlyByItsOwner)
{
    // The password is read from standard input, where the newline ends it and is not stored. The
    // empty third argument keeps errors in the captured output.
    ASSERT_EQ(runTool("--store-login SYSDBA", folder, {}, "secret\n").exitCode, 0);
    const auto path = std::filesystem::path(folder.file("config")) / "Bluefinch" / "Sonorix FREE login.conf";
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto permissions = std::filesystem::status(path).permissions();
    // Only the bits of the group and of others are tested: a mode of 0600 passes, 0640 fails.
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    EXPECT_NE(readFileBytes(path.string()).find("Password=secret"), std::string::npos);
    // The embedded engine does not check passwords: the search still works.
    EXPECT_EQ(runTool("--db '" + db + "' time", folder).exitCode, 0);
}

}  // namespace
}  // namespace sonorix
