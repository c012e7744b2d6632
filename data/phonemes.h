#pragma once

// The pronunciation text of the dictionary: ARPAbet symbols separated by
// single blanks, vowels carrying a stress digit (0 none, 1 primary,
// 2 secondary), consonants none.

#include <optional>
#include <string>
#include <string_view>

namespace sonorix {

// True for one of the 39 ARPAbet phonemes: a vowel with its stress digit or
// a consonant without one.
bool isArpabetSymbol(std::string_view symbol);

// The first symbol of a pronunciation that is not an ARPAbet symbol; an
// empty one stands for a doubled, leading or trailing blank or an empty
// text. Nothing when the pronunciation is well formed.
std::optional<std::string> firstBadSymbol(std::string_view phonemes);

// The number of symbols that carry a stress digit: one per syllable.
int countSyllables(std::string_view phonemes);

}  // namespace sonorix
