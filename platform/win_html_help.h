#pragma once

// The HTML Help binding of the Windows build: the viewer library is loaded
// by name and its entry "HtmlHelpA" looked up when the binding is made, and
// the library is released when the binding goes. Help is available exactly
// when both were found.

#ifdef _WIN32

#include "platform/html_help.h"

#include <string>

struct HINSTANCE__;  // the module handle type (HMODULE)

namespace sonorix {

inline constexpr const char* kHtmlHelpLibrary = "HHCtrl.OCX";

class WinHtmlHelpBinding final : public HtmlHelpBinding {
public:
    explicit WinHtmlHelpBinding(const std::string& libraryName = kHtmlHelpLibrary);
    ~WinHtmlHelpBinding() override;

    WinHtmlHelpBinding(const WinHtmlHelpBinding&) = delete;
    WinHtmlHelpBinding& operator=(const WinHtmlHelpBinding&) = delete;

    bool isAvailable() const override;
    // Returns the viewer's window handle as an integer, 0 when help is not
    // available.
    std::uintptr_t htmlHelp(std::uintptr_t ownerWindow, const std::string& helpFile, unsigned command,
                            std::uintptr_t argument) override;

private:
    // The entry's address, kept as a plain function pointer and converted
    // back to its real signature at the call.
    using EntryAddress = void (*)();

    HINSTANCE__* m_library = nullptr;
    EntryAddress m_entry = nullptr;
};

}  // namespace sonorix

#endif  // _WIN32
