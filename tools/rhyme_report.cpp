/*
 * Picks the word to look up out of the typed input, and narrows a filled report to the wanted
 * syllable count and frequency classes. The filters change only the word groups: the row count and
 * the idioms stay as they were.
 */
#include "tools/rhyme_report.h"

#include <algorithm>
#include <cstdlib>

namespace sonorix {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Punctuation that sits around a word in a line of verse; apostrophes and
// hyphens belong to words ("'til", "rock-'n'-roll") and stay.
bool isPunctuation(char c)
{
    static const std::string kAround = ".,;:!?\"()[]{}";
    return kAround.find(c) != std::string::npos;
}

bool keeps(std::int32_t syllables, std::int32_t frequency, std::optional<int> wantedSyllables,
           std::optional<int> common)
{
    if (wantedSyllables && syllables != *wantedSyllables)
        return false;
    // A frequency below 1 fails every class limit, and passes when no limit is set.
    return !common || (frequency >= 1 && frequency <= *common);
}

}  // namespace

// Input of one word is returned exactly as typed, blanks and punctuation included. For "the end of
// time!" begin stops at 11, the mark is cut off and "time" is returned; a last word of punctuation
// alone gives empty text.
std::string wordToSearch(const std::string& input, bool& lastWordOfPhrase)
{
    std::size_t end = input.size();
    while (end > 0 && isBlank(input[end - 1]))
        --end;
    std::size_t begin = end;
    while (begin > 0 && !isBlank(input[begin - 1]))
        --begin;
    const bool otherWords = std::any_of(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(begin),
                                        [](char c) { return !isBlank(c); });
    lastWordOfPhrase = otherWords;
    if (!otherWords)
        return input;
    while (begin < end && isPunctuation(input[begin]))
        ++begin;
    while (end > begin && isPunctuation(input[end - 1]))
        --end;
    return input.substr(begin, end - begin);
}

void applyFilters(RhymeReport& report, std::optional<int> syllables, std::optional<int> common)
{
    if (!syllables && !common)
        return;
    for (auto& group : report.groups) {
        // Empty text gives 0, which matches no wanted count from 1 up.
        const std::int32_t groupSyllables = std::atoi(group.syllables.c_str());
        std::erase_if(group.words, [&](const RhymeListing::Word& w) {
            return !keeps(groupSyllables, w.frequency, syllables, common);
        });
    }
    // Only the syllable groups are dropped once emptied; near groups stay in the report without
    // words.
    std::erase_if(report.groups, [](const RhymeListing::Group& g) { return g.words.empty(); });
    for (auto& group : report.nearGroups)
        std::erase_if(group.words, [&](const NearRhymeWord& w) {
            return !keeps(w.syllables, w.frequency, syllables, common);
        });
}

}  // namespace sonorix
