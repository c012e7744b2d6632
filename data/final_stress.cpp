#include "data/final_stress.h"

#include "lookup/rhyme_form.h"

#include <algorithm>
#include <vector>

namespace sonorix {

namespace {

bool isVowel(const std::string& symbol)
{
    return !symbol.empty() && symbol.back() >= '0' && symbol.back() <= '2';
}

// True when `word` is a known word of two letters or more followed by a
// known word of three letters or more that is one syllable ending in
// `vowel` stressed: rain-bow, honey-bee; not tomor-row.
bool endsInWordStressing(std::string_view word, std::string_view vowel, const KnownWords& known)
{
    for (std::size_t length = 3; length + 2 <= word.size(); ++length) {
        const auto it = known.pronunciations.find(std::string(word.substr(word.size() - length)));
        if (it == known.pronunciations.end()
            || !known.pronunciations.contains(std::string(word.substr(0, word.size() - length))))
            continue;
        for (const std::string& pronunciation : it->second) {
            const std::vector<std::string> symbols = phonemeSymbols(pronunciation);
            const auto vowels = std::count_if(symbols.begin(), symbols.end(), isVowel);
            if (vowels == 1 && symbols.back().starts_with(vowel) && symbols.back().back() != '0')
                return true;
        }
    }
    return false;
}

}  // namespace

std::string settleFinalStress(std::string_view word, std::string_view phonemes, const KnownWords& known)
{
    std::vector<std::string> symbols = phonemeSymbols(phonemes);
    if (symbols.size() < 2)
        return std::string(phonemes);
    std::string& last = symbols.back();
    if (last != "OW2" && last != "IY2")
        return std::string(phonemes);
    const bool primaryBefore = std::any_of(symbols.begin(), symbols.end() - 1,
                                           [](const std::string& s) { return isVowel(s) && s.back() == '1'; });
    if (!primaryBefore || endsInWordStressing(word, std::string_view(last).substr(0, 2), known))
        return std::string(phonemes);
    last.back() = '0';
    return joinedSymbols(symbols);
}

}  // namespace sonorix
