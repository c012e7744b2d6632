#pragma once

// The help file of the running program, worked out anew at each call from
// the program's own path: a renamed copy asks for a help file of its name.

#include <string>

namespace sonorix {

// Needs a QCoreApplication.
std::string programHelpFilePath();

}  // namespace sonorix
