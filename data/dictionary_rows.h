#pragma once

// The rows of the dictionary tables `Rhymes` and `Idioms`, made from the
// checked source tables.

#include "data/dictionary_sources.h"

#include <string>
#include <vector>

namespace sonorix {

struct RhymeRow {
    std::string word;
    std::string wordl;            // `word` with A-Z lower-cased
    std::string reversePhonemes;  // symbols last first
    int syllableCount = 0;        // symbols carrying a stress digit
    int frequency = 10;           // 1 very common .. 9 rare, 10 not in the word lists
};

struct IdiomRow {
    std::string idiom;
    std::string rhymesWith;  // the idiom's last word, lower-cased
};

struct DictionaryRows {
    std::vector<RhymeRow> rhymes;
    std::vector<IdiomRow> idioms;
};

// One `Rhymes` row per pronunciation, in source order. One `Idioms` row per
// idiom whose last word (lower-cased) has a pronunciation; the others are
// left out.
DictionaryRows makeDictionaryRows(const DictionarySources& sources);

}  // namespace sonorix
