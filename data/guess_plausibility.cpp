/*
 * Compares the vowel groups counted in a spelling with the vowel symbols of a guessed
 * pronunciation. The spelling is lowered and cut into runs of letters, each counted on its own.
 * The repair of bare R adds vowels, so it must run before the comparison.
 */
#include "data/guess_plausibility.h"

#include "lookup/rhyme_form.h"
#include "lookup/text8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sonorix {

namespace {

bool isVowelLetter(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Vowel groups of one run of letters.
int groupsOfPart(std::string part)
{
    std::string letters;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        const bool beforeVowel = i + 1 < part.size() && isVowelLetter(part[i + 1]) && part[i + 1] != 'y';
        // Matters where a lone "e" is left: "antique" becomes "antiqe", two groups, while "ue"
        // would count as a third.
        if (c == 'u' && i > 0 && (part[i - 1] == 'q' || part[i - 1] == 'g') && beforeVowel)
            continue;  // queen, guard
        if (c == 'y' && i == 0 && beforeVowel)
            continue;  // yard
        letters += c;
    }
    int groups = 0;
    for (std::size_t i = 0; i < letters.size();) {
        if (!isVowelLetter(letters[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < letters.size() && isVowelLetter(letters[end]))
            ++end;
        if (letters.substr(i, end - i) != "e")
            ++groups;
        i = end;
    }
    return groups;
}

}  // namespace

std::string withSyllabicR(std::string_view phonemes)
{
    std::vector<std::string> symbols = phonemeSymbols(phonemes);
    // The ends of the word count as no vowel. Replacing in place means that of two bare Rs in a
    // row only the first changes.
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i] == "R" && (i == 0 || !isVowelSymbol(symbols[i - 1]))
            && (i + 1 == symbols.size() || !isVowelSymbol(symbols[i + 1])))
            symbols[i] = "ER0";
    return joinedSymbols(symbols);
}

int spelledVowelGroups(std::string_view word)
{
    int groups = 0;
    std::string part;
    // A hyphen or apostrophe ends a group: "co-op" has two, "coop" one.
    for (const char c : word) {
        if (isLetter(c)) {
            part += lowerAscii(c);
            continue;
        }
        groups += groupsOfPart(part);
        part.clear();
    }
    return groups + groupsOfPart(part);
}

bool isPlausibleGuess(std::string_view word, std::string_view phonemes)
{
    const std::vector<std::string> symbols = phonemeSymbols(phonemes);
    const auto vowels = std::count_if(symbols.begin(), symbols.end(), isVowelSymbol);
    // A word without counted groups, such as "bed", passes with any phonemes.
    return vowels >= spelledVowelGroups(word);
}

}  // namespace sonorix
