/*
 * Passes whole-file reads and writes on to readFileBytes and writeFileBytes, and reads lines
 * through a stream of its own.
 */
#include "tests/kit/files.h"

#include "lookup/result_page.h"

#include <fstream>

namespace sonorix::testing {

std::string readFile(const std::filesystem::path& path)
{
    try {
        return readFileBytes(path.string());
    } catch (const std::exception&) {
        // The caller cannot tell an unreadable file from an empty one.
        return {};
    }
}

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // A bare name such as "page.html" has no folder to make.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    writeFileBytes(path.string(), bytes);
}

}  // namespace sonorix::testing
