#include "tests/reliability/dictionary_search.h"

#include "lookup/collation.h"
#include "lookup/dictionary_connection.h"
#include "lookup/maker.h"
#include "engine/engine_environment.h"
#include "lookup/error.h"
#include "lookup/rhyme_search.h"
#include "lookup/scratch_table.h"

#include <fstream>
#include <iterator>

namespace sonorix::testing {

PageResult searchDictionary(const std::string& dictionary, const std::string& word,
                            const std::string& pagePath)
{
    prepareEngineEnvironment();
    DictionaryConnection connection;
    connection.Db.setDatabaseName(dictionary);
    connection.Db.setUserName(kDefaultDatabaseUser);
    connection.Db.open();
    CreateScratchTable(connection.IBTimeTable, connection.IBTransaction);
    const auto collator = makeUserLocaleCollator();
    const PageSettings settings{pagePath, "SonorixFREE.css", kDefaultMakerAddress, true};
    const SearchOutcome outcome = runRhymeSearch(connection.qryRhymes, word, settings, *collator);
    DropScratchTable(connection.IBTimeTable, connection.IBTransaction);
    return {outcome.rowCount, outcome.pageShown, fileBytes(pagePath)};
}

std::string fileBytes(const std::filesystem::path& path)
{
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
    return std::filesystem::path(SONORIX_PROGRAM_DIR) / "Bd" / "SonorixFREE.fdb";
}

}  // namespace sonorix::testing
