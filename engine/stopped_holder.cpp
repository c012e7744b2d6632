#include "engine/stopped_holder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

// The state letter and the name from /proc/<pid>/stat: "pid (name) S ...".
bool readState(const fs::path& process, char& state, std::string& name)
{
    std::ifstream in(process / "stat");
    std::string line;
    if (!std::getline(in, line))
        return false;
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= line.size())
        return false;
    name = line.substr(open + 1, close - open - 1);
    state = line[close + 2];
    return true;
}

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

}  // namespace

std::optional<StoppedHolder> findStoppedHolder(const fs::path& databaseFile)
{
    struct stat file {};
    if (::stat(databaseFile.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    const uid_t user = ::geteuid();
    const pid_t self = ::getpid();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::atol(id.c_str()));
        struct stat process {};
        if (pid == self || ::stat(entry.path().c_str(), &process) != 0 || process.st_uid != user)
            continue;
        char state = 0;
        std::string name;
        // 'T' stopped by a signal, 't' stopped by a debugger.
        if (!readState(entry.path(), state, name) || (state != 'T' && state != 't'))
            continue;
        if (hasOpen(entry.path(), file))
            return StoppedHolder{pid, name};
    }
    return std::nullopt;
}

}  // namespace sonorix
