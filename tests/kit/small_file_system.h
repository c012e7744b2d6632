#pragma once

// A small file system of its own for a test: a tmpfs of a few megabytes
// mounted on a new folder, unmounted again with the object. Filling it
// leaves the program a full disk to meet. Mounting needs root; where the
// kernel refuses it, available() is false and reason() says why, so the
// test can skip with that message.

#include <cstdint>
#include <filesystem>
#include <string>

namespace sonorix::testing {

class SmallFileSystem {
public:
    // Mounts a tmpfs of `bytes` at `folder` (made here, mode 0755).
    SmallFileSystem(const std::filesystem::path& folder, std::uintmax_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool available() const { return m_mounted; }
    const std::string& reason() const { return m_reason; }
    const std::filesystem::path& path() const { return m_folder; }

    // Writes a filler file until fewer than `leftBytes` remain free.
    void fill(std::uintmax_t leftBytes = 0) const;
    // Free bytes right now.
    std::uintmax_t freeBytes() const;

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
    std::string m_reason;
};

}  // namespace sonorix::testing

// Skips the test, saying why, when `fs` could not be mounted.
#define SONORIX_REQUIRE_MOUNTED(fs)                                                                          \
    do {                                                                                                     \
        if (!(fs).available())                                                                               \
            GTEST_SKIP() << "no small file system for this test: " << (fs).reason();                         \
    } while (false)
