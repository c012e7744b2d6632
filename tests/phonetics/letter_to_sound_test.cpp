// Guessed pronunciations: the engine's phones come back as well-formed
// ARPAbet, words it cannot sound give nothing, and calls from several
// threads agree.

#include "phonetics/letter_to_sound.h"

#include <gtest/gtest.h>

#include <future>
#include <regex>

namespace sonorix {
namespace {

// Vowels must carry a stress digit from 0 to 2 and consonants must carry none, with exactly one
// space between phones. "T AY1 M" matches; "T AY M", an empty string or a trailing space does not,
// because regex_match has to cover the whole text.
const std::regex kArpabet("((AA|AE|AH|AO|AW|AY|EH|ER|EY|IH|IY|OW|OY|UH|UW)[012]|B|CH|D|DH|F|G|HH|JH|K|L|M|N|"
                          "NG|P|R|S|SH|T|TH|V|W|Y|Z|ZH)"
                          "( "
                          "((AA|AE|AH|AO|AW|AY|EH|ER|EY|IH|IY|OW|OY|UH|UW)[012]|B|CH|D|DH|F|G|HH|JH|K|L|M|N|"
                          "NG|P|R|S|SH|T|TH|V|W|Y|Z|ZH))*");

// Folds a result list into one comparable string: the sole pronunciation, or the count in angle
// brackets, such as "<0>". An empty list therefore fails a comparison readably instead of being
// indexed.
std::string only(const std::vector<std::string>& pronunciations)
{
    return pronunciations.size() == 1 ? pronunciations[0] : "<" + std::to_string(pronunciations.size()) + ">";
}

TEST(LetterToSound, GivesArpabetWithStress)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"time", "T AY1 M"},
        {"TiMe", "T AY1 M"},                // letter case does not matter
        {"mongrel", "M AO1 NG G R AH0 L"},  // the engine's schwa is AH0
        {"vouches", "V AW1 CH AH0 Z"},
        {"whimpered", "W IH1 M P ER0 D"},
        {"drive-by", "D R AY1 V B AY1"},  // parts joined
        {"xyzzy", "Z IH1 Z IY0"},         // no stress from the engine: the first vowel
        {"whirred", "W ER1 D"},           // a bare R from the engine is the vowel
    };
    for (const auto& [word, expected] : cases)
        for (GuessFrom from : {GuessFrom::LexiconThenRules, GuessFrom::RulesOnly})
            EXPECT_EQ(only(guessPronunciations(word, from)), expected) << word;
}

TEST(LetterToSound, EveryGuessIsWellFormed)
{
    for (const char* word : {"a", "onomatopoeia", "penknife", "don't", "o'clock", "rock-and-roll",
                             "supercalifragilistic", "aeiou", "yyy"}) {
        const std::vector<std::string> guesses = guessPronunciations(word, GuessFrom::RulesOnly);
        // Fatal, because guesses[0] is read next.
        ASSERT_EQ(guesses.size(), 1u) << word;
        EXPECT_TRUE(std::regex_match(guesses[0], kArpabet)) << word << ": " << guesses[0];
        // The pattern alone would accept a word whose vowels are all unstressed, such as "AH0", so
        // primary stress is checked separately.
        EXPECT_TRUE(guesses[0].find('1') != std::string::npos) << word << ": " << guesses[0];
    }
}

TEST(LetterToSound, WordsItCannotSoundGiveNothing)
{
    // A hyphen at either end, or a doubled one, leaves a part with no letters, unlike "drive-by"
    // above. The accented word comes both as UTF-8 and as a single byte.
    for (const char* word : {"", "-", "'", "hmm", "qwxz", "x-", "-x", "a--b", "co.", "v.a.", "r2d2",
                             "caf\xc3\xa9", "caf\xe9", "two words", "tab\tword", "x-"})
        EXPECT_TRUE(guessPronunciations(word).empty()) << word << ": " << only(guessPronunciations(word));
}

TEST(LetterToSound, ThreadsGetTheSameGuesses)
{
    const std::vector<std::string> words = {"satchels", "neighing", "tiling", "godlike", "penknife", "rants"};
    // Filled on this thread before any worker starts, so the workers only read it.
    std::vector<std::string> expected;
    for (const std::string& word : words)
        expected.push_back(only(guessPronunciations(word)));
    std::vector<std::future<bool>> runs;
    // The lambdas hold references to words and expected. Both are declared before runs, whose
    // futures wait for their threads when destroyed, so the references outlive every worker.
    for (int t = 0; t < 8; ++t)
        runs.push_back(std::async(std::launch::async, [&] {
            // Even rounds use the lexicon first and odd rounds the rules alone, 150 of each, so
            // both must give the same guess.
            for (int round = 0; round < 300; ++round)
                for (std::size_t i = 0; i < words.size(); ++i)
                    if (only(guessPronunciations(words[i], round % 2 ? GuessFrom::RulesOnly
                                                                     : GuessFrom::LexiconThenRules))
                        != expected[i])
                        return false;
            return true;
        }));
    for (auto& run : runs)
        EXPECT_TRUE(run.get());
}

}  // namespace
}  // namespace sonorix
