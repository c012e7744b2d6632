#pragma once

#include <string>

namespace sonorix {

// The text of the standard error box: the message, with a full stop added
// when its last character sorts after the full stop.
std::string errorBoxText(const std::string& message);

}  // namespace sonorix
