/*
 * Reads query results back from a database file and gives tests temporary folders and files. One
 * connection, transaction and statement serve every query of a reader, so each call closes the
 * statement before returning and results are copied out first.
 */
#include "tests/data/dictionary_query.h"

#include "engine/engine_environment.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace sonorix::test {

DictionaryReader::DictionaryReader(const std::filesystem::path& file)
    : m_transaction(m_database), m_statement(m_database, m_transaction)
{
    prepareEngineEnvironment();
    m_database.setDatabaseName(file.string());
    m_database.setUserName("SYSDBA");
    m_database.open();
}

DictionaryReader::~DictionaryReader()
{
    // Closed in reverse order of dependence: statement, transaction, then connection; the rollback
    // discards anything a query changed.
    m_statement.close();
    m_transaction.rollback();
    m_database.close();
}

std::vector<std::vector<std::string>> DictionaryReader::rows(const std::string& sql,
                                                             const std::vector<std::string>& columns,
                                                             std::vector<std::string> values)
{
    // An exception during an earlier query skips its final close, so the statement is closed here
    // too.
    m_statement.close();
    m_statement.setStatement({sql}, std::move(values));
    m_statement.query();
    std::vector<std::vector<std::string>> result;
    for (; !m_statement.atEnd(); m_statement.next()) {
        std::vector<std::string> row;
        for (const std::string& column : columns)
            row.push_back(m_statement.readText(column));
        result.push_back(std::move(row));
    }
    m_statement.close();
    return result;
}

int DictionaryReader::number(const std::string& sql, std::vector<std::string> values)
{
    m_statement.close();
    m_statement.setStatement({sql}, std::move(values));
    m_statement.query();
    // No row gives -1, which a caller can't tell from a stored -1.
    const int value = m_statement.atEnd() ? -1 : m_statement.readInteger("N");
    m_statement.close();
    return value;
}

ScratchFolder::ScratchFolder()
{
    // Process id plus counter keeps folders apart: process 4711 gets names ending 4711-0, then
    // 4711-1.
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path()
             / ("sonorix-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids recur, so a killed run may have left this folder behind.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void writeFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A failed open also sets the stream's fail state, so this catches it too.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace sonorix::test
