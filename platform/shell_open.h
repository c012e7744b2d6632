#pragma once

#include <string>

namespace sonorix {

// Opens a web address in the user's default web browser ("open", shown
// normally). Plain C++: the Windows build calls the shell, elsewhere the
// desktop's URL handler.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // True when the platform reports that it opened the address.
    virtual bool openAddress(const std::string& address) = 0;
};

}  // namespace sonorix
