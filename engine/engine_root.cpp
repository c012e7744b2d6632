#include "engine/engine_root.h"

#include "lookup/error.h"
#include "platform/replace_file.h"

#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

// The path of the loaded client library, as the dynamic loader knows it.
std::optional<fs::path> loadedClientLibrary()
{
    std::optional<fs::path> found;
    ::dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* data) -> int {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("libfbclient.so") == std::string_view::npos)
                return 0;
            *static_cast<std::optional<fs::path>*>(data) = fs::path(name);
            return 1;
        },
        &found);
    return found;
}

bool looksLikeEngineRoot(const fs::path& folder)
{
    std::error_code error;
    return fs::is_regular_file(folder / "firebird.conf", error)
           || fs::is_directory(folder / "plugins", error);
}

// A name beside `target` that no other process or thread uses at the moment.
fs::path temporaryName(const fs::path& target)
{
    static std::atomic<unsigned> counter{0};
    return target.parent_path()
           / (target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-"
              + std::to_string(counter++));
}

void throwLastError(const char* what, const fs::path& path)
{
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Puts `temporary` in place of `target` in one step.
void replaceWith(const fs::path& temporary, const fs::path& target)
{
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        throwLastError("cannot put in place", target);
    }
    // A rename between two links to one file does nothing and keeps both.
    ::unlink(temporary.c_str());
}

// Lets one process at a time refresh the root, for a few seconds at most:
// a process stopped half-way must not keep the others from starting.
class RootLock {
public:
    explicit RootLock(const fs::path& root)
    {
        const fs::path file = root.parent_path() / (root.filename().string() + ".lock");
        m_descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_descriptor < 0)
            throwLastError("cannot create", file);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~RootLock() { ::close(m_descriptor); }
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;

private:
    int m_descriptor = -1;
};

std::string readWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

void writeFileIfChanged(const fs::path& target, const std::string& text)
{
    std::error_code error;
    if (fs::is_regular_file(target, error) && readWholeFile(target) == text)
        return;
    try {
        replaceFile(target, text);
    } catch (const Error& failure) {
        throw fs::filesystem_error(failure.what(), target, std::make_error_code(std::errc::io_error));
    }
}

// A symbolic link at `link` to `target`, unless one is there already.
void placeLink(const fs::path& link, const fs::path& target)
{
    std::error_code error;
    if (fs::is_symlink(link, error) && fs::read_symlink(link, error) == target && !error)
        return;
    if (fs::is_directory(fs::symlink_status(link, error)))
        fs::remove_all(link);
    const fs::path temporary = temporaryName(link);
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0)
        throwLastError("cannot link", link);
    replaceWith(temporary, link);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
           || (a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
               && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec);
}

// A real file at `target` with the content of `source`: a hard link where the
// system allows one, otherwise a copy carrying the source's time stamp, so a
// changed source is noticed next time.
void placeModule(const fs::path& target, const fs::path& source)
{
    struct stat sourceInfo {};
    struct stat targetInfo {};
    if (::stat(source.c_str(), &sourceInfo) != 0)
        throwLastError("cannot read", source);
    if (::lstat(target.c_str(), &targetInfo) == 0 && S_ISREG(targetInfo.st_mode)
        && sameFile(sourceInfo, targetInfo))
        return;
    const fs::path temporary = temporaryName(target);
    ::unlink(temporary.c_str());
    if (::link(source.c_str(), temporary.c_str()) != 0) {
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing);
        const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
        ::utimensat(AT_FDCWD, temporary.c_str(), times, 0);
    }
    replaceWith(temporary, target);
}

bool isModule(const fs::path& file)
{
    const std::string name = file.filename().string();
    return name.ends_with(".so") || name.find(".so.") != std::string::npos;
}

// "fbintl" for "libfbintl.so": the name a configuration file gives a module.
std::optional<std::string> bareModuleName(const fs::path& file)
{
    const std::string name = file.filename().string();
    if (!name.starts_with("lib") || !name.ends_with(".so") || name.size() <= 6)
        return std::nullopt;
    return name.substr(3, name.size() - 6);
}

void makeFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throwLastError("cannot create", folder);
    std::error_code error;
    if (fs::is_symlink(folder, error) || !fs::is_directory(folder, error)) {
        fs::remove(folder);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throwLastError("cannot create", folder);
    }
}

}  // namespace

std::optional<fs::path> findSystemEngineRoot()
{
    const auto library = loadedClientLibrary();
    if (!library)
        return std::nullopt;
    std::error_code error;
    const fs::path real = fs::canonical(*library, error);
    if (error)
        return std::nullopt;

    // "libfbclient.so.3.0.11" belongs to ".../firebird/3.0".
    std::vector<fs::path> candidates;
    const fs::path libraryFolder = real.parent_path();
    const std::string name = real.filename().string();
    const std::string prefix = "libfbclient.so.";
    if (name.starts_with(prefix)) {
        std::istringstream version(name.substr(prefix.size()));
        std::string major, minor;
        if (std::getline(version, major, '.') && std::getline(version, minor, '.'))
            candidates.push_back(libraryFolder / "firebird" / (major + "." + minor));
    }
    for (const auto& entry : fs::directory_iterator(libraryFolder / "firebird", error))
        candidates.push_back(entry.path());
    candidates.push_back(libraryFolder.parent_path());  // a self-contained install: <root>/lib

    for (const fs::path& candidate : candidates)
        if (looksLikeEngineRoot(candidate))
            return candidate;
    return std::nullopt;
}

std::string engineConfiguration(const std::optional<fs::path>& systemConfiguration)
{
    std::string text = "# Written by Sonorix for its own processes at every start; edits are lost.\n"
                       "# The engine keeps the first value it reads, so these come before the\n"
                       "# system's configuration, which applies to everything else.\n";
    text += "ServerMode = ";
    text += engineServerMode;
    text += "\n";
    if (!systemConfiguration)
        return text;
    // The system's settings are copied rather than included: the engine
    // reads an included name as a pattern, listing every folder on its path
    // (/usr/lib/<arch> has over 1,600 entries), in the client and again in
    // the engine at each start. A file that includes others, or names its
    // own folder, keeps the include, which reads it where it lies.
    std::error_code error;
    const std::string system = fs::is_regular_file(*systemConfiguration, error)
                                   ? readWholeFile(*systemConfiguration)
                                   : std::string();
    if (system.empty() || system.find("$(this)") != std::string::npos) {
        text += "include " + systemConfiguration->string() + "\n";
        return text;
    }
    std::string settings = "# The settings of " + systemConfiguration->string() + ":\n";
    std::istringstream lines(system);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        if (line.compare(start, 7, "include") == 0) {
            text += "include " + systemConfiguration->string() + "\n";
            return text;
        }
        settings += line + "\n";
    }
    return text + settings;
}

bool leavesProvidersAtDefault(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::string word = line.substr(start, line.find_first_of(" \t=", start) - start);
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "providers" || word == "include")
            return false;
    }
    return true;
}

std::string populateEngineRoot(const fs::path& root, const fs::path& systemRoot)
{
    const RootLock lock(root);
    makeFolder(root);
    std::optional<fs::path> systemConfiguration;
    for (const auto& entry : fs::directory_iterator(systemRoot)) {
        const fs::path name = entry.path().filename();
        if (name == "firebird.conf") {
            if (fs::exists(entry.path()))
                systemConfiguration = entry.path();
        } else if (name == "intl" && entry.is_directory()) {
            makeFolder(root / name);
            for (const auto& file : fs::directory_iterator(entry.path())) {
                if (isModule(file.path()) && file.is_regular_file()) {
                    placeModule(root / name / file.path().filename(), file.path());
                    // Also under the bare name the character-set file gives
                    // ("filename = $(root)/intl/fbintl"), which the engine tries
                    // first, and without it again for every character set
                    // (47 failed opens, about 1 ms a call).
                    const auto bare = bareModuleName(file.path());
                    std::error_code error;
                    if (bare && !fs::exists(fs::symlink_status(entry.path() / *bare, error)))
                        placeModule(root / name / *bare, file.path());
                } else
                    placeLink(root / name / file.path().filename(), file.path());
            }
        } else {
            placeLink(root / name, entry.path());
        }
    }
    std::string text = engineConfiguration(systemConfiguration);
    writeFileIfChanged(root / "firebird.conf", text);
    return text;
}

}  // namespace sonorix
