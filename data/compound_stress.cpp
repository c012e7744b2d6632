/*
 * Learns from known words how a word sounds as the second part of a compound, and whether a first
 * word keeps its sounds there. learn() splits each word in two, and the splits that pass its
 * checks leave records under the second word and, if the endings agree, under the first. choose(),
 * beginsCompounds() and orderedTails() then count those records as votes, leaving out the word
 * passed as `ignored` so that it cannot vote on itself. asSecondPart() serves both sides: it
 * builds the forms that learning compares, and gives a pronunciation the chosen stress.
 */
#include "data/compound_stress.h"

#include "data/final_stress.h"
#include "data/morphology.h"
#include "data/ordered_by_count.h"
#include "lookup/rhyme_form.h"

#include <algorithm>
#include <array>
#include <set>

namespace sonorix {

namespace {

// The rarest frequency class learned from: SCOWL size 70.
constexpr int kLearnedClass = 8;

// Only lower-case a to z pass, so words with an apostrophe, hyphen or capital are not learned
// from.
bool isLettersOnly(const std::string& word)
{
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The unstressed part of a stored rhyme form after its stressed vowel:
// IH0 there is stored AH0 (lookup/rhyme_form.h).
std::string asStoredUnstressed(std::string_view pronunciation)
{
    std::vector<std::string> symbols = phonemeSymbols(pronunciation);
    for (std::string& symbol : symbols)
        if (symbol == "IH0")
            symbol = "AH0";
    return joinedSymbols(symbols);
}

// Whether `pronunciation` begins with the sounds of `head`, stress aside;
// an unstressed vowel of the head may be any unstressed vowel there
// ("auto" AO1 T OW0, "automobile" AO2 T AH0 M ...).
bool beginsWithSounds(std::string_view pronunciation, std::string_view head)
{
    const std::vector<std::string> word = phonemeSymbols(pronunciation);
    const std::vector<std::string> start = phonemeSymbols(head);
    // The head must leave at least one sound over, so a word never begins with itself.
    if (start.size() >= word.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const std::string& a = start[i];
        const std::string& b = word[i];
        const bool bothUnstressed = isVowelSymbol(a) && isVowelSymbol(b) && a.back() == '0'
                                    && b.back() == '0';
        if (!bothUnstressed && withoutStress(a) != withoutStress(b))
            return false;
    }
    return true;
}

}  // namespace

// "man" M AE1 N becomes M AE2 N when kept, M AE0 N when unstressed and M AH0 N when reduced.
// NoCompound gives the same result as Kept.
std::string asSecondPart(std::string_view pronunciation, SecondPartStress stress)
{
    std::vector<std::string> symbols = phonemeSymbols(pronunciation);
    std::size_t stressed = symbols.size();
    // Finds the vowel that Reduced weakens: a primary stress replaces whatever was found before
    // it, and a secondary one counts only while nothing has been found. With no stressed vowel the
    // index stays at the end and matches nothing below.
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (isVowelSymbol(symbols[i]) && symbols[i].back() != '0'
            && (stressed == symbols.size() || symbols[i].back() == '1'))
            stressed = i;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        std::string& symbol = symbols[i];
        if (!isVowelSymbol(symbol))
            continue;
        if (stress == SecondPartStress::Kept || stress == SecondPartStress::NoCompound) {
            if (symbol.back() == '1')
                symbol.back() = '2';
        } else if (stress == SecondPartStress::Reduced && i == stressed) {
            // ER keeps its own unstressed form instead of turning into AH0: "word" W ER1 D gives W
            // ER0 D.
            symbol = symbol.starts_with("ER") ? "ER0" : "AH0";
        } else {
            symbol.back() = '0';
        }
    }
    return joinedSymbols(symbols);
}

std::shared_ptr<const CompoundStressTable>
CompoundStressTable::learn(const KnownWords& known, const std::function<bool(const std::string&)>& isPart)
{
    auto table = std::make_shared<CompoundStressTable>();
    for (const auto& [word, pronunciations] : known.pronunciations) {
        // Surnames and rare words ("ashmore", "bickmore" M AO0 R) would
        // outvote the words writers use ("evermore", "furthermore").
        const auto frequency = known.frequencyClasses.find(word);
        if (!isLettersOnly(word) || frequency == known.frequencyClasses.end()
            || frequency->second > kLearnedClass)
            continue;

        // Both parts have at least three letters, so "evermore" is tried at 3, 4 and 5, and a word
        // under six letters not at all.
        for (std::size_t split = 3; split + 3 <= word.size(); ++split) {
            // A split between two equal letters is passed over, so "roommate" is not tried as
            // "room" and "mate".
            if (word[split - 1] == word[split])
                continue;
            const std::string first = word.substr(0, split);
            const std::string second = word.substr(split);
            if (known.pronunciations.contains(second) && isPart(second)
                && known.pronunciations.contains(first) && isPart(first)) {
                // A word that ends unlike the second word ("laceration")
                // is no compound and tells nothing of the first.
                // "tearing" and "flushed" are tear-ing and flush-ed, and tell
                // nothing of how "ring" and "shed" sound in a compound
                // (keyring, toolshed); they still tell that "tea" and "flu"
                // keep their sounds.
                const bool acrossEnding = isSplitAcrossEnding(word, second, known);
                if (table->addWord(word, pronunciations, second, known, !acrossEnding))
                    table->addHead(word, pronunciations, first, known);
            }
        }
    }
    return table;
}

// Returns whether the word ends like the second word in some way, even when `keep` is false and
// nothing is stored. A record without a match is stored too, because choose() counts it against
// the compound reading.
bool CompoundStressTable::addWord(const std::string& word, const std::vector<std::string>& pronunciations,
                                  const std::string& second, const KnownWords& known, bool keep)
{
    std::set<std::string> own;
    for (const std::string& p : pronunciations)
        own.insert(rhymingPart(settleFinalStress(word, p, known)));
    Record record{word, {}, {}};
    const std::vector<std::string>& tails = known.pronunciations.at(second);
    for (std::size_t t = 0; t < tails.size() && t < kMostTails; ++t) {
        const auto match = [&](SecondPartStress stress) {
            // One bit for each stress, and within that stress one bit for each tail. choose()
            // reads bits 0, 1 and 2 as Kept, Unstressed and Reduced, so the enum's order must stay
            // in step.
            record.matches |= 1U << static_cast<int>(stress);
            record.tails[static_cast<std::size_t>(stress)] |= 1U << t;
        };
        if (own.contains(rhymingPart(asSecondPart(tails[t], SecondPartStress::Kept))))
            match(SecondPartStress::Kept);
        for (SecondPartStress stress : {SecondPartStress::Unstressed, SecondPartStress::Reduced}) {
            // The leading space makes the match start at a whole symbol, and the size test below
            // demands something before it. For "salesman", EY1 L Z M AH0 N ends with " M AH0 N",
            // the reduced "man".
            const std::string ending = ' ' + asStoredUnstressed(asSecondPart(tails[t], stress));
            if (std::any_of(own.begin(), own.end(), [&](const std::string& part) {
                    return part.size() > ending.size() && part.ends_with(ending);
                }))
                match(stress);
        }
    }
    const bool matched = record.matches != 0;
    if (keep)
        m_records[second].push_back(std::move(record));
    return matched;
}

void CompoundStressTable::addHead(const std::string& word, const std::vector<std::string>& pronunciations,
                                  const std::string& first, const KnownWords& known)
{
    bool begins = false;
    // One agreeing pair of pronunciations is enough.
    for (const std::string& head : known.pronunciations.at(first))
        for (const std::string& p : pronunciations)
            begins = begins || beginsWithSounds(p, head);
    m_heads[first].emplace_back(word, begins);
}

bool CompoundStressTable::beginsCompounds(const std::string& first, std::string_view ignored) const
{
    const auto it = m_heads.find(first);
    if (it == m_heads.end())
        return true;
    // With fewer than two words to go by, the answer is yes. One word that keeps the sounds
    // outweighs two that do not, but not three: 2 >= 2 holds, 2 >= 3 fails.
    int begins = 0;
    int others = 0;
    for (const auto& [word, sounds] : it->second)
        if (word != ignored)
            (sounds ? begins : others) += 1;
    constexpr int kFewestWords = 2;
    // Only a clear majority refuses: the dictionary's words that begin with
    // a common first word keep its sounds twice as often as not.
    return begins + others < kFewestWords || 2 * begins >= others;
}

// `tails` must be in the order of the known pronunciations of `second`, since bit t of a record
// stands for the tail at position t. Tails from kMostTails on have no bit and keep a count of 0.
std::vector<std::string> CompoundStressTable::orderedTails(const std::string& second,
                                                           std::vector<std::string> tails,
                                                           SecondPartStress stress,
                                                           std::string_view ignored) const
{
    const auto it = m_records.find(second);
    if (it == m_records.end() || tails.size() < 2 || stress == SecondPartStress::NoCompound)
        return tails;
    std::vector<int> counts(tails.size(), 0);
    for (const Record& record : it->second)
        if (record.word != ignored)
            for (std::size_t t = 0; t < tails.size() && t < kMostTails; ++t)
                counts[t] += (record.tails[static_cast<std::size_t>(stress)] >> t) & 1U;
    return orderedByCount(std::move(tails), counts);
}

SecondPartStress CompoundStressTable::choose(const std::string& second, std::string_view ignored) const
{
    const auto it = m_records.find(second);
    if (it == m_records.end())
        return SecondPartStress::Kept;
    std::array<int, 3> counts{};
    int none = 0;
    int total = 0;
    for (const Record& record : it->second) {
        if (record.word == ignored)
            continue;
        ++total;
        none += record.matches == 0 ? 1 : 0;
        // A record may match in several ways and then votes for each, so the counts can add up to
        // more than the total.
        for (int i = 0; i < 3; ++i)
            counts[i] += (record.matches >> i) & 1U;
    }
    constexpr int kFewestWords = 2;
    if (total < kFewestWords)
        return SecondPartStress::Kept;
    const int best = *std::max_element(counts.begin(), counts.end());
    // Two records without a match against one Unstressed give NoCompound; one against one goes on
    // to the stresses. From here on `best` is at least 1.
    if (none > best)
        return SecondPartStress::NoCompound;
    // Ties go to the less changed form: counts of 2, 2, 1 give Kept, and 0, 1, 1 give Unstressed.
    if (counts[0] >= best)
        return SecondPartStress::Kept;
    return counts[1] >= counts[2] ? SecondPartStress::Unstressed : SecondPartStress::Reduced;
}

}  // namespace sonorix
