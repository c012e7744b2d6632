/*
 * Reads resident pages from statm for one process, and proportional kilobytes from smaps_rollup
 * summed over a process tree, where a process whose file cannot be read adds 0.
 */
#include "bench/soak/resident_memory.h"

#include "platform/process_stat.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sonorix::soak {

std::uint64_t residentBytes(pid_t pid)
{
    const std::string file = pid == 0 ? std::string("/proc/self/statm")
                                      : "/proc/" + std::to_string(pid) + "/statm";
    std::ifstream in(file);
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(in >> size >> resident))
        return 0;
    // statm counts in pages, so 2,560 resident pages of 4,096 bytes come to 10 MB.
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

namespace {

std::uint64_t proportionalBytes(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);) {
        // The colon keeps out the finer lines such as Pss_Anon; the figure is in kB.
        if (line.starts_with("Pss:")) {
            std::istringstream fields(line.substr(4));
            std::uint64_t kilobytes = 0;
            fields >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

}  // namespace

std::uint64_t proportionalBytesWithChildren()
{
    // A stat file names only the parent, so one pass over /proc turns that round into parent to
    // children, and the walk below needs no further scan.
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (const auto stat = readProcessStat(AT_FDCWD, (entry.path() / "stat").c_str()))
            children.emplace(stat->parent, static_cast<pid_t>(std::stol(name)));
    }
    std::uint64_t total = 0;
    // The walk starts from the real pid, since proportionalBytes gives 0 no special meaning.
    std::vector<pid_t> pending{::getpid()};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        total += proportionalBytes(pid);
        const auto [first, last] = children.equal_range(pid);
        for (auto it = first; it != last; ++it)
            pending.push_back(it->second);
    }
    return total;
}

}  // namespace sonorix::soak
