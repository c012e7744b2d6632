#include "tests/server/search_client.h"

#include "lookup/maker.h"
#include "lookup/scratch_table.h"

#include <fstream>
#include <sstream>

namespace sonorix::testing {

SearchClient::SearchClient(std::string databaseName, std::string userName, std::string password,
                           std::filesystem::path pageFile)
    : m_collator(makeUserLocaleCollator())
{
    m_dictionary.Db.setDatabaseName(std::move(databaseName));
    m_dictionary.Db.setUserName(std::move(userName));
    m_dictionary.Db.setPassword(std::move(password));
    m_settings.resultPagePath = pageFile.string();
    m_settings.styleSheetName = "SonorixFREE.css";
    m_settings.makerAddress = kDefaultMakerAddress;
    m_settings.highlightCommonWords = true;
}

SearchClient::~SearchClient()
{
    try {
        if (m_dictionary.Db.isOpen())
            DropScratchTable(m_dictionary.IBTimeTable, m_dictionary.IBTransaction);
    } catch (const std::exception&) {
    }
    m_dictionary.Db.close();
    std::error_code ignored;
    std::filesystem::remove(m_settings.resultPagePath, ignored);
}

void SearchClient::open()
{
    m_dictionary.Db.open();
    CreateScratchTable(m_dictionary.IBTimeTable, m_dictionary.IBTransaction);
}

SearchedPage SearchClient::search(const std::string& word)
{
    const SearchOutcome outcome = runRhymeSearch(m_dictionary.qryRhymes, word, m_settings, *m_collator);
    SearchedPage page;
    page.written = outcome.pageWritten;
    page.rowCount = outcome.rowCount;
    if (page.written) {
        std::ifstream in(m_settings.resultPagePath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        page.bytes = bytes.str();
    }
    return page;
}

}  // namespace sonorix::testing
