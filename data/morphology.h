#pragma once

// Pronunciations of words the pronouncing dictionary lacks, made from words
// it has by English word formation:
//
// - endings: plural and third person -s/-es ('s alike), -ed, -ing,
//   -er/-est, -ly, -ness, -ful, -less, -ment, -able, -ish; the ending's
//   sound follows the stem's last phoneme (cats S, dogs Z, boxes AH0 Z;
//   walked T, begged D, wanted AH0 D) and the spelling rules are undone to
//   find the stem (bak-ing: bake; stopp-ed: stop; carri-ed: carry; d-ying:
//   die; kni-ves: knife);
// - prefixes un-, re-, mis-, over-, under-, out-;
// - compounds of two words (penknife, godlike), hyphenated ones of any
//   number of parts;
// - British spellings, pronounced like the American ones
//   (spelling_variants.h).
//
// A stem may itself be made by one further step (unfriendlier: un- and
// friendly -er). Pronunciations are ARPAbet, first sound first.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sonorix {

class CompoundStressTable;
class WordFamilies;

struct KnownWords {
    // Lower-cased word -> its pronunciations, in dictionary order.
    std::unordered_map<std::string, std::vector<std::string>> pronunciations;
    // Lower-cased word -> frequency class 1..10 (missing: 10); used to prefer
    // the split of a compound into the more common words.
    std::unordered_map<std::string, int> frequencyClasses;
    // How the second words of compounds sound (compound_stress.h); without
    // it, a second word keeps its stress.
    std::shared_ptr<const CompoundStressTable> compoundStress;
    // Which of a stem's pronunciations its derived words use
    // (word_families.h); without it, the dictionary's order.
    std::shared_ptr<const WordFamilies> families;
};

struct Derivation {
    std::vector<std::string> pronunciations;  // empty: no rule applies
    std::string how;                          // e.g. "-ing from bake"
};

// Whether `part` may be a word of a compound: three letters only for very
// common words (bed, day), longer ones for common words; no suffix-like
// part ("-age", "-ion").
bool isCompoundPart(const std::string& part, const KnownWords& known);

// Whether `word` is -ing or -ed after three letters or more of a listed
// word, pronounced or not ("tearing", "flushed", "alkalizing" from "alkalize").
// `ignored` does not count as listed.
bool isListedWordWithEnding(std::string_view word, const KnownWords& known, std::string_view ignored = {});

// Whether the split of `word` before `second` cuts through its ending: the
// word is -ing or -ed on a listed word and `second` is not ("tearing" is
// tear-ing, no tea-ring; "alkalizing" no alkali-zing), where "countermined"
// and "windsurfed" are counter-mined and wind-surfed.
bool isSplitAcrossEnding(std::string_view word, std::string_view second, const KnownWords& known,
                         std::string_view ignored = {});

// Derives `word` (lower-case) from `known`, treating `ignored` as unknown
// (so a listed word can be derived as if it were missing).
Derivation derivePronunciations(std::string_view word, const KnownWords& known,
                                std::string_view ignored = {});

}  // namespace sonorix
