#pragma once

// Opens an address through the Windows shell: ShellExecuteA with the
// operation "open" and a normally shown window, no owner, parameters or
// working folder.

#ifdef _WIN32

#include "platform/shell_open.h"

namespace sonorix {

class WinShellOpener final : public ShellOpener {
public:
    // True when the shell reports success (a result above 32).
    bool openAddress(const std::string& address) override;
};

}  // namespace sonorix

#endif  // _WIN32
