#pragma once

// One search on a dictionary file as the program makes it: open, scratch
// table, the rhyme search, the page read back; and a file's bytes, to show
// that a damaged dictionary was left exactly as it was.

#include <filesystem>
#include <string>

namespace sonorix::testing {

struct PageResult {
    int rowCount = 0;
    bool pageShown = false;
    std::string page;  // the page file's bytes after the search
};

// Opens `dictionary`, prepares the scratch table, searches `word` and
// writes the page to `pagePath`. Throws sonorix::Error as the program meets it.
PageResult searchDictionary(const std::string& dictionary, const std::string& word,
                            const std::string& pagePath);

std::string fileBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// The dictionary the build made, in the program folder.
std::filesystem::path builtDictionary();

}  // namespace sonorix::testing
