#pragma once

// A thin RAII layer over the Firebird C client API. Nothing outside
// database.cpp sees the client API's types: handles are kept as opaque
// integers here and converted there.
//
// Objects: a Database (one attachment), its one Transaction, and any number
// of Statement objects that run on both. Every failure raises sonorix::Error
// with the engine's message text.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sonorix {

class Statement;

// Connection to one database file. The name is a local path for the embedded
// engine, or "host:path" / "host/port:path" for a Firebird server. Neither
// copied nor moved: transactions and statements keep a reference to it.
// Closing twice is harmless, and the destructor closes.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setDatabaseName(std::string name);
    const std::string& databaseName() const;

    // Login values; read when the connection opens, never shown or logged.
    void setUserName(std::string userName);
    void setPassword(std::string password);

    // Client character set (the DPB item lc_ctype). Default "WIN1251".
    void setCharacterSet(std::string characterSet);

    // Whether the engine waits for the disk at every page it writes to this
    // file (forced writes) or leaves the writing to the system. Sent with
    // the next open or create; the file keeps the choice from then on.
    // Unset, the file's own choice stands (on for a new file).
    void setForcedWrites(bool on);

    // Attaches with the connection-parameter block and reads the database's
    // SQL dialect. Fails when the file cannot be opened; the message names
    // the database.
    void open();
    bool isOpen() const;
    // Detaches. An active transaction is rolled back first so the detach
    // cannot fail for it; harmless when not open.
    void close() noexcept;
    // Lets go of the connection without the engine, for one whose detach
    // would wait for good (a damaged file; a stopped process that holds
    // the file). connectionsAbandoned() is true from then on.
    void abandon() noexcept;

    // SQL dialect used for every prepare: 3, or the database's own when lower.
    int dialect() const;

    // True once the engine found the open file damaged or changed under
    // the connection (a consistency check, a damaged page). The connection
    // is then not used again: every operation fails at once with a message
    // naming the dictionary, and close() lets go of it without detaching.
    bool isDamaged() const;

    // Seconds a connection to a server may take, the server's first answer
    // included. A server that cannot be reached or does not answer in time
    // is not tried again under the same name by this object.
    static constexpr int connectTimeout() { return 10; }

    // Creates a new database file (dialect 3, default character set
    // `defaultCharacterSet`) and leaves this object attached to it.
    void create(const std::string& defaultCharacterSet = "WIN1251", int pageSize = 8192);

    // Opaque handle for Transaction and Statement.
    std::uintptr_t handle() const;

private:
    friend class Transaction;
    friend class Statement;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// True once a connection was let go of without detaching (abandon(); a
// connection found damaged is let go of so at its close).
// The client library's shutdown at process exit would then wait for that
// connection for good: a program for which this is true ends with
// std::_Exit once its own work is done.
bool connectionsAbandoned() noexcept;

// Shuts the client library down as its exit-time handler would: the
// embedded engine ends its threads and removes its lock and monitor
// files. Call it once every connection is closed, just before the process
// ends; it waits at most `timeout`. True when it finished, or when this
// process opened no database file of this machine (only a server's, or
// none), which leaves the library nothing to shut down.
bool shutDownClientLibrary(std::chrono::milliseconds timeout) noexcept;

// The one transaction of a Database. Inactive until a statement runs; a
// commit ends it. Its parameters are the transaction-parameter block:
// version 3, write, consistency, and a lock wait bounded by lockTimeout().
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const;
    // Starts the transaction if none is active (opening the database first
    // when it is not open).
    void ensureActive();
    // Closes every result still open on the transaction, then commits.
    // Throws Error("Transaction is not active") when none is active.
    void commit();
    // Rolls back if active; never throws.
    void rollback() noexcept;
    // Forgets the transaction and its statements without the engine.
    void abandon() noexcept;

    // Seconds a statement waits for a lock held by another connection
    // before failing with the engine's lock-conflict message.
    static constexpr int lockTimeout() { return 5; }

    // Releases the statements its statement objects keep prepared. A table
    // that a prepared statement uses cannot be dropped, and one made anew
    // needs the statements prepared again.
    void forgetPreparedStatements() noexcept;

    Database& database() const { return m_database; }
    std::uintptr_t handle() const;

private:
    friend class Statement;
    void attach(Statement* statement);
    void detach(Statement* statement);

    Database& m_database;
    std::uintptr_t m_handle = 0;
    std::vector<Statement*> m_statements;
};

// A statement object on a Database and its Transaction: the statement text
// as lines (joined with line breaks when sent) and the text values bound to
// its parameter markers, in order. Values are never written into the text.
class Statement {
public:
    Statement(Database& database, Transaction& transaction);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Sets the statement. The object must be closed (it is closed here if it
    // is not). The texts run lately stay prepared, so setting one of them
    // again costs no new preparation.
    void setStatement(std::vector<std::string> lines, std::vector<std::string> values = {});
    // Replaces the bound values and keeps the prepared statement: lets a
    // bulk loader run one insert many times. The number of values must not
    // change.
    void setValues(std::vector<std::string> values);
    const std::vector<std::string>& lines() const { return m_lines; }
    std::string text() const;

    // Sends a statement that returns no rows. Opens the database first when
    // it is not open, starts the transaction when none is active, and leaves
    // it active.
    void run();
    // Sends a statement that returns rows and puts the cursor on the first.
    void query();

    // Open result: true once the cursor is past the last row (at once for a
    // result without rows).
    bool atEnd() const;
    void next();
    // The column's value in the current row, by name (case-insensitive).
    // A null reads as "" and 0; integers read as decimal text.
    std::string readText(const std::string& column) const;
    std::int32_t readInteger(const std::string& column) const;
    // Fetches every remaining row, returns the number of rows of the result
    // and puts the cursor back on the first row.
    int rowCount();

    bool isOpen() const { return m_open; }
    Transaction& transaction() const { return m_transaction; }
    // Releases the result, if any; does not end the transaction.
    void close() noexcept;
    // Closes and releases every statement kept prepared.
    void forgetPrepared() noexcept;
    // Forgets the result and every prepared statement without the engine.
    void abandon() noexcept;

private:
    struct Impl;
    void prepare();
    void execute(bool wantRows);
    void fetchRow();

    Database& m_database;
    Transaction& m_transaction;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_values;
    bool m_open = false;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace sonorix
