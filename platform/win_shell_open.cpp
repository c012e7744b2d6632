#ifdef _WIN32

#include "platform/win_shell_open.h"

// windows.h must come before the other Windows headers.
#include <windows.h>

#include <shellapi.h>

namespace sonorix {

bool WinShellOpener::openAddress(const std::string& address)
{
    const HINSTANCE result = ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOW);
    // The result is a status code dressed as a module handle.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace sonorix

#endif  // _WIN32
