/*
 * Picks a style class by a fixed switch; the highlight flag is tested first, so with it off even a
 * value outside 1 to 10 gives "link".
 */
#include "lookup/frequency_class.h"

namespace sonorix {

std::string GetFrequencyClass(std::int32_t frequency, bool highlightCommonWords)
{
    if (!highlightCommonWords)
        return "link";
    switch (frequency) {
    case 1:
        return "verycommon";
    case 2:
    case 3:
    case 4:
        return "common";
    case 5:
    case 6:
    case 7:
    case 8:
        return "somewhatcommon";
    case 9:
        return "notcommon";
    case 10:
        return "notindictionary";
    default:
        return {};
    }
}

}  // namespace sonorix
