#pragma once

// One search on a dictionary file as the program makes it (open, scratch
// table, the rhyme search, the page read back), and the dictionary the
// build made.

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

// The dictionary the build made, in the program folder.
std::filesystem::path builtDictionary();

}  // namespace sonorix::testing
