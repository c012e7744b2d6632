#pragma once

// A file's bytes, read and written whole, for tests: the program's own
// reader and writer (lookup/result_page.h), but a missing file reads as
// empty and a missing folder is made.

#include <filesystem>
#include <string>
#include <vector>

namespace sonorix::testing {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// The file's lines, without their line ends.
std::vector<std::string> readLines(const std::filesystem::path& path);
// Writes `bytes` as the whole file, making its folder first. Throws
// sonorix::Error naming the file when it cannot.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace sonorix::testing
