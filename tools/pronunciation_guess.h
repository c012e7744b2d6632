#pragma once

// Pronunciations for a word the dictionary does not hold, guessed by the
// same letter-to-sound rules the dictionary builder uses for the words its
// sources cannot pronounce.

#include <string>
#include <vector>

namespace sonorix {

// The guessed pronunciations of `word` (8-bit, lower case) in the form the
// dictionary stores (symbols last first), most likely first. Empty when the
// rules give none, as for a word without letters.
std::vector<std::string> guessStoredPronunciations(const std::string& word);

}  // namespace sonorix
