#include "lookup/scratch_table.h"

#include "lookup/database.h"

#include <chrono>
#include <thread>

namespace sonorix {

namespace {

// What this connection finds under the name `TimeRhymes`.
enum class ScratchTable {
    Unknown,  // the check itself failed: the database cannot be opened, or
              // another copy is changing the system tables just now
    Missing,
    Temporary,  // our temporary table, possibly in use by another running copy
    Ordinary,   // an ordinary table, or a temporary one whose rows outlive
                // the transaction, left by an older program
};

// Relation type of a global temporary table whose rows go at commit.
constexpr int kTemporaryDeleteRows = 5;

// Runs a statement whose failure is expected now and then (the table may
// be missing, or in use by another copy of the program) and of no concern.
void runIgnoringFailure(Statement& statement, std::vector<std::string> lines)
{
    try {
        statement.close();
        statement.setStatement(std::move(lines));
        statement.run();
    } catch (const std::exception&) {
    }
}

ScratchTable findScratchTable(Statement& statement)
{
    try {
        statement.close();
        statement.setStatement(
            {"SELECT RDB$RELATION_TYPE FROM RDB$RELATIONS", "WHERE RDB$RELATION_NAME = 'TIMERHYMES'"});
        statement.query();
        ScratchTable found = ScratchTable::Missing;
        if (!statement.atEnd())
            found = statement.readInteger("RDB$RELATION_TYPE") == kTemporaryDeleteRows
                        ? ScratchTable::Temporary
                        : ScratchTable::Ordinary;
        statement.close();
        return found;
    } catch (const std::exception&) {
        statement.close();
        return ScratchTable::Unknown;
    }
}

// The engine carries out CREATE and DROP TABLE when the transaction
// commits, so a drop that cannot be done (the table is in use) or a
// creation that another copy starting at the same moment got in first
// fails the commit and leaves the transaction active. That is the
// statement's failure, ignored like any other: roll it back. A commit
// without any active transaction still fails for the caller.
void commitIgnoringTableChangeFailure(Transaction& IBTransaction)
{
    try {
        IBTransaction.commit();
    } catch (const std::exception&) {
        if (!IBTransaction.isActive())
            throw;
        IBTransaction.rollback();
    }
}

// Removes what `DropScratchTable` may remove and commits.
void dropFound(ScratchTable found, Statement& IBTimeTable, Transaction& IBTransaction)
{
    switch (found) {
    case ScratchTable::Temporary:
        // Other copies of the program may be using it: keep it. This
        // connection's rows go with the commit (a new connection has none),
        // so nothing needs deleting, and a call that searched nothing never
        // touches the table.
        IBTransaction.commit();
        return;
    case ScratchTable::Missing:
    case ScratchTable::Unknown:
        // A table this connection could not see may be one another copy
        // has just made: leave it be.
        IBTransaction.commit();
        return;
    case ScratchTable::Ordinary:
        IBTransaction.forgetPreparedStatements();
        runIgnoringFailure(IBTimeTable, {"DROP TABLE TimeRhymes"});
        commitIgnoringTableChangeFailure(IBTransaction);
        return;
    }
}

}  // namespace

void DropScratchTable(Statement& IBTimeTable, Transaction& IBTransaction)
{
    dropFound(findScratchTable(IBTimeTable), IBTimeTable, IBTransaction);
}

bool CreateScratchTable(Statement& IBTimeTable, Transaction& IBTransaction)
{
    // Copies of the program that start at the same moment on a dictionary
    // without the table all try to make it. The engine may then refuse or
    // time out the creation of all but one of them, so a copy whose own
    // creation came to nothing looks again and tries again, up to five
    // times in all.
    constexpr int kCreations = 5;
    for (int creations = 0;; ++creations) {
        const ScratchTable found = findScratchTable(IBTimeTable);
        dropFound(found, IBTimeTable, IBTransaction);
        if (found == ScratchTable::Temporary)
            return true;
        if (creations > 0 && (found == ScratchTable::Ordinary || creations == kCreations))
            return false;
        if (creations > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * creations));
        IBTransaction.forgetPreparedStatements();
        runIgnoringFailure(IBTimeTable,
                           {"CREATE GLOBAL TEMPORARY TABLE TimeRhymes (", "Word VARCHAR(100),",
                            "SyllableCount SMALLINT,", "Frequency INTEGER)", "ON COMMIT DELETE ROWS"});
        commitIgnoringTableChangeFailure(IBTransaction);
    }
}

}  // namespace sonorix
