#pragma once

// The whole dictionary held in memory, sorted by pronunciation: the fastest
// a search could be on this machine, as a yardstick for the database
// searches. It produces the same page as the database search.

#include "lookup/dictionary_connection.h"

#include <map>
#include <string>
#include <vector>

namespace sonorix {

struct PageSettings;
class TextCollator;

class MemoryIndex {
public:
    // Reads every Rhymes and Idioms row through the connection.
    explicit MemoryIndex(DictionaryConnection& dictionary);

    // The result page bytes for the word ("" when it is not in the
    // dictionary), built like the database search builds them.
    std::string pageFor(const std::string& word, const PageSettings& settings,
                        const TextCollator& collator) const;

    // `count` dictionary words (lower case) drawn the way users look words
    // up, common ones more often: a frequency class c (1 very common to 10
    // not in the word lists) with a chance in proportion to 11 - c, then a
    // word of that class, each alike. The same seed gives the same words.
    std::vector<std::string> frequencyWeightedSample(std::size_t count, unsigned seed) const;

private:
    struct Entry {
        std::string reversed;  // lower-cased
        std::string word;
        std::string wordl;
        std::string syllablesText;
        int syllables = 0;
        int frequency = 0;
    };
    std::vector<Entry> m_byPronunciation;
    std::multimap<std::string, std::size_t> m_byWordl;
    std::multimap<std::string, std::string> m_idiomsByRhyme;
};

}  // namespace sonorix
