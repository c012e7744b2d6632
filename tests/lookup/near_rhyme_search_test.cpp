#include "lookup/near_rhyme_search.h"

#include "lookup/dictionary_connection.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

namespace sonorix {
namespace {

using testing::RhymeRow;

// Each near-rhyme kind of "love" and "orange" is in here, with perfect
// rhymes, other vowels and a word with two pronunciations.
std::vector<RhymeRow> fixtureRows()
{
    return {
        {"love", "V AH1 L", 1, 1},
        {"dove", "V AH1 D", 1, 3},         // perfect
        {"tough", "F AH1 T", 1, 2},        // family
        {"buzz", "Z AH1 B", 1, 5},         // family
        {"gloves", "Z V AH1 L G", 1, 4},   // additive
        {"huh", "AH1 HH", 1, 9},           // subtractive
        {"mud", "D AH1 M", 1, 3},          // assonance
        {"Rub", "B AH1 R", 1, 6},          // assonance, listed in lower case
        {"above", "V AH1 B AH0", 2, 2},    // perfect
        {"leave", "V IY1 L", 1, 1},        // another vowel
        {"cover", "R ER0 V AH1 K", 2, 2},  // another syllable count after the vowel
        // Two pronunciations: perfect by one, so not a near rhyme at all.
        {"of", "V AH1", 1, 1},
        {"of", "V AH0", 1, 1},
        // Two pronunciations, assonance and family: the closer kind wins.
        {"pus", "S AH1 P", 1, 10},
        {"pus", "D AH1 P", 1, 10},
        // As the dictionary stores them: IH0 after the stressed vowel as AH0.
        {"orange", "JH N AH0 R AO1", 2, 2},
        {"orange", "JH N AH0 R AA1", 2, 2},
        {"porridge", "JH AH0 R AO1 P", 2, 5},
        {"storage", "JH AH0 R AO1 T S", 2, 3},
        {"florence", "S N AH0 R AO1 L F", 2, 6},
        {"boring", "NG AH0 R AO1 B", 2, 2},
        {"foreign", "N AH0 R AA1 F", 2, 3},  // subtractive, for the second pronunciation
        {"forum", "M AH0 R AO1 F", 2, 3},    // a nasal for the nasal and one less: assonance
        {"aura", "AH0 R AO1", 2, 4},         // two consonants less: assonance
        {"corn", "N R AO1 K", 1, 3},
        {"overlove", "V AH2 L R EH0 V OW1", 3, 10},  // secondary stress: not in the index
    };
}

class NearRhymeSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string db = folder.file("near.fdb");
        testing::createFixtureDatabase(db, fixtureRows(), {});
        dictionary.Db.setDatabaseName(db);
        dictionary.Db.open();
    }
    std::vector<std::vector<std::string>> wordsOf(const std::vector<NearRhymeGroup>& groups)
    {
        std::vector<std::vector<std::string>> words;
        for (const auto& group : groups) {
            words.emplace_back();
            for (const auto& w : group.words)
                words.back().push_back(w.word);
        }
        return words;
    }
    testing::TempFolder folder;
    DictionaryConnection dictionary;
};

TEST_F(NearRhymeSearch, LovesKindsClosestFirstWithoutPerfectRhymes)
{
    const auto groups = findNearRhymes(dictionary.qryRhymes, {"V AH1 L"}, "love", {"dove", "above", "of"});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].kind, NearRhymeKind::Family);
    EXPECT_EQ(groups[1].kind, NearRhymeKind::AdditiveSubtractive);
    EXPECT_EQ(groups[2].kind, NearRhymeKind::Assonance);
    EXPECT_EQ(wordsOf(groups), (std::vector<std::vector<std::string>>{
                                   {"buzz", "pus", "tough"}, {"gloves", "huh"}, {"mud", "rub"}}));
    const auto& rub = groups[2].words[1];
    EXPECT_EQ(rub.syllables, 1);
    EXPECT_EQ(rub.frequency, 6);
}

TEST_F(NearRhymeSearch, OrangeGetsPorridgeAndStorageAndEachPronunciationItsOwn)
{
    EXPECT_EQ(wordsOf(findNearRhymes(dictionary.qryRhymes, {"JH N AH0 R AO1"}, "orange", {})),
              (std::vector<std::vector<std::string>>{
                  {"florence"}, {"porridge", "storage"}, {"aura", "boring", "forum"}}));
    EXPECT_EQ(
        wordsOf(findNearRhymes(dictionary.qryRhymes, {"JH N AH0 R AO1", "JH N AH0 R AA1"}, "orange", {})),
        (std::vector<std::vector<std::string>>{
            {"florence"}, {"foreign", "porridge", "storage"}, {"aura", "boring", "forum"}}));
}

TEST_F(NearRhymeSearch, NothingWithoutAStressedVowel)
{
    const auto groups = findNearRhymes(dictionary.qryRhymes, {"V AH0", ""}, "of", {});
    EXPECT_EQ(wordsOf(groups), (std::vector<std::vector<std::string>>{{}, {}, {}}));
}

// The engine computes the index's values; the search computes the value it
// looks for. Both must agree on every stored form.
TEST_F(NearRhymeSearch, KeyIsTheIndexValue)
{
    dictionary.qryRhymes.setStatement(
        {"SELECT ReversePhonemes, " + nearRhymeKeyExpression() + " AS NearKey FROM Rhymes"});
    dictionary.qryRhymes.query();
    int rows = 0;
    for (; !dictionary.qryRhymes.atEnd(); dictionary.qryRhymes.next(), ++rows) {
        const std::string stored = dictionary.qryRhymes.readText("ReversePhonemes");
        EXPECT_EQ(nearRhymeKey(stored).value_or(""), dictionary.qryRhymes.readText("NearKey")) << stored;
    }
    EXPECT_EQ(rows, static_cast<int>(fixtureRows().size()));
}

}  // namespace
}  // namespace sonorix
