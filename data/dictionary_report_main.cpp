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
//   agree, with the reduced vowels merged and kept apart;
// - coverage: the share of the alphabetic words of SCOWL sizes up to 35, 50
//   and 70 that the dictionary holds.

#include "data/dictionary_rows.h"
#include "data/dictionary_sources.h"
#include "data/final_stress.h"
#include "data/guess_plausibility.h"
#include "data/report_held_out.h"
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
using report::rhymingParts;
using report::ruleKind;
using report::Share;

bool isAlphabetic(const std::string& word)
{
    return !word.empty()
           && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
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
              << "  reduced vowels after the stressed vowel merged (IH0, EH0, AH0; left out): "
              << agree[0].text() << '\n'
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
        report::reportHeldOut(known, commonWords,
                              "the alphabetic words of SCOWL's lists of words up to size 70");
        if (argc == 4) {
            // Inflected and derived forms, like most of the words the builder
            // makes: the SCOWL words above that are no WordNet lemma (cats,
            // walked, logically; not brother, chest).
            const std::set<std::string> lemmas = wordnetLemmas(argv[3]);
            std::set<std::string> forms;
            std::set_difference(commonWords.begin(), commonWords.end(), lemmas.begin(), lemmas.end(),
                                std::inserter(forms, forms.end()));
            report::reportHeldOut(known, forms,
                                  "those of them that are no WordNet lemma: inflected and derived forms");
        }
        report::reportHeldOut(known, {}, "every word of the dictionary");
        reportReducedVowels(known);
        reportMadeWords(sources, known);
        reportCoverage(sources, argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "sonorix-dictionary-report: " << e.what() << '\n';
        return 1;
    }
}
