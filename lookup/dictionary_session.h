#pragma once

// One user's open dictionary, from the open to the release: the user's own
// copy of a dictionary the user cannot write, the login, the attach, the
// scratch table, the searches, and at the end the release of the scratch
// rows and the detach. The desktop window, the command-line companion, the
// benchmarks and the tests all go through it, so they open a dictionary the
// same way.

#include "lookup/dictionary_connection.h"
#include "lookup/rhyme_search.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sonorix {

class TextCollator;

class DictionarySession {
public:
    // The idioms are ordered by the user's locale.
    DictionarySession();
    // Releases an open session; failures are ignored (the server may be gone).
    ~DictionarySession();
    // The connection's parts keep references to each other.
    DictionarySession(const DictionarySession&) = delete;
    DictionarySession& operator=(const DictionarySession&) = delete;

    // The login used by the next attach.
    void setLogin(std::string userName, std::string password);

    // The copy, the login and the attach: a dictionary file this user cannot
    // write is opened through the user's own copy in `dataFolder` (none when
    // it is empty). The connection keeps the name given, also when the
    // attach fails. Throws Error, with the engine's message.
    void attach(const std::string& databaseName, const std::filesystem::path& dataFolder = {});
    // Makes the scratch table ready for this connection (CreateScratchTable).
    void prepareScratchTable();
    // attach, then prepareScratchTable.
    void open(const std::string& databaseName, const std::filesystem::path& dataFolder = {});
    bool isOpen() const;
    // The local file the engine has open for this session: the dictionary
    // or the user's copy of it. Empty when none is open or a server has it.
    const std::filesystem::path& openedFile() const { return m_openedFile; }

    // One search with the whole lookup (runRhymeSearch through `qryRhymes`).
    SearchOutcome search(const std::string& word, const PageSettings& settings,
                         const std::function<void()>& pump = {}, RhymeListing* listing = nullptr);

    // Releases this connection's scratch rows (DropScratchTable), then
    // detaches. A failed commit passes on as Error (also the one of a
    // connection that never opened: "Transaction is not active."); the
    // detach happens whatever the commit did.
    void release();
    // Lets go of the connection without the engine (Database::abandon):
    // the program must then end without the engine's shutdown.
    void abandon() noexcept;

    // The connection, its one transaction and the two statement objects.
    DictionaryConnection& connection() { return m_connection; }
    Database& database() { return m_connection.Db; }
    const TextCollator& collator() const { return *m_collator; }
    // `settings` for a search on this connection's scratch table, for the
    // searches that run through `qryRhymes` directly (scratchInCopyOrder
    // set when the table holds only each search's rows).
    PageSettings withScratchOrder(PageSettings settings) const;

private:
    DictionaryConnection m_connection;
    std::filesystem::path m_openedFile;
    bool m_scratchInCopyOrder = false;
    std::unique_ptr<TextCollator> m_collator;
};

}  // namespace sonorix
