#pragma once

// The pronouncing dictionary marks a word-final OW or IY after the word's
// stressed syllable now as secondary stress, now as none: "borrow"
// B AA1 R OW2 but "sorrow" S AA1 R OW0, "apology" ... JH IY2 but "biology"
// ... JH IY0 (283 and 304 such finals carry a 2, 1,278 and 6,890 a 0).
// Taken as stressed, the 2 would make "tomorrow" rhyme with "go" and
// "apology" with "tree" while their twins do not. So a final OW2 or IY2
// after a primary stress is read as unstressed, unless the word is a
// compound whose second word is that syllable: "rainbow" (rain, bow),
// "honeybee" (honey, bee), "workflow" (work, flow) keep it.

#include "data/morphology.h"

#include <string>
#include <string_view>

namespace sonorix {

// `phonemes` of `word` (lower case) with such a final 2 made 0.
std::string settleFinalStress(std::string_view word, std::string_view phonemes, const KnownWords& known);

}  // namespace sonorix
