#pragma once

// Where the running program file is. Plain C++, so the desktop program and
// the command-line companion find their files the same way.

#include <string>

namespace sonorix {

// The full path of the running program file, links resolved.
std::string programFilePath();

// The folder that holds the program file, with a trailing separator, so a
// file name can follow it directly.
std::string programFolder();

// programFolder() + "Bd/SonorixFREE.fdb": the dictionary the program ships.
std::string defaultDictionaryPath();

}  // namespace sonorix
