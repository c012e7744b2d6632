#pragma once

// What the dynamic loader could find for a bare library name: the file
// names in the folders it searches and the names its cache file holds. A
// name that is in neither cannot be loaded, so the loader need not be asked
// (each failed dlopen() of a bare name maps the cache anew and tries every
// folder, about 33 us).
//
// Reading the folders costs about 1.4 ms (/usr/lib/<arch> has over 1,600
// entries), so the names found can be kept in a file with the folders'
// and the cache's identity and times: a folder's change time moves with
// every name added, removed or renamed in it, and a later read that finds
// every time as it was takes the names from the file.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

class LibraryListing {
public:
    // The names that begin with `prefix` in each of `folders` and in the
    // loader's hardware subfolders of each ("glibc-hwcaps/<level>", "tls",
    // "x86_64", "haswell", ...), and among the keys of the loader's cache
    // file `cache`. With `kept`, the names come from that file when it was
    // written for the same folders and cache as they are now; otherwise
    // they are read and the file is written anew (a failure to write it
    // changes nothing else).
    static LibraryListing read(std::string_view prefix, const std::vector<std::filesystem::path>& folders,
                               const std::filesystem::path& cache, const std::filesystem::path& kept = {});

    // True when the names came from the kept file.
    bool fromKeptFile() const { return m_fromKeptFile; }

    // False only when `name`, a bare name that begins with the prefix, is
    // in none of the folders and not in the cache: the loader would not
    // find it. True for every other name.
    bool mayHold(std::string_view name) const;

private:
    std::string m_prefix;
    std::set<std::string, std::less<>> m_names;
    bool m_fromKeptFile = false;
};

// The folders the dynamic loader searches, in order, for a bare name that
// the library `handle` (a handle of dlopen(), or the link map of a loaded
// object) asks for: its run paths, LD_LIBRARY_PATH, the system folders.
std::vector<std::filesystem::path> loaderSearchFolders(void* handle);

// Where the loader keeps its cache of library names.
inline constexpr const char* kLoaderCacheFile = "/etc/ld.so.cache";

}  // namespace sonorix
