#include "engine/engine_environment.h"

#include "engine/engine_folders.h"
#include "engine/engine_root.h"
#include "engine/kept_engine_files.h"

#include "lookup/error.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The engine reads these when it first starts, which is at the first attach:
// setting them before then is enough.
//   FIREBIRD       our configuration root (server mode SuperClassic)
//   FIREBIRD_LOCK  a lock folder of the user's own, shared by all of the
//                  user's processes; the engine's default /tmp/firebird is
//                  made 0770 by whoever comes first and shuts out the rest
//   FIREBIRD_TMP   the engine's temporary files (the rows of the scratch
//                  table, sorts too big for memory) on the memory file
//                  system: each call makes its file, fills it and removes
//                  it again, and on disk the removal alone costs a call
//                  1 ms ("a": 2 ms); left unset (/tmp) when it has little
//                  room, and unused when TMP names a folder
// A value the user has set already is kept. Whatever fails leaves the
// engine's defaults in place: the program still runs, one copy at a time.
std::string& notice()
{
    static std::string text;
    return text;
}

bool& noFolder()
{
    static bool none = false;
    return none;
}

std::optional<fs::path>& filesFolder()
{
    static std::optional<fs::path> folder;
    return folder;
}

bool& ownProviders()
{
    static bool own = false;
    return own;
}

// The lock folder we chose, not one the user set (which other users or
// programs may share).
std::optional<fs::path>& ownLockFolder()
{
    static std::optional<fs::path> folder;
    return folder;
}

// Our own lock folder while the engine still uses it: only there are its
// files kept from one process to the next.
std::optional<fs::path> ownLockFolderInUse()
{
    const char* lockFolder = std::getenv("FIREBIRD_LOCK");
    if (!ownLockFolder() || lockFolder == nullptr || *ownLockFolder() != fs::path(lockFolder))
        return std::nullopt;
    return ownLockFolder();
}

std::string roomText(const fs::path& folder)
{
    return "\"" + folder.string() + "\" (" + std::to_string(freeSpaceOf(folder) / 1024) + " kB free)";
}

// Room the memory file system must have left for the engine's temporary
// files to go there: a search for a word whose rhyme key matches every
// entry copies the whole dictionary (a few MB), and other programs use it too.
constexpr unsigned long long kMemoryTempRoom = 256ull << 20;

void chooseTempFolder()
{
    if (isSet("FIREBIRD_TMP") || isSet("TMP"))
        return;
    constexpr const char* kMemoryFolder = "/dev/shm";
    struct statfs info {};
    if (::statfs(kMemoryFolder, &info) != 0 || info.f_type != TMPFS_MAGIC
        || static_cast<unsigned long long>(info.f_bavail) * info.f_bsize < kMemoryTempRoom
        || ::access(kMemoryFolder, W_OK | X_OK) != 0)
        return;
    ::setenv("FIREBIRD_TMP", kMemoryFolder, 1);
}

void prepareOnce()
{
    chooseTempFolder();
    const bool keepRoot = isSet("FIREBIRD");
    const bool keepLock = isSet("FIREBIRD_LOCK");
    if (keepRoot && keepLock)
        return;
    const EngineUser user = currentEngineUser();
    std::vector<fs::path> tooFull;
    const auto folder = engineUserFolder(user, &tooFull);
    if (!tooFull.empty()) {
        std::string full;
        for (const fs::path& candidate : tooFull)
            full += (full.empty() ? "" : ", ") + roomText(candidate);
        const std::string need = std::to_string(kEngineFolderRoom >> 20) + " MB";
        notice() = folder ? "The cache folder " + full + " has no room for the database engine's lock files ("
                                + need + " needed); they are kept in \"" + folder->string() + "\" instead"
                          : "No folder has room for the database engine's lock files (" + need
                                + " needed): " + full + ". Free some space in your cache folder";
        noFolder() = !folder;
    }
    if (!folder)
        return;
    filesFolder() = *folder;

    if (!keepLock) {
        const auto lockFolder = *folder / "firebird-lock";
        if (ensureOwnedFolder(lockFolder, user.uid)) {
            ::setenv("FIREBIRD_LOCK", lockFolder.c_str(), 1);
            ownLockFolder() = lockFolder;
        }
    }
    if (!keepRoot) {
        if (const auto systemRoot = findSystemEngineRoot()) {
            const auto root = *folder / "firebird";
            try {
                const std::string configuration = populateEngineRoot(root, *systemRoot);
                ::setenv("FIREBIRD", root.c_str(), 1);
                ownProviders() = leavesProvidersAtDefault(configuration);
            } catch (const std::exception&) {
                // A half-made root would break the engine: leave it unused.
            }
        }
    }
}

}  // namespace

const std::string& engineEnvironmentNotice()
{
    return notice();
}

const std::optional<fs::path>& engineFilesFolder()
{
    return filesFolder();
}

const char* localFileProviders()
{
    return ownProviders() ? "Engine12, Loopback" : nullptr;
}

void checkEngineFolder()
{
    if (noFolder())
        throw Error(notice());
}

void reserveEngineFiles(const std::string& databaseFile)
{
    static std::once_flag once;
    std::call_once(once, [&databaseFile] {
        const char* lockFolder = std::getenv("FIREBIRD_LOCK");
        if (lockFolder == nullptr || *lockFolder == '\0')
            return;
        const std::string fileId = engineFileId(databaseFile).value_or(std::string());
        reserveEngineFileBlocks(lockFolder, fileId);
        if (const auto folder = ownLockFolderInUse())
            if (!fileId.empty())
                keepEngineFiles(*folder, fileId);
    });
}

void reuseEngineFiles(const std::string& databaseFile)
{
    static std::once_flag once;
    std::call_once(once, [&databaseFile] {
        if (const auto folder = ownLockFolderInUse())
            if (const auto fileId = engineFileId(databaseFile))
                reuseKeptEngineFiles(*folder, *fileId);
    });
}

void prepareEngineEnvironment()
{
    static std::once_flag once;
    try {
        std::call_once(once, prepareOnce);
    } catch (const std::exception&) {
        // Never keep the program from starting over this.
    }
}

}  // namespace sonorix
