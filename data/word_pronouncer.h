#pragma once

// How the builder pronounces a listed word that the pronouncing dictionary
// lacks: from a word it has by word formation first (morphology.h), by the
// letter-to-sound engine otherwise (phonetics/letter_to_sound.h). A word
// neither can pronounce gets nothing and is reported, never guessed; so is
// one whose guesses all lost vowels (guess_plausibility.h), unless it is an
// everyday word: there being found matters more, and the rhyme is often
// still right ("tureen" T R IY1 N, "deejay" D JH EY1).

#include "data/dictionary_sources.h"
#include "data/morphology.h"
#include "phonetics/letter_to_sound.h"

#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

// Frequency classes up to this one (SCOWL sizes up to 50) are everyday words.
inline constexpr int kEverydayClass = 5;

enum class PronouncedBy { Dictionary, Morphology, LetterToSound, Nothing };

struct MadePronunciation {
    std::vector<std::string> pronunciations;  // ARPAbet, first sound first
    PronouncedBy by = PronouncedBy::Nothing;
    std::string how;  // the rule, for a derived one
};

// The pronouncing dictionary's words with their pronunciations and the
// frequency classes of the listed words.
KnownWords knownWordsOf(const DictionarySources& sources);

// Of several pronunciations made for `word` by word formation, the first
// one whose rhyming part the letter-to-sound rules give too goes first
// (stable otherwise): a stem of several sounds takes the one the spelling
// says ("leader" L IY1 D ER0 of "lead" L EH1 D and L IY1 D; "winding" AY1,
// "lively" AY1). pronounceWord does this.
void orderMadeByGuess(std::string_view word, std::vector<std::string>& made, const KnownWords& known);

// `word` (lower-cased) by the dictionary, then morphology, then the
// letter-to-sound engine. `ignored` is treated as a word the dictionary
// lacks, to measure the routes on words it has.
MadePronunciation pronounceWord(std::string_view word, const KnownWords& known, std::string_view ignored = {},
                                GuessFrom guessFrom = GuessFrom::LexiconThenRules);

}  // namespace sonorix
