#pragma once

#include <cstdint>
#include <string>

namespace sonorix {

// One entry of the search history: the word searched, exactly as it was
// passed to `Search` (8-bit WIN1251 text), and the further arguments of that
// search. Fields in this order.
struct THistoryItem {
    std::string SearchWord;
    std::int32_t ExtraValue2 = 0;
    std::int32_t ExtraValue1 = 0;
    std::string ExtraText1;
    std::string ExtraText2;
};

}  // namespace sonorix
