#include "data/dictionary_rows.h"

#include "data/phonemes.h"
#include "lookup/text8.h"

#include <unordered_set>

namespace sonorix {

DictionaryRows makeDictionaryRows(const DictionarySources& sources)
{
    DictionaryRows rows;
    rows.rhymes.reserve(sources.pronunciations.size());
    std::unordered_set<std::string> rhymableWords;
    for (const Pronunciation& p : sources.pronunciations) {
        RhymeRow row;
        row.word = p.word;
        row.wordl = lowerAscii(p.word);
        row.reversePhonemes = reversePhonemes(p.phonemes);
        row.syllableCount = countSyllables(p.phonemes);
        const auto frequency = sources.frequencyClasses.find(row.wordl);
        row.frequency = frequency == sources.frequencyClasses.end() ? 10 : frequency->second;
        rhymableWords.insert(row.wordl);
        rows.rhymes.push_back(std::move(row));
    }

    for (const std::string& idiom : sources.idioms) {
        const std::size_t blank = idiom.rfind(' ');
        std::string lastWord = lowerAscii(blank == std::string::npos ? idiom : idiom.substr(blank + 1));
        if (rhymableWords.contains(lastWord))
            rows.idioms.push_back({idiom, std::move(lastWord)});
    }
    return rows;
}

}  // namespace sonorix
