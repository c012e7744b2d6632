/*
 * Runs one search through a DictionarySession from login to release and returns the outcome with
 * the page file's bytes, beside small helpers that read and write whole files in binary and locate
 * the built dictionary.
 */
#include "tests/reliability/dictionary_search.h"

#include "engine/engine_environment.h"
#include "lookup/dictionary_session.h"
#include "lookup/error.h"
#include "lookup/maker.h"
#include "platform/program_files.h"

#include <fstream>
#include <iterator>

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
    // The session is released before the page is read, so the bytes returned are what the file
    // holds once the search is over.
    session.release();
    return {outcome.rowCount, outcome.pageShown, fileBytes(pagePath)};
}

std::string fileBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw Error("cannot write " + path.string());
}

std::filesystem::path builtDictionary()
{
    return std::filesystem::path(SONORIX_PROGRAM_DIR) / kDictionaryFolderName / kDictionaryFileName;
}

}  // namespace sonorix::testing
