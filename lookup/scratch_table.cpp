#include "scratch_table.h"

#include "database.h"

namespace sonorix {

namespace {

// Relation type of a global temporary table whose rows last until the
// connection ends.
constexpr int kTemporaryPreserveRows = 4;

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

// True when `TimeRhymes` already exists as a temporary table. Another
// running copy of the program may be using it; it must not be dropped.
bool scratchTableIsTemporary(Statement& statement)
{
    try {
        statement.close();
        statement.setStatement({"SELECT RDB$RELATION_TYPE FROM RDB$RELATIONS",
                                "WHERE RDB$RELATION_NAME = 'TIMERHYMES'"});
        statement.query();
        const bool temporary =
            !statement.atEnd() && statement.readInteger("RDB$RELATION_TYPE") == kTemporaryPreserveRows;
        statement.close();
        return temporary;
    } catch (const std::exception&) {
        statement.close();
        return false;
    }
}

// The engine carries out a DROP TABLE when the transaction commits, so a
// drop that cannot be done (the table is in use) fails the commit and
// leaves the transaction active. That is the drop's failure, ignored like
// any other: roll the drop back. A commit without any active transaction
// still fails for the caller.
void commitDroppingQuietly(Transaction& IBTransaction)
{
    try {
        IBTransaction.commit();
    } catch (const std::exception&) {
        if (!IBTransaction.isActive())
            throw;
        IBTransaction.rollback();
    }
}

}  // namespace

void DropScratchTable(Statement& IBTimeTable, Transaction& IBTransaction)
{
    if (scratchTableIsTemporary(IBTimeTable)) {
        runIgnoringFailure(IBTimeTable, {"DELETE FROM TimeRhymes"});
        IBTransaction.commit();
        return;
    }
    runIgnoringFailure(IBTimeTable, {"DROP TABLE TimeRhymes"});
    commitDroppingQuietly(IBTransaction);
}

void CreateScratchTable(Statement& IBTimeTable, Transaction& IBTransaction)
{
    const bool keep = scratchTableIsTemporary(IBTimeTable);
    DropScratchTable(IBTimeTable, IBTransaction);
    if (keep)
        return;
    runIgnoringFailure(IBTimeTable, {"CREATE GLOBAL TEMPORARY TABLE TimeRhymes (",
                                     "Word VARCHAR(100),",
                                     "SyllableCount SMALLINT,",
                                     "Frequency INTEGER)",
                                     "ON COMMIT PRESERVE ROWS"});
    IBTransaction.commit();
}

}  // namespace sonorix
