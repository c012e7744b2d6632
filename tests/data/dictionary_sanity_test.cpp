// Sanity of the dictionary the build puts into the program folder: its size,
// its invariants, and that everyday words rhyme.

#include "lookup/rhyme_key.h"
#include "lookup/text8.h"
#include "tests/kit/dictionary_reader.h"
#include "tests/kit/files.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <iostream>

namespace sonorix {
namespace {

const std::filesystem::path kDictionary = SONORIX_DICTIONARY_FILE;

class Dictionary : public ::testing::Test {
protected:
    testing::DictionaryReader m_reader{kDictionary};

    int count(const std::string& where, std::vector<std::string> values = {})
    {
        return m_reader.number("SELECT CAST(COUNT(*) AS INTEGER) AS N FROM " + where, std::move(values));
    }

    // The words a search for `word` lists: rows matching one of its rhyme
    // keys, the word itself left out, as distinct (word, syllables,
    // frequency), the way the search copies them.
    std::vector<std::string> rhymesOf(const std::string& word)
    {
        std::vector<std::string> patterns;
        for (const auto& row :
             m_reader.rows("SELECT ReversePhonemes FROM Rhymes WHERE Wordl = ?", {"ReversePhonemes"}, {word}))
            patterns.push_back(lowerAscii(ExtractRhymeKey(row[0])) + "%");
        if (patterns.empty())
            return {};
        std::string sql = "SELECT DISTINCT Word, SyllableCount, Frequency FROM Rhymes WHERE (";
        for (std::size_t i = 0; i < patterns.size(); ++i)
            sql += (i ? " OR " : "") + std::string("LOWER(ReversePhonemes) LIKE ?");
        sql += ") AND Wordl <> ?";
        std::vector<std::string> values = patterns;
        values.push_back(word);
        std::vector<std::string> words;
        for (const auto& row : m_reader.rows(sql, {"Word"}, values))
            words.push_back(row[0]);
        return words;
    }
};

TEST_F(Dictionary, HoldsTheListedWordsAndTheIdioms)
{
    const int rhymes = count("Rhymes");
    const int idioms = count("Idioms");
    std::cout << "Rhymes rows: " << rhymes << ", Idioms rows: " << idioms << '\n';
    EXPECT_GE(rhymes, 170000);
    EXPECT_LE(rhymes, 210000);
    EXPECT_GE(idioms, 20000);
    EXPECT_LE(idioms, 65000);
    // Several pronunciations of one word are several rows.
    EXPECT_GE(count("Rhymes WHERE Wordl = ?", {"tomato"}), 2);
}

TEST_F(Dictionary, KeepsItsInvariants)
{
    EXPECT_EQ(count("Rhymes WHERE Wordl IS DISTINCT FROM LOWER(Word)"), 0);
    EXPECT_EQ(count("Rhymes WHERE COALESCE(ReversePhonemes, '') = ''"), 0);
    EXPECT_EQ(count("Rhymes WHERE ReversePhonemes STARTING WITH ' ' OR ReversePhonemes CONTAINING '  '"), 0);
    EXPECT_EQ(count("Rhymes WHERE Frequency IS NULL OR Frequency NOT BETWEEN 1 AND 10"), 0);
    EXPECT_EQ(count("Rhymes WHERE SyllableCount IS NULL OR SyllableCount < 0"), 0);
    EXPECT_EQ(count("Idioms WHERE NOT EXISTS (SELECT 1 FROM Rhymes WHERE Wordl = Idioms.RhymesWith)"), 0);
    // Every frequency class is used, the common ones sparingly.
    for (int frequency = 1; frequency <= 10; ++frequency)
        EXPECT_GT(count("Rhymes WHERE Frequency = ?", {std::to_string(frequency)}), 0) << frequency;
    EXPECT_EQ(count("Rhymes WHERE Wordl = 'the' AND Frequency = 1"), count("Rhymes WHERE Wordl = 'the'"));
    EXPECT_GT(count("Rhymes WHERE Wordl = 'the'"), 0);
}

TEST_F(Dictionary, EverydayWordsHaveManyRhymes)
{
    const std::vector<std::tuple<std::string, std::string, std::size_t>> cases = {
        {"time", "rhyme", 20}, {"cat", "hat", 50}, {"love", "glove", 10}, {"fire", "tire", 100}};
    for (const auto& [word, rhyme, atLeast] : cases) {
        const std::vector<std::string> rhymes = rhymesOf(word);
        std::cout << word << ": " << rhymes.size() << " rhymes\n";
        EXPECT_GE(rhymes.size(), atLeast) << word;
        EXPECT_NE(std::find(rhymes.begin(), rhymes.end(), rhyme), rhymes.end()) << word << " / " << rhyme;
        EXPECT_EQ(std::find(rhymes.begin(), rhymes.end(), word), rhymes.end()) << word;
    }
    EXPECT_GT(count("Idioms WHERE LOWER(RhymesWith) = ?", {"time"}), 5);
}

// Everyday words the pronouncing dictionary lacks are found; compounds whose
// rhyming vowel carries secondary stress rhyme; surnames, initials and codes
// in no word list are gone.
TEST_F(Dictionary, ListsWhatAWriterExpects)
{
    for (const char* word : {"mongrel", "penknife", "godlike", "whimpered", "tiling", "satchels", "neighing",
                             "vouches", "rants", "weds", "giddiness", "timekeeper", "unfriendlier"})
        EXPECT_GT(count("Rhymes WHERE Wordl = ?", {word}), 0) << word;
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"time",
         {"sometime", "overtime", "bedtime", "daytime", "lifetime", "pastime", "paradigm", "pantomime"}},
        {"day", {"anyway", "runway", "holiday", "birthday", "yesterday"}},
        {"night", {"moonlight", "midnight", "appetite", "satellite"}},
        {"cat", {"acrobat", "democrat", "diplomat"}},
        {"before", {"forevermore"}},  // a made compound, stressed as "evermore"
        {"hinges", {"singes"}},
        {"vouches", {"pouches"}},
    };
    for (const auto& [word, rhymes] : expected) {
        const std::vector<std::string> listed = rhymesOf(word);
        for (const std::string& rhyme : rhymes)
            EXPECT_NE(std::find(listed.begin(), listed.end(), rhyme), listed.end()) << word << " / " << rhyme;
    }
    for (const char* junk : {"beim", "seim", "syme", "t.", "v.a.", "anway", "co.", "y'know", "xxxiv"})
        EXPECT_EQ(count("Rhymes WHERE Wordl = ?", {junk}), 0) << junk;
}

}  // namespace
}  // namespace sonorix
