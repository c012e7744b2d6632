#pragma once

// Small real dictionary files for tests: a fresh Firebird database with the
// dictionary's own schema (the tables and indexes the builder in data/
// makes) and the rows a test gives, NULLs included.

#include <optional>
#include <string>
#include <vector>

namespace sonorix::testing {

struct RhymeRow {
    std::string word;
    std::optional<std::string> reversePhonemes;
    std::optional<int> syllableCount;
    std::optional<int> frequency;
    std::optional<std::string> wordl = std::nullopt;  // defaults to the lower-case word
};

struct IdiomRow {
    std::string idiom;
    std::string rhymesWith;
};

// Creates the database file at `path` with the tables, the rows and then
// the indexes, and closes it again. Prepares the engine environment first.
void createFixtureDatabase(const std::string& path, const std::vector<RhymeRow>& rhymes,
                           const std::vector<IdiomRow>& idioms);

}  // namespace sonorix::testing
