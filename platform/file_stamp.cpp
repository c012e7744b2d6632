/*
 * Turns the result of stat into text that is compared for equality, and tells whether its times
 * are too recent to rely on.
 */
#include "platform/file_stamp.h"

#include <ctime>

namespace sonorix {

std::string fileStamp(const struct stat& info)
{
    return std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino) + ' '
           + std::to_string(info.st_size) + ' ' + std::to_string(info.st_mtim.tv_sec) + '.'
           + std::to_string(info.st_mtim.tv_nsec) + ' ' + std::to_string(info.st_ctim.tv_sec) + '.'
           + std::to_string(info.st_ctim.tv_nsec);
}

std::optional<std::string> fileStamp(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return fileStamp(info);
}

bool isUnsettled(const struct stat& info, std::chrono::seconds settle)
{
    const time_t now = ::time(nullptr);
    // With a settle of 2 and now at 100, times from 99 on are unsettled, future ones included; 98
    // is settled.
    return info.st_mtim.tv_sec > now - settle.count() || info.st_ctim.tv_sec > now - settle.count();
}

}  // namespace sonorix
