#pragma once

#include <cstdint>
#include <string>

namespace sonorix {

// The style class of a listed word from its `Frequency` value: with
// highlighting on, 1 "verycommon", 2-4 "common", 5-8 "somewhatcommon",
// 9 "notcommon", 10 "notindictionary", anything else ""; with it off "link".
std::string GetFrequencyClass(std::int32_t frequency, bool highlightCommonWords);

}  // namespace sonorix
