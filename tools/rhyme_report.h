#pragma once

// What sonorix-rhyme found for one request, in a form every output format
// (text, one word per line, JSON) reads: the word searched and how it was
// chosen, its pronunciations, the perfect rhymes by syllable count, the
// near rhymes by kind, and the idioms. Texts are the dictionary's 8-bit
// bytes; the formats convert them for output.

#include "lookup/near_rhyme_search.h"
#include "lookup/rhyme_search.h"

#include <optional>
#include <string>
#include <vector>

namespace sonorix {

struct RhymeReport {
    std::string input;                        // what the user asked for, as given (8-bit)
    std::string word;                         // the word searched: the input, or its last word
    bool lastWordOfPhrase = false;            // `word` is the last word of a longer input
    bool found = false;                       // the dictionary holds `word`
    bool guessed = false;                     // the pronunciations were guessed
    std::vector<std::string> pronunciations;  // spoken order ("T AY1 M")
    int rowCount = 0;                         // rows the search found, before any filter
    std::vector<RhymeListing::Group> groups;
    bool near = false;  // near rhymes were asked for
    std::vector<NearRhymeGroup> nearGroups;
    std::vector<std::string> idioms;
};

// The word a request searches: the input itself, or for a phrase (words
// separated by blanks) its last word without the punctuation around it.
// `lastWordOfPhrase` tells which.
std::string wordToSearch(const std::string& input, bool& lastWordOfPhrase);

// Keeps only the words of `syllables` syllables and of frequency classes 1
// to `common`, perfect and near rhymes alike. Syllable groups left empty go;
// the near-rhyme kinds stay, empty or not.
void applyFilters(RhymeReport& report, std::optional<int> syllables, std::optional<int> common);

}  // namespace sonorix
