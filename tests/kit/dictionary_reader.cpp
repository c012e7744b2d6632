/*
 * Runs queries on a dictionary file over one connection and one transaction that last as long as
 * the object. Both query methods share the one statement and take the same path: close it, set
 * text and values, run, read, close. The destructor goes in reverse order of dependence:
 * statement, transaction, connection.
 */
#include "tests/kit/dictionary_reader.h"

#include "engine/engine_environment.h"

namespace sonorix::testing {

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
    m_statement.close();
    // Rolled back, so nothing done through this transaction is kept.
    m_transaction.rollback();
    m_database.close();
}

std::vector<std::vector<std::string>> DictionaryReader::rows(const std::string& sql,
                                                             const std::vector<std::string>& columns,
                                                             std::vector<std::string> values)
{
    // Closes what an earlier call may have left open by throwing midway.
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
    // The query must name its column N, as in "SELECT COUNT(*) AS N". Without a row the result is
    // -1.
    const int value = m_statement.atEnd() ? -1 : m_statement.readInteger("N");
    m_statement.close();
    return value;
}

}  // namespace sonorix::testing
