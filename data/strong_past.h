#pragma once

// The past of a strong verb of the drive / drove class: "-r" and a vowel
// letter i before one consonant and e (drive, strive, shrive, ride, write,
// rise) has o there in the past (drove, strove, shrove, rode, wrote, rose),
// which sounds OW. The letter-to-sound engine reads such a word by its
// spelling alone and may give it the vowel of "love" ("shrove" SH R AH1 V).

#include <string>
#include <string_view>

namespace sonorix {

struct KnownWords;

// `phonemes`, a guess for `word`, with its last stressed vowel OW1 when
// `word` is the past of a listed verb of that class; unchanged otherwise.
std::string withStrongPastVowel(std::string_view word, std::string_view phonemes, const KnownWords& known);

}  // namespace sonorix
