#include "engine/database_file_check.h"

#include "lookup/error.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace sonorix {

namespace {

// The on-disk structure of Firebird 3 (ODS 12), as far as it is read here.
// Every page starts with a 16-byte header whose first byte is its type.
constexpr unsigned char kHeaderPageType = 1;
constexpr unsigned char kPageInventoryType = 2;
// Header page: page size (16-bit) at 16, ODS version (16-bit) at 18.
constexpr std::size_t kPageSizeOffset = 16;
constexpr std::size_t kOdsVersionOffset = 18;
constexpr unsigned kOdsFirebirdFlag = 0x8000;
constexpr unsigned kOdsMajor = 12;
// Page inventory page: pages used from its range (32-bit) at 24, its
// bitmap of free pages from 28 on.
constexpr std::size_t kInventoryUsedOffset = 24;
constexpr std::size_t kInventoryBitsOffset = 28;
// The first inventory page is page 1; inventory k > 0 is the last page of
// the range of inventory k - 1.
constexpr std::uint64_t kFirstInventoryPage = 1;

std::uint32_t little(const unsigned char* bytes, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

bool validPageSize(std::uint32_t size)
{
    return size == 4096 || size == 8192 || size == 16384 || size == 32768;
}

}  // namespace

std::optional<DatabaseFileSize> readDatabaseFileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto end = static_cast<std::int64_t>(in.tellg());
    in.seekg(0);
    std::array<unsigned char, 32> header{};
    if (end < static_cast<std::int64_t>(header.size())
        || !in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt;
    const std::uint32_t pageSize = little(&header[kPageSizeOffset], 2);
    const std::uint32_t ods = little(&header[kOdsVersionOffset], 2);
    if (header[0] != kHeaderPageType || !validPageSize(pageSize) || ods != (kOdsFirebirdFlag | kOdsMajor))
        return std::nullopt;

    DatabaseFileSize size;
    size.pagesInFile = static_cast<std::uint64_t>(end) / pageSize;
    const std::uint64_t pagesPerInventory = (pageSize - kInventoryBitsOffset) * 8ull;
    std::array<unsigned char, kInventoryBitsOffset> inventory{};
    for (std::uint64_t sequence = 0;; ++sequence) {
        const std::uint64_t page = sequence == 0 ? kFirstInventoryPage : sequence * pagesPerInventory - 1;
        if (page >= size.pagesInFile) {
            // The inventory page itself is past the end: the file lacks at
            // least everything up to it.
            size.pagesInUse = page + 1;
            return size;
        }
        in.seekg(static_cast<std::streamoff>(page * pageSize));
        if (!in.read(reinterpret_cast<char*>(inventory.data()), inventory.size()))
            return std::nullopt;
        if (inventory[0] != kPageInventoryType)
            return std::nullopt;  // not a layout this check knows
        const std::uint32_t used = little(&inventory[kInventoryUsedOffset], 4);
        if (used < pagesPerInventory) {
            size.pagesInUse = sequence * pagesPerInventory + used;
            return size;
        }
    }
}

void checkDatabaseFileKind(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return;
        const std::string cause = errno == ELOOP ? "its symbolic links lead round in a loop"
                                                 : std::strerror(errno);
        throw Error("Cannot open the database \"" + path + "\": " + cause);
    }
    const char* kind = S_ISDIR(info.st_mode)                            ? "a folder"
                       : S_ISFIFO(info.st_mode)                         ? "a pipe (FIFO)"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                        : nullptr;
    if (kind != nullptr)
        throw Error("Cannot open the database \"" + path + "\": it is " + kind + ", not a database file");
}

void checkDatabaseFileIsWhole(const std::string& path)
{
    const auto size = readDatabaseFileSize(path);
    if (!size || size->pagesInFile >= size->pagesInUse)
        return;
    throw Error("Cannot open the database \"" + path
                + "\": the file is shorter than the database "
                  "it holds ("
                + std::to_string(size->pagesInFile) + " of " + std::to_string(size->pagesInUse)
                + " pages); it was probably cut short while being copied");
}

}  // namespace sonorix
