#include "engine/stopped_holder.h"

#include "platform/process_stat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

bool hasOpen(const fs::path& process, const struct stat& file)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(process / "fd", error)) {
        struct stat opened {};
        if (::stat(entry.path().c_str(), &opened) == 0 && opened.st_dev == file.st_dev
            && opened.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// The processes that hold a lock on the file, from the system's table of
// file locks (/proc/locks: "1: FLOCK ADVISORY READ <pid> <major>:<minor>:<inode> ...").
// The engine locks every database file it opens, so a process that the
// engine could wait for is among them. None when the table cannot be read.
std::optional<std::vector<pid_t>> lockHolders(const struct stat& file)
{
    std::ifstream in("/proc/locks");
    if (!in)
        return std::nullopt;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    std::vector<pid_t> holders;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        if (!(fields >> number >> kind))
            continue;
        // A lock that another is waiting for is shown as "-> FLOCK ...".
        if (kind == "->" && !(fields >> kind))
            continue;
        if (fields >> mode >> access >> pid >> where && where == device)
            holders.push_back(static_cast<pid_t>(std::atol(pid.c_str())));
    }
    return holders;
}

}  // namespace

std::optional<StoppedHolder> findStoppedHolder(const fs::path& databaseFile)
{
    struct stat file {};
    if (::stat(databaseFile.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    const uid_t user = ::geteuid();
    const pid_t self = ::getpid();
    const int procFolder = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFolder < 0)
        return std::nullopt;
    // Only the processes that lock the file need a look; without the lock
    // table, every process does (about 10 us each).
    std::vector<std::string> candidates;
    if (const auto holders = lockHolders(file)) {
        for (const pid_t pid : *holders)
            candidates.push_back(std::to_string(pid));
    } else {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error))
            candidates.push_back(entry.path().filename().string());
    }
    std::optional<StoppedHolder> found;
    for (const std::string& id : candidates) {
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::atol(id.c_str()));
        if (pid == self)
            continue;
        const fs::path process = fs::path("/proc") / id;
        // 'T' stopped by a signal, 't' stopped by a debugger. Nearly every
        // process is neither, so the state is read before anything else.
        const auto processStat = readProcessStat(procFolder, (id + "/stat").c_str());
        if (!processStat || (processStat->state != 'T' && processStat->state != 't'))
            continue;
        struct stat owner {};
        if (::stat(process.c_str(), &owner) != 0 || owner.st_uid != user)
            continue;
        if (hasOpen(process, file)) {
            found = StoppedHolder{pid, processStat->name};
            break;
        }
    }
    ::close(procFolder);
    return found;
}

std::string stoppedHolderText(const StoppedHolder& holder)
{
    return "It is open in " + holder.name + " (process " + std::to_string(holder.pid)
           + "), which is stopped; let that program go on or end it";
}

}  // namespace sonorix
