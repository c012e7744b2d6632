/*
 * Checks and measures pronunciation text by cutting it at its blanks and testing each piece,
 * against two fixed symbol tables or for a stress digit. The cutting keeps empty pieces, so a
 * misplaced blank surfaces as a bad symbol, while the syllable count passes over it.
 */
#include "data/phonemes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sonorix {

namespace {

constexpr std::array<std::string_view, 15> kVowels = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER",
                                                      "EY", "IH", "IY", "OW", "OY", "UH", "UW"};
constexpr std::array<std::string_view, 24> kConsonants = {"B",  "CH", "D",  "DH", "F",  "G", "HH", "JH",
                                                          "K",  "L",  "M",  "N",  "NG", "P", "R",  "S",
                                                          "SH", "T",  "TH", "V",  "W",  "Y", "Z",  "ZH"};

bool isStressDigit(char c)
{
    return c == '0' || c == '1' || c == '2';
}

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& symbols, std::string_view symbol)
{
    return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

// Keeps empty pieces: "B  K" gives "B", "" and "K", and an empty text gives one empty piece. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> splitAtBlanks(std::string_view text)
{
    std::vector<std::string_view> symbols;
    for (;;) {
        const std::size_t blank = text.find(' ');
        symbols.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos)
            return symbols;
        text.remove_prefix(blank + 1);
    }
}

}  // namespace

bool isArpabetSymbol(std::string_view symbol)
{
    // The last character picks the table, so "AH" without a digit fails among the consonants and
    // "K1" among the vowels.
    if (!symbol.empty() && isStressDigit(symbol.back()))
        return contains(kVowels, symbol.substr(0, symbol.size() - 1));
    return contains(kConsonants, symbol);
}

std::optional<std::string> firstBadSymbol(std::string_view phonemes)
{
    for (std::string_view symbol : splitAtBlanks(phonemes))
        if (!isArpabetSymbol(symbol))
            return std::string(symbol);
    return std::nullopt;
}

int countSyllables(std::string_view phonemes)
{
    int count = 0;
    for (std::string_view symbol : splitAtBlanks(phonemes))
        if (!symbol.empty() && isStressDigit(symbol.back()))
            ++count;
    return count;
}

}  // namespace sonorix
