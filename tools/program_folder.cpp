/*
 * Finds the executable's folder through the /proc/self/exe link, falling back to the working
 * directory when the link cannot be read.
 */
#include "tools/program_folder.h"

#include <filesystem>

namespace sonorix {

std::string executableFolder()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::current_path() : self.parent_path();
    std::string text = folder.string();
    // The root folder already ends in a slash and gets no second one.
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

}  // namespace sonorix
