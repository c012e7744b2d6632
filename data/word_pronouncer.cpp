/*
 * Builds the lookup tables from the dictionary sources, then pronounces words from them by routes
 * tried in turn until one gives a result. Derived pronunciations are reordered by a comparison
 * with rule-made guesses, while guesses used as the result itself are corrected and, for less
 * common words, filtered. The tables are filled once and only read afterwards.
 */
#include "data/word_pronouncer.h"

#include "data/compound_stress.h"
#include "data/final_stress.h"
#include "data/guess_plausibility.h"
#include "data/strong_past.h"
#include "data/word_families.h"
#include "lookup/rhyme_form.h"
#include "lookup/text8.h"

#include <algorithm>
#include <set>

namespace sonorix {

KnownWords knownWordsOf(const DictionarySources& sources)
{
    KnownWords known;
    // Entries that differ only in case share one list, in source order.
    for (const Pronunciation& p : sources.pronunciations)
        known.pronunciations[lowerAscii(p.word)].push_back(p.phonemes);
    known.frequencyClasses = sources.frequencyClasses;
    // The pronunciations must be complete by now: WordFamilies copies the words once and would
    // miss later ones.
    known.families = std::make_shared<WordFamilies>(known);
    known.compoundStress = CompoundStressTable::learn(
        known, [&known](const std::string& part) { return isCompoundPart(part, known); });
    return known;
}

void orderMadeByGuess(std::string_view word, std::vector<std::string>& made, const KnownWords& known)
{
    if (made.size() < 2)
        return;
    // The rules alone, as for a word no lexicon holds: what is measured on
    // held-out words is then what the builder does.
    std::set<std::string> guessed;
    // Guesses and made pronunciations both pass through settleFinalStress, so their rhyming parts
    // are compared on equal terms.
    for (const std::string& p : guessPronunciations(word, GuessFrom::RulesOnly))
        guessed.insert(
            rhymingPart(settleFinalStress(word, withStrongPastVowel(word, withSyllabicR(p), known), known)));
    const auto agreeing = std::find_if(made.begin(), made.end(), [&](const std::string& p) {
        return guessed.contains(rhymingPart(settleFinalStress(word, p, known)));
    });
    // Only the agreeing one moves: A, B, C with C agreeing becomes C, A, B. Without agreement the
    // order stays.
    if (agreeing != made.end())
        std::rotate(made.begin(), agreeing, agreeing + 1);
}

MadePronunciation pronounceWord(std::string_view word, const KnownWords& known, std::string_view ignored,
                                GuessFrom guessFrom)
{
    MadePronunciation made;
    if (word != ignored) {
        const auto it = known.pronunciations.find(std::string(word));
        if (it != known.pronunciations.end()) {
            made.pronunciations = it->second;
            made.by = PronouncedBy::Dictionary;
            return made;
        }
    }
    Derivation derived = derivePronunciations(word, known, ignored);
    if (!derived.pronunciations.empty()) {
        orderMadeByGuess(word, derived.pronunciations, known);
        made.pronunciations = std::move(derived.pronunciations);
        made.by = PronouncedBy::Morphology;
        made.how = std::move(derived.how);
        return made;
    }
    made.pronunciations = guessPronunciations(word, guessFrom);
    for (std::string& p : made.pronunciations)
        p = withStrongPastVowel(word, withSyllabicR(p), known);
    const auto frequency = known.frequencyClasses.find(std::string(word));
    // A word without a frequency class does not count as everyday, so its guesses are filtered.
    const bool everyday = frequency != known.frequencyClasses.end() && frequency->second <= kEverydayClass;
    if (!everyday)
        std::erase_if(made.pronunciations, [&](const std::string& p) { return !isPlausibleGuess(word, p); });
    // When the filter leaves no guess, `by` stays Nothing.
    if (!made.pronunciations.empty())
        made.by = PronouncedBy::LetterToSound;
    return made;
}

}  // namespace sonorix
