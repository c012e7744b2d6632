// One user's open dictionary: attach, scratch table, search and release in
// the order every program uses, on a real dictionary file.

#include "lookup/dictionary_session.h"

#include "lookup/error.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace sonorix {
namespace {

using testing::TempFolder;

// Transactions and statements hold a reference to their connection, so
// neither the connection nor the session that owns it may change places.
static_assert(!std::is_copy_constructible_v<Database> && !std::is_move_constructible_v<Database>);
static_assert(!std::is_copy_assignable_v<Database> && !std::is_move_assignable_v<Database>);
static_assert(
    !std::is_copy_constructible_v<DictionarySession> && !std::is_move_constructible_v<DictionarySession>);
static_assert(!std::is_copy_assignable_v<DictionarySession> && !std::is_move_assignable_v<DictionarySession>);

class DictionarySessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::createFixtureDatabase(
            dictionary,
            {{"time", "M AY1 T", 1, 1}, {"rhyme", "M AY1 R", 1, 2}, {"sublime", "M AY1 L B AH0 S", 2, 5}},
            {{"a stitch in time", "rhyme"}});
        settings.resultPagePath = folder.file("page.html");
        settings.styleSheetName = "SonorixFREE.css";
        settings.makerAddress = "https://maker.test/";
    }

    TempFolder folder;
    std::string dictionary = folder.file("dict.fdb");
    PageSettings settings;
};

TEST_F(DictionarySessionTest, SearchesAfterTheOpenAndReleasesAtTheEnd)
{
    DictionarySession session;
    session.setLogin("SYSDBA", {});
    session.open(dictionary, folder.path() / "data");
    ASSERT_TRUE(session.isOpen());
    EXPECT_EQ(session.database().databaseName(), dictionary);

    RhymeListing listing;
    const SearchOutcome outcome = session.search("time", settings, {}, &listing);
    EXPECT_EQ(outcome.rowCount, 2);  // rhyme and sublime, the word itself left out
    EXPECT_TRUE(outcome.pageShown);
    EXPECT_TRUE(outcome.pageWritten);
    EXPECT_EQ(listing.idioms, std::vector<std::string>{"a stitch in time"});
    // A second search on the same session starts from an empty scratch table.
    EXPECT_EQ(session.search("rhyme", settings).rowCount, 2);
    EXPECT_FALSE(session.search("zzz", settings).pageWritten);

    session.release();
    EXPECT_FALSE(session.isOpen());
    // The session opens again after a release.
    session.open(dictionary);
    EXPECT_EQ(session.search("time", settings).rowCount, 2);
}

// The session reads the temporary scratch table back without an ordering
// of its own: the rows must come in the copy's order (syllables, then word)
// even when the dictionary holds them in another order, over several data
// pages, and again in the next search's transaction.
TEST(DictionarySessionOrder, RowsComeBackInTheOrderOfTheCopy)
{
    TempFolder folder;
    std::vector<testing::RhymeRow> rows{{"time", "M AY1 T", 1, 1}};
    for (int i = 1499; i >= 0; --i) {
        const std::string word = "w" + std::to_string(100000 + (i * 7919) % 1500);
        rows.push_back({word, "M AY1 Z " + word, i % 4 + 1, i % 10 + 1});
    }
    const std::string dictionary = folder.file("dict.fdb");
    testing::createFixtureDatabase(dictionary, rows, {});
    DictionarySession session;
    session.open(dictionary);

    std::vector<std::pair<std::string, std::string>> expected;  // syllables, word
    for (std::size_t i = 1; i < rows.size(); ++i)
        expected.emplace_back(std::to_string(*rows[i].syllableCount), rows[i].word);
    std::sort(expected.begin(), expected.end());
    for (int search = 0; search < 2; ++search) {
        RhymeListing listing;
        PageSettings settings;
        ASSERT_EQ(session.search("time", settings, {}, &listing).rowCount, 1500);
        std::vector<std::pair<std::string, std::string>> listed;
        for (const auto& group : listing.groups)
            for (const auto& word : group.words)
                listed.emplace_back(group.syllables, word.text);
        EXPECT_EQ(listed, expected) << "search " << search + 1;
    }
    session.release();
}

TEST_F(DictionarySessionTest, AFailedAttachKeepsTheGivenNameAndLeavesNothingOpen)
{
    DictionarySession session;
    const std::string missing = folder.file("missing/dict.fdb");
    EXPECT_THROW(session.open(missing, folder.path() / "data"), Error);
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(session.database().databaseName(), missing);
    // The connection never began a transaction: the release says so, as the
    // window's destruction shows it.
    EXPECT_THROW(session.release(), Error);
}

}  // namespace
}  // namespace sonorix
