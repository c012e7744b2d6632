#pragma once

// American spellings of a British or older spelling, so that a word the
// pronouncing dictionary lists only in its American form is pronounced
// like it: "rigours" as "rigors", "theatres" as "theaters", "fossilisation"
// as "fossilization", "travelled" as "traveled", "catalogue" as "catalog",
// "defence" as "defense", "foetus" as "fetus".

#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

// The spellings `word` (lower case) may have in American English, each rule
// applied alone and then all together; never `word` itself, no spelling
// twice. Empty when no rule applies.
std::vector<std::string> americanSpellings(std::string_view word);

}  // namespace sonorix
