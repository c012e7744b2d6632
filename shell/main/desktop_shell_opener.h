#pragma once

#include "platform/shell_open.h"

namespace sonorix {

// Opens a web address with the desktop's URL handler (QDesktopServices).
class DesktopShellOpener : public ShellOpener {
public:
    bool openAddress(const std::string& address) override;
};

}  // namespace sonorix
