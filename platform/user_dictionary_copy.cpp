#include "platform/user_dictionary_copy.h"

#include "lookup/error.h"
#include "platform/database_name.h"
#include "platform/own_file_read.h"
#include "platform/program_files.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

// Whether the engine can open `file` for writing. Root passes every access
// check, but the engine still refuses a file without any write bit.
bool isWritable(const fs::path& file)
{
    if (::access(file.c_str(), W_OK) != 0)
        return false;
    struct stat info {};
    return ::geteuid() != 0 || (::stat(file.c_str(), &info) == 0 && (info.st_mode & 0222) != 0);
}

std::string hexTag(const std::string& text)
{
    // FNV-1a, 32 bits: short, and stable from run to run.
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", hash);
    return buffer;
}

fs::path fullPath(const fs::path& file)
{
    std::error_code error;
    fs::path full = fs::canonical(file, error);
    return error ? fs::absolute(file, error) : full;
}

// What the copy was made from: the original's path, size and time.
std::string sourceStamp(const fs::path& original)
{
    std::error_code error;
    const auto size = fs::file_size(original, error);
    const auto time = fs::last_write_time(original, error);
    std::ostringstream stamp;
    stamp << fullPath(original).string() << '\n' << size << '\n' << time.time_since_epoch().count() << '\n';
    return stamp.str();
}

std::string readStamp(const fs::path& file)
{
    try {
        const auto stamp = readOwnFile(file, 64 * 1024, ::geteuid());
        return stamp ? stamp->bytes : std::string();
    } catch (const Error&) {
        return {};
    }
}

fs::path stampPath(const fs::path& copy)
{
    return fs::path(copy.string() + ".source");
}

// Copies `original` to `copy` (keeping its holes) by way of a temporary
// file beside it, and records where it came from. Throws Error naming the
// file and the cause, with nothing half-made left, when any step fails.
void makeCopy(const fs::path& original, const fs::path& copy, const std::string& stamp)
{
    ensurePrivateFolder(copy.parent_path());
    const int source = ::open(original.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
        throw Error("Cannot read file \"" + original.string() + "\": " + std::strerror(errno));
    try {
        // The original may be read-only; the copy is the user's to write.
        FileReplacement replacement(copy, {.mode = 0600, .sync = true});
        replacement.copyFrom(source);
        // The stamp goes last: a copy without a matching stamp is made again.
        std::error_code ignored;
        fs::remove(stampPath(copy), ignored);
        replacement.commit();
    } catch (...) {
        ::close(source);
        throw;
    }
    ::close(source);
    replaceFile(stampPath(copy), stamp, {.mode = 0600});
}

}  // namespace

fs::path dictionaryCopyPath(const fs::path& original, const fs::path& dataFolder)
{
    const fs::path full = fullPath(original);
    return dataFolder / kDictionaryFolderName
           / (full.stem().string() + "-" + hexTag(full.string()) + full.extension().string());
}

std::string dictionaryToOpen(const std::string& databaseName, const fs::path& dataFolder)
{
    std::error_code error;
    if (databaseName.empty() || dataFolder.empty() || isServerDatabaseName(databaseName)
        || !fs::is_regular_file(databaseName, error) || isWritable(databaseName))
        return databaseName;
    const fs::path copy = dictionaryCopyPath(databaseName, dataFolder);
    // Copies that a killed process left half-made.
    removeStaleTemporaries(copy.parent_path());
    const std::string stamp = sourceStamp(databaseName);
    if (fs::is_regular_file(copy, error) && readStamp(stampPath(copy)) == stamp && isWritable(copy))
        return copy.string();
    try {
        makeCopy(databaseName, copy, stamp);
    } catch (const Error& failure) {
        throw Error("Cannot open the database \"" + databaseName
                    + "\": you may not write it, and its private copy could not be made in \""
                    + copy.parent_path().string() + "\" (" + failure.what() + ")");
    }
    return copy.string();
}

}  // namespace sonorix
