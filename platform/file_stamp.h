#pragma once

// A file's or folder's identity and times as one line of text, to tell
// later whether it changed: device, inode, size, modification and change
// times. A folder's times move with every name added, removed or renamed in
// it, so an equal stamp says its names are as they were.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace sonorix {

std::string fileStamp(const struct stat& info);

// The stamp of `path` (followed if it is a link), or nothing when it
// cannot be looked at.
std::optional<std::string> fileStamp(const std::filesystem::path& path);

// File times are coarse: a change made a moment after a stamp was taken may
// leave the same times. A stamp whose times lie within `settle` of now is
// not to be kept yet.
bool isUnsettled(const struct stat& info, std::chrono::seconds settle);

}  // namespace sonorix
