#include "tools/library_listing.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

// Subfolders the loader tries inside each folder before the folder itself,
// by the machine's abilities: "glibc-hwcaps/x86-64-v3" and the older kinds
// ("tls", "x86_64", "tls/x86_64/x86_64", "haswell", ...). Any subfolder of
// these names is listed, whatever this machine can do.
bool isHardwareFolderName(std::string_view name, std::string_view machine)
{
    static constexpr std::array<std::string_view, 6> kNames = {"glibc-hwcaps", "tls",      "haswell",
                                                               "xeon_phi",     "avx512_1", "x86_64"};
    for (const std::string_view known : kNames)
        if (name == known)
            return true;
    return !machine.empty() && name == machine;
}

bool isFolder(const fs::path& parent, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return false;
    struct stat info {};
    return ::stat((parent / entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class FolderReader {
public:
    FolderReader(std::string_view prefix, std::set<std::string, std::less<>>& names)
        : m_prefix(prefix), m_names(names)
    {
        struct utsname system {};
        if (::uname(&system) == 0)
            m_machine = system.machine;
    }

    // `anySubfolder`: inside "glibc-hwcaps", every folder is a level.
    void read(const fs::path& folder, int depth, bool anySubfolder)
    {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return;
        // "/lib/x86_64-linux-gnu" is often "/usr/lib/x86_64-linux-gnu".
        if (!m_seen.insert({info.st_dev, info.st_ino}).second)
            return;
        DIR* listing = ::opendir(folder.c_str());
        if (!listing)
            return;
        std::vector<std::pair<fs::path, bool>> subfolders;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (name.starts_with(m_prefix))
                m_names.emplace(name);
            if (depth < 3 && (anySubfolder || isHardwareFolderName(name, m_machine))
                && isFolder(folder, *entry))
                subfolders.emplace_back(folder / entry->d_name, name == "glibc-hwcaps");
        }
        ::closedir(listing);
        for (const auto& [subfolder, levels] : subfolders)
            read(subfolder, depth + 1, levels);
    }

private:
    std::string_view m_prefix;
    std::set<std::string, std::less<>>& m_names;
    std::string m_machine;
    std::set<std::pair<dev_t, ino_t>> m_seen;
};

std::string readWhole(const fs::path& path)
{
    std::string text;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return text;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && info.st_size > 0) {
        text.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(descriptor, text.data() + done, text.size() - done);
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        text.resize(done);
    }
    ::close(descriptor);
    return text;
}

}  // namespace

LibraryListing LibraryListing::read(std::string_view prefix, const std::vector<fs::path>& folders,
                                    const fs::path& cache)
{
    LibraryListing listing;
    listing.m_prefix = prefix;
    FolderReader reader(listing.m_prefix, listing.m_names);
    for (const fs::path& folder : folders)
        reader.read(folder, 0, false);

    // The cache is a table of (name, path) offsets into a block of
    // zero-ended texts, and a name may share the end of its path's text.
    // Every text that starts where the prefix does and runs to the next
    // zero is taken as a name: all names are among them.
    const std::string text = readWhole(cache);
    for (size_t at = text.find(listing.m_prefix); at != std::string::npos;
         at = text.find(listing.m_prefix, at + 1)) {
        const size_t end = text.find('\0', at);
        if (end == std::string::npos)
            break;
        listing.m_names.emplace(text, at, end - at);
    }
    return listing;
}

bool LibraryListing::mayHold(std::string_view name) const
{
    if (!name.starts_with(m_prefix) || name.find('/') != std::string_view::npos)
        return true;
    return m_names.contains(name);
}

std::vector<fs::path> loaderSearchFolders(void* handle)
{
    std::vector<fs::path> folders;
    Dl_serinfo size{};
    if (::dlinfo(handle, RTLD_DI_SERINFOSIZE, &size) != 0 || size.dls_size < sizeof(Dl_serinfo))
        return folders;
    auto* info = static_cast<Dl_serinfo*>(std::malloc(size.dls_size));
    if (!info)
        return folders;
    info->dls_size = size.dls_size;
    info->dls_cnt = size.dls_cnt;
    if (::dlinfo(handle, RTLD_DI_SERINFO, info) == 0)
        for (unsigned i = 0; i < info->dls_cnt; ++i)
            if (const char* name = info->dls_serpath[i].dls_name)
                folders.emplace_back(*name ? name : ".");  // an empty run path is the working folder
    std::free(info);
    return folders;
}

}  // namespace sonorix
