/*
 * Puts a read lock on one byte of a database file, at an offset computed from the lock folder, and
 * looks for locks on the other bytes of that range. claim() sets the mark, probes both sides of
 * it, and either keeps the descriptor or takes the mark back and retries. The open descriptor is
 * the claim: release() drops the mark by closing it. FIREBIRD_LOCK must have its final value
 * before a claim() that names no folder.
 */
#include "engine/engine_file_guard.h"

#include "lookup/error.h"
#include "platform/database_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>
#include <utility>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

// The marks live in [markStart, markStart + markRange): far past the end of
// any dictionary, where nothing else locks.
constexpr off_t markStart = off_t{1} << 40;
constexpr off_t markRange = off_t{1} << 40;
constexpr int claimAttempts = 20;

off_t markFor(const fs::path& lockFolder)
{
    // Links and ".." are resolved so that two spellings of one folder give the same mark; the
    // folder need not exist yet.
    std::error_code error;
    fs::path folder = fs::weakly_canonical(lockFolder, error);
    if (error)
        folder = lockFolder.lexically_normal();
    // FNV-1a over the folder's path.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : folder.string()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return markStart + static_cast<off_t>(hash % static_cast<std::uint64_t>(markRange));
}

bool setMark(int descriptor, short type, off_t offset)
{
    // This kind of lock belongs to the open file, not the process: closing another descriptor of
    // the same database leaves it standing. It requires l_pid to be 0, hence the empty braces.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

// True when some other open file holds a mark in [start, start + length).
bool otherMarkIn(int descriptor, off_t start, off_t length)
{
    // To fcntl a length of 0 means "without end", so for a mark exactly at markStart the empty
    // range before it would take in the marks of this same folder.
    if (length <= 0)
        return false;
    struct flock probe {};
    // Asking about a write lock finds shared marks too, since it conflicts with both kinds.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    if (::fcntl(descriptor, F_OFD_GETLK, &probe) != 0)
        return false;
    return probe.l_type != F_UNLCK;
}

}  // namespace

fs::path engineLockFolder()
{
    const char* value = std::getenv("FIREBIRD_LOCK");
    if (value != nullptr && *value != '\0')
        return value;
    return "/tmp/firebird";
}

EngineFileGuard::~EngineFileGuard()
{
    release();
}

EngineFileGuard::EngineFileGuard(EngineFileGuard&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{}

EngineFileGuard& EngineFileGuard::operator=(EngineFileGuard&& other) noexcept
{
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

void EngineFileGuard::claim(const std::string& databaseName)
{
    claim(databaseName, engineLockFolder());
}

void EngineFileGuard::claim(const std::string& databaseName, const fs::path& lockFolder)
{
    release();
    if (isServerDatabaseName(databaseName))
        return;
    const int descriptor = ::open(databaseName.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;

    const off_t mark = markFor(lockFolder);
    // The process id in the seed makes two colliding processes likely to wait different times.
    // Twenty pauses of 10 to 59 ms give 0.2 to 1.2 s before the error.
    std::minstd_rand pause(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(mark));
    for (int attempt = 0; attempt < claimAttempts; ++attempt) {
        // Mark first, then look: of two processes that start together, at
        // least the later one sees the other.
        if (setMark(descriptor, F_RDLCK, mark) && !otherMarkIn(descriptor, markStart, mark - markStart)
            && !otherMarkIn(descriptor, mark + 1, markStart + markRange - mark - 1)) {
            m_descriptor = descriptor;
            return;
        }
        // Taken back before the pause, or two processes that started together would go on refusing
        // each other.
        setMark(descriptor, F_UNLCK, mark);
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + pause() % 50));
    }
    ::close(descriptor);
    throw Error("The database \"" + databaseName
                + "\" is open in another program that keeps its engine locks in another folder"
                  " (another user's copy of the program?). Close it there and try again");
}

void EngineFileGuard::release() noexcept
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

}  // namespace sonorix
