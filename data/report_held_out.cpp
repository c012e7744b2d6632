/*
 * Runs each chosen dictionary word through word formation and then through the letter-to-sound
 * rules, and counts how often the rhyming part of the result is among those of the word's own
 * entries. reportHeldOut drives it: entries and results get the same final-stress treatment,
 * become sets or single rhyming parts, and each comparison adds one verdict to a Share. The
 * helpers before it only judge a miss, as a matter of stress marks or of entries that contradict
 * their stem. Nothing is printed until the loop over the words has finished.
 */
#include "data/report_held_out.h"

#include "data/final_stress.h"
#include "data/guess_plausibility.h"
#include "data/strong_past.h"
#include "data/word_pronouncer.h"
#include "lookup/rhyme_form.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <map>

namespace sonorix::report {

namespace {

// Strict verdict: one pronunciation outside the expected set makes the word wrong. An empty list
// is wrong too, because all_of alone would call it right, so a word for which nothing was guessed
// still lowers the share.
bool allAmong(const std::vector<std::string>& made, const std::set<std::string>& expected,
              ReducedVowels reduced)
{
    return !made.empty() && std::all_of(made.begin(), made.end(), [&](const std::string& p) {
        return expected.contains(rhymingPart(p, reduced));
    });
}

// The symbols without their stress digits.
bool sameSoundsOtherStress(const std::string& made, const std::vector<std::string>& own)
{
    return std::any_of(own.begin(), own.end(), [&](const std::string& p) {
        return withoutStress(storedRhymeForm(p)) == withoutStress(storedRhymeForm(made));
    });
}

// True when the dictionary disagrees with itself on an inflection (-s,
// -es, 's, -ed, -ing), which leaves the stem's sounds as they are and
// voices its ending as the stem's last sound does. `made` must be a stem
// pronunciation with the ending after it; the word's entry then has
// - the very ending made, on another pronunciation of the stem than the
//   stem's own entries, with the same consonants: "cellphones"
//   S EH1 L F OW2 N Z, "cellphone" only S EH1 L F OW0 N; "audits" AA1 D,
//   "audit" AO1 D;
// - or the stem's entry made from with the ending voiced as English never
//   does: "colas" K OW1 L AH0 S, "bobcats" ... T Z, "eloped" ... P D.
bool stemEntriesDisagree(const std::string& how, const std::string& made, const std::vector<std::string>& own,
                         const KnownWords& known)
{
    // The entry found also gives the length to cut off, so the blank after "from" must stay: "-s
    // from audit" leaves "audit" for the lookup. If what remains is not a listed word, the answer
    // is false and the miss counts in full.
    constexpr std::array kInflections = {"-s from ", "-es from ", "-'s from ", "-ed from ", "-ing from "};
    const auto inflection = std::find_if(kInflections.begin(), kInflections.end(),
                                         [&](const char* start) { return how.starts_with(start); });
    if (inflection == kInflections.end())
        return false;
    const auto stem = known.pronunciations.find(how.substr(std::string_view(*inflection).size()));
    if (stem == known.pronunciations.end())
        return false;
    // IH0 and AH0 count as one sound in the ending. Both are three characters long, so the text
    // keeps its length and sizes taken from a reduced ending can still cut an unreduced entry.
    const auto reduced = [](std::string text) {
        for (std::size_t at = text.find("IH0"); at != std::string::npos; at = text.find("IH0", at))
            text.replace(at, 3, "AH0");
        return text;
    };
    // The consonants, so that only the vowels may differ.
    const auto consonants = [](std::string_view phonemes) {
        // The blank after each symbol keeps neighbours apart; without it S followed by HH would
        // read like other joined symbols.
        std::string text;
        for (const std::string& symbol : phonemeSymbols(phonemes))
            if (symbol.back() < '0' || symbol.back() > '2')
                text += symbol + ' ';
        return text;
    };
    for (const std::string& p : stem->second) {
        // The blank makes the match stop at the end of a symbol. It also stays at the front of the
        // ending, so the ending is never empty and back() below has a character to read.
        if (!made.starts_with(p + ' '))
            continue;
        const std::string ending = reduced(made.substr(p.size()));
        // The ending with its last sound voiced or unvoiced the other way.
        std::string otherVoicing = ending;
        char& last = otherVoicing.back();
        // Only S/Z and T/D have a partner here. An ending in NG stays as it is, equals the
        // original, and so skips the voicing test below.
        last = last == 'Z' ? 'S' : last == 'S' ? 'Z' : last == 'D' ? 'T' : last == 'T' ? 'D' : last;
        for (const std::string& o : own) {
            // For "colas", made with " Z" on K OW1 L AH0, the other voicing is " S"; the entry K
            // OW1 L AH0 S ends in it and leaves exactly that stem, so the entries disagree.
            if (otherVoicing != ending && o.size() > ending.size()
                && reduced(o.substr(o.size() - ending.size())) == otherVoicing
                && o.substr(0, o.size() - ending.size()) == p)
                return true;
            if (o.size() <= ending.size() || reduced(o.substr(o.size() - ending.size())) != ending)
                continue;
            // For "cellphones" the ending " Z" comes off and leaves S EH1 L F OW2 N, which
            // "cellphone" does not list, while the consonants S L F N agree. The stem is compared
            // unreduced, so IH0 against AH0 counts as another pronunciation here.
            const std::string ownStem = o.substr(0, o.size() - ending.size());
            if (std::find(stem->second.begin(), stem->second.end(), ownStem) == stem->second.end()
                && consonants(ownStem) == consonants(p))
                return true;
        }
    }
    return false;
}

}  // namespace

std::set<std::string> rhymingParts(const std::vector<std::string>& pronunciations, ReducedVowels reduced)
{
    std::set<std::string> parts;
    for (const std::string& p : pronunciations)
        parts.insert(rhymingPart(p, reduced));
    return parts;
}

std::string ruleKind(const std::string& how)
{
    // "-ing from bake" gives "-ing". The compound test must come before the cut at the first blank
    // at the end, which would lose the reduced and unstressed kinds. A text without a blank is
    // returned whole.
    if (how.starts_with("-"))
        return how.substr(0, how.find(' '));
    if (how.starts_with("compound"))
        return how.ends_with(", unstressed") ? "compound, unstressed"
               : how.ends_with(", reduced")  ? "compound, reduced"
                                             : "compound";
    if (how.starts_with("parts"))
        return "hyphenated";
    return how.substr(0, how.find(' '));  // "un-" ...
}

void reportHeldOut(const KnownWords& known, const std::set<std::string>& population, const std::string& title)
{
    // The totals differ, so not all shares compare directly: the morphology ones count only words
    // that word formation can make, the stress-only ones only misses, and the rules' ones only
    // words spelt with letters, apostrophe and hyphen.
    Share morphology, morphologyFirst, morphologyAny, rules, rulesWhereNoMorphology, lexiconThenRules;
    Share rulesImplausible, implausibleRight;     // guesses the builder rejects; of them, the right ones
    Share morphologyStressOnly, rulesStressOnly;  // of the wrong ones: the same sounds, other stress marks
    Share builderRoute;                           // word formation where it applies, else the rules
    Share morphologyAgreeing;  // the first made, on words whose entries agree with their stem's
    std::map<std::string, Share> byRule;
    std::vector<std::string> wrongSamples;
    std::vector<std::string> words;
    for (const auto& [word, pronunciations] : known.pronunciations)
        if (population.empty() || population.contains(word))
            words.push_back(word);
    // The map has no fixed order; sorting makes the samples, and which of them fall under the
    // limit, the same on each run.
    std::sort(words.begin(), words.end());
    for (const std::string& word : words) {
        // Both sides as the builder stores them.
        const auto settled = [&](std::vector<std::string> pronunciations) {
            for (std::string& p : pronunciations)
                p = settleFinalStress(word, p, known);
            return pronunciations;
        };
        const std::vector<std::string> own = settled(known.pronunciations.at(word));
        const std::set<std::string> expected = rhymingParts(own, ReducedVowels::Merged);
        // The word is passed as its own ignored entry; otherwise its listed pronunciation could
        // serve as a source and the test would not be held out.
        Derivation derived = derivePronunciations(word, known, word);
        orderMadeByGuess(word, derived.pronunciations, known);
        // Taken after the reordering, which decides what comes first, but before the final stress
        // is settled: stemEntriesDisagree looks for the stem's entry letter for letter at the
        // front of this text, so it needs the unsettled form, as it does for the word's own
        // entries.
        const std::string firstMade = derived.pronunciations.empty() ? "" : derived.pronunciations.front();
        derived.pronunciations = settled(std::move(derived.pronunciations));
        const bool derivable = !derived.pronunciations.empty();
        if (derivable) {
            const bool right = allAmong(derived.pronunciations, expected, ReducedVowels::Merged);
            morphology.add(right);
            const bool firstRight = expected.contains(rhymingPart(derived.pronunciations.front()));
            morphologyFirst.add(firstRight);
            const bool disagree = !firstRight
                                  && stemEntriesDisagree(derived.how, firstMade,
                                                         known.pronunciations.at(word), known);
            // Only misses can be left out, so this share has the same number of right words as
            // morphologyFirst and a total that is equal or smaller.
            if (!disagree)
                morphologyAgreeing.add(firstRight);
            const bool anyRight = std::any_of(
                derived.pronunciations.begin(), derived.pronunciations.end(),
                [&](const std::string& p) { return expected.contains(rhymingPart(p)); });
            morphologyAny.add(anyRight);
            if (!firstRight)
                morphologyStressOnly.add(sameSoundsOtherStress(derived.pronunciations.front(), own));
            byRule[ruleKind(derived.how)].add(firstRight);
            // The limit bounds the list only. Misses after the first 4000 in sorted order are
            // still counted in the shares.
            if (!firstRight && wrongSamples.size() < 4000)
                wrongSamples.push_back(word + " (" + derived.how + "): " + derived.pronunciations.front()
                                       + " / " + own.front() + (disagree ? " [stem entries disagree]" : "")
                                       + (anyRight ? " [a later one right]" : ""));
        }
        // Leaves out only the letter-to-sound figures; the word formation figures above already
        // include the word, so this test has to stay below them.
        if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyz'-") != std::string::npos)
            continue;
        // RulesOnly keeps the engine's lexicon out, since it may hold the very word being tested.
        std::vector<std::string> guessed = guessPronunciations(word, GuessFrom::RulesOnly);
        for (std::string& p : guessed)
            p = withStrongPastVowel(word, withSyllabicR(p), known);
        guessed = settled(std::move(guessed));
        const bool guessedRight = allAmong(guessed, expected, ReducedVowels::Merged);
        rules.add(guessedRight);
        // Judged on the settled guesses, and one implausible guess is enough. An empty list is not
        // implausible, though it was counted as wrong above.
        const bool implausible = std::any_of(
            guessed.begin(), guessed.end(), [&](const std::string& p) { return !isPlausibleGuess(word, p); });
        rulesImplausible.add(implausible);
        if (implausible)
            implausibleRight.add(guessedRight);
        if (!guessedRight && !guessed.empty())
            rulesStressOnly.add(sameSoundsOtherStress(guessed.front(), own));
        if (!derivable)
            rulesWhereNoMorphology.add(guessedRight);
        // The two branches use different measures: the first pronunciation made must be right for
        // a derived word, but every guess for a word left to the rules.
        builderRoute.add(derivable ? expected.contains(rhymingPart(derived.pronunciations.front()))
                                   : guessedRight);
        lexiconThenRules.add(allAmong(settled(guessPronunciations(word)), expected, ReducedVowels::Merged));
    }
    // The subtraction of totals below cannot wrap around, because each word added to
    // morphologyAgreeing was also added to morphologyFirst.
    std::cout << "Held out (" << title << "), the rhyming part right:\n"
              << "  word formation, every pronunciation made: " << morphology.text() << '\n'
              << "  word formation, the first pronunciation made: " << morphologyFirst.text() << '\n'
              << "    of the wrong ones, the dictionary's sounds with other stress marks: "
              << morphologyStressOnly.text() << '\n'
              << "  word formation, one of the pronunciations made: " << morphologyAny.text() << '\n'
              << "  word formation, the first pronunciation made, leaving out the "
              << (morphologyFirst.total - morphologyAgreeing.total)
              << " inflections whose entry has the ending made on another pronunciation of the stem than"
                 " the stem's entries, or the ending voiced as English never does: "
              << morphologyAgreeing.text() << '\n';
    std::cout << "    by rule, the first pronunciation made:\n";
    for (const auto& [rule, share] : byRule)
        std::cout << "    " << rule << ": " << share.text() << '\n';
    std::cout << "  letter-to-sound rules alone: " << rules.text() << '\n'
              << "    of the wrong ones, the dictionary's sounds with other stress marks: "
              << rulesStressOnly.text() << '\n'
              << "  letter-to-sound rules alone, guesses the builder rejects as implausible: "
              << rulesImplausible.text() << "; of them right: " << implausibleRight.text() << '\n'
              << "  letter-to-sound rules alone, words word formation cannot make: "
              << rulesWhereNoMorphology.text() << '\n'
              << "  the builder's order, word formation where it applies, else the rules (first made): "
              << builderRoute.text() << '\n'
              << "  letter-to-sound, engine lexicon first (not held out: the lexicon holds many of them): "
              << lexiconThenRules.text() << '\n';
    // Only the presence of the variable is tested; its value is not read.
    if (std::getenv("SONORIX_REPORT_WRONG"))
        for (const std::string& sample : wrongSamples)
            std::cout << "    wrong: " << sample << '\n';
}

}  // namespace sonorix::report
