/*
 * Gives a guessed pronunciation the vowel OW when the spelling, with its o changed to i, is a
 * known word.
 */
#include "data/strong_past.h"

#include "data/morphology.h"
#include "lookup/rhyme_form.h"

namespace sonorix {

std::string withStrongPastVowel(std::string_view word, std::string_view phonemes, const KnownWords& known)
{
    const std::size_t n = word.size();
    // The length test comes first, since n - 4 would wrap round on a shorter word.
    if (n < 4 || word[n - 4] != 'r' || word[n - 3] != 'o' || word[n - 1] != 'e'
        || std::string_view("vdts").find(word[n - 2]) == std::string_view::npos)
        return std::string(phonemes);
    std::string verb(word);
    verb[n - 3] = 'i';
    if (!known.frequencyClasses.contains(verb) && !known.pronunciations.contains(verb))
        return std::string(phonemes);
    std::vector<std::string> symbols = phonemeSymbols(phonemes);
    for (std::size_t i = symbols.size(); i-- > 0;) {
        const char stress = symbols[i].back();
        if (stress == '1' || stress == '2') {
            // The stress digit is kept: "shrove" SH R AH1 V becomes SH R OW1 V.
            symbols[i] = std::string("OW") + stress;
            break;
        }
    }
    return joinedSymbols(symbols);
}

}  // namespace sonorix
