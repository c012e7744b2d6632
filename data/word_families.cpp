#include "data/word_families.h"

#include "data/morphology.h"
#include "data/ordered_by_count.h"
#include "lookup/rhyme_form.h"

#include <algorithm>

namespace sonorix {

namespace {

// Symbols compared with primary and secondary stress alike.
std::vector<std::string> comparable(std::string_view pronunciation)
{
    std::vector<std::string> symbols = phonemeSymbols(pronunciation);
    for (std::string& symbol : symbols)
        if (!symbol.empty() && symbol.back() == '2')
            symbol.back() = '1';
    return symbols;
}

bool beginsWith(const std::vector<std::string>& symbols, const std::vector<std::string>& start)
{
    return symbols.size() > start.size() && std::equal(start.begin(), start.end(), symbols.begin());
}

}  // namespace

WordFamilies::WordFamilies(const KnownWords& known)
{
    m_sortedWords.reserve(known.pronunciations.size());
    for (const auto& [word, pronunciations] : known.pronunciations)
        m_sortedWords.push_back(word);
    std::sort(m_sortedWords.begin(), m_sortedWords.end());
}

std::vector<std::string> WordFamilies::orderedByFamily(const KnownWords& known, const std::string& stem,
                                                       std::vector<std::string> pronunciations,
                                                       std::string_view ignored) const
{
    if (pronunciations.size() < 2)
        return pronunciations;
    // The stem as it is spelt before an ending: bak(e)-ing, carr(y)-ied.
    std::string root = stem;
    if (root.size() > 3 && (root.back() == 'e' || root.back() == 'y'))
        root.pop_back();
    std::vector<std::vector<std::string>> starts;
    for (const std::string& p : pronunciations)
        starts.push_back(comparable(p));
    // The measured word's own forms ("leading", "leadings") are no members
    // either.
    std::vector<int> counts(pronunciations.size(), 0);
    for (auto it = std::lower_bound(m_sortedWords.begin(), m_sortedWords.end(), root);
         it != m_sortedWords.end() && it->starts_with(root); ++it) {
        if (*it == stem || (!ignored.empty() && it->starts_with(ignored)))
            continue;
        // A member counts for each of the stem's pronunciations it begins
        // with, except one that begins another it begins with: "lasting"
        // counts for L AE1 S T, not for L AE1 S as well.
        std::vector<std::vector<std::string>> theirs;
        for (const std::string& p : known.pronunciations.at(*it))
            theirs.push_back(comparable(p));
        std::vector<bool> begins(starts.size(), false);
        for (std::size_t i = 0; i < starts.size(); ++i)
            begins[i] = std::any_of(theirs.begin(), theirs.end(), [&](const std::vector<std::string>& p) {
                return beginsWith(p, starts[i]);
            });
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const bool inLonger = std::any_of(
                starts.begin(), starts.end(), [&](const std::vector<std::string>& other) {
                    const std::size_t j = static_cast<std::size_t>(&other - starts.data());
                    return begins[j] && beginsWith(other, starts[i]);
                });
            if (begins[i] && !inLonger)
                ++counts[i];
        }
    }
    return orderedByCount(std::move(pronunciations), counts);
}

}  // namespace sonorix
