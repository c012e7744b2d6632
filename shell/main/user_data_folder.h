#pragma once

#include <string>

namespace sonorix {

// The user's own data folder, where the program keeps what it writes when
// its own folder is not writable or not private (a system-wide install):
// the generic data location (user_folders.h), then Bluefinch/Sonorix FREE,
// with a trailing separator. Not created here.
std::string userDataFolderPath();

}  // namespace sonorix
