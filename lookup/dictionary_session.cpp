/*
 * Drives one database connection through attach, scratch-table set-up, searches and detach. The
 * attach may open a different file from the one named, and prepareScratchTable records how its
 * table is ordered, which search then passes on with the settings. Both release and abandon clear
 * that state before they let the connection go.
 */
#include "lookup/dictionary_session.h"

#include "lookup/collation.h"
#include "lookup/scratch_table.h"
#include "platform/database_name.h"
#include "platform/user_dictionary_copy.h"

namespace sonorix {

DictionarySession::DictionarySession() : m_collator(makeUserLocaleCollator())
{}

DictionarySession::~DictionarySession()
{
    if (!isOpen())
        return;
    try {
        release();
    } catch (...) {
        // Nothing is left to report it to; the detach has happened.
    }
}

void DictionarySession::setLogin(std::string userName, std::string password)
{
    m_connection.Db.setUserName(std::move(userName));
    m_connection.Db.setPassword(std::move(password));
}

void DictionarySession::attach(const std::string& databaseName, const std::filesystem::path& dataFolder)
{
    Database& db = m_connection.Db;
    m_openedFile.clear();
    std::string opened;
    try {
        opened = dictionaryToOpen(databaseName, dataFolder);
        db.setDatabaseName(opened);
        db.open();
    } catch (...) {
        // The name was switched to the file being opened, so the caller's is put back before the
        // error passes on; m_openedFile stays empty.
        db.setDatabaseName(databaseName);
        throw;
    }
    db.setDatabaseName(databaseName);
    if (!isServerDatabaseName(opened))
        m_openedFile = opened;
}

void DictionarySession::prepareScratchTable()
{
    // Cleared first, so that a throw from CreateScratchTable cannot leave the flag of an earlier
    // table standing.
    m_scratchInCopyOrder = false;
    m_scratchInCopyOrder = CreateScratchTable(m_connection.IBTimeTable, m_connection.IBTransaction);
}

void DictionarySession::open(const std::string& databaseName, const std::filesystem::path& dataFolder)
{
    attach(databaseName, dataFolder);
    prepareScratchTable();
}

bool DictionarySession::isOpen() const
{
    return m_connection.Db.isOpen();
}

SearchOutcome DictionarySession::search(const std::string& word, const PageSettings& settings,
                                        const std::function<void()>& pump, RhymeListing* listing)
{
    return runRhymeSearch(m_connection.qryRhymes, word, withScratchOrder(settings), *m_collator, pump,
                          listing);
}

PageSettings DictionarySession::withScratchOrder(PageSettings settings) const
{
    // Overwrites whatever the caller put there, as the flag describes this connection's table.
    settings.scratchInCopyOrder = m_scratchInCopyOrder;
    return settings;
}

void DictionarySession::release()
{
    m_openedFile.clear();
    m_scratchInCopyOrder = false;
    // The destructor runs after DropScratchTable, whether that returns or throws, so the
    // connection is still there while the drop runs.
    struct Detach {
        Database& db;
        ~Detach() { db.close(); }
    } detach{m_connection.Db};
    DropScratchTable(m_connection.IBTimeTable, m_connection.IBTransaction);
}

void DictionarySession::abandon() noexcept
{
    m_openedFile.clear();
    m_scratchInCopyOrder = false;
    m_connection.Db.abandon();
}

}  // namespace sonorix
