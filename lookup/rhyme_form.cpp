#include "lookup/rhyme_form.h"

#include <vector>

namespace sonorix {

namespace {

bool isStressed(const std::string& symbol)
{
    return !symbol.empty() && (symbol.back() == '1' || symbol.back() == '2');
}

// Rewrites `symbols` to the stored form; returns the index of the last
// stressed vowel, or the size when there is none.
std::size_t normalise(std::vector<std::string>& symbols, ReducedVowels reduced)
{
    std::size_t last = symbols.size();
    for (std::size_t i = symbols.size(); i-- > 0;)
        if (isStressed(symbols[i])) {
            last = i;
            break;
        }
    if (last == symbols.size())
        return last;
    symbols[last].back() = '1';
    // "fire" F AY1 ER0 and "hire" HH AY1 R, "flower" and "flour": one sound.
    if (last + 1 < symbols.size() && symbols[last + 1] == "ER0"
        && (symbols[last] == "AY1" || symbols[last] == "AW1"))
        symbols[last + 1] = "R";
    // Before R, IY and IH are one vowel, and so are UW and UH, EY and EH:
    // "bier" B IY1 R and "beer" B IH1 R, "amour" and "allure".
    if (last + 1 < symbols.size() && symbols[last + 1] == "R") {
        std::string& vowel = symbols[last];
        vowel = vowel == "IY1" ? "IH1" : vowel == "UW1" ? "UH1" : vowel == "EY1" ? "EH1" : vowel;
    }
    if (reduced == ReducedVowels::Kept)
        return last;
    for (std::size_t i = last + 1; i < symbols.size(); ++i)
        if (symbols[i] == "IH0" || symbols[i] == "EH0")
            symbols[i] = "AH0";
    // An unstressed vowel that speakers may leave out is left out: between
    // a consonant and L, R or N before a vowel ("swindlers" S W IH1 N D AH0
    // L ER0 Z and S W IH1 N D L ER0 Z, "evening"), and ER0 before a vowel
    // as R ("beverages" V ER0 IH0 JH and V R IH0 JH).
    for (std::size_t i = last + 2; i + 1 < symbols.size(); ++i) {
        if (isVowelSymbol(symbols[i - 1]))
            continue;
        if (symbols[i] == "ER0" && isVowelSymbol(symbols[i + 1]))
            symbols[i] = "R";
        else if (symbols[i] == "AH0" && i + 2 < symbols.size()
                 && (symbols[i + 1] == "L" || symbols[i + 1] == "R" || symbols[i + 1] == "N")
                 && isVowelSymbol(symbols[i + 2]))
            symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return last;
}

// The symbols from `from` on, joined.
std::string joinedFrom(const std::vector<std::string>& symbols, std::size_t from)
{
    return joinedSymbols(
        std::vector<std::string>(symbols.begin() + static_cast<std::ptrdiff_t>(from), symbols.end()));
}

}  // namespace

bool isVowelSymbol(std::string_view symbol)
{
    return !symbol.empty() && symbol.back() >= '0' && symbol.back() <= '2';
}

std::string withoutStress(std::string_view phonemes)
{
    std::string text;
    for (char c : phonemes)
        if (c < '0' || c > '2')
            text += c;
    return text;
}

std::vector<std::string> phonemeSymbols(std::string_view phonemes)
{
    std::vector<std::string> symbols;
    while (!phonemes.empty()) {
        const std::size_t blank = phonemes.find(' ');
        symbols.emplace_back(phonemes.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        phonemes.remove_prefix(blank + 1);
    }
    return symbols;
}

std::string joinedSymbols(const std::vector<std::string>& symbols)
{
    std::string text;
    for (const std::string& symbol : symbols) {
        if (!text.empty())
            text += ' ';
        text += symbol;
    }
    return text;
}

std::string storedRhymeForm(std::string_view phonemes, ReducedVowels reduced)
{
    std::vector<std::string> symbols = phonemeSymbols(phonemes);
    normalise(symbols, reduced);
    return joinedSymbols(symbols);
}

std::string rhymingPart(std::string_view phonemes, ReducedVowels reduced)
{
    std::vector<std::string> symbols = phonemeSymbols(phonemes);
    const std::size_t last = normalise(symbols, reduced);
    return joinedFrom(symbols, last == symbols.size() ? 0 : last);
}

}  // namespace sonorix
