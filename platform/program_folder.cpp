/*
 * Asks the operating system for the running program's file and derives the folder from it, and
 * from the folder the dictionary's path.
 */
#include "platform/program_folder.h"

#include "platform/program_files.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace sonorix {

namespace fs = std::filesystem;

// An empty result means that the path could not be found; programFolder then uses the current
// folder instead.
std::string programFilePath()
{
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length);
    return fs::path(buffer).string();
#else
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
#endif
}

std::string programFolder()
{
    const std::string file = programFilePath();
    std::error_code error;
    const fs::path folder = file.empty() ? fs::current_path(error) : fs::path(file).parent_path();
    std::string text = folder.string();
    const char separator = static_cast<char>(fs::path::preferred_separator);
    // A root folder already ends in its separator, so "/" stays "/" and does not become "//".
    if (text.empty() || text.back() != separator)
        text += separator;
    return text;
}

std::string defaultDictionaryPath()
{
    return (fs::path(programFolder()) / kDictionaryFolderName / kDictionaryFileName).string();
}

}  // namespace sonorix
