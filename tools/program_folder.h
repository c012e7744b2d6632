#pragma once

#include <string>

namespace sonorix {

// The folder that holds the running executable, with a trailing separator.
std::string executableFolder();

}  // namespace sonorix
