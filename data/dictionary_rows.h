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
    std::string reversePhonemes;  // the stored rhyme form (rhyme_form.h), symbols last first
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
    std::size_t derivedWords = 0;           // pronounced by word formation
    std::size_t guessedWords = 0;           // pronounced by the letter-to-sound engine
    std::vector<std::string> unpronounced;  // listed words neither could pronounce
};

// One `Rhymes` row per pronunciation: first the pronouncing dictionary's,
// in source order, then those the builder makes for the listed words the
// dictionary lacks, in list order (word_pronouncer.h). One `Idioms` row per
// idiom whose last word (lower-cased) has a pronunciation; the others are
// left out.
DictionaryRows makeDictionaryRows(const DictionarySources& sources);

}  // namespace sonorix
