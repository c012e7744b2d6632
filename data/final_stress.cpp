#include "data/final_stress.h"

#include "lookup/rhyme_form.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sonorix {

namespace {

// Final syllables (vowel without its digit, then the consonants after it)
// that the pronouncing dictionary marks unstressed after a primary stress
// nearly always: times marked 2 against times marked 0 there. Syllables it
// marks 2 more often (EY T, AY Z, IH P "-ship", AH P "-up", ER K "-work")
// are not listed: their 2s are mostly compounds, which rhyme on it.
constexpr std::array kWeakFinals = {
    "OW",        // 283 / 1,278: borrow, tomorrow
    "IY",        // 304 / 6,890: apology, catchy
    "IY Z",      // 107 / 1,328: apologies
    "AH",        //  16 / 3,367: papa, gaga
    "AH Z",      //   4 / 1,041
    "AH S",      //   4 / 1,498: superfluous, treasonous
    "ER",        //  18 / 4,995: catcher, whisperer
    "ER Z",      //   9 / 2,726
    "IH NG",     //  29 / 5,092: modeling, texting
    "IH NG Z",   //   7 / 341
    "IH K",      //  40 / 1,031: arithmetic, lunatic
    "IH K S",    //  17 / 279: politics
    "IH S T",    //  21 / 333: anarchist, proctologist
    "IH S T S",  //  12 / 222
    "IH Z",      //   4 / 1,336: axes
    "IH D",      //   9 / 1,551: debited
    "IH V",      //   7 / 377: associative
};

// Spellings of those syllables as endings: a compound's second word is
// never one of them ("coil-ing", "gripp-er").
constexpr std::array kEndingSpellings = {"ing", "ings", "ous", "ist", "ists", "ism",
                                         "ive", "ics",  "ers", "ies", "ness", "less"};

// The vowel at `from` without its digit and the symbols after it, joined.
std::string unstressedTail(const std::vector<std::string>& symbols, std::size_t from)
{
    std::string tail = symbols[from].substr(0, symbols[from].size() - 1);
    for (std::size_t i = from + 1; i < symbols.size(); ++i)
        tail += ' ' + symbols[i];
    return tail;
}

// True when `word`, pronounced `symbols`, is a known word of two letters or
// more followed by a known word of three letters or more, no ending, whose
// last syllable is `tail` with the primary stress, and sounds as the two do one after the
// other: rain-bow, honey-bee, mini-bus, bed-spring (S P ER0 IH1 NG too);
// not tomor-row, coil-ing, mode-ling.
bool endsInWordStressing(std::string_view word, const std::vector<std::string>& symbols,
                         const std::string& tail, const KnownWords& known)
{
    const std::string sounds = withoutStress(joinedSymbols(symbols));
    for (std::size_t length = 3; length + 2 <= word.size(); ++length) {
        const std::string_view second = word.substr(word.size() - length);
        if (std::find(kEndingSpellings.begin(), kEndingSpellings.end(), second) != kEndingSpellings.end())
            continue;
        const auto secondWord = known.pronunciations.find(std::string(second));
        const auto firstWord = known.pronunciations.find(std::string(word.substr(0, word.size() - length)));
        if (secondWord == known.pronunciations.end() || firstWord == known.pronunciations.end())
            continue;
        for (const std::string& pronunciation : secondWord->second) {
            const std::vector<std::string> secondSymbols = phonemeSymbols(pronunciation);
            const auto vowel = std::find_if(secondSymbols.rbegin(), secondSymbols.rend(), isVowelSymbol);
            if (vowel == secondSymbols.rend() || vowel->back() != '1'
                || unstressedTail(secondSymbols, static_cast<std::size_t>(secondSymbols.rend() - vowel - 1))
                       != tail)
                continue;
            const std::string secondSounds = withoutStress(pronunciation);
            for (const std::string& first : firstWord->second)
                if (withoutStress(first) + ' ' + secondSounds == sounds)
                    return true;
        }
    }
    return false;
}

bool isLettersOnly(std::string_view part)
{
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The index in `symbols` (the pronunciation of `word`) of the stressed
// vowel of its second word, when `word` is a compound of two words that may
// be a compound's parts (letters only, isCompoundPart, no split through an
// ending) and
// sounds as they do one after the other, stress aside, with that vowel and
// every one after it marked 0 and no weak final from it on: "friendship"
// F R EH1 N D SH IH0 P (friend, ship), "bedbug", "silkworm"; the size
// otherwise.
std::size_t unstressedSecondWord(std::string_view word, const std::vector<std::string>& symbols,
                                 const KnownWords& known)
{
    const std::string sounds = withoutStress(joinedSymbols(symbols));
    for (std::size_t length = 3; length + 3 <= word.size(); ++length) {
        const std::size_t split = word.size() - length;
        if (word[split - 1] == word[split])
            continue;
        const std::string second(word.substr(split));
        const std::string first(word.substr(0, split));
        if (std::find(kEndingSpellings.begin(), kEndingSpellings.end(), second) != kEndingSpellings.end()
            || !isLettersOnly(first) || !isLettersOnly(second) || !isCompoundPart(first, known)
            || !isCompoundPart(second, known) || isSplitAcrossEnding(word, second, known))
            continue;
        const auto secondWord = known.pronunciations.find(second);
        const auto firstWord = known.pronunciations.find(first);
        if (secondWord == known.pronunciations.end() || firstWord == known.pronunciations.end())
            continue;
        for (const std::string& head : firstWord->second)
            for (const std::string& tail : secondWord->second) {
                if (withoutStress(head) + ' ' + withoutStress(tail) != sounds)
                    continue;
                const std::vector<std::string> tailSymbols = phonemeSymbols(tail);
                const auto primary = std::find_if(tailSymbols.begin(), tailSymbols.end(),
                                                  [](const std::string& t) { return t.back() == '1'; });
                if (primary == tailSymbols.end())
                    continue;
                const std::size_t at = symbols.size() - tailSymbols.size()
                                       + static_cast<std::size_t>(primary - tailSymbols.begin());
                // A weak final stays weak: "pending" is no pen-ding.
                if (std::find(kWeakFinals.begin(), kWeakFinals.end(), unstressedTail(symbols, at))
                    != kWeakFinals.end())
                    continue;
                if (std::all_of(symbols.begin() + static_cast<std::ptrdiff_t>(at), symbols.end(),
                                [](const std::string& t) { return !isVowelSymbol(t) || t.back() == '0'; }))
                    return at;
            }
    }
    return symbols.size();
}

}  // namespace

std::string settleFinalStress(std::string_view word, std::string_view phonemes, const KnownWords& known)
{
    std::vector<std::string> symbols = phonemeSymbols(phonemes);
    std::size_t last = symbols.size();
    for (std::size_t i = symbols.size(); i-- > 0;)
        if (isVowelSymbol(symbols[i])) {
            last = i;
            break;
        }
    if (last == symbols.size())
        return std::string(phonemes);
    if (symbols[last].back() == '0') {
        // A compound's second word keeps its stress where the dictionary
        // marks it 0: "friendship" rhymes with "ship", "bedbug" with "bug".
        const std::size_t second = unstressedSecondWord(word, symbols, known);
        if (second == symbols.size())
            return std::string(phonemes);
        symbols[second].back() = '2';
        return joinedSymbols(symbols);
    }
    if (symbols[last].back() != '2')
        return std::string(phonemes);
    const std::string tail = unstressedTail(symbols, last);
    // The endings -ness and -less, marked EH2 S 23 times and unstressed 42
    // ("angriness", "contactless"), are weak too, whatever the rest of
    // EH S does ("abscess", "address").
    const bool weakEnding = tail == "EH S" && (word.ends_with("ness") || word.ends_with("less"));
    if (!weakEnding && std::find(kWeakFinals.begin(), kWeakFinals.end(), tail) == kWeakFinals.end())
        return std::string(phonemes);
    const bool primaryBefore = std::any_of(
        symbols.begin(), symbols.begin() + static_cast<std::ptrdiff_t>(last),
        [](const std::string& s) { return isVowelSymbol(s) && s.back() == '1'; });
    if (!primaryBefore || endsInWordStressing(word, symbols, tail, known))
        return std::string(phonemes);
    symbols[last].back() = '0';
    return joinedSymbols(symbols);
}

}  // namespace sonorix
