#pragma once

// The engine's mapped files in the lock folder, kept with their disk blocks
// from one process to the next.
//
// The engine makes its lock table and its monitor file (1 MB each) at the
// first attach to a database and removes them at the last detach, so every
// companion call makes and removes both. Once they have their blocks
// (reserveEngineFiles: a page the engine touches later must never meet a
// full disk), removing them makes the file system release those blocks: on
// an ext4 disk about 0.3 ms a file when the disk is quiet, 1.5-4 ms while
// other programs write to it, the whole call waiting for it.
//
// So each of those files gets a second name in the lock folder,
// "kept-<name>", which holds the file and its blocks when the engine removes
// its name. The next process, before its first attach, puts a kept file
// back under its name when no process has it open and the name is free;
// the engine then finds a file nobody uses and starts it afresh, as it does
// one left by a killed process. That step holds the engine's own start-up
// lock (its file "fb_init"), under which every engine opens these names.

#include <filesystem>
#include <optional>
#include <string>

namespace sonorix {

// The second name of an engine file: "kept-fb_lock_..." for "fb_lock_...".
std::filesystem::path keptName(const std::filesystem::path& engineFile);

// The end of the names of the engine's files for `databaseFile`
// ("fb_lock_<id>"); none when the file cannot be looked at.
std::optional<std::string> engineFileId(const std::filesystem::path& databaseFile);

// After the first attach: the blocks for the whole mapped size of each
// engine file in `lockFolder` of the database `fileId` and of those every
// database shares, so that a page the engine touches later never meets a
// full disk. Other databases' files are left to the processes using them.
void reserveEngineFileBlocks(const std::filesystem::path& lockFolder, const std::string& fileId);

// After the first attach, once the files have their blocks: a second name
// for each engine file in `lockFolder` of the database `fileId` or of
// every database, that has blocks, replacing a kept file of that name
// that is another file.
void keepEngineFiles(const std::filesystem::path& lockFolder, const std::string& fileId);

// Before the first attach to the database `fileId`: each of its kept files
// in `lockFolder`, and those of every database, goes back under its own
// name when no process has it open and the name is free. A kept file of
// another database that no process has used for 30 days is removed; so is
// a temporary name a process that ended left behind. Does nothing when the
// start-up lock is not had within 100 ms (a stopped process may hold it).
void reuseKeptEngineFiles(const std::filesystem::path& lockFolder, const std::string& fileId);

}  // namespace sonorix
