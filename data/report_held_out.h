#pragma once

// The held-out figures of sonorix-dictionary-report: each word the
// pronouncing dictionary has is pronounced as if it were missing, by word
// formation and by the letter-to-sound rules, and counts as right when the
// rhyming part of what is made (from the last stressed vowel on, in the
// stored form) is one of the dictionary's own.

#include "data/morphology.h"
#include "lookup/rhyme_form.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace sonorix::report {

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

// The rhyming parts of `pronunciations`.
std::set<std::string> rhymingParts(const std::vector<std::string>& pronunciations, ReducedVowels reduced);

// The kind of rule a derivation's description names: "-ing", "un-",
// "compound", "compound, reduced", "hyphenated", "spelt".
std::string ruleKind(const std::string& how);

// Prints the figures on the words of `population` the dictionary has (on
// all of them when it is empty); SONORIX_REPORT_WRONG set lists the misses.
void reportHeldOut(const KnownWords& known, const std::set<std::string>& population,
                   const std::string& title);

}  // namespace sonorix::report
