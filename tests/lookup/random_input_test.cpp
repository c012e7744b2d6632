// Any bytes typed into the word box give a page or "not found": never a
// crash, an engine error or a read out of bounds (the sanitizer build runs
// this too).

#include "lookup/collation.h"
#include "lookup/dictionary_connection.h"
#include "lookup/result_page.h"
#include "lookup/rhyme_key.h"
#include "lookup/rhyme_search.h"
#include "lookup/scratch_table.h"
#include "lookup/text8.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace sonorix {
namespace {

// The length is drawn from 0 to maxLength inclusive, so empty strings turn up too, and the bytes
// cover all 256 values, NUL included. The caller's generator is taken by reference and moves on
// with each call, so successive calls give different texts while a fixed seed keeps the run
// repeatable.
std::string randomBytes(std::mt19937& random, std::size_t maxLength)
{
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    // The distribution yields int because the standard does not define it for char types; each
    // value is narrowed to char when stored.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(length(random), '\0');
    for (char& c : text)
        c = static_cast<char>(byte(random));
    return text;
}

TEST(RandomInput, SearchesNeverFail)
{
    testing::TempFolder folder;
    // Six entries, a count checked again at the end. "%" and "o'" are real words here, so wildcard
    // and quote characters are tried on the path that finds a word as well as on the one that does
    // not.
    testing::createFixtureDatabase(folder.file("dict.fdb"),
                                   {{"time", "M AY1 T", 1, 1},
                                    {"rhyme", "M AY1 R", 1, 2},
                                    {"a", "AH0", 1, 1},
                                    {"uh", "AH0 HH", 1, 1},
                                    {"%", "% _1", 1, 1},
                                    {"o'", "OW1 '", 1, 1}},
                                   {{"in time", "time"}, {"a'b%c", "rhyme"}});
    DictionaryConnection c;
    c.Db.setDatabaseName(folder.file("dict.fdb"));
    c.Db.open();
    CreateScratchTable(c.IBTimeTable, c.IBTransaction);
    PageSettings settings{folder.file("page.html"), "SonorixFREE.css", "https://maker.test/", true};
    const auto collator = makeUserLocaleCollator();

    std::mt19937 random(4242);
    // These 13 texts are used up in rounds 0 to 12; random bytes follow from round 13. The text
    // with a NUL needs its explicit length of 5, otherwise it would end at "ti".
    const std::vector<std::string> special = {"",
                                              " ",
                                              "'",
                                              "\"",
                                              "%",
                                              "_",
                                              "'; DROP TABLE Rhymes; --",
                                              std::string(10000, 'a'),
                                              std::string(100, 'a'),
                                              std::string("ti\0me", 5),
                                              "\r\n\t",
                                              "TIME",
                                              "o'"};
    // The time limit ends the loop early on a slow machine instead of failing it; the count of
    // searches checked below makes sure that enough of them ran.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    int searches = 0;
    for (int round = 0; round < 600 && std::chrono::steady_clock::now() < deadline; ++round) {
        // Every tenth random round allows up to 400 bytes, the others at most 12, short enough to
        // hit a one-letter entry now and then.
        const std::string word = round < static_cast<int>(special.size())
                                     ? special[static_cast<std::size_t>(round)]
                                     : randomBytes(random, round % 10 == 0 ? 400 : 12);
        SearchOutcome outcome;
        ASSERT_NO_THROW(outcome = runRhymeSearch(c.qryRhymes, word, settings, *collator)) << round;
        // Without this check a word that is not found would be compared with the page of an
        // earlier round, since all rounds share one page path.
        if (outcome.pageWritten) {
            const std::string page = readFileBytes(settings.resultPagePath);
            ASSERT_EQ(page.compare(0, 6, "<HTML>"), 0);
            ASSERT_NE(page.find(word), std::string::npos) << "the heading carries the word as typed";
        }
        ++searches;
    }
    EXPECT_GE(searches, 100);
    c.qryRhymes.setStatement({"SELECT COUNT(*) AS N FROM Rhymes"});
    c.qryRhymes.query();
    EXPECT_EQ(c.qryRhymes.readInteger("N"), 6) << "nothing typed changes the dictionary";
}

TEST(RandomInput, PageWriterAndTextRoutinesTakeAnyBytes)
{
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomBytes(random, 300);
        ResultPage page("x.css");
        page.begin();
        page.addHeading(text);
        page.addWordEntry(text, text);
        page.appendEntrySeparator();
        page.addIdiomEntry(text);
        page.addFooter(text);
        page.addClosing();
        const std::string bytes = page.bytes();
        ASSERT_NE(bytes.find(text), std::string::npos);
        ASSERT_EQ(lowerAscii(text).size(), text.size());
        const std::string utf8 = cp1251ToUtf8(text);
        const auto back = utf8ToCp1251(utf8);
        // Byte 0x98 has no character in WIN1251, so a text holding it is not required to come back
        // unchanged.
        if (text.find('\x98') == std::string::npos) {
            ASSERT_TRUE(back.has_value());
            ASSERT_TRUE(*back == text) << "WIN1251 text survives the round trip";
        }
        utf8ToCp1251(text);  // arbitrary bytes as UTF-8: refused or converted, never a crash
        ExtractRhymeKey(text);
    }
}

}  // namespace
}  // namespace sonorix
