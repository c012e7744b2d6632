#pragma once

// The near rhymes of a word from the dictionary: one query through the
// near-rhyme index fetches every entry whose last stressed vowel and the
// vowels after it sound like the word's, and the pure rules of
// near_rhyme.h sort them into kinds. Perfect rhymes and the word itself
// are left out.

#include "lookup/near_rhyme.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace sonorix {

class Statement;

struct NearRhymeWord {
    std::string word;            // lower-cased as on the page
    std::int32_t syllables = 0;  // a null reads as 0
    std::int32_t frequency = 0;  // a null reads as 0
};

struct NearRhymeGroup {
    NearRhymeKind kind;
    std::vector<NearRhymeWord> words;  // by syllable count, then word
};

// One group per kind, closest kind first, each word in the closest kind any
// pair of pronunciations gives. `reversePhonemes` are the word's
// pronunciations as stored; `perfectRhymes` the words the rhyme search
// listed (lower-cased), which are left out with `loweredWord` itself.
// Throws Error when the query fails.
std::vector<NearRhymeGroup> findNearRhymes(Statement& statement,
                                           const std::vector<std::string>& reversePhonemes,
                                           const std::string& loweredWord,
                                           const std::set<std::string>& perfectRhymes);

// The statement that makes the near-rhyme index on Rhymes; the dictionary
// builder runs it. Without the index the query scans the table.
std::vector<std::string> nearRhymeIndexStatement();

}  // namespace sonorix
