#pragma once

// Reading a small file that the program keeps for the user (settings, the
// login file): it is read only when it is what the program wrote there, a
// regular file of the user's own of a sane size. A link, a FIFO or device
// (found without opening it for reading, so nothing blocks), another user's
// file or a huge one is refused with a message naming it, never read as ours.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace sonorix {

struct OwnFile {
    std::string bytes;
    mode_t mode = 0;  // its permission bits
};

// The file's content; none when there is no file at `path`. Throws
// sonorix::Error naming the file when it is not a regular file owned by
// `uid` (a link is not followed), is larger than `limit` bytes, or cannot
// be read.
std::optional<OwnFile> readOwnFile(const std::filesystem::path& path, std::size_t limit, uid_t uid);

}  // namespace sonorix
