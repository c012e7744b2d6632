/*
 * Wraps one dictionary session and returns each result page by reading back the file the search
 * wrote. The database name reaches the session in open(), so that call comes before the first
 * search().
 */
#include "tests/server/search_client.h"

#include "lookup/maker.h"
#include "platform/program_files.h"
#include "tests/kit/files.h"

namespace sonorix::testing {

SearchClient::SearchClient(std::string databaseName, std::string userName, std::string password,
                           std::filesystem::path pageFile)
    : m_databaseName(std::move(databaseName))
{
    m_dictionary.setLogin(std::move(userName), std::move(password));
    m_settings.resultPagePath = pageFile.string();
    m_settings.styleSheetName = kStyleSheetFileName;
    m_settings.makerAddress = kDefaultMakerAddress;
    m_settings.highlightCommonWords = true;
}

SearchClient::~SearchClient()
{
    // The session releases itself afterwards.
    std::error_code ignored;
    // The error_code overload reports a missing file without throwing, as a destructor must not.
    std::filesystem::remove(m_settings.resultPagePath, ignored);
}

void SearchClient::open()
{
    m_dictionary.open(m_databaseName);
}

SearchedPage SearchClient::search(const std::string& word)
{
    const SearchOutcome outcome = m_dictionary.search(word, m_settings);
    SearchedPage page;
    page.written = outcome.pageWritten;
    page.rowCount = outcome.rowCount;
    // Without a new page the file may still hold an earlier word's, so the bytes stay empty.
    if (page.written)
        page.bytes = readFile(m_settings.resultPagePath);
    return page;
}

}  // namespace sonorix::testing
