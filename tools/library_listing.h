#pragma once

// What the dynamic loader could find for a bare library name, read once:
// the file names in the folders it searches and the names its cache file
// holds. A name that is in neither cannot be loaded, so the loader need not
// be asked (each failed dlopen() of a bare name maps the cache anew and
// tries every folder).

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

class LibraryListing {
public:
    // The names that begin with `prefix` in each of `folders` (and in the
    // loader's hardware subfolders of each: "glibc-hwcaps/<level>", "tls",
    // "x86_64", "haswell", ...), and the names that begin with it among the
    // keys of the loader's cache file `cache`.
    static LibraryListing read(std::string_view prefix, const std::vector<std::filesystem::path>& folders,
                               const std::filesystem::path& cache);

    // False only when `name`, a bare name that begins with the prefix, is
    // in none of the folders and not in the cache: the loader would not
    // find it. True for every other name.
    bool mayHold(std::string_view name) const;

private:
    std::string m_prefix;
    std::set<std::string, std::less<>> m_names;
};

// The folders the dynamic loader searches, in order, for a bare name that
// the library `handle` (a handle of dlopen(), or the link map of a loaded
// object) asks for: its run paths, LD_LIBRARY_PATH, the system folders.
std::vector<std::filesystem::path> loaderSearchFolders(void* handle);

// Where the loader keeps its cache of library names.
inline constexpr const char* kLoaderCacheFile = "/etc/ld.so.cache";

}  // namespace sonorix
