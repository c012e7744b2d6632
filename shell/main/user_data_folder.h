#pragma once

#include <string>

namespace sonorix {

// The user's own data folder, where the program keeps what it writes when
// its own folder is not writable (a system-wide install): the generic data
// location of the platform, then Bluefinch/Sonorix FREE, with a trailing
// separator. Not created here.
std::string userDataFolderPath();

}  // namespace sonorix
