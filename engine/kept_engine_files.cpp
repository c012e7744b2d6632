#include "engine/kept_engine_files.h"

#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeptPrefix = "kept-";
// "<prefix><pid>-<n>": a second name being made by process <pid>.
constexpr const char* kTemporaryPrefix = ".kept-";

// The engine's start-up lock, held for at most `bound`.
bool lockStartUp(const FileDescriptor& startUp, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (::flock(startUp.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

FileDescriptor openStartUpLock(const fs::path& lockFolder)
{
    return FileDescriptor(::open((lockFolder / "fb_init").c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
}

bool isEngineFile(const std::string& name)
{
    return name.starts_with("fb") && name != "fb_init";
}

// The database file an engine file belongs to, as the end of its name:
// "_<32 hex digits>" ("fb_lock_<id>", "fb12_monitor_<id>"); empty for one
// every database shares ("fb12_trace").
std::string fileIdOf(const std::string& name)
{
    constexpr std::size_t kDigits = 32;
    if (name.size() <= kDigits || name[name.size() - kDigits - 1] != '_')
        return {};
    const std::string id = name.substr(name.size() - kDigits);
    return id.find_first_not_of("0123456789abcdef") == std::string::npos ? id : std::string();
}

// Whether the engine file `name` is one the database `fileId` uses: its own
// or one every database shares.
bool isOfDatabase(const std::string& name, const std::string& fileId)
{
    const std::string id = fileIdOf(name);
    return id.empty() || id == fileId;
}

// A kept file no process has put back for this long is one of a database
// not opened any more (a dictionary replaced by an update has a new id),
// and is removed.
constexpr auto kUnusedFor = std::chrono::hours(24 * 30);

bool unusedForLong(const struct stat& info)
{
    const auto changed = std::chrono::system_clock::from_time_t(info.st_ctim.tv_sec);
    return std::chrono::system_clock::now() - changed > kUnusedFor;
}

// A second name left by a process that ended before it could put it in
// place holds a whole file; the process's own names go with it.
void removeIfOrphaned(const fs::path& temporary)
{
    const std::string name = temporary.filename().string();
    const pid_t owner = static_cast<pid_t>(std::atol(name.c_str() + std::string(kTemporaryPrefix).size()));
    if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH)
        ::unlink(temporary.c_str());
}

}  // namespace

fs::path keptName(const fs::path& engineFile)
{
    return engineFile.parent_path() / (kKeptPrefix + engineFile.filename().string());
}

std::optional<std::string> engineFileId(const fs::path& databaseFile)
{
    struct stat info {};
    if (::stat(databaseFile.c_str(), &info) != 0)
        return std::nullopt;
    // The device and the file number, 8 bytes each, lowest byte first, in
    // hexadecimal: how the engine names a database's files on this system.
    std::string id;
    char digits[3];
    for (std::uint64_t value :
         {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)})
        for (int byte = 0; byte < 8; ++byte, value >>= 8) {
            std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(value & 0xff));
            id += digits;
        }
    return id;
}

void reserveEngineFileBlocks(const fs::path& lockFolder, const std::string& fileId)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(lockFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("fb") || !isOfDatabase(name, fileId))
            continue;
        const FileDescriptor file(::open(entry.path().c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (file && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
            ::fallocate(file.get(), 0, 0, info.st_size);  // never an emulation that writes
    }
}

// A link to a file the engine removes meanwhile keeps that file, which is
// what it is for; one made after the removal fails.
void keepEngineFiles(const fs::path& lockFolder, const std::string& fileId)
{
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(lockFolder, error)) {
        const fs::path file = entry.path();
        const std::string name = file.filename().string();
        struct stat info {};
        if (!isEngineFile(name) || !isOfDatabase(name, fileId) || ::lstat(file.c_str(), &info) != 0
            || !S_ISREG(info.st_mode) || info.st_blocks == 0)
            continue;
        const fs::path kept = keptName(file);
        struct stat keptInfo {};
        if (::lstat(kept.c_str(), &keptInfo) == 0 && keptInfo.st_dev == info.st_dev
            && keptInfo.st_ino == info.st_ino)
            continue;
        const fs::path temporary = lockFolder
                                   / (kTemporaryPrefix + std::to_string(::getpid()) + "-"
                                      + std::to_string(counter++));
        ::unlink(temporary.c_str());
        if (::link(file.c_str(), temporary.c_str()) != 0)
            continue;
        ::rename(temporary.c_str(), kept.c_str());
        // A rename onto another link to the same file (another process kept
        // it meanwhile) does nothing and leaves both names.
        ::unlink(temporary.c_str());
    }
}

void reuseKeptEngineFiles(const fs::path& lockFolder, const std::string& fileId)
{
    const FileDescriptor startUp = openStartUpLock(lockFolder);
    if (!startUp || !lockStartUp(startUp, std::chrono::milliseconds(100)))
        return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(lockFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kTemporaryPrefix)) {
            removeIfOrphaned(entry.path());
            continue;
        }
        if (!name.starts_with(kKeptPrefix))
            continue;
        const std::string engineName = name.substr(std::string(kKeptPrefix).size());
        if (!isEngineFile(engineName))
            continue;
        const bool ours = isOfDatabase(engineName, fileId);
        // Another database's kept file is only looked into once it is old
        // enough to go: the folder may hold many of them.
        struct stat info {};
        if (!ours && (::lstat(entry.path().c_str(), &info) != 0 || !unusedForLong(info)))
            continue;
        const FileDescriptor kept(::open(entry.path().c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        // Every process that uses the file holds a shared lock on it, the
        // one that removes it an exclusive one.
        if (!kept || ::flock(kept.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (ours)
            ::renameat2(AT_FDCWD, entry.path().c_str(), AT_FDCWD, (lockFolder / engineName).c_str(),
                        RENAME_NOREPLACE);
        else
            ::unlink(entry.path().c_str());
    }
}

}  // namespace sonorix
