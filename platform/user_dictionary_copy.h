#pragma once

// The user's own copy of a dictionary that the user cannot write.
//
// The engine opens a dictionary for reading and writing, even to search
// it: the scratch table lives in it. A dictionary installed for every user
// (root's file in a system folder, or one on a read-only medium) cannot be
// opened so by a normal user. Such a dictionary is copied once into the
// user's data folder and the copy is opened instead; the original is never
// touched. The copy is made again when the original changes (a new version
// of the program), and is made under a temporary name and renamed, so an
// interrupted copy never passes for a whole one (replace_file.h; a killed
// copy's temporary is removed at the next start). Holes of a sparse original
// stay holes. Plain C++ so the desktop program and the command-line
// companion share one copy.

#include <filesystem>
#include <string>

namespace sonorix {

// The file to hand to the engine for the dictionary `databaseName`: the
// name itself for a server name, a missing file, or a file this user can
// write; otherwise the user's copy in `dataFolder`/Bd, made or refreshed
// as needed. Without a data folder, the name itself, so the open fails with
// the engine's message. Throws sonorix::Error naming the dictionary, the
// copy's folder and the cause when the copy cannot be made (a full disk).
std::string dictionaryToOpen(const std::string& databaseName, const std::filesystem::path& dataFolder);

// Where the copy of `original` lives in `dataFolder`: the original's file
// name with a short tag of its full path, so copies of two dictionaries
// never meet.
std::filesystem::path dictionaryCopyPath(const std::filesystem::path& original,
                                         const std::filesystem::path& dataFolder);

}  // namespace sonorix
