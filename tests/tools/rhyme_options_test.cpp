/*
 * Checks the command-line parser on whole command lines, without starting the tool. The parse
 * helper turns a line into an argument vector and hands it to parseRhymeOptions, which returns
 * nothing on success and the text of the problem otherwise. The tests cover accepted spellings,
 * the values they leave in RhymeOptions, and the exact wording of each listed problem.
 */
#include "tools/rhyme_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sonorix {
namespace {

// Parses a command line split at blanks ("" for none).
std::optional<std::string> parse(const std::string& line, RhymeOptions& options)
{
    // The first element takes the place of the program name.
    std::vector<std::string> words{"sonorix-rhyme"};
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    // The pointers lead into the strings in words, so they are taken only once that vector is
    // complete; a later push_back could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    // Ends the array as main's argv ends; the count passed below leaves it out.
    argv.push_back(nullptr);
    // Starting from defaults lets a test reuse one options object without values from an earlier
    // line showing through.
    options = {};
    return parseRhymeOptions(static_cast<int>(words.size()), argv.data(), options);
}

TEST(RhymeOptions, GnuFormsAndAbbreviations)
{
    struct Case {
        const char* line;
        const char* database;
        const char* word;
        OutputFormat format;
    };
    // Long options may be cut to a prefix that fits just one, so --d is --db and --j is --json.
    // After a bare -- even --db is a word, and words around an option are joined with single
    // blanks.
    const Case cases[] = {
        {"--db=d.fdb time", "d.fdb", "time", OutputFormat::Text},
        {"--db d.fdb time", "d.fdb", "time", OutputFormat::Text},
        {"-d d.fdb time", "d.fdb", "time", OutputFormat::Text},
        {"-dd.fdb time", "d.fdb", "time", OutputFormat::Text},
        {"--d=d.fdb --j time", "d.fdb", "time", OutputFormat::Json},
        {"time --db d.fdb --wo", "d.fdb", "time", OutputFormat::Words},
        {"-- --db", "", "--db", OutputFormat::Text},
        {"the time of -w my life", "", "the time of my life", OutputFormat::Words},
    };
    for (const auto& c : cases) {
        RhymeOptions options;
        EXPECT_EQ(parse(c.line, options), std::nullopt) << c.line;
        EXPECT_EQ(options.database, c.database) << c.line;
        EXPECT_EQ(options.word, c.word) << c.line;
        EXPECT_EQ(options.format, c.format) << c.line;
    }
}

TEST(RhymeOptions, FiltersFlagsAndCommands)
{
    RhymeOptions options;
    ASSERT_EQ(parse("--near --syll=2 -c 3 --no-h --page=p.html time", options), std::nullopt);
    EXPECT_TRUE(options.near);
    EXPECT_EQ(options.syllables, 2);
    EXPECT_EQ(options.common, 3);
    EXPECT_FALSE(options.highlight);
    EXPECT_EQ(options.pageFile, "p.html");

    // Version, help and storing a login are accepted without a word, unlike --near alone in
    // ProblemsAreNamed.
    ASSERT_EQ(parse("--vers", options), std::nullopt);
    EXPECT_TRUE(options.version);
    ASSERT_EQ(parse("-h", options), std::nullopt);
    EXPECT_TRUE(options.help);
    ASSERT_EQ(parse("--store-login=SYSDBA", options), std::nullopt);
    EXPECT_EQ(options.storeLoginUser, "SYSDBA");
}

TEST(RhymeOptions, ProblemsAreNamed)
{
    // The numbers tried lie just outside their ranges: 0 below 1 and 11 above 10. An abbreviation
    // that fits two options names both.
    const std::pair<const char*, const char*> cases[] = {
        {"--bogus time", "unknown option --bogus"},
        {"--bogus=1 time", "unknown option --bogus"},
        {"-x time", "unknown option -x"},
        {"--n time", "ambiguous option --n (--near, --no-highlight)"},
        {"time --db", "--db needs a value"},
        {"time -s", "-s needs a value"},
        {"--syllables=two time", "--syllables needs a whole number from 1 to 99, not \"two\""},
        {"--syllables 0 time", "--syllables needs a whole number from 1 to 99, not \"0\""},
        {"--common 11 time", "--common needs a frequency class from 1 to 10, not \"11\""},
        {"--json --words time", "--words and --json cannot be used together"},
        {"--near", "no word given"},
        {"--help=yes", "unknown option --help"},
    };
    for (const auto& [line, problem] : cases) {
        RhymeOptions options;
        EXPECT_EQ(parse(line, options), std::optional<std::string>(problem)) << line;
    }
}

}  // namespace
}  // namespace sonorix
