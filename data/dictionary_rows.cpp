/*
 * Builds the table rows in three passes whose order matters. The source pronunciations go first
 * and fill a set of rhymable words; listed words absent from that set are then pronounced and join
 * it; idioms come last, because one is kept only if its last word is in the set by then.
 */
#include "data/dictionary_rows.h"

#include "data/final_stress.h"
#include "data/phonemes.h"
#include "data/word_pronouncer.h"
#include "lookup/rhyme_form.h"
#include "lookup/rhyme_key.h"
#include "lookup/text8.h"

#include <algorithm>
#include <unordered_set>

namespace sonorix {

namespace {

RhymeRow rhymeRow(std::string word, std::string_view phonemes, const DictionarySources& sources,
                  const KnownWords& known)
{
    RhymeRow row;
    // Must come before the move below, which gives up the text of `word`.
    row.wordl = lowerAscii(word);
    row.word = std::move(word);
    row.reversePhonemes = reverseSymbolOrder(storedRhymeForm(settleFinalStress(row.wordl, phonemes, known)));
    row.syllableCount = countSyllables(phonemes);
    const auto frequency = sources.frequencyClasses.find(row.wordl);
    row.frequency = frequency == sources.frequencyClasses.end() ? 10 : frequency->second;
    return row;
}

}  // namespace

DictionaryRows makeDictionaryRows(const DictionarySources& sources)
{
    DictionaryRows rows;
    rows.rhymes.reserve(sources.pronunciations.size() + sources.listedWords.size());
    const KnownWords known = knownWordsOf(sources);
    std::unordered_set<std::string> rhymableWords;
    for (const Pronunciation& p : sources.pronunciations) {
        rows.rhymes.push_back(rhymeRow(p.word, p.phonemes, sources, known));
        rhymableWords.insert(rows.rhymes.back().wordl);
    }

    for (const std::string& word : sources.listedWords) {
        // Listed words are already lower-cased, so they compare directly with the `wordl` values
        // in the set.
        if (rhymableWords.contains(word))
            continue;
        const MadePronunciation made = pronounceWord(word, known);
        // One bad or overlong pronunciation rejects the whole word, so its good ones are not
        // stored either.
        const bool wellFormed = std::all_of(
            made.pronunciations.begin(), made.pronunciations.end(),
            [](const std::string& p) { return !firstBadSymbol(p) && p.size() <= kPhonemesWidth; });
        if (made.by == PronouncedBy::Nothing || !wellFormed) {
            rows.unpronounced.push_back(word);
            continue;
        }
        // Counts words, not rows: a word with two pronunciations adds 1 here and two rows below.
        ++(made.by == PronouncedBy::Morphology ? rows.derivedWords : rows.guessedWords);
        for (const std::string& phonemes : made.pronunciations)
            rows.rhymes.push_back(rhymeRow(word, phonemes, sources, known));
        rhymableWords.insert(word);
    }

    for (const std::string& idiom : sources.idioms) {
        // "over the moon" gives "moon"; an idiom without a blank is its own last word.
        const std::size_t blank = idiom.rfind(' ');
        std::string lastWord = lowerAscii(blank == std::string::npos ? idiom : idiom.substr(blank + 1));
        if (rhymableWords.contains(lastWord))
            rows.idioms.push_back({idiom, std::move(lastWord)});
    }
    return rows;
}

}  // namespace sonorix
