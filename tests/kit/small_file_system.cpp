/*
 * Mounts a tmpfs of limited size on a folder, so that a test can run out of space there, and
 * detaches it at the end. When the mount is not possible, m_reason tells why, m_mounted stays
 * false and the destructor unmounts nothing.
 */
#include "tests/kit/small_file_system.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace sonorix::testing {

namespace fs = std::filesystem;

SmallFileSystem::SmallFileSystem(const fs::path& folder, std::uintmax_t bytes) : m_folder(folder)
{
    fs::create_directories(folder);
    if (::geteuid() != 0) {
        m_reason = "mounting a tmpfs needs root";
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        m_reason = std::string("mount(tmpfs) refused: ") + std::strerror(errno);
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // A lazy unmount succeeds even while files on it are still open.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

std::uintmax_t SmallFileSystem::freeBytes() const
{
    struct statvfs info {};
    // Reporting 0 on failure also ends the loop in fill().
    if (::statvfs(m_folder.c_str(), &info) != 0)
        return 0;
    // f_bavail counts units of f_frsize: 256 units of 4096 bytes are 1048576 bytes.
    return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

void SmallFileSystem::fill(std::uintmax_t leftBytes) const
{
    const fs::path filler = m_folder / ".filler";
    // Opened for appending, so a second call adds to the filler.
    const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    const std::vector<char> block(4096, 'x');
    while (freeBytes() > leftBytes) {
        // Space goes in whole pages. With 4096-byte pages, 12288 free and 5000 to leave, it writes
        // 4096, then 3192, and ends with 4096 free.
        const std::size_t want = freeBytes() - leftBytes < block.size()
                                     ? static_cast<std::size_t>(freeBytes() - leftBytes)
                                     : block.size();
        if (::write(descriptor, block.data(), want) <= 0)
            break;
    }
    ::close(descriptor);
}

}  // namespace sonorix::testing
