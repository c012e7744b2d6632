/*
 * Forwards help calls to the HTML Help viewer through an address found at run time, so this code
 * needs no import library for it. The constructor settles both members once, and each later call
 * tests only the entry address.
 */
#ifdef _WIN32

#include "platform/win_html_help.h"

#include <windows.h>

#include <type_traits>

static_assert(std::is_same_v<HMODULE, HINSTANCE__*>, "the header's forward declaration must name HMODULE");

namespace sonorix {

namespace {
using HtmlHelpAEntry = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
}  // namespace

WinHtmlHelpBinding::WinHtmlHelpBinding(const std::string& libraryName)
    : m_library(LoadLibraryA(libraryName.c_str()))
{
    if (m_library != nullptr)
        m_entry = reinterpret_cast<EntryAddress>(GetProcAddress(m_library, "HtmlHelpA"));
}

WinHtmlHelpBinding::~WinHtmlHelpBinding()
{
    // Unloading makes the stored entry address invalid, so it comes last; deleted copying keeps it
    // to one release per load.
    if (m_library != nullptr)
        FreeLibrary(m_library);
}

bool WinHtmlHelpBinding::isAvailable() const
{
    return m_entry != nullptr;
}

std::uintptr_t WinHtmlHelpBinding::htmlHelp(std::uintptr_t ownerWindow, const std::string& helpFile,
                                            unsigned command, std::uintptr_t argument)
{
    if (m_entry == nullptr)
        return 0;
    // The call must go through the exact WINAPI signature; calling through the stored
    // argument-free type would be undefined behaviour.
    const auto entry = reinterpret_cast<HtmlHelpAEntry>(m_entry);
    const HWND viewer = entry(reinterpret_cast<HWND>(ownerWindow), helpFile.c_str(), command,
                              static_cast<DWORD_PTR>(argument));
    return reinterpret_cast<std::uintptr_t>(viewer);
}

}  // namespace sonorix

#endif  // _WIN32
