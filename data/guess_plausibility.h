#pragma once

// A check on the letter-to-sound engine's guesses before they are stored:
// a guess with fewer vowel sounds than the spelling has vowel groups lost
// letters on the way ("couscous" K S K AH1 S, "assai" AH1 S, "plagae"
// P L AH1 JH), and such a word is better reported than rhymed on a wild
// guess. Vowel groups are runs of a, e, i, o, u, y; a group that is a lone
// "e" may be silent (cake, abatement) and does not count, nor does the u of
// "qu" or "gu" before a vowel (queen, guard) or a y before a vowel at the
// start of a word part (yard). The pronouncing dictionary's own entries
// fail it 214 times in 85,230 (elisions such as "physically" F IH1 Z IH0 K
// L IY0), the engine's guesses far more often.

#include <string>
#include <string_view>

namespace sonorix {

// `phonemes` with each R that has no vowel on either side read as the
// vowel ER0: the engine's rules sound "-or", "-ar" and "-er" after a
// consonant now and then as a bare R ("camphor" K AE1 M F R, "samovar"
// S AA1 M OW0 V R), which would rhyme with nothing.
std::string withSyllabicR(std::string_view phonemes);

// The number of vowel groups of `word` that must each have a vowel sound.
int spelledVowelGroups(std::string_view word);

// True when `phonemes` (ARPAbet, after withSyllabicR) has at least as many vowels as `word` has
// vowel groups.
bool isPlausibleGuess(std::string_view word, std::string_view phonemes);

}  // namespace sonorix
