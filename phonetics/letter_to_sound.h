#pragma once

// Guessed pronunciations of English words that no dictionary lists, from
// the letter-to-sound engine of the flite speech synthesiser (its CMU
// lexicon and the letter-to-sound rules trained on the same pronouncing
// dictionary).
//
// A pronunciation is ARPAbet: symbols separated by single blanks, each vowel
// with a stress digit (0 unstressed, 1 stressed; the engine marks no
// secondary stress), consonants without one: "time" gives "T AY1 M". Every
// guess has at least one stressed vowel: when the engine marks none, the
// first vowel is stressed.
//
// Safe to call from several threads at once (calls are serialised).

#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

enum class GuessFrom {
    LexiconThenRules,  // the engine's own lexicon first, its rules for the rest
    RulesOnly,         // the rules alone, as for a word no lexicon holds
};

// The pronunciations the engine gives `word`: at most one today. Empty
// when it cannot pronounce the word: the word is empty, holds anything but
// the letters A-Z in either case, apostrophes and hyphens (hyphens join
// parts that are each pronounced; a part without a letter is no word), or
// the engine finds no vowel in it ("qwxz", "hmm"). When the engine's only
// hint of a vowel is an R ("whirred" W R D), that R is the vowel ER.
std::vector<std::string> guessPronunciations(std::string_view word,
                                             GuessFrom from = GuessFrom::LexiconThenRules);

}  // namespace sonorix
