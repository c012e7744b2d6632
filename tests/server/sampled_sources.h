#pragma once

// A smaller dictionary with the full one's spread of words: source tables
// made of every n-th word of the real ones, for load that has to finish
// quickly on a small machine.

#include <filesystem>

namespace sonorix::testing {

// Writes pronunciations.tsv, frequency.tsv and idioms.tsv into `output`
// (created if missing): every pronunciation of every `every`-th word of
// `sources`, those words' frequency lines, and the idioms whose last word is
// one of them. Returns `output`.
std::filesystem::path writeSampledSources(const std::filesystem::path& sources,
                                          const std::filesystem::path& output, int every);

}  // namespace sonorix::testing
