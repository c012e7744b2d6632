#include "lookup/near_rhyme.h"

#include "lookup/rhyme_key.h"
#include "lookup/text8.h"

#include <algorithm>

namespace sonorix {

namespace {

bool isVowel(std::string_view symbol)
{
    return symbol.find_first_of("012") != std::string_view::npos;
}

// The vowel's sound without its stress digit, with the reduced vowels as one.
std::string vowelSound(std::string_view symbol)
{
    std::string sound;
    for (char c : symbol)
        if (c < '0' || c > '9')
            sound += c;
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
    return classOfA >= 0 && classOfA == consonantClass(b);
}

// A tail split at its vowels: the vowel sounds, and after each vowel the
// consonants up to the next vowel (or the end).
struct SplitTail {
    std::vector<std::string> vowels;
    std::vector<std::vector<std::string>> clusters;
};

SplitTail splitTail(const std::vector<std::string>& tail)
{
    SplitTail split;
    for (const auto& symbol : tail) {
        if (isVowel(symbol)) {
            split.vowels.push_back(vowelSound(symbol));
            split.clusters.emplace_back();
        } else if (!split.clusters.empty()) {
            split.clusters.back().push_back(symbol);
        }
    }
    return split;
}

// True when `longer` is `shorter` with one consonant put in somewhere.
bool oneConsonantMore(const std::vector<std::string>& longer, const std::vector<std::string>& shorter)
{
    if (longer.size() != shorter.size() + 1)
        return false;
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
    std::size_t at = 0;
    while (at < reversePhonemes.size()) {
        const std::size_t end = std::min(reversePhonemes.find_first_of(" \t\r\n", at), reversePhonemes.size());
        if (end > at) {
            const std::string symbol = lowerAscii(reversePhonemes.substr(at, end - at));
            symbols.push_back(symbol);
            if (IsStressedPhoneme(symbol)) {
                std::reverse(symbols.begin(), symbols.end());
                return symbols;
            }
        }
        at = end + 1;
    }
    return {};
}

std::optional<NearRhymeKind> classifyNearRhyme(const std::vector<std::string>& wordTail,
                                               const std::vector<std::string>& candidateTail)
{
    if (wordTail.empty() || candidateTail.empty())
        return std::nullopt;
    const SplitTail word = splitTail(wordTail);
    const SplitTail candidate = splitTail(candidateTail);
    if (word.vowels != candidate.vowels)
        return std::nullopt;

    bool family = true;
    int lengthChanges = 0;
    bool oneAddedOrDropped = true;
    for (std::size_t i = 0; i < word.clusters.size(); ++i) {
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
        if (a != b)
            oneAddedOrDropped = false;
    }
    if (family)
        return NearRhymeKind::Family;
    if (lengthChanges == 1 && oneAddedOrDropped)
        return NearRhymeKind::AdditiveSubtractive;
    return NearRhymeKind::Assonance;
}

std::optional<std::string> nearRhymeKey(std::string_view reversePhonemes)
{
    const std::size_t stressed = reversePhonemes.find('1');
    if (stressed == std::string_view::npos || stressed < 2)
        return std::nullopt;
    std::string key(reversePhonemes.substr(stressed - 2, 2));
    const std::size_t unstressed = reversePhonemes.find('0');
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
        const std::string p = "POSITION('1' IN ReversePhonemes)";
        const std::string q = "POSITION('0' IN ReversePhonemes)";
        const std::string stressedVowel = "SUBSTRING(ReversePhonemes FROM " + p + " - 2 FOR 2)";
        return "CASE WHEN " + p + " < 3 THEN NULL WHEN " + q + " > 2 AND " + q + " < " + p + " THEN " +
               stressedVowel + " || SUBSTRING(ReversePhonemes FROM " + q + " - 2 FOR 2) ELSE " + stressedVowel +
               " END";
    }();
    return expression;
}

}  // namespace sonorix
