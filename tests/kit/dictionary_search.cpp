/*
 * Takes a DictionarySession through one search in a fixed order (environment, login, open, search,
 * release), then reads the page back from disk so that a test gets its bytes beside the outcome.
 */
#include "tests/kit/dictionary_search.h"

#include "engine/engine_environment.h"
#include "lookup/dictionary_session.h"
#include "lookup/error.h"
#include "lookup/maker.h"
#include "platform/program_files.h"
#include "tests/kit/files.h"

namespace sonorix::testing {

PageResult searchDictionary(const std::string& dictionary, const std::string& word,
                            const std::string& pagePath)
{
    prepareEngineEnvironment();
    DictionarySession session;
    session.setLogin(kDefaultDatabaseUser, {});
    session.open(dictionary);
    const PageSettings settings{pagePath, kStyleSheetFileName, kDefaultMakerAddress, true};
    const SearchOutcome outcome = session.search(word, settings);
    session.release();
    // A page that cannot be read gives an empty string here, not an exception.
    return {outcome.rowCount, outcome.pageShown, readFile(pagePath)};
}

std::filesystem::path builtDictionary()
{
    return std::filesystem::path(SONORIX_PROGRAM_DIR) / kDictionaryFolderName / kDictionaryFileName;
}

}  // namespace sonorix::testing
