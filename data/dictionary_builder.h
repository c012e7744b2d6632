#pragma once

// Builds the dictionary database file from a source folder (see
// dictionary_sources.h for its three files).

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace sonorix {

struct BuildSummary {
    std::size_t rhymeRows = 0;
    std::size_t idiomRows = 0;
    std::size_t derivedWords = 0;           // listed words pronounced by word formation
    std::size_t guessedWords = 0;           // ... by the letter-to-sound engine
    std::vector<std::string> unpronounced;  // listed words left out: neither could
};

// Reads and checks every source line before touching the database, writes
// the database under a scratch name beside `output` and renames it into
// place at the end, so `output` is either the complete new dictionary or
// whatever it was before. Creates `output`'s folder when it is missing.
// Throws Error: for bad input the message names the file and the line.
BuildSummary buildDictionary(const std::filesystem::path& sourceFolder, const std::filesystem::path& output);

// The scratch name buildDictionary() writes to before the rename.
std::filesystem::path partialDictionaryPath(const std::filesystem::path& output);

}  // namespace sonorix
