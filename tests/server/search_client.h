#pragma once

// One dictionary user for the server tests and the server benchmark: its
// own connection and scratch table, searching words the way the desktop
// program does and handing back the page each search wrote.

#include "lookup/dictionary_session.h"
#include "lookup/rhyme_search.h"

#include <filesystem>
#include <string>

namespace sonorix::testing {

struct SearchedPage {
    bool written = false;  // the word was in the dictionary and the page rewritten
    int rowCount = 0;
    std::string bytes;  // the page file's bytes when written
};

class SearchClient {
public:
    // `pageFile` is this client's own result page file.
    SearchClient(std::string databaseName, std::string userName, std::string password,
                 std::filesystem::path pageFile);
    // Releases the scratch rows and disconnects (failures are ignored: the
    // server may be gone) and removes the page file.
    ~SearchClient();
    SearchClient(const SearchClient&) = delete;
    SearchClient& operator=(const SearchClient&) = delete;

    // Opens the connection and prepares the scratch table, as start-up does.
    void open();
    // One search; throws Error when the lookup fails.
    SearchedPage search(const std::string& word);

private:
    std::string m_databaseName;
    DictionarySession m_dictionary;
    PageSettings m_settings;
};

}  // namespace sonorix::testing
