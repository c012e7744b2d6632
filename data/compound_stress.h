#pragma once

// How the second word of a compound sounds, learned from the pronouncing
// dictionary. A word written with another at its end keeps that word's
// stress in some families ("bedtime" T AY2 M, "daytime", "lifetime") and
// loses it in others: a second word that is a weak final (final_stress.h)
// may keep its vowel but not its stress, "booklet", "droplet", "cutlet"
// reduce "let" to L AH0 T; the dictionary's words are read as stored
// (final_stress.h: "silkworm" W ER0 M counts as W ER2 M). So for each word that can end a
// compound, the table counts how the dictionary's compounds ending in it sound there, and a made compound
// follows the majority; when most of them sound like none of the three, the split is taken for no compound at
// all ("adoration" is no ado-ration).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sonorix {

struct KnownWords;

enum class SecondPartStress {
    Kept,        // the second word's stress as a secondary one: bed-time
    Unstressed,  // its vowels unstressed, their sounds kept: silk-worm W ER0 M
    Reduced,     // its stressed vowel reduced to AH0: book-let L AH0 T
    NoCompound,  // the dictionary's words ending so sound like none of these
};

// A pronunciation (ARPAbet) of a second word as it sounds in a compound.
std::string asSecondPart(std::string_view pronunciation, SecondPartStress stress);

class CompoundStressTable {
public:
    // Learns from the dictionary's words of letters only that are a known
    // word of two letters or more followed by a known word for which
    // `isPart` holds.
    static std::shared_ptr<const CompoundStressTable>
    learn(const KnownWords& known, const std::function<bool(const std::string&)>& isPart);

    // The majority for compounds ending in `second`, not counting `ignored`
    // (a word measured as if the dictionary lacked it); Kept when fewer than
    // two words tell.
    SecondPartStress choose(const std::string& second, std::string_view ignored = {}) const;

    // `tails`, the pronunciations of `second`, those that more of the
    // dictionary's compounds ending in it sound like with `stress` first
    // ("adoration" would take "ration" R EY1 SH AH0 N, not R AE1 SH AH0 N).
    std::vector<std::string> orderedTails(const std::string& second, std::vector<std::string> tails,
                                          SecondPartStress stress, std::string_view ignored = {}) const;

    // False when the dictionary's words beginning with `first` and ending in
    // a word (two at least, not counting `ignored`) begin with other sounds
    // more than twice as often as with its own: "con" K AA1 N is no first word of "condone", "conform"
    // K AH0 N, nor "pro" of "profit", "product" P R AA1.
    bool beginsCompounds(const std::string& first, std::string_view ignored = {}) const;

private:
    // The second word's pronunciations told apart, in dictionary order.
    static constexpr std::size_t kMostTails = 16;
    struct Record {
        std::string word;
        unsigned char matches = 0;        // bit per SecondPartStress Kept..Reduced
        std::array<unsigned, 3> tails{};  // per SecondPartStress: bit per pronunciation that matched
    };
    // Counts the word for `second` when `keep`; false when it ends unlike
    // `second` in every way.
    bool addWord(const std::string& word, const std::vector<std::string>& pronunciations,
                 const std::string& second, const KnownWords& known, bool keep);
    void addHead(const std::string& word, const std::vector<std::string>& pronunciations,
                 const std::string& first, const KnownWords& known);

    std::unordered_map<std::string, std::vector<Record>> m_records;
    // First word -> the words beginning with it, and whether they begin with its sounds.
    std::unordered_map<std::string, std::vector<std::pair<std::string, bool>>> m_heads;
};

}  // namespace sonorix
