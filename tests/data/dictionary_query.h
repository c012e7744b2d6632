#pragma once

// Test helpers: reading a built dictionary back, and scratch folders.

#include "lookup/database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sonorix::test {

// An open connection to a dictionary file, for reading it back.
class DictionaryReader {
public:
    explicit DictionaryReader(const std::filesystem::path& file);
    ~DictionaryReader();

    // Every row of a query as text, columns in the order given.
    std::vector<std::vector<std::string>> rows(const std::string& sql, const std::vector<std::string>& columns,
                                               std::vector<std::string> values = {});
    // The integer in column N of the first row of a query.
    int number(const std::string& sql, std::vector<std::string> values = {});

private:
    Database m_database;
    Transaction m_transaction;
    Statement m_statement;
};

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Writes `text` to `file` as it is.
void writeFile(const std::filesystem::path& file, const std::string& text);

}  // namespace sonorix::test
