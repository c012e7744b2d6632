#pragma once

// Reading a dictionary file back in a test: rows of a query as text.

#include "lookup/database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sonorix::testing {

// An open connection to a dictionary file, for reading it back.
class DictionaryReader {
public:
    explicit DictionaryReader(const std::filesystem::path& file);
    ~DictionaryReader();

    // Every row of a query as text, columns in the order given.
    std::vector<std::vector<std::string>> rows(const std::string& sql,
                                               const std::vector<std::string>& columns,
                                               std::vector<std::string> values = {});
    // The integer in column N of the first row of a query.
    int number(const std::string& sql, std::vector<std::string> values = {});

private:
    Database m_database;
    Transaction m_transaction;
    Statement m_statement;
};

}  // namespace sonorix::testing
