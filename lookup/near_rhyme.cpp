/*
 * Classifies near rhymes by comparing what follows the last stressed vowel of two pronunciations.
 * Reversed phoneme text is cut to that tail, split into vowel sounds with the consonants after
 * each, and compared cluster by cluster. A classifier keeps the word's split tails and its buffers
 * between calls, so addPronunciation has to come before classify. The index key is computed both
 * in C++ and as SQL text, and the two must agree.
 */
#include "lookup/near_rhyme.h"

#include "lookup/rhyme_form.h"
#include "lookup/rhyme_key.h"
#include "lookup/text8.h"

#include <algorithm>

namespace sonorix {

namespace {

// The vowel's sound without its stress digit, with the reduced vowels as one.
std::string vowelSound(std::string_view symbol)
{
    std::string sound;
    for (char c : symbol)
        if (c < '0' || c > '9')
            sound += c;
    // Read from the symbol, as the loop has removed the digit from the sound: "ih0" gives "ah",
    // while "ih1" stays "ih".
    const bool unstressed = symbol.find('0') != std::string_view::npos;
    if (unstressed && sound == "ih")
        return "ah";
    return sound;
}

int consonantClass(std::string_view consonant)
{
    static constexpr std::string_view kClasses[][10] = {
        {"b", "d", "g"},
        {"p", "t", "k"},
        {"f", "v", "th", "dh", "s", "z", "sh", "zh", "ch", "jh"},
        {"m", "n", "ng"},
    };
    for (int i = 0; i < 4; ++i)
        for (std::string_view member : kClasses[i])
            if (!member.empty() && member == consonant)
                return i;
    return -1;
}

bool sameClass(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    const int classOfA = consonantClass(a);
    // Consonants in no row all give -1, so without the first test "l" and "r" would count as one
    // class.
    return classOfA >= 0 && classOfA == consonantClass(b);
}

using SplitTail = NearRhymeClassifier::SplitTail;

// Splits `tail` at its vowels into `split`, reusing the lists it holds.
void splitInto(const std::vector<std::string>& tail, SplitTail& split)
{
    split.vowels.clear();
    split.used = 0;
    for (const auto& symbol : tail) {
        if (isVowelSymbol(symbol)) {
            split.vowels.push_back(vowelSound(symbol));
            // After an earlier, longer tail there can be more clusters than are in use, so one is
            // added when none is left over and otherwise emptied and reused.
            if (split.clusters.size() <= split.used)
                split.clusters.emplace_back();
            split.clusters[split.used++].clear();
        } else if (split.used > 0) {
            // For "ao1 r ah0 n jh" the clusters become "r" and "n jh"; consonants before the first
            // vowel are dropped.
            split.clusters[split.used - 1].push_back(symbol);
        }
    }
}

// The symbols of `reversePhonemes` up to its first stressed one, in spoken
// order and lower case, into `symbols`; empty without a stressed symbol.
void rhymeTailInto(std::string_view reversePhonemes, std::vector<std::string>& symbols)
{
    symbols.clear();
    std::size_t at = 0;
    while (at < reversePhonemes.size()) {
        const std::size_t end = std::min(reversePhonemes.find_first_of(" \t\r\n", at),
                                         reversePhonemes.size());
        if (end > at) {
            std::string& symbol = symbols.emplace_back(reversePhonemes.substr(at, end - at));
            for (char& c : symbol)
                c = lowerAscii(c);
            // The text runs backwards, so the first stressed symbol met is the word's last: "M AY1
            // T" stops at AY1 and gives "ay1 m", with T never read.
            if (IsStressedPhoneme(symbol)) {
                std::reverse(symbols.begin(), symbols.end());
                return;
            }
        }
        at = end + 1;
    }
    symbols.clear();
}

// True when `longer` is `shorter` with one consonant put in somewhere.
bool oneConsonantMore(const std::vector<std::string>& longer, const std::vector<std::string>& shorter)
{
    if (longer.size() != shorter.size() + 1)
        return false;
    // Skips the common start, then compares the rest shifted by one: "s t" against "t" differs at
    // once, and the "t" after "s" matches.
    std::size_t i = 0;
    while (i < shorter.size() && longer[i] == shorter[i])
        ++i;
    return std::equal(shorter.begin() + static_cast<std::ptrdiff_t>(i), shorter.end(),
                      longer.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

}  // namespace

std::string_view nearRhymeKindName(NearRhymeKind kind)
{
    switch (kind) {
    case NearRhymeKind::Family:
        return "family";
    case NearRhymeKind::AdditiveSubtractive:
        return "additive-subtractive";
    case NearRhymeKind::Assonance:
        return "assonance";
    }
    return "";
}

std::vector<std::string> rhymeTail(std::string_view reversePhonemes)
{
    std::vector<std::string> symbols;
    rhymeTailInto(reversePhonemes, symbols);
    return symbols;
}

namespace {

std::optional<NearRhymeKind> classifySplit(const SplitTail& word, const SplitTail& candidate)
{
    // Equal vowel lists also mean equally many clusters, so the loop can index the candidate's
    // with the word's count.
    if (word.used == 0 || word.vowels != candidate.vowels)
        return std::nullopt;
    bool family = true;
    int lengthChanges = 0;
    bool oneAddedOrDropped = true;
    for (std::size_t i = 0; i < word.used; ++i) {
        const auto& a = word.clusters[i];
        const auto& b = candidate.clusters[i];
        if (a.size() != b.size()) {
            family = false;
            ++lengthChanges;
            oneAddedOrDropped = oneAddedOrDropped && (oneConsonantMore(a, b) || oneConsonantMore(b, a));
            continue;
        }
        for (std::size_t j = 0; j < a.size(); ++j)
            if (!sameClass(a[j], b[j]))
                family = false;
        // A changed consonant in a cluster of equal length rules out additive-subtractive, even
        // when another cluster gained one.
        if (a != b)
            oneAddedOrDropped = false;
    }
    // Tested first, so identical tails count as family. Against a lone "m", "n" gives family, "m
    // d" additive-subtractive and "t" assonance.
    if (family)
        return NearRhymeKind::Family;
    if (lengthChanges == 1 && oneAddedOrDropped)
        return NearRhymeKind::AdditiveSubtractive;
    return NearRhymeKind::Assonance;
}

}  // namespace

std::optional<NearRhymeKind> classifyNearRhyme(const std::vector<std::string>& wordTail,
                                               const std::vector<std::string>& candidateTail)
{
    SplitTail word;
    SplitTail candidate;
    splitInto(wordTail, word);
    splitInto(candidateTail, candidate);
    return classifySplit(word, candidate);
}

bool NearRhymeClassifier::addPronunciation(std::string_view reversePhonemes)
{
    rhymeTailInto(reversePhonemes, m_symbols);
    if (m_symbols.empty())
        return false;
    splitInto(m_symbols, m_word.emplace_back());
    return true;
}

std::optional<NearRhymeKind> NearRhymeClassifier::classify(std::string_view candidateReversePhonemes)
{
    rhymeTailInto(candidateReversePhonemes, m_symbols);
    if (m_symbols.empty())
        return std::nullopt;
    splitInto(m_symbols, m_candidate);
    std::optional<NearRhymeKind> closest;
    for (const auto& word : m_word) {
        const auto kind = classifySplit(word, m_candidate);
        // Relies on the enum's order, closest kind first.
        if (kind && (!closest || *kind < *closest))
            closest = kind;
    }
    return closest;
}

std::optional<std::string> nearRhymeKey(std::string_view reversePhonemes)
{
    // In reversed text the first mark found is the word's last. In "ER0 AY1 F" the marks are at 2
    // and 6, so AY and then ER make "AYER".
    const std::size_t stressed = reversePhonemes.find('1');
    if (stressed == std::string_view::npos || stressed < 2)
        return std::nullopt;
    std::string key(reversePhonemes.substr(stressed - 2, 2));
    const std::size_t unstressed = reversePhonemes.find('0');
    // A smaller position is later in the spoken word, so an unstressed vowel before the stressed
    // one adds nothing.
    if (unstressed != std::string_view::npos && unstressed >= 2 && unstressed < stressed)
        key += reversePhonemes.substr(unstressed - 2, 2);
    return key;
}

const std::string& nearRhymeKeyExpression()
{
    // P: where the first primary stress mark is; Q: the first unstressed
    // one. Kept to a few cheap functions: the engine computes it again for
    // every row it reads through the index.
    static const std::string expression = [] {
        // POSITION counts from 1 and gives 0 for no match, so "< 3" covers both a missing mark and
        // one without two characters before it. In "M AY1 T" the mark is at 5 and the substring
        // starts at 3.
        const std::string p = "POSITION('1' IN ReversePhonemes)";
        const std::string q = "POSITION('0' IN ReversePhonemes)";
        const std::string stressedVowel = "SUBSTRING(ReversePhonemes FROM " + p + " - 2 FOR 2)";
        return "CASE WHEN " + p + " < 3 THEN NULL WHEN " + q + " > 2 AND " + q + " < " + p + " THEN "
               + stressedVowel + " || SUBSTRING(ReversePhonemes FROM " + q + " - 2 FOR 2) ELSE "
               + stressedVowel + " END";
    }();
    return expression;
}

}  // namespace sonorix
