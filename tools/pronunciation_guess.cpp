/*
 * Turns each guess of the letter-to-sound rules into the stored rhyme form, then reverses its
 * symbols, keeping the order of the guesses.
 */
#include "tools/pronunciation_guess.h"

#include "lookup/rhyme_form.h"
#include "lookup/rhyme_key.h"
#include "phonetics/letter_to_sound.h"

namespace sonorix {

std::vector<std::string> guessStoredPronunciations(const std::string& word)
{
    std::vector<std::string> stored;
    for (const auto& pronunciation : guessPronunciations(word))
        stored.push_back(reverseSymbolOrder(storedRhymeForm(pronunciation)));
    return stored;
}

}  // namespace sonorix
