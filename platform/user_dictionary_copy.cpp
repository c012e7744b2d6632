#include "platform/user_dictionary_copy.h"

#include "platform/database_name.h"
#include "platform/program_files.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace sonorix {

namespace fs = std::filesystem;

namespace {

bool isWritable(const fs::path& file)
{
#ifdef _WIN32
    return ::_waccess(file.c_str(), 2) == 0;
#else
    return ::access(file.c_str(), W_OK) == 0;
#endif
}

int processId()
{
#ifdef _WIN32
    return ::_getpid();
#else
    return static_cast<int>(::getpid());
#endif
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
    stamp << fullPath(original).string() << '\n'
          << size << '\n'
          << time.time_since_epoch().count() << '\n';
    return stamp.str();
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeAll(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

fs::path stampPath(const fs::path& copy)
{
    return fs::path(copy.string() + ".source");
}

// Copies `original` to `copy` by way of a temporary file beside it, and
// records where it came from. False, with nothing half-made left, when any
// step fails.
bool makeCopy(const fs::path& original, const fs::path& copy, const std::string& stamp)
{
    std::error_code error;
    fs::create_directories(copy.parent_path(), error);
    const fs::path partial = copy.string() + ".partial-" + std::to_string(processId());
    const fs::path stampFile = stampPath(copy);
    const fs::path stampPartial = stampFile.string() + ".partial-" + std::to_string(processId());
    const auto discard = [&] {
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove(stampPartial, ignored);
        return false;
    };
    if (error || !fs::copy_file(original, partial, fs::copy_options::overwrite_existing, error) || error)
        return discard();
    // The original may be read-only; the copy is the user's to write.
    fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    error);
    if (error || !writeAll(stampPartial, stamp))
        return discard();
    // The stamp goes last: a copy without a matching stamp is made again.
    fs::remove(stampFile, error);
    fs::rename(partial, copy, error);
    if (error)
        return discard();
    fs::rename(stampPartial, stampFile, error);
    if (error)
        return discard();
    return true;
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
    const std::string stamp = sourceStamp(databaseName);
    if (fs::is_regular_file(copy, error) && readAll(stampPath(copy)) == stamp && isWritable(copy))
        return copy.string();
    return makeCopy(databaseName, copy, stamp) ? copy.string() : databaseName;
}

}  // namespace sonorix
