#include "data/morphology.h"

#include "data/spelling_variants.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace sonorix {

namespace {

using Symbols = std::vector<std::string>;

Symbols symbolsOf(std::string_view phonemes)
{
    Symbols symbols;
    while (!phonemes.empty()) {
        const std::size_t blank = phonemes.find(' ');
        symbols.emplace_back(phonemes.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        phonemes.remove_prefix(blank + 1);
    }
    return symbols;
}

std::string joined(const Symbols& symbols)
{
    std::string text;
    for (const std::string& symbol : symbols) {
        if (!text.empty())
            text += ' ';
        text += symbol;
    }
    return text;
}

bool isOneOf(std::string_view symbol, std::initializer_list<std::string_view> set)
{
    return std::find(set.begin(), set.end(), symbol) != set.end();
}

bool isVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

enum class Ending { S, Ves, Ed, Ing, Er, Est, Ly, Ally, Ness, Ful, Less, Ment, Able, Ish };

struct Suffix {
    std::string_view spelling;
    Ending ending;
};

// Tried in this order; the first that finds a stem wins.
constexpr std::array kSuffixes = {
    Suffix{"'s", Ending::S},     Suffix{"ves", Ending::Ves},   Suffix{"s", Ending::S},
    Suffix{"es", Ending::S},     Suffix{"ed", Ending::Ed},     Suffix{"ing", Ending::Ing},
    Suffix{"er", Ending::Er},    Suffix{"est", Ending::Est},   Suffix{"ally", Ending::Ally},
    Suffix{"ly", Ending::Ly},    Suffix{"ness", Ending::Ness}, Suffix{"ful", Ending::Ful},
    Suffix{"less", Ending::Less}, Suffix{"ment", Ending::Ment}, Suffix{"able", Ending::Able},
    Suffix{"ish", Ending::Ish},
};

bool startsWithVowel(Ending ending)
{
    switch (ending) {
    case Ending::Ed:
    case Ending::Ing:
    case Ending::Er:
    case Ending::Est:
    case Ending::Able:
    case Ending::Ish: return true;
    default: return false;
    }
}

// A single vowel letter before a final consonant ("rip", "stal", "us"): with a
// vowel ending, such a stem would have doubled its consonant, so "riper"
// comes from "ripe" rather than "rip".
bool endsConsonantVowelConsonant(std::string_view base)
{
    const std::size_t n = base.size();
    return n >= 2 && (n == 2 || !isVowelLetter(base[n - 3])) && isVowelLetter(base[n - 2])
        && !isVowelLetter(base[n - 1]) && base[n - 1] != 'w' && base[n - 1] != 'x' && base[n - 1] != 'y';
}

// The spellings the stem may have had before `suffix` was added to it,
// most likely first; `base` is the word without the suffix.
std::vector<std::string> stemSpellings(std::string_view base, const Suffix& suffix)
{
    std::vector<std::string> stems;
    const std::string b(base);
    const std::size_t n = b.size();
    if (n < 2)
        return stems;
    const bool endsInI = b.back() == 'i';
    switch (suffix.ending) {
    case Ending::S:
        if (suffix.spelling == "es" && endsInI)
            stems.push_back(b.substr(0, n - 1) + "y");  // cities
        else if (b.back() != '\'' && (suffix.spelling != "s" || b.back() != 's'))
            stems.push_back(b);  // not "-s" after s: dismiss, actress
        return stems;
    case Ending::Ves:
        stems.push_back(b + "f");   // wolves
        stems.push_back(b + "fe");  // knives
        return stems;
    case Ending::Ally:
        if (b.ends_with("ic"))
            stems.push_back(b);  // basically
        return stems;
    default: break;
    }
    if (startsWithVowel(suffix.ending)) {
        if (endsConsonantVowelConsonant(b)) {
            stems.push_back(b + "e");
            stems.push_back(b);
        } else {
            stems.push_back(b);
            stems.push_back(b + "e");  // baking, baked
        }
        if (n >= 3 && b[n - 1] == b[n - 2] && !isVowelLetter(b[n - 1]))
            stems.push_back(b.substr(0, n - 1));  // stopping
        if (b.ends_with("ck"))
            stems.push_back(b.substr(0, n - 1));  // panicking
        if (endsInI && suffix.ending != Ending::Ing)
            stems.push_back(b.substr(0, n - 1) + "y");  // carried, happier
        if (suffix.ending == Ending::Ing && b.back() == 'y')
            stems.push_back(b.substr(0, n - 1) + "ie");  // dying
        return stems;
    }
    stems.push_back(b);
    if (endsInI)
        stems.push_back(b.substr(0, n - 1) + "y");  // happily, happiness
    if (suffix.ending == Ending::Ly) {
        stems.push_back(b + "le");  // simply
        if (b.back() == 'l')
            stems.push_back(b + "l");  // fully
    }
    return stems;
}

// "-le" sounds AH0 L, and loses its vowel before an ending that begins
// with one: tangle T AE1 NG G AH0 L, tangling T AE1 NG G L IH0 NG.
void dropSyllabicL(Symbols& symbols, std::string_view stem)
{
    const std::size_t n = symbols.size();
    if (stem.ends_with("le") && n >= 3 && symbols[n - 1] == "L" && symbols[n - 2] == "AH0")
        symbols.erase(symbols.end() - 2);
}

void appendSymbols(Symbols& symbols, std::initializer_list<std::string_view> added)
{
    for (std::string_view symbol : added)
        symbols.emplace_back(symbol);
}

// The stem's pronunciation with the ending's sound added.
Symbols withEnding(Symbols symbols, Ending ending, std::string_view stem)
{
    if (symbols.empty())
        return symbols;
    const bool stemEndsInY = stem.ends_with('y') && symbols.back() == "IY0";
    switch (ending) {
    case Ending::Ves:
        if (symbols.back() == "F")
            symbols.back() = "V";
        [[fallthrough]];
    case Ending::S: {
        const std::string& last = symbols.back();
        if (isOneOf(last, {"S", "Z", "SH", "ZH", "CH", "JH"}))
            appendSymbols(symbols, {"AH0", "Z"});
        else if (isOneOf(last, {"P", "T", "K", "F", "TH"}))
            appendSymbols(symbols, {"S"});
        else
            appendSymbols(symbols, {"Z"});
        break;
    }
    case Ending::Ed: {
        const std::string& last = symbols.back();
        if (isOneOf(last, {"T", "D"}))
            appendSymbols(symbols, {"AH0", "D"});
        else if (isOneOf(last, {"P", "K", "F", "TH", "S", "SH", "CH"}))
            appendSymbols(symbols, {"T"});
        else
            appendSymbols(symbols, {"D"});
        break;
    }
    case Ending::Ing:
        dropSyllabicL(symbols, stem);
        appendSymbols(symbols, {"IH0", "NG"});
        break;
    case Ending::Er:
        dropSyllabicL(symbols, stem);
        appendSymbols(symbols, {"ER0"});
        break;
    case Ending::Est:
        dropSyllabicL(symbols, stem);
        appendSymbols(symbols, {"AH0", "S", "T"});
        break;
    case Ending::Ly:
        if (stem.ends_with("le") && symbols.size() >= 3 && symbols.back() == "L"
            && symbols[symbols.size() - 2] == "AH0") {
            symbols.erase(symbols.end() - 2, symbols.end());  // simple, simply
            appendSymbols(symbols, {"L", "IY0"});
        } else if (stemEndsInY) {
            symbols.back() = "AH0";  // happy, happily
            appendSymbols(symbols, {"L", "IY0"});
        } else if (symbols.back() == "L") {
            appendSymbols(symbols, {"IY0"});  // full, fully; fatal, fatally
        } else {
            appendSymbols(symbols, {"L", "IY0"});
        }
        break;
    case Ending::Ally: appendSymbols(symbols, {"L", "IY0"}); break;
    case Ending::Ness: appendSymbols(symbols, {"N", "AH0", "S"}); break;
    case Ending::Ful:
        if (stemEndsInY)
            symbols.back() = "AH0";  // beauty, beautiful
        appendSymbols(symbols, {"F", "AH0", "L"});
        break;
    case Ending::Less: appendSymbols(symbols, {"L", "AH0", "S"}); break;
    case Ending::Ment:
        if (stemEndsInY)
            symbols.back() = "AH0";  // merry, merriment
        appendSymbols(symbols, {"M", "AH0", "N", "T"});
        break;
    case Ending::Able: appendSymbols(symbols, {"AH0", "B", "AH0", "L"}); break;
    case Ending::Ish: appendSymbols(symbols, {"IH0", "SH"}); break;
    }
    return symbols;
}

struct Prefix {
    std::string_view spelling;
    std::string_view sound;
};

constexpr std::array kPrefixes = {
    Prefix{"under", "AH2 N D ER0"}, Prefix{"over", "OW2 V ER0"}, Prefix{"out", "AW2 T"},
    Prefix{"mis", "M IH0 S"},       Prefix{"un", "AH0 N"},       Prefix{"re", "R IY0"},
};

// The second part of a compound keeps its stresses as secondary ones.
Symbols asSecondPart(Symbols symbols)
{
    for (std::string& symbol : symbols)
        if (symbol.back() == '1')
            symbol.back() = '2';
    return symbols;
}

class Deriver {
public:
    Deriver(const KnownWords& known, std::string_view ignored) : m_known(known), m_ignored(ignored) {}

    // Pronunciations of `word`: the known ones, or derived ones with at most
    // `depth` further steps for the stems.
    std::vector<std::string> pronounce(const std::string& word, int depth, std::string* how = nullptr) const
    {
        if (const std::vector<std::string>* known = find(word))
            return *known;
        if (depth < 0)
            return {};
        return derive(word, depth, how);
    }

    // A stem (depth 0) is made by an ending or a prefix only: splitting it
    // into words as well finds too many false compounds.
    std::vector<std::string> derive(const std::string& word, int depth, std::string* how) const
    {
        std::vector<std::string> result = byEnding(word, depth, how);
        if (result.empty())
            result = byPrefix(word, depth, how);
        if (result.empty() && depth > 0)
            result = byHyphenatedParts(word, depth, how);
        if (result.empty() && depth > 0)
            result = byCompound(word, depth, how);
        return result;
    }

private:
    const std::vector<std::string>* find(const std::string& word) const
    {
        if (word == m_ignored)
            return nullptr;
        const auto it = m_known.pronunciations.find(word);
        return it == m_known.pronunciations.end() ? nullptr : &it->second;
    }

    int frequencyClass(const std::string& word) const
    {
        const auto it = m_known.frequencyClasses.find(word);
        return it == m_known.frequencyClasses.end() ? 10 : it->second;
    }

    static void addUnique(std::vector<std::string>& list, std::string pronunciation)
    {
        if (std::find(list.begin(), list.end(), pronunciation) == list.end())
            list.push_back(std::move(pronunciation));
    }

    // Of the stems a suffix may have been added to, the most common known
    // word wins (aching: ache, not the letters "ach"; died: die, not "di");
    // a stem made by a further step counts as rarer than every known word.
    std::vector<std::string> byEnding(const std::string& word, int depth, std::string* how) const
    {
        for (const Suffix& suffix : kSuffixes) {
            if (word.size() <= suffix.spelling.size() + 1 || !word.ends_with(suffix.spelling))
                continue;
            const std::string_view base = std::string_view(word).substr(0, word.size() - suffix.spelling.size());
            std::string bestStem;
            std::vector<std::string> bestPronunciations;
            int bestClass = 12;
            // The spelling rule comes before frequency: "faring" is from
            // "fare", since "far" would have doubled its r.
            if (startsWithVowel(suffix.ending) && endsConsonantVowelConsonant(base)) {
                const std::string withE = std::string(base) + "e";
                if (const std::vector<std::string>* known = find(withE)) {
                    bestStem = withE;
                    bestPronunciations = *known;
                    bestClass = 0;
                }
            }
            for (const std::string& stem : stemSpellings(base, suffix)) {
                const std::vector<std::string>* known = find(stem);
                const int stemClass = known ? frequencyClass(stem) : 11;
                if (stemClass >= bestClass)
                    continue;
                std::vector<std::string> pronunciations = known ? *known : pronounce(stem, depth - 1);
                if (pronunciations.empty())
                    continue;
                bestStem = stem;
                bestPronunciations = std::move(pronunciations);
                bestClass = stemClass;
            }
            if (bestPronunciations.empty())
                continue;
            std::vector<std::string> result;
            for (const std::string& pronunciation : bestPronunciations)
                addUnique(result, joined(withEnding(symbolsOf(pronunciation), suffix.ending, bestStem)));
            if (how)
                *how = "-" + std::string(suffix.spelling) + " from " + bestStem;
            return result;
        }
        return {};
    }

    std::vector<std::string> byPrefix(const std::string& word, int depth, std::string* how) const
    {
        for (const Prefix& prefix : kPrefixes) {
            if (!word.starts_with(prefix.spelling))
                continue;
            std::string stem = word.substr(prefix.spelling.size());
            if (stem.starts_with('-'))
                stem.erase(0, 1);
            if (stem.size() < 3)
                continue;
            const std::vector<std::string> stems = pronounce(stem, depth - 1);
            if (stems.empty())
                continue;
            std::vector<std::string> result;
            for (const std::string& pronunciation : stems)
                addUnique(result, std::string(prefix.sound) + " " + pronunciation);
            if (how)
                *how = std::string(prefix.spelling) + "- before " + stem;
            return result;
        }
        return {};
    }

    std::vector<std::string> byHyphenatedParts(const std::string& word, int depth, std::string* how) const
    {
        if (word.find('-') == std::string::npos)
            return {};
        std::string pronunciation;
        std::size_t start = 0;
        for (;;) {
            const std::size_t hyphen = word.find('-', start);
            const std::string part = word.substr(start, hyphen - start);
            if (part.empty())
                return {};
            const std::vector<std::string> parts = pronounce(part, depth - 1);
            if (parts.empty())
                return {};
            pronunciation += (pronunciation.empty() ? "" : " ") + parts.front();
            if (hyphen == std::string::npos)
                break;
            start = hyphen + 1;
        }
        if (how)
            *how = "parts of " + word;
        return {pronunciation};
    }

    // Two words written together: the first one known, the second known or
    // made from a known one by an ending. Of several splits, the one whose
    // rarer part is the more common wins.
    bool isCompoundPart(const std::string& part) const
    {
        // Three letters make a part only for very common words (bed, day),
        // longer ones for common words; suffixes are no parts.
        static const std::unordered_set<std::string> kSuffixLike = {
            "ion", "ions", "ism", "ist", "ise", "ize", "ine", "ous", "ity", "ian", "ant", "ent", "ate", "ure",
            "ery", "ory", "ary", "ling", "ette", "ess", "less", "ness", "ment", "able", "ible", "ally", "ings",
            "ley", "lie", "son", "sen", "ton", "man", "men", "er", "ers", "ling", "land", "burg", "berg", "stein",
            "ville", "wood", "worth", "field", "ford", "well", "age", "ages", "ward", "wards", "some", "her",
            "his", "him", "our", "one", "ill", "ken", "very", "the", "and", "any", "ants", "ate", "est"};
        const int maxClass = part.size() <= 3 ? 3 : 5;
        return part.size() >= 3 && frequencyClass(part) <= maxClass && !kSuffixLike.contains(part);
    }

    std::vector<std::string> byCompound(const std::string& word, int depth, std::string* how) const
    {
        constexpr std::size_t kShortestPart = 3;
        std::optional<std::size_t> best;
        int bestClass = 11;
        std::vector<std::string> bestSecond;
        for (std::size_t split = kShortestPart; split + kShortestPart <= word.size(); ++split) {
            // A doubled letter is not split: britten, bobbin, beattie.
            if (word[split - 1] == word[split])
                continue;
            const std::string first = word.substr(0, split);
            const std::string second = word.substr(split);
            if (!find(first) || !isCompoundPart(first) || !isCompoundPart(second))
                continue;
            std::vector<std::string> seconds;
            if (const std::vector<std::string>* known = find(second))
                seconds = *known;
            else if (depth > 0)
                seconds = byEnding(second, 0, nullptr);
            if (seconds.empty())
                continue;
            const int rarer = std::max(frequencyClass(first), frequencyClass(second));
            if (rarer < bestClass) {
                best = split;
                bestClass = rarer;
                bestSecond = std::move(seconds);
            }
        }
        if (!best)
            return {};
        const std::string first = word.substr(0, *best);
        std::vector<std::string> result;
        for (const std::string& head : *find(first))
            for (const std::string& tail : bestSecond)
                addUnique(result, head + " " + joined(asSecondPart(symbolsOf(tail))));
        if (how)
            *how = "compound of " + first + " and " + word.substr(*best);
        return result;
    }

    const KnownWords& m_known;
    std::string_view m_ignored;
};

}  // namespace

Derivation derivePronunciations(std::string_view word, const KnownWords& known, std::string_view ignored)
{
    // One step for the word and one more for its stem.
    constexpr int kDepth = 1;
    Derivation derivation;
    const Deriver deriver(known, ignored);
    derivation.pronunciations = deriver.derive(std::string(word), kDepth, &derivation.how);
    // A British spelling sounds like the American one.
    for (const std::string& spelling : americanSpellings(word)) {
        if (!derivation.pronunciations.empty())
            break;
        derivation.pronunciations = deriver.pronounce(spelling, kDepth, &derivation.how);
        if (!derivation.pronunciations.empty())
            derivation.how = "spelt " + spelling;
    }
    return derivation;
}

}  // namespace sonorix
