// sonorix-dictionary-report: figures on how the builder pronounces the
// words the pronouncing dictionary lacks, measured on the words it has.
//
//   sonorix-dictionary-report <source-folder> <scowl-folder> [<wordnet-folder>]
//
// - word formation and letter-to-sound on held-out words: each word the
//   pronouncing dictionary has is pronounced as if it were missing, and
//   counts as right when the rhyming part of every pronunciation made (from
//   the last stressed vowel on, in the stored form) is one of the
//   dictionary's own;
// - the stored form's choice for reduced vowels: pairs of dictionary words
//   that differ by a prefix (conducted, misconducted) whose rhyming parts
//   agree, with IH0 and AH0 merged and kept apart;
// - coverage: the share of the alphabetic words of SCOWL sizes up to 35, 50
//   and 70 that the dictionary holds.

#include "data/dictionary_rows.h"
#include "data/dictionary_sources.h"
#include "data/final_stress.h"
#include "data/guess_plausibility.h"
#include "data/word_pronouncer.h"
#include "lookup/rhyme_form.h"
#include "lookup/text8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <unordered_set>

namespace {

namespace fs = std::filesystem;
using namespace sonorix;

struct Share {
    std::size_t right = 0;
    std::size_t total = 0;
    void add(bool isRight)
    {
        ++total;
        right += isRight ? 1 : 0;
    }
    std::string text() const
    {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%.1f %% (%zu of %zu)", total ? 100.0 * right / total : 0.0,
                      right, total);
        return buffer;
    }
};

bool isAlphabetic(const std::string& word)
{
    return !word.empty()
           && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::set<std::string> rhymingParts(const std::vector<std::string>& pronunciations, ReducedVowels reduced)
{
    std::set<std::string> parts;
    for (const std::string& p : pronunciations)
        parts.insert(rhymingPart(p, reduced));
    return parts;
}

bool allAmong(const std::vector<std::string>& made, const std::set<std::string>& expected,
              ReducedVowels reduced)
{
    return !made.empty() && std::all_of(made.begin(), made.end(), [&](const std::string& p) {
        return expected.contains(rhymingPart(p, reduced));
    });
}

// The symbols without their stress digits.
std::string withoutStress(const std::string& phonemes)
{
    std::string text;
    for (char c : phonemes)
        if (c < '0' || c > '2')
            text += c;
    return text;
}

bool sameSoundsOtherStress(const std::string& made, const std::vector<std::string>& own)
{
    return std::any_of(own.begin(), own.end(), [&](const std::string& p) {
        return withoutStress(storedRhymeForm(p)) == withoutStress(storedRhymeForm(made));
    });
}

// True when the dictionary's own pronunciation of a word is the very
// inflection made, on another pronunciation of the stem than the stem's
// own entries, with the same consonants: "cellphones" S EH1 L F OW2 N Z, "cellphone" only
// S EH1 L F OW0 N; "audits" AA1 D, "audit" AO1 D. The inflections (-s,
// -es, 's, -ed, -ing) leave the stem's sounds as they are, so there the
// dictionary disagrees with itself; `made` must be a stem pronunciation
// with the ending after it.
bool stemEntriesDisagree(const std::string& how, const std::string& made, const std::vector<std::string>& own,
                         const KnownWords& known)
{
    constexpr std::array kInflections = {"-s from ", "-es from ", "-'s from ", "-ed from ", "-ing from "};
    const auto inflection = std::find_if(kInflections.begin(), kInflections.end(),
                                         [&](const char* start) { return how.starts_with(start); });
    if (inflection == kInflections.end())
        return false;
    const auto stem = known.pronunciations.find(how.substr(std::string_view(*inflection).size()));
    if (stem == known.pronunciations.end())
        return false;
    const auto reduced = [](std::string text) {
        for (std::size_t at = text.find("IH0"); at != std::string::npos; at = text.find("IH0", at))
            text.replace(at, 3, "AH0");
        return text;
    };
    // The consonants, so that only the vowels may differ.
    const auto consonants = [](std::string_view phonemes) {
        std::string text;
        for (const std::string& symbol : phonemeSymbols(phonemes))
            if (symbol.back() < '0' || symbol.back() > '2')
                text += symbol + ' ';
        return text;
    };
    for (const std::string& p : stem->second) {
        if (!made.starts_with(p + ' '))
            continue;
        const std::string ending = reduced(made.substr(p.size()));
        for (const std::string& o : own) {
            if (o.size() <= ending.size() || reduced(o.substr(o.size() - ending.size())) != ending)
                continue;
            const std::string ownStem = o.substr(0, o.size() - ending.size());
            if (std::find(stem->second.begin(), stem->second.end(), ownStem) == stem->second.end()
                && consonants(ownStem) == consonants(p))
                return true;
        }
    }
    return false;
}

std::string ruleKind(const std::string& how)
{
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

// Held out: the words of `population` that the dictionary has.
void reportHeldOut(const KnownWords& known, const std::set<std::string>& population, const std::string& title)
{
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
        Derivation derived = derivePronunciations(word, known, word);
        const std::string firstMade = derived.pronunciations.empty() ? "" : derived.pronunciations.front();
        derived.pronunciations = settled(std::move(derived.pronunciations));
        const bool derivable = !derived.pronunciations.empty();
        if (derivable) {
            const bool right = allAmong(derived.pronunciations, expected, ReducedVowels::Merged);
            morphology.add(right);
            const bool firstRight = expected.contains(rhymingPart(derived.pronunciations.front()));
            morphologyFirst.add(firstRight);
            const bool disagree = !firstRight
                                  && stemEntriesDisagree(derived.how, firstMade, known.pronunciations.at(word), known);
            if (!disagree)
                morphologyAgreeing.add(firstRight);
            morphologyAny.add(
                std::any_of(derived.pronunciations.begin(), derived.pronunciations.end(),
                            [&](const std::string& p) { return expected.contains(rhymingPart(p)); }));
            if (!firstRight)
                morphologyStressOnly.add(sameSoundsOtherStress(derived.pronunciations.front(), own));
            byRule[ruleKind(derived.how)].add(firstRight);
            if (!firstRight && wrongSamples.size() < 4000)
                wrongSamples.push_back(word + " (" + derived.how + "): " + derived.pronunciations.front()
                                       + " / " + own.front() + (disagree ? " [stem entries disagree]" : ""));
        }
        if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyz'-") != std::string::npos)
            continue;
        std::vector<std::string> guessed = guessPronunciations(word, GuessFrom::RulesOnly);
        for (std::string& p : guessed)
            p = withSyllabicR(p);
        guessed = settled(std::move(guessed));
        const bool guessedRight = allAmong(guessed, expected, ReducedVowels::Merged);
        rules.add(guessedRight);
        const bool implausible = std::any_of(
            guessed.begin(), guessed.end(), [&](const std::string& p) { return !isPlausibleGuess(word, p); });
        rulesImplausible.add(implausible);
        if (implausible)
            implausibleRight.add(guessedRight);
        if (!guessedRight && !guessed.empty())
            rulesStressOnly.add(sameSoundsOtherStress(guessed.front(), own));
        if (!derivable)
            rulesWhereNoMorphology.add(guessedRight);
        builderRoute.add(derivable ? expected.contains(rhymingPart(derived.pronunciations.front()))
                                   : guessedRight);
        lexiconThenRules.add(allAmong(settled(guessPronunciations(word)), expected, ReducedVowels::Merged));
    }
    std::cout << "Held out (" << title << "), the rhyming part right:\n"
              << "  word formation, every pronunciation made: " << morphology.text() << '\n'
              << "  word formation, the first pronunciation made: " << morphologyFirst.text() << '\n'
              << "    of the wrong ones, the dictionary's sounds with other stress marks: "
              << morphologyStressOnly.text() << '\n'
              << "  word formation, one of the pronunciations made: " << morphologyAny.text() << '\n'
              << "  word formation, the first pronunciation made, leaving out the "
              << (morphologyFirst.total - morphologyAgreeing.total)
              << " inflections whose entry has the ending made on another pronunciation of the stem"
                 " than the stem's entries: "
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
    if (std::getenv("SONORIX_REPORT_WRONG"))
        for (const std::string& sample : wrongSamples)
            std::cout << "    wrong: " << sample << '\n';
}

// Pairs of dictionary words that differ by a prefix and so should rhyme.
void reportReducedVowels(const KnownWords& known)
{
    constexpr std::array kPrefixes = {"un",  "re",  "mis", "over", "under", "out",
                                      "dis", "pre", "non", "in",   "de"};
    std::array<Share, 2> agree;  // merged, kept
    std::array<Share, 2> differOnlyByReduced;
    for (const auto& [word, pronunciations] : known.pronunciations)
        for (std::string_view prefix : kPrefixes) {
            if (!word.starts_with(prefix) || word.size() < prefix.size() + 4)
                continue;
            const auto stem = known.pronunciations.find(word.substr(prefix.size()));
            if (stem == known.pronunciations.end())
                continue;
            for (int i = 0; i < 2; ++i) {
                const ReducedVowels reduced = i == 0 ? ReducedVowels::Merged : ReducedVowels::Kept;
                const std::set<std::string> a = rhymingParts(pronunciations, reduced);
                const std::set<std::string> b = rhymingParts(stem->second, reduced);
                agree[i].add(
                    std::any_of(a.begin(), a.end(), [&](const std::string& p) { return b.contains(p); }));
            }
        }
    std::cout << "Dictionary words and their prefixed forms (conducted, misconducted) that rhyme:\n"
              << "  IH0 and AH0 after the stressed vowel merged: " << agree[0].text() << '\n'
              << "  kept apart: " << agree[1].text() << '\n';
}

// The alphabetic words of the SCOWL lists the dictionary uses, by list
// size; only those of the lists of common words ("words") when
// `commonWordsOnly`.
std::map<int, std::set<std::string>> scowlWordsBySize(const fs::path& folder, bool commonWordsOnly = false)
{
    const std::regex listName(
        commonWordsOnly
            ? R"(^(english|american|british|british_z|variant_1|variant_2)-(words)\.(\d+)$)"
            : R"(^(english|american|british|british_z|variant_1|variant_2)-(words|upper|proper-names|contractions)\.(\d+)$)");
    std::map<int, std::set<std::string>> bySize;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, match, listName))
            continue;
        const int size = std::stoi(match[3]);
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const std::string word = lowerAscii(line);
            if (isAlphabetic(word))
                bySize[size].insert(word);
        }
    }
    return bySize;
}

// How the listed words the dictionary lacks are made, by rule.
void reportMadeWords(const DictionarySources& sources, const KnownWords& known)
{
    std::map<std::string, std::size_t> byRule;
    std::map<std::string, std::vector<std::string>> samples;
    for (const std::string& word : sources.listedWords) {
        if (known.pronunciations.contains(word))
            continue;
        const MadePronunciation made = pronounceWord(word, known);
        const std::string rule = made.by == PronouncedBy::Morphology      ? ruleKind(made.how)
                                 : made.by == PronouncedBy::LetterToSound ? "letter-to-sound"
                                                                          : "none";
        ++byRule[rule];
        std::vector<std::string>& sample = samples[rule];
        if (std::getenv("SONORIX_REPORT_WRONG") && sample.size() < 30
            && std::hash<std::string>{}(word) % 97 == 0)
            sample.push_back(word + " (" + made.how
                             + "): " + (made.pronunciations.empty() ? "" : made.pronunciations.front()));
    }
    std::cout << "Listed words the dictionary lacks, made by:\n";
    for (const auto& [rule, count] : byRule) {
        std::cout << "  " << rule << ": " << count << '\n';
        for (const std::string& sample : samples[rule])
            std::cout << "    made: " << sample << '\n';
    }
}

// The single-word lemmas of the WordNet index files in `folder`.
std::set<std::string> wordnetLemmas(const fs::path& folder)
{
    std::set<std::string> lemmas;
    for (const char* part : {"noun", "verb", "adj", "adv"}) {
        std::ifstream in(folder / (std::string("index.") + part));
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != ' ')
                if (std::string lemma = line.substr(0, line.find(' ')); lemma.find('_') == std::string::npos)
                    lemmas.insert(lowerAscii(lemma));
    }
    return lemmas;
}

void reportCoverage(const DictionarySources& sources, const fs::path& scowlFolder)
{
    const DictionaryRows rows = makeDictionaryRows(sources);
    std::unordered_set<std::string> held;
    for (const RhymeRow& row : rows.rhymes)
        held.insert(row.wordl);
    const std::unordered_set<std::string> unpronounced(rows.unpronounced.begin(), rows.unpronounced.end());
    const std::map<int, std::set<std::string>> bySize = scowlWordsBySize(scowlFolder);
    std::cout << "Alphabetic SCOWL words the dictionary holds:\n";
    for (int limit : {35, 50, 70}) {
        std::set<std::string> words;
        for (const auto& [size, list] : bySize)
            if (size <= limit)
                words.insert(list.begin(), list.end());
        Share all, pronounceable;
        std::vector<std::string> missing;
        for (const std::string& word : words) {
            const bool isHeld = held.contains(word);
            all.add(isHeld);
            if (!unpronounced.contains(word))
                pronounceable.add(isHeld);
            if (!isHeld && missing.size() < 20)
                missing.push_back(word);
        }
        std::cout << "  size <= " << limit << ": " << all.text() << "; without the "
                  << (all.total - pronounceable.total)
                  << " reported as unpronounceable: " << pronounceable.text() << '\n';
        if (!missing.empty()) {
            std::cout << "    missing, first ones:";
            for (const std::string& word : missing)
                std::cout << ' ' << word;
            std::cout << '\n';
        }
    }
    std::cout << "Rows: " << rows.rhymes.size() << " Rhymes, " << rows.idioms.size()
              << " Idioms; words made by word formation: " << rows.derivedWords
              << ", by letter-to-sound: " << rows.guessedWords
              << ", unpronounceable: " << rows.unpronounced.size() << '\n';
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: sonorix-dictionary-report <source-folder> <scowl-folder> [<wordnet-folder>]\n";
        return 2;
    }
    try {
        const DictionarySources sources = readDictionarySources(argv[1]);
        const KnownWords known = knownWordsOf(sources);
        std::set<std::string> commonWords;
        for (const auto& [size, list] : scowlWordsBySize(argv[2], true))
            if (size <= 70)
                commonWords.insert(list.begin(), list.end());
        reportHeldOut(known, commonWords, "the alphabetic words of SCOWL's lists of words up to size 70");
        if (argc == 4) {
            // Inflected and derived forms, like most of the words the builder
            // makes: the SCOWL words above that are no WordNet lemma (cats,
            // walked, logically; not brother, chest).
            const std::set<std::string> lemmas = wordnetLemmas(argv[3]);
            std::set<std::string> forms;
            std::set_difference(commonWords.begin(), commonWords.end(), lemmas.begin(), lemmas.end(),
                                std::inserter(forms, forms.end()));
            reportHeldOut(known, forms,
                          "those of them that are no WordNet lemma: inflected and derived forms");
        }
        reportHeldOut(known, {}, "every word of the dictionary");
        reportReducedVowels(known);
        reportMadeWords(sources, known);
        reportCoverage(sources, argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "sonorix-dictionary-report: " << e.what() << '\n';
        return 1;
    }
}
