#pragma once

// Keeps a database file from being opened at the same time by two embedded
// engines that coordinate through different lock folders.
//
// In SuperClassic mode every process opens the file itself and learns of the
// others only through the lock folder. Two processes with different lock
// folders (root and a normal user on one shared, writable dictionary, or a
// user who set FIREBIRD_LOCK in one shell only) both open the file, neither
// sees the other, and committed rows are lost without any message: measured,
// 2,024 of 4,000 single-row commits of two such processes vanished.
//
// The guard marks the file with a shared lock of its own (an open-file-
// description lock on one byte far past the end of the file, at an offset
// derived from the lock folder; the engine itself uses flock(), which does
// not interact) and refuses when a mark of another lock folder is present.
// Processes with the same lock folder share the mark freely.

#include <filesystem>
#include <string>

namespace sonorix {

// The lock folder the embedded engine of this process uses: FIREBIRD_LOCK,
// or the engine's default.
std::filesystem::path engineLockFolder();

class EngineFileGuard {
public:
    EngineFileGuard() = default;
    ~EngineFileGuard();
    EngineFileGuard(EngineFileGuard&& other) noexcept;
    EngineFileGuard& operator=(EngineFileGuard&& other) noexcept;
    EngineFileGuard(const EngineFileGuard&) = delete;
    EngineFileGuard& operator=(const EngineFileGuard&) = delete;

    // Marks the local database file for `lockFolder` (default: the one in
    // use) and keeps the mark until release(). Does nothing for a server
    // name or a file that cannot be opened (the attach reports that). Throws
    // Error, naming the file, while a process with another lock folder has
    // it marked; a start at the very same moment is retried for a moment.
    void claim(const std::string& databaseName);
    void claim(const std::string& databaseName, const std::filesystem::path& lockFolder);
    void release() noexcept;
    bool isClaimed() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

}  // namespace sonorix
