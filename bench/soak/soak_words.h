#pragma once

// The words of a soak run: drawn from the dictionary itself, with a fixed
// seed, so every run searches the same varied words.

#include <cstdint>
#include <string>
#include <vector>

namespace sonorix::soak {

// `count` words of the dictionary at `databaseName` (its lower-cased
// `Wordl` column), drawn at random with `seed`; words may repeat.
std::vector<std::string> drawDictionaryWords(const std::string& databaseName, std::size_t count,
                                             std::uint32_t seed);

}  // namespace sonorix::soak
