#include "tools/pronunciation_guess.h"

namespace sonorix {

std::vector<std::string> guessStoredPronunciations(const std::string&)
{
    return {};
}

}  // namespace sonorix
