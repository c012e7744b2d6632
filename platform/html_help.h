#pragma once

// The HTML Help binding: bound once at program start, released at exit.
// Help is available exactly when the viewer's entry point was found. The
// Windows build binds the system's viewer library; elsewhere our own viewer
// takes its place.

#include <cstdint>
#include <string>

namespace sonorix {

inline constexpr unsigned kHhDisplayToc = 1;    // HH_DISPLAY_TOC
inline constexpr unsigned kHhDisplayIndex = 2;  // HH_DISPLAY_INDEX
inline constexpr const char* kHelpIndexKeyword = "What's New";

class HtmlHelpBinding {
public:
    virtual ~HtmlHelpBinding() = default;
    virtual bool isAvailable() const = 0;
    // Calls the viewer with the owner window handle, the help file path, a
    // command and its argument. Skipped (returns 0) when help is not
    // available.
    virtual std::uintptr_t htmlHelp(std::uintptr_t ownerWindow, const std::string& helpFile, unsigned command,
                                    std::uintptr_t argument) = 0;
};

// The help file of a program: its own path with the extension replaced by
// ".chm" (same folder, same base name).
std::string helpFilePathFor(const std::string& programPath);

}  // namespace sonorix
