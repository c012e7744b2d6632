#pragma once

// Puts a word's pronunciations (or any texts) in order of how many words
// of the dictionary vouch for each, most first; ties keep their order.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

namespace sonorix {

// `counts[i]` belongs to `texts[i]`.
inline std::vector<std::string> orderedByCount(std::vector<std::string> texts, const std::vector<int>& counts)
{
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
    std::vector<std::string> ordered;
    ordered.reserve(texts.size());
    for (std::size_t i : order)
        ordered.push_back(std::move(texts[i]));
    return ordered;
}

}  // namespace sonorix
