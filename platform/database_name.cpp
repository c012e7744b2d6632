/*
 * Decides from the spelling of a name alone; nothing is opened or looked up.
 */
#include "platform/database_name.h"

namespace sonorix {

bool isServerDatabaseName(const std::string& name)
{
    if (name.starts_with("\\\\") || name.find("://") != std::string::npos)
        return true;
    std::size_t hostEnd = 0;
    if (name.starts_with('[')) {
        hostEnd = name.find(']');
        if (hostEnd == std::string::npos)
            return false;
    }
    // Searching from the closing bracket skips the colons of a v6 address: in "[::1]:a.fdb" the
    // bracket is at 4 and the colon found at 5.
    const auto colon = name.find(':', hostEnd);
    // No colon, or one right after a single letter: a drive letter.
    if (colon == std::string::npos || colon < 2)
        return false;
    const std::string host = name.substr(0, colon);
    if (host.find('\\') != std::string::npos || host.front() == '/' || host.front() == '.')
        return false;
    const auto slash = host.find('/', hostEnd);
    // One slash can only introduce the port; a second makes the name local.
    return slash == std::string::npos || host.find('/', slash + 1) == std::string::npos;
}

}  // namespace sonorix
