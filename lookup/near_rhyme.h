#pragma once

// Near rhymes, as songwriters count them: words that share the sound of the
// last stressed vowel and what follows it closely enough to rhyme in a song,
// without being perfect rhymes. Pure functions on pronunciations written as
// in the dictionary (phoneme symbols last first, separated by blanks, vowels
// carrying a stress digit); they touch no database and cannot fail.
//
// The kinds, closest first:
// - family: the same vowels, and each consonant after the stressed vowel
//   replaced by one of its own class (voiced stops b d g, voiceless stops
//   p t k, fricatives with the affricates f v th dh s z sh zh ch jh, nasals
//   m n ng; every other consonant is a class of its own);
// - additive and subtractive: the same vowels and consonants, with one
//   consonant more or one less after the stressed vowel;
// - assonance: the same vowels, other consonants.
// "The same vowels" means the stressed vowel's sound (primary and secondary
// stress alike) and the unstressed vowels after it, the reduced vowels of
// "ah" and "ih" counting as one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

enum class NearRhymeKind { Family, AdditiveSubtractive, Assonance };

inline constexpr NearRhymeKind kNearRhymeKinds[] = {NearRhymeKind::Family, NearRhymeKind::AdditiveSubtractive,
                                                    NearRhymeKind::Assonance};

// "family", "additive-subtractive", "assonance".
std::string_view nearRhymeKindName(NearRhymeKind kind);

// The symbols from the last stressed vowel to the end of the word, in spoken
// order and lower case. Empty when the pronunciation has no stressed vowel.
std::vector<std::string> rhymeTail(std::string_view reversePhonemes);

// How the candidate's tail rhymes with the word's tail, or nothing when the
// vowels differ (or either tail is empty). Two tails that are the same up
// to stress and reduced vowels count as family, the closest kind.
std::optional<NearRhymeKind> classifyNearRhyme(const std::vector<std::string>& wordTail,
                                               const std::vector<std::string>& candidateTail);

// Sorts many candidates against the pronunciations of one word: the word's
// tails are split once, and the lists a candidate is read into are kept
// from one candidate to the next.
class NearRhymeClassifier {
public:
    // Adds one of the word's pronunciations (reversed, as stored); false
    // when it has no stressed vowel, and then it is not added.
    bool addPronunciation(std::string_view reversePhonemes);
    bool empty() const { return m_word.empty(); }
    // The closest kind any of the word's pronunciations gives the
    // candidate, as classifyNearRhyme() would.
    std::optional<NearRhymeKind> classify(std::string_view candidateReversePhonemes);

    // A tail split at its vowels: the vowel sounds, and after each vowel the
    // consonants up to the next one; `used` clusters are in use, the others
    // are kept for reuse.
    struct SplitTail {
        std::vector<std::string> vowels;
        std::vector<std::vector<std::string>> clusters;
        std::size_t used = 0;
    };

private:
    std::vector<SplitTail> m_word;
    std::vector<std::string> m_symbols;
    SplitTail m_candidate;
};

// The value the dictionary's near-rhyme index holds for a pronunciation:
// the vowel with the last primary stress mark, and the word's last vowel
// when an unstressed one follows it ("AY" for time T AY1 M, "AYER" for fire
// F AY1 ER0, "AOAH" for orange AO1 R AH0 N JH). Every near rhyme of a word
// whose last stressed vowel has that mark shares the word's value, as the
// dictionary stores it (a secondary mark there is stored as primary).
// Nothing without a primary stress mark. Computed exactly as
// nearRhymeKeyExpression() computes it inside the engine.
std::optional<std::string> nearRhymeKey(std::string_view reversePhonemes);

// The SQL expression over ReversePhonemes that nearRhymeKey() mirrors; the
// index on it and the queries that use the index share this text.
const std::string& nearRhymeKeyExpression();

}  // namespace sonorix
