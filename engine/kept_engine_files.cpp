#include "engine/kept_engine_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeptPrefix = "kept-";

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }
    explicit operator bool() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

// The engine's start-up lock, held for at most `bound`.
bool lockStartUp(const Descriptor& startUp, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (::flock(startUp.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

Descriptor openStartUpLock(const fs::path& lockFolder)
{
    return Descriptor(::open((lockFolder / "fb_init").c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
}

bool isEngineFile(const std::string& name)
{
    return name.starts_with("fb") && name != "fb_init";
}

}  // namespace

fs::path keptName(const fs::path& engineFile)
{
    return engineFile.parent_path() / (kKeptPrefix + engineFile.filename().string());
}

// A link to a file the engine removes meanwhile keeps that file, which is
// what it is for; one made after the removal fails.
void keepEngineFiles(const fs::path& lockFolder)
{
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(lockFolder, error)) {
        const fs::path file = entry.path();
        struct stat info {};
        if (!isEngineFile(file.filename().string()) || ::lstat(file.c_str(), &info) != 0
            || !S_ISREG(info.st_mode) || info.st_blocks == 0)
            continue;
        const fs::path kept = keptName(file);
        struct stat keptInfo {};
        if (::lstat(kept.c_str(), &keptInfo) == 0 && keptInfo.st_dev == info.st_dev
            && keptInfo.st_ino == info.st_ino)
            continue;
        const fs::path temporary = lockFolder
                                   / (".kept-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        ::unlink(temporary.c_str());
        if (::link(file.c_str(), temporary.c_str()) != 0)
            continue;
        if (::rename(temporary.c_str(), kept.c_str()) != 0)
            ::unlink(temporary.c_str());
    }
}

void reuseKeptEngineFiles(const fs::path& lockFolder)
{
    const Descriptor startUp = openStartUpLock(lockFolder);
    if (!startUp || !lockStartUp(startUp, std::chrono::milliseconds(100)))
        return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(lockFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kKeptPrefix) || !isEngineFile(name.substr(std::string(kKeptPrefix).size())))
            continue;
        const Descriptor kept(::open(entry.path().c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        // Every process that uses the file holds a shared lock on it, the
        // one that removes it an exclusive one.
        if (!kept || ::flock(kept.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        const fs::path target = lockFolder / name.substr(std::string(kKeptPrefix).size());
        ::renameat2(AT_FDCWD, entry.path().c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    }
}

}  // namespace sonorix
