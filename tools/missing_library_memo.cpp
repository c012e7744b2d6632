// Answers the database engine's search for the ICU library without asking
// the dynamic loader about names it cannot find.
//
// The engine looks for the ICU library it needs under every version number
// it knows, from 4.19 down and up to the one installed, two calls for each
// name: 466 dlopen() calls that fail, at the first attach, and the same
// again in the character-set module at the first LOWER of a search. Each
// failed call maps the loader's cache anew and tries every library folder,
// about 33 us. This definition takes the place of the C library's dlopen()
// for the whole process (the executable is searched first). For a bare ICU
// name it answers "not found" at once when the name is
//   - one that failed already, or
//   - in none of the folders the loader would search for the caller, not
//     in the loader's cache, and not the name of a library already loaded
//     (the names are read once, or taken from the file kept beside the
//     engine's files while the folders stay as they were: see
//     tools/library_listing.h);
// and passes every other call on unchanged, so the library the loader
// would have found is the one the engine gets. dlerror() then has nothing
// new to say. A name with a folder in it, or any other library, always goes
// to the real dlopen(). A library installed while the program runs is seen
// by its next start.

#include "engine/engine_environment.h"
#include "tools/library_listing.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "libicu";
// The names found, kept beside the engine's files for the next call.
constexpr const char* kKeptNames = "library-names";

bool isRemembered(std::string_view name)
{
    return name.starts_with(kPrefix) && name.find('/') == std::string_view::npos;
}

// The names the loader takes a loaded library for without a search: its
// file's name and its DT_SONAME.
void addLoadedNames(const dl_phdr_info& info, std::set<std::string, std::less<>>& names)
{
    const std::string_view path = info.dlpi_name ? info.dlpi_name : "";
    names.emplace(path.substr(path.rfind('/') + 1));
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type != PT_DYNAMIC)
            continue;
        const auto* dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
        const char* strings = nullptr;
        const ElfW(Dyn)* soname = nullptr;
        for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
            if (d->d_tag == DT_STRTAB) {
                // The loader moves the address by the load address, except
                // in a read-only table (the kernel's vDSO).
                ElfW(Addr) address = d->d_un.d_ptr;
                if (address < info.dlpi_addr)
                    address += info.dlpi_addr;
                strings = reinterpret_cast<const char*>(address);
            } else if (d->d_tag == DT_SONAME) {
                soname = d;
            }
        }
        if (strings && soname)
            names.emplace(strings + soname->d_un.d_val);
    }
}

struct LoadedNames {
    unsigned long long adds = 0;
    unsigned long long subs = 0;
    bool read = false;
    std::set<std::string, std::less<>> names;
};

struct Memo {
    std::mutex mutex;
    std::set<std::string, std::less<>> missing;
    // The folders searched for the code at each calling address (the
    // engine calls from a few places), and one listing for each list.
    std::map<const void*, std::vector<std::filesystem::path>> callerFolders;
    std::map<std::vector<std::filesystem::path>, sonorix::LibraryListing> listings;
    LoadedNames loaded;
};

Memo& memo()
{
    static Memo* instance = new Memo;  // outlives every static destructor
    return *instance;
}

// Read anew only when libraries were loaded or unloaded since.
bool isLoadedUnder(LoadedNames& loaded, std::string_view name)
{
    struct Pass {
        LoadedNames& loaded;
        bool fresh = true;
    } pass{loaded};
    ::dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t size, void* data) -> int {
            auto& p = *static_cast<Pass*>(data);
            if (p.fresh) {
                p.fresh = false;
                if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs && p.loaded.read
                    && info->dlpi_adds == p.loaded.adds && info->dlpi_subs == p.loaded.subs)
                    return 1;
                p.loaded.read = size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs;
                p.loaded.adds = p.loaded.read ? info->dlpi_adds : 0;
                p.loaded.subs = p.loaded.read ? info->dlpi_subs : 0;
                p.loaded.names.clear();
            }
            addLoadedNames(*info, p.loaded.names);
            return 0;
        },
        &pass);
    return loaded.names.contains(name);
}

// True when the loader would certainly not find `file` for the code at
// `caller`.
bool cannotBeFound(Memo& m, const char* file, const void* caller)
{
    auto folders = m.callerFolders.find(caller);
    if (folders == m.callerFolders.end()) {
        Dl_info info{};
        void* callerMap = nullptr;
        std::vector<std::filesystem::path> list;
        // A link map is what dlopen() hands out as a handle.
        if (::dladdr1(caller, &info, &callerMap, RTLD_DL_LINKMAP) != 0 && callerMap)
            list = sonorix::loaderSearchFolders(callerMap);
        folders = m.callerFolders.emplace(caller, std::move(list)).first;
    }
    if (folders->second.empty())
        return false;
    auto found = m.listings.find(folders->second);
    if (found == m.listings.end()) {
        const auto& engineFolder = sonorix::engineFilesFolder();
        auto listing = sonorix::LibraryListing::read(kPrefix, folders->second, sonorix::kLoaderCacheFile,
                                                     engineFolder ? *engineFolder / kKeptNames : fs::path());
        found = m.listings.emplace(folders->second, std::move(listing)).first;
    }
    return !found->second.mayHold(file) && !isLoadedUnder(m.loaded, file);
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode)
{
    using Dlopen = void* (*)(const char*, int);
    static const auto real = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    if (!file || !isRemembered(file))
        return real(file, mode);
    Memo& m = memo();
    {
        const std::lock_guard lock(m.mutex);
        if (m.missing.contains(std::string_view(file)) || cannotBeFound(m, file, __builtin_return_address(0)))
            return nullptr;
    }
    void* handle = real(file, mode);
    if (!handle) {
        const std::lock_guard lock(m.mutex);
        m.missing.emplace(file);
    }
    return handle;
}
