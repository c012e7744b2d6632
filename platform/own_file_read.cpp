#include "platform/own_file_read.h"

#include "lookup/error.h"
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sonorix {

std::optional<OwnFile> readOwnFile(const std::filesystem::path& path, std::size_t limit, uid_t uid)
{
    const std::string name = "\"" + path.string() + "\"";
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        if (errno == ELOOP)
            throw Error("The file " + name + " is a symbolic link; it is not read");
        throw Error("Cannot read file " + name + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        throw Error("Cannot read file " + name + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw Error("The file " + name + " is not a regular file; it is not read");
    if (info.st_uid != uid)
        throw Error("The file " + name + " belongs to another user (user id " + std::to_string(info.st_uid)
                    + "); it is not read");
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        throw Error("The file " + name + " is too large (" + std::to_string(info.st_size) + " bytes, at most "
                    + std::to_string(limit) + "); it is not read");
    OwnFile result;
    result.mode = info.st_mode & 07777;
    result.bytes.resize(limit + 1);
    std::size_t got = 0;
    while (got < result.bytes.size()) {
        const ssize_t done = ::read(file.get(), result.bytes.data() + got, result.bytes.size() - got);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            throw Error("Cannot read file " + name + ": " + std::strerror(errno));
        if (done == 0)
            break;
        got += static_cast<std::size_t>(done);
    }
    if (got > limit)
        throw Error("The file " + name + " is too large (more than " + std::to_string(limit)
                    + " bytes); it is not read");
    result.bytes.resize(got);
    return result;
}

}  // namespace sonorix
