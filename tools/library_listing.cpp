#include "tools/library_listing.h"

#include "platform/file_stamp.h"
#include "platform/replace_file.h"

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
#include <sstream>
#include <utility>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Collects each folder once ("/lib/x86_64-linux-gnu" is often
// "/usr/lib/x86_64-linux-gnu") with its hardware subfolders, without
// reading the folders themselves (/usr/lib/<arch> has over 1,600 entries).
class FolderCollector {
public:
    explicit FolderCollector(std::vector<std::pair<fs::path, struct stat>>& folders) : m_folders(folders)
    {
        struct utsname system {};
        if (::uname(&system) == 0)
            m_machine = system.machine;
    }

    void add(const fs::path& folder, int depth)
    {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return;
        if (!m_seen.insert({info.st_dev, info.st_ino}).second)
            return;
        m_folders.emplace_back(folder, info);
        if (depth >= 3)
            return;
        // Every level in "glibc-hwcaps" (the folder itself too, whose times
        // tell of a level added); the older kinds by their names.
        const fs::path levels = folder / "glibc-hwcaps";
        if (isFolder(levels))
            if (DIR* listing = ::opendir(levels.c_str())) {
                add(levels, 3);
                std::vector<fs::path> found;
                while (const dirent* entry = ::readdir(listing))
                    if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
                        found.push_back(levels / entry->d_name);
                ::closedir(listing);
                for (const fs::path& level : found)
                    add(level, 3);
            }
        for (const std::string_view name : kHardwareNames)
            add(folder / name, depth + 1);
        if (!m_machine.empty())
            add(folder / m_machine, depth + 1);  // a folder met twice is taken once
    }

private:
    // The older kinds of subfolder the loader tries inside each folder
    // before the folder itself, by the machine's abilities ("tls",
    // "x86_64", "tls/x86_64/x86_64", "haswell", ...): every one of these
    // names that is there is taken, whatever this machine can do.
    static constexpr std::array<std::string_view, 5> kHardwareNames = {"tls", "haswell", "xeon_phi",
                                                                       "avx512_1", "x86_64"};
    std::vector<std::pair<fs::path, struct stat>>& m_folders;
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

constexpr std::string_view kKeptFileHeading = "sonorix library names 1\n";
constexpr std::chrono::seconds kSettle{2};

}  // namespace

LibraryListing LibraryListing::read(std::string_view prefix, const std::vector<fs::path>& folders,
                                    const fs::path& cache, const fs::path& kept)
{
    LibraryListing listing;
    listing.m_prefix = prefix;
    std::vector<std::pair<fs::path, struct stat>> searched;
    FolderCollector collector(searched);
    for (const fs::path& folder : folders)
        collector.add(folder, 0);

    std::string stamps = std::string(kKeptFileHeading) + "prefix " + listing.m_prefix + '\n';
    bool recent = false;
    for (const auto& [folder, info] : searched) {
        stamps += "folder " + fileStamp(info) + ' ' + folder.string() + '\n';
        recent = recent || isUnsettled(info, kSettle);
    }
    struct stat cacheInfo {};
    if (::stat(cache.c_str(), &cacheInfo) == 0) {
        stamps += "cache " + fileStamp(cacheInfo) + ' ' + cache.string() + '\n';
        recent = recent || isUnsettled(cacheInfo, kSettle);
    } else {
        stamps += "no cache " + cache.string() + '\n';
    }

    if (!kept.empty()) {
        const std::string text = readWhole(kept);
        if (text.starts_with(stamps) && text.ends_with("end\n")) {
            std::istringstream lines(text.substr(stamps.size()));
            for (std::string line; std::getline(lines, line);)
                if (line.starts_with("name "))
                    listing.m_names.insert(line.substr(5));
            listing.m_fromKeptFile = true;
            return listing;
        }
    }

    for (const auto& [folder, info] : searched) {
        DIR* entries = ::opendir(folder.c_str());
        if (!entries)
            continue;
        while (const dirent* entry = ::readdir(entries))
            if (std::string_view(entry->d_name).starts_with(listing.m_prefix))
                listing.m_names.emplace(entry->d_name);
        ::closedir(entries);
    }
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

    bool writable = !kept.empty() && !recent;
    std::string content = stamps;
    for (const std::string& name : listing.m_names) {
        writable = writable && name.find('\n') == std::string::npos;
        content += "name " + name + '\n';
    }
    if (writable) {
        try {
            replaceFile(kept, content + "end\n", ReplaceOptions{.mode = 0600});
        } catch (const std::exception&) {
            // The names are read again next time.
        }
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
