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
