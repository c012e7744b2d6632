// Where a program's help file lies: beside the program, with the program's
// own base name and the extension ".chm".

#include "platform/html_help.h"

#include <string_view>

namespace sonorix {

namespace {

#ifdef _WIN32
constexpr std::string_view kPathDelimiters = "\\/:";
#else
constexpr std::string_view kPathDelimiters = "/";
#endif

}  // namespace

std::string helpFilePathFor(const std::string& programPath)
{
    // The extension is the part from the last full stop of the file name on;
    // a full stop in a folder name does not count.
    const std::size_t nameStart = [&] {
        const std::size_t delimiter = programPath.find_last_of(kPathDelimiters);
        return delimiter == std::string::npos ? 0 : delimiter + 1;
    }();
    const std::size_t dot = programPath.rfind('.');
    const std::size_t stemEnd = (dot != std::string::npos && dot >= nameStart) ? dot : programPath.size();
    return programPath.substr(0, stemEnd) + ".chm";
}

}  // namespace sonorix
