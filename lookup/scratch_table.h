#pragma once

// The scratch table `TimeRhymes` (Word, SyllableCount, Frequency) that every
// search empties and refills. It is a global temporary table whose rows
// belong to the transaction that wrote them and go when it commits, so
// several copies of the program on one dictionary never see or lock each
// other's rows, and emptying the table at the next search finds nothing to
// delete.

namespace sonorix {

class Statement;
class Transaction;

// Makes sure `TimeRhymes` exists and is empty for this connection, then
// commits. An ordinary table of that name left by an older program is
// dropped and made anew; a temporary table another running copy may be
// using is kept. Failures of the statements are ignored; a failure of the
// commit passes to the caller. True when the table is now the temporary
// one: it then holds, at any moment, only the rows the current transaction
// inserted, in the order it inserted them. False when an ordinary table is
// left (an older program still had it in use) or none could be made.
bool CreateScratchTable(Statement& IBTimeTable, Transaction& IBTransaction);

// Releases this connection's scratch rows and commits. Failures of the
// statement are ignored; a failure of the commit passes to the caller.
void DropScratchTable(Statement& IBTimeTable, Transaction& IBTransaction);

}  // namespace sonorix
