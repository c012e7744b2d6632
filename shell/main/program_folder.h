#pragma once

#include <string>

namespace sonorix {

// The folder that holds the program file, with a trailing separator, so a
// file name can follow it directly. Needs the application object.
std::string programFolder();

// The full path of the program file.
std::string programFilePath();

}  // namespace sonorix
