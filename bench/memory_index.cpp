/*
 * Reads the rhyme and idiom tables once and then builds result pages without the database. The
 * constructor sorts the entries by reversed pronunciation, which puts words that end in the same
 * sounds side by side. A page search goes from the word to its entries, cuts a rhyme key from
 * each, and walks the run of entries that begin with that key. The word index holds positions in
 * the sorted vector, so that vector must not be reordered or cut once the index is filled.
 */
#include "bench/memory_index.h"

#include "lookup/collation.h"
#include "lookup/frequency_class.h"
#include "lookup/result_page.h"
#include "lookup/rhyme_key.h"
#include "lookup/rhyme_search.h"
#include "lookup/text8.h"

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <tuple>

namespace sonorix {

MemoryIndex::MemoryIndex(DictionaryConnection& dictionary)
{
    auto& q = dictionary.qryRhymes;
    q.setStatement({"SELECT Word, Wordl, ReversePhonemes, SyllableCount, Frequency FROM Rhymes"});
    for (q.query(); !q.atEnd(); q.next()) {
        // Skipped words are unknown to pageFor and to the sample unless another row gives them a
        // pronunciation.
        if (q.readText("ReversePhonemes").empty())
            continue;
        m_byPronunciation.push_back({lowerAscii(q.readText("ReversePhonemes")), q.readText("Word"),
                                     q.readText("Wordl"), q.readText("SyllableCount"),
                                     q.readInteger("SyllableCount"), q.readInteger("Frequency")});
    }
    std::sort(m_byPronunciation.begin(), m_byPronunciation.end(),
              [](const Entry& a, const Entry& b) { return a.reversed < b.reversed; });
    for (std::size_t i = 0; i < m_byPronunciation.size(); ++i)
        m_byWordl.emplace(m_byPronunciation[i].wordl, i);
    q.setStatement({"SELECT Idiom, RhymesWith FROM Idioms"});
    for (q.query(); !q.atEnd(); q.next())
        m_idiomsByRhyme.emplace(lowerAscii(q.readText("RhymesWith")), q.readText("Idiom"));
    q.close();
}

std::string MemoryIndex::pageFor(const std::string& word, const PageSettings& settings,
                                 const TextCollator& collator) const
{
    const std::string lowered = lowerAscii(word);
    const auto [first, last] = m_byWordl.equal_range(lowered);
    if (first == last)
        return {};
    // The set gives the page its order, syllables first, and lists a word once even when two
    // pronunciations lead to it.
    std::set<std::tuple<int, std::string, int>> rows;  // syllables, word, frequency
    std::map<std::tuple<int, std::string, int>, std::string> syllableTexts;
    for (auto it = first; it != last; ++it) {
        const std::string key = lowerAscii(ExtractRhymeKey(m_byPronunciation[it->second].reversed));
        // In sorted order the matches are one unbroken run: for a key "ab" the walk starts at
        // "ab", passes "abc" and stops at "ac".
        auto from = std::lower_bound(m_byPronunciation.begin(), m_byPronunciation.end(), key,
                                     [](const Entry& e, const std::string& k) { return e.reversed < k; });
        for (; from != m_byPronunciation.end() && from->reversed.compare(0, key.size(), key) == 0; ++from) {
            if (from->wordl == lowered)
                continue;
            const auto row = std::make_tuple(from->syllables, from->word, from->frequency);
            rows.insert(row);
            syllableTexts[row] = from->syllablesText;
        }
    }
    ResultPage page(settings.styleSheetName);
    page.begin();
    page.addHeading(word);
    std::vector<std::string> idioms;
    auto addIdioms = [&](const std::string& rhyme) {
        const auto [a, b] = m_idiomsByRhyme.equal_range(lowerAscii(rhyme));
        for (auto it = a; it != b; ++it)
            idioms.push_back(lowerAscii(it->second));
    };
    if (!rows.empty()) {
        int group = 0;
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const auto& [syllables, text, frequency] = *it;
            if (syllables != group) {
                page.addGroupHeader(syllableTexts[*it]);
                group = syllables;
            }
            const std::string lower = lowerAscii(text);
            if (lower != lowered)
                page.addWordEntry(GetFrequencyClass(frequency, settings.highlightCommonWords), lower);
            addIdioms(text);
            // A separator goes only between two words of one group, so the last word before a new
            // header or the list's end gets none.
            const auto next = std::next(it);
            if (next != rows.end() && lower != lowered && std::get<0>(*next) == group)
                page.appendEntrySeparator();
        }
        page.addWordListEnd();
    }
    addIdioms(word);
    sortTexts(idioms, collator);
    // std::unique drops only neighbouring equals, so it relies on the sort; an idiom found through
    // several rhymes is then listed once.
    idioms.erase(std::unique(idioms.begin(), idioms.end()), idioms.end());
    if (!idioms.empty()) {
        page.addIdiomSectionStart();
        for (const auto& idiom : idioms)
            if (idiom != lowered && !idiom.empty())
                page.addIdiomEntry(idiom);
        page.addIdiomSectionEnd();
    }
    page.addFooter(settings.makerAddress);
    page.addClosing();
    return page.bytes();
}

std::vector<std::string> MemoryIndex::frequencyWeightedSample(std::size_t count, unsigned seed) const
{
    constexpr int kClasses = 10;
    std::array<std::vector<std::string>, kClasses> byClass;
    for (const auto& [wordl, index] : m_byWordl) {
        const int frequency = m_byPronunciation[index].frequency;
        // The clamp only keeps the index within 0 to 9; a frequency of 0 or 11 is then turned away
        // by the next test. Words come in sorted order, so comparing with the last one added is
        // enough to drop repeats.
        auto& words = byClass[static_cast<std::size_t>(std::clamp(frequency, 1, kClasses) - 1)];
        if (frequency >= 1 && frequency <= kClasses && (words.empty() || words.back() != wordl))
            words.push_back(wordl);
    }
    std::vector<double> weights;
    // Class 1 weighs 10 and class 10 weighs 1. An empty class weighs 0 and is never drawn, which
    // keeps words.size() - 1 below from wrapping around.
    for (int c = 1; c <= kClasses; ++c)
        weights.push_back(byClass[static_cast<std::size_t>(c - 1)].empty() ? 0.0 : kClasses + 1 - c);
    if (std::all_of(weights.begin(), weights.end(), [](double w) { return w == 0.0; }))
        return {};
    std::mt19937 random(seed);
    std::discrete_distribution<int> pickClass(weights.begin(), weights.end());
    std::vector<std::string> sample;
    // Draws are independent, so a word may come up more than once.
    while (sample.size() < count) {
        const auto& words = byClass[static_cast<std::size_t>(pickClass(random))];
        sample.push_back(words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random)]);
    }
    return sample;
}

}  // namespace sonorix
