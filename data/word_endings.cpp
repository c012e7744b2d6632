#include "data/word_endings.h"

#include <algorithm>
#include <array>

#include "lookup/rhyme_form.h"

namespace sonorix {

namespace {

using Symbols = std::vector<std::string>;

bool isOneOf(std::string_view symbol, std::initializer_list<std::string_view> set)
{
    return std::find(set.begin(), set.end(), symbol) != set.end();
}

bool isVowelLetter(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// A spelling that takes -es for its plural: boxes, buzzes, wishes, churches.
bool endsHissing(std::string_view base)
{
    return base.ends_with('s') || base.ends_with('x') || base.ends_with('z') || base.ends_with("sh")
           || base.ends_with("ch");
}

constexpr std::array kSuffixes = {
    Suffix{"'s", Ending::S},      Suffix{"ves", Ending::Ves},   Suffix{"s", Ending::S},
    Suffix{"es", Ending::S},      Suffix{"ed", Ending::Ed},     Suffix{"ing", Ending::Ing},
    Suffix{"er", Ending::Er},     Suffix{"est", Ending::Est},   Suffix{"ally", Ending::Ally},
    Suffix{"ly", Ending::Ly},     Suffix{"ness", Ending::Ness}, Suffix{"ful", Ending::Ful},
    Suffix{"less", Ending::Less}, Suffix{"ment", Ending::Ment}, Suffix{"able", Ending::Able},
    Suffix{"ish", Ending::Ish},
};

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

// Three adjectives sound a G before -er and -est: longer L AO1 NG G ER0.
void addComparativeG(Symbols& symbols, std::string_view stem)
{
    if ((stem == "long" || stem == "strong" || stem == "young") && symbols.back() == "NG")
        symbols.push_back("G");
}

}  // namespace

std::span<const Suffix> suffixes()
{
    return kSuffixes;
}

bool startsWithVowel(Ending ending)
{
    switch (ending) {
    case Ending::Ed:
    case Ending::Ing:
    case Ending::Er:
    case Ending::Est:
    case Ending::Able:
    case Ending::Ish:
        return true;
    default:
        return false;
    }
}

bool endsConsonantVowelConsonant(std::string_view base)
{
    const std::size_t n = base.size();
    return n >= 2 && (n == 2 || !isVowelLetter(base[n - 3])) && isVowelLetter(base[n - 2])
           && !isVowelLetter(base[n - 1]) && base[n - 1] != 'w' && base[n - 1] != 'x' && base[n - 1] != 'y';
}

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
        else if (suffix.spelling == "es") {
            if (endsHissing(b) || b.back() == 'o')
                stems.push_back(b);  // boxes, heroes; "dinges" is dinge-s
        } else if (b.back() != '\'' && (suffix.spelling != "s" || b.back() != 's'))
            stems.push_back(b);  // not "-s" after s: dismiss, actress
        // "-ies": "allies" is ally-s as well as allie-s, "ties" tie-s; the
        // more common stem wins.
        if (suffix.spelling == "s" && n >= 3 && b.ends_with("ie"))
            stems.push_back(b.substr(0, n - 2) + "y");
        // "-es" after a hissing end: "passes" is pass-es as well as passe-s;
        // the more common stem wins.
        if (suffix.spelling == "s" && n >= 4 && b.back() == 'e') {
            const std::string_view before = std::string_view(b).substr(0, n - 1);
            if (endsHissing(before))
                stems.emplace_back(before);
        }
        return stems;
    case Ending::Ves:
        stems.push_back(b + "f");   // wolves
        stems.push_back(b + "fe");  // knives
        return stems;
    case Ending::Ally:
        if (b.ends_with("ic"))
            stems.push_back(b);  // basically
        return stems;
    default:
        break;
    }
    if (startsWithVowel(suffix.ending)) {
        if (endsConsonantVowelConsonant(b)) {
            stems.push_back(b + "e");
            stems.push_back(b);
        } else {
            stems.push_back(b);
            // baking, baked; after o and e, -ing keeps the e (hoeing,
            // seeing), so "doing" is not from "doe"
            if (suffix.ending != Ending::Ing || (b.back() != 'o' && b.back() != 'e'))
                stems.push_back(b + "e");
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

std::string withEnding(std::string_view pronunciation, Ending ending, std::string_view stem)
{
    Symbols symbols = phonemeSymbols(pronunciation);
    if (symbols.empty())
        return {};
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
        addComparativeG(symbols, stem);
        appendSymbols(symbols, {"ER0"});
        break;
    case Ending::Est:
        dropSyllabicL(symbols, stem);
        addComparativeG(symbols, stem);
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
        } else if (stem.ends_with("ical") && symbols.size() >= 3 && symbols[symbols.size() - 2] == "AH0") {
            symbols.erase(symbols.end() - 2);  // logical, logically L AA1 JH IH0 K L IY0
            appendSymbols(symbols, {"IY0"});
        } else if (symbols.back() == "L") {
            appendSymbols(symbols, {"IY0"});  // full, fully; fatal, fatally
        } else if (stem.ends_with("ed") && symbols.size() >= 3 && isOneOf(symbols.back(), {"D", "T"})
                   && !isVowelSymbol(symbols[symbols.size() - 2])) {
            // Before -ly the -ed is a syllable: supposed S AH0 P OW1 Z D,
            // supposedly ... Z AH0 D L IY0; markedly, fixedly.
            symbols.back() = "AH0";
            appendSymbols(symbols, {"D", "L", "IY0"});
        } else {
            appendSymbols(symbols, {"L", "IY0"});
        }
        break;
    case Ending::Ally:
        appendSymbols(symbols, {"L", "IY0"});
        break;
    case Ending::Ness:
        appendSymbols(symbols, {"N", "AH0", "S"});
        break;
    case Ending::Ful:
        if (stemEndsInY)
            symbols.back() = "AH0";  // beauty, beautiful
        appendSymbols(symbols, {"F", "AH0", "L"});
        break;
    case Ending::Less:
        appendSymbols(symbols, {"L", "AH0", "S"});
        break;
    case Ending::Ment:
        if (stemEndsInY)
            symbols.back() = "AH0";  // merry, merriment
        appendSymbols(symbols, {"M", "AH0", "N", "T"});
        break;
    case Ending::Able:
        appendSymbols(symbols, {"AH0", "B", "AH0", "L"});
        break;
    case Ending::Ish:
        appendSymbols(symbols, {"IH0", "SH"});
        break;
    }
    return joinedSymbols(symbols);
}

}  // namespace sonorix
