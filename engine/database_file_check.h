#pragma once

// A look at a local database file before the engine attaches to it.
//
// The engine opens a database file that was cut short (a copy that stopped
// part way, a full disk) as if it were whole, and then writes to it: its
// own bookkeeping at the attach and, at the first page it finds missing,
// new pages far past the cut, so the damaged file grows and is changed
// further. The page inventory in the file says how many pages the database
// has; a file shorter than that is refused before any attach, so it stays
// exactly as it was.

#include <cstdint>
#include <optional>
#include <string>

namespace sonorix {

struct DatabaseFileSize {
    std::uint64_t pagesInFile = 0;
    std::uint64_t pagesInUse = 0;  // by the database's own page inventory
};

// The sizes when `path` is a Firebird database file (on-disk structure 12)
// that can be read; none when it is not one, or cannot be read: the engine
// judges those itself.
std::optional<DatabaseFileSize> readDatabaseFileSize(const std::string& path);

// Throws sonorix::Error, naming the file, unless `path` is a regular file
// (links followed): a FIFO would block the engine's open for good, and a
// link that leads back to itself crashes it. Looked at without opening the
// file, so nothing blocks. A missing file passes: the engine reports it.
void checkDatabaseFileKind(const std::string& path);

// Throws sonorix::Error, naming the file, when the file is shorter than
// the database it holds. Does nothing for any other file.
void checkDatabaseFileIsWhole(const std::string& path);

}  // namespace sonorix
