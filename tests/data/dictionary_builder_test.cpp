// The dictionary builder on a small source folder (fixture/): the rows it
// writes, and how it refuses bad input without leaving a file behind.

#include "data/dictionary_builder.h"
#include "data/dictionary_sources.h"
#include "data/phonemes.h"
#include "lookup/error.h"
#include "lookup/near_rhyme.h"
#include "lookup/rhyme_key.h"
#include "tests/kit/dictionary_reader.h"
#include "tests/kit/files.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sonorix {
namespace {

namespace fs = std::filesystem;
using testing::DictionaryReader;
using testing::TempFolder;
using Rows = std::vector<std::vector<std::string>>;

// A path set at compile time. The tests build from this folder or copy its files elsewhere; a test
// that needs other source lines writes them into a temporary folder, because the row counts and
// orders expected further down depend on the files here.
const fs::path kFixture = SONORIX_DATA_FIXTURE_DIR;

using testing::readFile;
using testing::writeFile;

TEST(FrequencyClassOfSize, MapsEveryScowlSizeAndNothingElse)
{
    // The mapping is a table, not a formula: 80 and 95 share class 9, and a number between two
    // listed sizes, such as 15, has no class at all. Class 10 does not appear here; the rows below
    // show it for words that come without a size.
    const std::vector<std::pair<int, std::optional<int>>> cases = {{10, 1},
                                                                   {20, 2},
                                                                   {35, 3},
                                                                   {40, 4},
                                                                   {50, 5},
                                                                   {55, 6},
                                                                   {60, 7},
                                                                   {70, 8},
                                                                   {80, 9},
                                                                   {95, 9},
                                                                   {0, std::nullopt},
                                                                   {15, std::nullopt},
                                                                   {100, std::nullopt},
                                                                   {-10, std::nullopt}};
    // The size is added to the message because EXPECT_EQ carries on after a failure, and the line
    // number alone would not tell which case failed.
    for (const auto& [size, expected] : cases)
        EXPECT_EQ(frequencyClassOfSize(size), expected) << "size " << size;
}

TEST(Phonemes, ReversesAndCountsStressedSymbols)
{
    // Whole symbols change places, not characters: "AE1" keeps its letters and digit together.
    EXPECT_EQ(reverseSymbolOrder("K AE1 T"), "T AE1 K");
    EXPECT_EQ(reverseSymbolOrder("AH0"), "AH0");
    // The stress digit marks a vowel, so AH0, EY1 and OW2 count alike, whatever their stress, and
    // the three consonants add nothing.
    EXPECT_EQ(countSyllables("T AH0 M EY1 T OW2"), 3);
    // Zero is a valid count, not an error: the fixture's "hmm" is stored with it.
    EXPECT_EQ(countSyllables("HH M"), 0);
    EXPECT_EQ(firstBadSymbol("T AH0 M EY1 T OW2"), std::nullopt);
    // A vowel needs its stress digit, a consonant has none, case matters.
    for (const char* bad : {"AE", "T1", "ae1", "AE3", "Q", "AE1 ", " AE1", "T  AE1", ""})
        EXPECT_NE(firstBadSymbol(bad), std::nullopt) << '"' << bad << '"';
}

// Builds the fixture dictionary once for the whole suite. The tests share the finished file and
// its summary, so they may read them but must not change them, or the result would depend on the
// order in which they run.
class BuiltFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        s_summary = buildDictionary(kFixture, *s_folder / "Bd" / "Fixture.fdb");
    }
    static void TearDownTestSuite()
    {
        // Deleted here rather than at program exit, and set to null so that no pointer to the
        // deleted folder is left. A repeated run of the suite gets a new folder from
        // SetUpTestSuite.
        delete s_folder;
        s_folder = nullptr;
    }
    // Has to stay the same path as the one given to buildDictionary in SetUpTestSuite.
    static fs::path file() { return *s_folder / "Bd" / "Fixture.fdb"; }

    static TempFolder* s_folder;
    static BuildSummary s_summary;
};
TempFolder* BuiltFixture::s_folder = nullptr;
BuildSummary BuiltFixture::s_summary;

TEST_F(BuiltFixture, WritesOneRhymesRowPerPronunciation)
{
    DictionaryReader reader(file());
    // Sorting on the lower-case column puts "Zurich" last, and sorting on the phonemes puts the
    // AA1 row of "tomato" before its EY1 row. The order in the file is a different one, tested by
    // StoresRowsByRhymeKey.
    const Rows rows = reader.rows("SELECT Word, Wordl, ReversePhonemes, SyllableCount, Frequency FROM Rhymes "
                                  "ORDER BY Wordl, ReversePhonemes",
                                  {"Word", "Wordl", "ReversePhonemes", "SyllableCount", "Frequency"});
    // The phonemes read backwards, so that words with the same ending share a beginning: "cat" and
    // "hat" both start with "T AE1". Numbers are compared as text. Both rows of "tomato" carry the
    // frequency of the one word, and its final vowel still counts as a syllable although its
    // stress was changed to 0.
    const Rows expected = {
        {"a", "a", "AH0", "1", "1"},
        {"cat", "cat", "T AE1 K", "1", "2"},
        {"don't", "don't", "T N OW1 D", "1", "3"},
        {"hat", "hat", "T AE1 HH", "1", "9"},
        {"hmm", "hmm", "M HH", "0", "10"},  // no vowel; not in the word lists
        {"o'clock", "o'clock", "K AA1 L K AH0", "2", "8"},
        {"rhyme", "rhyme", "M AY1 R", "1", "10"},
        {"time", "time", "M AY1 T", "1", "4"},
        // Stored for rhyming: the last stressed vowel as 1, IH0 after it as
        // AH0; a final OW2 after the primary stress is no rhyme vowel.
        {"tomato", "tomato", "OW0 T AA1 M AH0 T", "3", "9"},
        {"tomato", "tomato", "OW0 T EY1 M AH0 T", "3", "9"},
        {"Zurich", "zurich", "K AH0 R UH1 Z", "2", "6"},  // frequency found in any letter case
    };
    EXPECT_EQ(rows, expected);
    // The summary is counted by the builder and the rows are read back from the file, so this
    // catches a row that was counted but not stored.
    EXPECT_EQ(s_summary.rhymeRows, expected.size());
}

TEST_F(BuiltFixture, KeepsIdiomsWhoseLastWordHasAPronunciation)
{
    DictionaryReader reader(file());
    const Rows rows = reader.rows("SELECT Idiom, RhymesWith FROM Idioms ORDER BY Idiom",
                                  {"Idiom", "RhymesWith"});
    // The last word is matched without regard to case, while the idiom keeps its own spelling:
    // "big Cat" rhymes with "cat". A single word is its own last word, as "time" shows. The
    // literal with the quotation marks is split after \xAB because the "fa" of "fat" would
    // otherwise be read as further hex digits of the escape.
    const Rows expected = {
        {"against time", "time"},
        {"big Cat", "cat"},
        {"five o'clock", "o'clock"},
        {"in the nick of time", "time"},
        {"time", "time"},
        {"\xAB"
         "fat\xBB cat",
         "cat"},  // stored as WIN1251
        // "rhyme or reason" is left out: no pronunciation for "reason".
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(s_summary.idiomRows, expected.size());
}

// A table read without an index comes back in the order its rows lie in
// the file: by rhyme key, so that a search reads few pages, with the rows
// of one word together and in source order ("tomato" EY1 before AA1,
// although its AA1 key sorts first); the idioms by where their last word
// lies.
TEST_F(BuiltFixture, StoresRowsByRhymeKey)
{
    DictionaryReader reader(file());
    // There is no ORDER BY on purpose: adding one would sort the rows and hide the storage order
    // this test is about.
    const Rows rhymes = reader.rows("SELECT Wordl, ReversePhonemes FROM Rhymes",
                                    {"Wordl", "ReversePhonemes"});
    // The keys compare from the word's end: "K AA1 L K AH0" comes before "K AH0 R UH1 Z" because
    // AA1 sorts before AH0, and "hmm" follows "time" because HH sorts after AY1.
    const Rows expectedRhymes = {
        {"a", "AH0"},
        {"o'clock", "K AA1 L K AH0"},
        {"zurich", "K AH0 R UH1 Z"},
        {"rhyme", "M AY1 R"},
        {"time", "M AY1 T"},
        {"hmm", "M HH"},
        {"tomato", "OW0 T EY1 M AH0 T"},
        {"tomato", "OW0 T AA1 M AH0 T"},
        {"hat", "T AE1 HH"},
        {"cat", "T AE1 K"},
        {"don't", "T N OW1 D"},
    };
    EXPECT_EQ(rhymes, expectedRhymes);
    const Rows idioms = reader.rows("SELECT Idiom FROM Idioms", {"Idiom"});
    // This follows the rhyme rows above: "o'clock" lies second there, "time" fifth and "cat"
    // tenth, so their idioms come in that order.
    const Rows expectedIdioms = {
        {"five o'clock"},
        {"against time"},
        {"in the nick of time"},
        {"time"},
        {"big Cat"},
        {"\xAB"
         "fat\xBB cat"},
    };
    EXPECT_EQ(idioms, expectedIdioms);
}

TEST_F(BuiltFixture, HasTheIndexesTheSearchUses)
{
    DictionaryReader reader(file());
    // An index on an expression has no segment rows, so the LEFT JOIN keeps it and COALESCE turns
    // its missing column name into an empty string. An index on a column has a segment but no
    // expression source. TRIM takes off the padding of the system tables' names.
    const Rows indexes = reader.rows(
        "SELECT TRIM(RDB$RELATION_NAME) AS T, COALESCE(TRIM(s.RDB$FIELD_NAME), '') AS F,"
        " COALESCE(CAST(RDB$EXPRESSION_SOURCE AS VARCHAR(1000)), '') AS E"
        " FROM RDB$INDICES i LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
        " WHERE RDB$RELATION_NAME IN ('RHYMES', 'IDIOMS') ORDER BY 1, 2, 3",
        {"T", "F", "E"});
    // The whole list is compared, so an extra index fails the test just as a missing one does.
    // Firebird uses an expression index only for a query with the same expression, which is why
    // the near-rhyme entry comes from nearRhymeKeyExpression() and is not spelled out here.
    const Rows expected = {
        {"IDIOMS", "", "(LOWER(RhymesWith))"},
        {"RHYMES", "", "(" + nearRhymeKeyExpression() + ")"},
        {"RHYMES", "", "(LOWER(ReversePhonemes))"},
        {"RHYMES", "WORDL", ""},
    };
    EXPECT_EQ(indexes, expected);
    // The LOWER index serves the prefix match of a rhyme key.
    EXPECT_EQ(reader.number("SELECT CAST(COUNT(*) AS INTEGER) AS N FROM Rhymes"
                            " WHERE LOWER(ReversePhonemes) STARTING WITH ?",
                            {"t ae1"}),
              2);
}

TEST_F(BuiltFixture, ShipsTheScratchTableAsATemporaryTable)
{
    DictionaryReader reader(file());
    // In Firebird type 5 is a global temporary table whose rows last until the transaction ends;
    // type 4 would keep them for the connection. The name is in capitals because Firebird stores
    // unquoted names that way.
    EXPECT_EQ(reader.number("SELECT CAST(RDB$RELATION_TYPE AS INTEGER) AS N FROM RDB$RELATIONS"
                            " WHERE RDB$RELATION_NAME = 'TIMERHYMES'"),
              5);
    EXPECT_EQ(reader.number("SELECT CAST(COUNT(*) AS INTEGER) AS N FROM TimeRhymes"), 0);
}

TEST_F(BuiltFixture, ShipsWithoutForcedWrites)
{
    DictionaryReader reader(file());
    // Forced writes are a setting kept in the database file itself, so reading it from the
    // finished file shows what a user's copy will have. 0 means that writes go through the
    // system's cache.
    EXPECT_EQ(reader.number("SELECT CAST(MON$FORCED_WRITES AS INTEGER) AS N FROM MON$DATABASE"), 0);
}

TEST_F(BuiltFixture, LeavesNoScratchFileAndReplacesAStaleOne)
{
    EXPECT_FALSE(fs::exists(partialDictionaryPath(file())));

    TempFolder folder;
    const fs::path output = folder / "Again.fdb";
    // The stale file holds plain text, not a database, so a build that tried to open it and carry
    // on would fail.
    testing::writeFile(partialDictionaryPath(output), "left by a killed build");
    buildDictionary(kFixture, output);
    EXPECT_FALSE(fs::exists(partialDictionaryPath(output)));
    DictionaryReader reader(output);
    EXPECT_EQ(reader.number("SELECT CAST(COUNT(*) AS INTEGER) AS N FROM Rhymes"), 11);
}

TEST(BuildDictionary, RemovesItsScratchFileWhenTheFinalMoveFails)
{
    TempFolder folder;
    const fs::path output = folder / "Dictionary.fdb";
    // The build can do all its work in the scratch file and meets the obstacle when it puts the
    // result in place, the one step at which a complete scratch file could be left behind.
    fs::create_directories(output / "in the way");  // a folder with content cannot be replaced
    try {
        // FAIL() returns from the test, so the checks after the try block run only when the build
        // has thrown. The catch is written out because the message is checked as well as the type.
        buildDictionary(kFixture, output);
        FAIL() << "no error for an output path that is a folder";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(output.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(output / "in the way"));
    EXPECT_FALSE(fs::exists(partialDictionaryPath(output)));
}

// Listed words without a pronunciation get one: by word formation from a
// word that has one, by letter-to-sound otherwise; a word neither can sound
// is reported and left out, as is one whose guess lost vowels unless it is
// an everyday word, and the idioms follow the words that got rows.
TEST(BuildDictionary, PronouncesListedWordsTheDictionaryLacks)
{
    TempFolder folder;
    const fs::path sources = folder / "sources";
    fs::create_directories(sources);
    // Four words with a pronunciation, the stems for the words formed below. "over" is missing
    // from the frequency list but still gets a row.
    testing::writeFile(sources / "pronunciations.tsv",
                       "bed\tB EH1 D\ncat\tK AE1 T\ntime\tT AY1 M\nover\tOW1 V ER0\n");
    testing::writeFile(
        sources / "frequency.tsv",
        "bedtime\t50\nbed\t10\ncamphor\t50\ncat\t20\ncats\t35\ncouscous\t55\ncwm\t70\nmongrel\t50\n"
        "overtime\t-\ntime\t10\ntoucan\t35\n");
    // The two idioms differ in their last word: "cats" gets a derived pronunciation, "cwm" gets
    // none. "fat" has none either, which does not matter, as it is not the last word.
    testing::writeFile(sources / "idioms.tsv", "fat cats\nwelsh cwm\n");
    const fs::path output = folder / "Dictionary.fdb";
    const BuildSummary summary = buildDictionary(sources, output);

    DictionaryReader reader(output);
    const Rows rows = reader.rows(
        "SELECT Word, ReversePhonemes, SyllableCount, Frequency FROM Rhymes WHERE Word IN"
        " ('bedtime', 'camphor', 'cats', 'couscous', 'mongrel', 'overtime', 'cwm', 'toucan') ORDER BY Word",
        {"Word", "ReversePhonemes", "SyllableCount", "Frequency"});
    // "bedtime" joins B EH1 D and T AY1 M, and reversed this gives M AY1 T D EH1 B, with both
    // stresses kept. In "overtime" the first vowel of "over" drops from OW1 to OW2, so that the
    // stress of "time" is the main one. "toucan" at size 35 keeps a guess that lost a vowel, while
    // "couscous" at size 55 does not.
    const Rows expected = {
        {"bedtime", "M AY1 T D EH1 B", "2", "5"},      // compound, second part's stress as the rhyme
        {"camphor", "ER0 F M AE1 K", "2", "5"},        // the engine's bare R read as a vowel
        {"cats", "S T AE1 K", "1", "3"},               // -s after a voiceless stem
        {"mongrel", "L AH0 R G NG AA1 M", "2", "5"},   // letter-to-sound; AO before NG stored AA
        {"overtime", "M AY1 T ER0 V OW2", "3", "10"},  // over- prefix; a WordNet-only word is class 10
        {"toucan", "N AH1 K T", "1", "3"},             // vowel lost, but an everyday word keeps its guess
    };
    EXPECT_EQ(rows, expected);
    // Derived are "bedtime", "cats" and "overtime"; guessed are "camphor", "mongrel" and "toucan".
    // The two words left out count in neither number.
    EXPECT_EQ(summary.derivedWords, 3u);
    EXPECT_EQ(summary.guessedWords, 3u);
    EXPECT_EQ(summary.unpronounced,
              (std::vector<std::string>{"couscous", "cwm"}));  // K S K AH1 S: vowel lost
    // The 4 words from pronunciations.tsv, 3 derived and 3 guessed.
    EXPECT_EQ(summary.rhymeRows, 10u);
    EXPECT_EQ(reader.rows("SELECT Idiom FROM Idioms", {"Idiom"}), Rows{{"fat cats"}});
}

// One faulty source file: `text` is the whole content of `file`, `line` the line to be blamed,
// counted from 1, and `problem` a part of the expected message. `name` ends the test's name, so it
// must be unique and made of letters and digits. `text` is a std::string because some cases build
// a long line at run time.
struct BadInput {
    const char* name;
    const char* file;
    std::string text;
    int line;
    const char* problem;
};

class MalformedSource : public ::testing::TestWithParam<BadInput> {};

TEST_P(MalformedSource, FailsNamingFileAndLineAndKeepsTheOldDictionary)
{
    const BadInput& bad = GetParam();
    TempFolder folder;
    const fs::path sources = folder / "sources";
    fs::create_directories(sources);
    // All three files start out good and one is then replaced, so the error can come from that
    // file alone.
    for (const char* name : {"pronunciations.tsv", "frequency.tsv", "idioms.tsv"})
        fs::copy_file(kFixture / name, sources / name);
    testing::writeFile(sources / bad.file, bad.text);
    const fs::path output = folder / "Dictionary.fdb";
    // Plain text is enough for the old dictionary: the build has to leave it as it is until a new
    // one is complete, and the comparison at the end would show any change.
    testing::writeFile(output, "the dictionary of the last good build");

    try {
        buildDictionary(sources, output);
        FAIL() << "no error for " << bad.file << ": " << bad.text;
    } catch (const Error& e) {
        const std::string message = e.what();
        // For the case "UnknownSize" this is the path of frequency.tsv followed by ":2: ".
        const std::string place = (sources / bad.file).string() + ":" + std::to_string(bad.line) + ": ";
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the place, not just contain it.
        EXPECT_EQ(message.rfind(place, 0), 0u) << message;
        EXPECT_NE(message.find(bad.problem), std::string::npos) << message;
    }
    EXPECT_EQ(readFile(output), "the dictionary of the last good build");
    EXPECT_FALSE(fs::exists(partialDictionaryPath(output)));
}

// Most cases put a good line before the bad one, so that a wrong line count shows. The long
// entries are one character over their limits, 101 against 100 and 251 against 250. An empty line
// counts as one empty field, hence "found 1". A dash alone is a valid size, but "-10" is not, and
// "cat" and "Cat" are the same word listed twice. The function at the end names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedSource,
    ::testing::Values(
        BadInput{"MissingTab", "pronunciations.tsv", "cat\tK AE1 T\ndog D AO1 G\n", 2,
                 "expected 2 tab-separated fields, found 1"},
        BadInput{"ExtraField", "pronunciations.tsv", "cat\tK AE1 T\tx\n", 1, "found 3"},
        BadInput{"EmptyLine", "pronunciations.tsv", "cat\tK AE1 T\n\nhat\tHH AE1 T\n", 2, "found 1"},
        BadInput{"VowelWithoutStress", "pronunciations.tsv", "a\tAH0\ncat\tK AE T\n", 2,
                 "unknown phoneme symbol \"AE\""},
        BadInput{"ColumnsSwapped", "pronunciations.tsv", "K AE1 T\tcat\n", 1,
                 "unknown phoneme symbol \"cat\""},
        BadInput{"DoubledBlank", "pronunciations.tsv", "cat\tK  AE1 T\n", 1, "stray blank"},
        BadInput{"EmptyWord", "pronunciations.tsv", "\tK AE1 T\n", 1, "empty word"},
        BadInput{"NotInWin1251", "pronunciations.tsv", "a\tAH0\n\xE6\x97\xA5\tN IH1\n", 2, "no WIN1251 form"},
        BadInput{"NotUtf8", "pronunciations.tsv", "a\tAH0\nca\xFFt\tK AE1 T\n", 2,
                 "no WIN1251 form"},  // not UTF-8
        BadInput{"WordTooLong", "pronunciations.tsv", "a\tAH0\n" + std::string(101, 'a') + "\tAH0\n", 2,
                 "longer than 100"},
        BadInput{"IdiomTooLong", "idioms.tsv", "cat\n" + std::string(251, 'a') + "\n", 2, "longer than 250"},
        BadInput{"LatinAccent", "idioms.tsv", "big cat\nna\xC3\xAFve cat\n", 2,
                 "no WIN1251 form"},  // no Latin accents
        BadInput{"UnknownSize", "frequency.tsv", "cat\t10\nhat\t45\n", 2, "\"45\" is not a SCOWL size"},
        BadInput{"SizeNotANumber", "frequency.tsv", "cat\tten\n", 1, "is not a SCOWL size"},
        BadInput{"DashAndSize", "frequency.tsv", "cat\t-\nhat\t-10\n", 2, "is not a SCOWL size"},
        BadInput{"WordListedTwice", "frequency.tsv", "cat\t10\nCat\t20\n", 2, "listed twice"},
        BadInput{"IdiomWithTab", "idioms.tsv", "big cat\nbig\tcat\n", 2,
                 "expected 1 tab-separated field, found 2"},
        BadInput{"IdiomLeadingBlank", "idioms.tsv", "big cat\n big cat\n", 2, "begins or ends with a blank"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(BuildDictionary, NamesAMissingSourceFile)
{
    TempFolder folder;
    try {
        // All three source files are missing here, and the error is expected to name
        // pronunciations.tsv.
        buildDictionary(folder.path(), folder / "Dictionary.fdb");
        FAIL() << "no error for an empty source folder";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find((folder / "pronunciations.tsv").string()), std::string::npos)
            << e.what();
    }
    // A build that fails for want of its sources must not leave an empty dictionary at the output
    // path.
    EXPECT_FALSE(fs::exists(folder / "Dictionary.fdb"));
}

}  // namespace
}  // namespace sonorix
