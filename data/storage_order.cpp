/*
 * Computes two permutations of row indexes and moves no row itself. Rhyme rows are grouped by word
 * and the groups sorted by rhyme key; idioms then follow the places this gives their rhyme words.
 * So rhymeStorageOrder runs first, and its result, for the same rows, goes into idiomStorageOrder.
 */
#include "data/storage_order.h"

#include "lookup/text8.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

namespace sonorix {

std::vector<std::size_t> rhymeStorageOrder(const DictionaryRows& rows)
{
    // Each word's rows, in source order, under the word's first row.
    std::unordered_map<std::string, std::size_t> firstRow;
    std::vector<std::vector<std::size_t>> rowsOfFirst(rows.rhymes.size());
    std::vector<std::size_t> firsts;
    for (std::size_t i = 0; i < rows.rhymes.size(); ++i) {
        // emplace leaves an existing entry alone, so found->second is the word's first row either
        // way. If rows 0 and 2 share a word, slot 0 holds {0, 2} and slot 2 stays empty.
        const auto [found, added] = firstRow.emplace(rows.rhymes[i].wordl, i);
        if (added)
            firsts.push_back(i);
        rowsOfFirst[found->second].push_back(i);
    }
    std::vector<std::string> keys(rows.rhymes.size());
    for (const std::size_t first : firsts)
        keys[first] = lowerAscii(rows.rhymes[first].reversePhonemes);
    std::stable_sort(firsts.begin(), firsts.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    std::vector<std::size_t> order;
    order.reserve(rows.rhymes.size());
    for (const std::size_t first : firsts)
        order.insert(order.end(), rowsOfFirst[first].begin(), rowsOfFirst[first].end());
    return order;
}

std::vector<std::size_t> idiomStorageOrder(const DictionaryRows& rows,
                                           const std::vector<std::size_t>& rhymeOrder)
{
    // Here too emplace keeps the earliest stored position. Only the idiom's side is lower-cased
    // for the lookup, so wordl must already be lower case to match.
    std::unordered_map<std::string, std::size_t> position;
    for (std::size_t stored = 0; stored < rhymeOrder.size(); ++stored)
        position.emplace(rows.rhymes[rhymeOrder[stored]].wordl, stored);
    // The largest value marks idioms without a rhyme row and sorts them last.
    std::vector<std::size_t> place(rows.idioms.size(), std::numeric_limits<std::size_t>::max());
    for (std::size_t i = 0; i < rows.idioms.size(); ++i)
        if (const auto found = position.find(lowerAscii(rows.idioms[i].rhymesWith)); found != position.end())
            place[i] = found->second;

    std::vector<std::size_t> order(rows.idioms.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return place[a] < place[b]; });
    return order;
}

}  // namespace sonorix
