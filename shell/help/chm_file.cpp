// chmlib behind ChmFile: opening, reading objects and the system record.

#include "shell/help/chm_file.h"

#include "lookup/error.h"
#include "lookup/text8.h"

#include <chm_lib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace sonorix {

namespace {

// Codes of the system record (#SYSTEM) entries that we use.
constexpr std::uint16_t kSystemContentsFile = 0;
constexpr std::uint16_t kSystemIndexFile = 1;
constexpr std::uint16_t kSystemDefaultTopic = 2;
constexpr std::uint16_t kSystemTitle = 3;

// Reads a little-endian 16-bit value: bytes 34 12 (hex) give 0x1234. The casts to unsigned char
// keep bytes of 0x80 and above from being sign-extended. The caller must make sure that at + 1
// lies inside the text.
std::uint16_t readWord(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at])
                                      | (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// An entry's text ends at its first NUL.
std::string entryText(const std::string& bytes, std::size_t at, std::size_t length)
{
    std::string text = bytes.substr(at, length);
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return text;
}

// The size test must come first, since stepping back by the suffix length would otherwise start
// before the text.
bool endsWithNoCase(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

// Callback for chm_enumerate; context is the vector that filePaths() passes in. The size test
// makes path[1] readable and drops the bare root "/", and a trailing slash marks a folder.
// Returning CONTINUE keeps the enumeration going after skipped entries too.
int collectFile(chmFile*, chmUnitInfo* unit, void* context)
{
    auto* paths = static_cast<std::vector<std::string>*>(context);
    const std::string path = unit->path;
    // Internal records start with '#' or '$' after the slash, or with "::".
    if (path.size() > 1 && path[0] == '/' && path[1] != '#' && path[1] != '$' && path.back() != '/')
        paths->push_back(path);
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

// unique_ptr calls this only for a non-null handle, so a failed chm_open is never closed.
void ChmFile::Closer::operator()(chmFile* file) const
{
    chm_close(file);
}

ChmFile::ChmFile(const std::string& path) : m_path(path)
{
    // The error_code overloads report trouble through their result instead of throwing
    // filesystem_error, so callers see only Error. A path that cannot be examined counts as not
    // existing.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw Error("The help file " + path + " does not exist.");
    if (std::filesystem::is_directory(path, error))
        throw Error("The help file " + path + " is a folder, not a help file.");
    m_file.reset(chm_open(path.c_str()));
    if (!m_file)
        throw Error("The help file " + path + " is damaged or is not a help file.");
}

ChmFile::~ChmFile() = default;

// An object of length zero gives an empty text, not nullopt, so callers can tell an empty object
// from one that is absent or unreadable.
std::optional<std::string> ChmFile::read(const std::string& path) const
{
    chmUnitInfo unit{};
    if (path.empty() || path.size() > CHM_MAX_PATHLEN
        || chm_resolve_object(m_file.get(), path.c_str(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // A damaged file may claim any length; never trust it beyond what the
    // archive then delivers.
    constexpr LONGUINT64 kLargestObject = 64ull * 1024 * 1024;
    // Checked before the buffer is allocated, so a false length cannot demand huge memory: the
    // limit is 67,108,864 bytes, and an object claiming one byte more is refused.
    if (unit.length > kLargestObject)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(unit.length), '\0');
    if (bytes.empty())
        return bytes;
    const LONGINT64 got = chm_retrieve_object(m_file.get(), &unit,
                                              reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                              static_cast<LONGINT64>(unit.length));
    // A short or failed retrieval counts as unreadable; no partly filled buffer is handed out.
    if (got != static_cast<LONGINT64>(unit.length))
        return std::nullopt;
    return bytes;
}

// Only looks the object up in the directory. Its data may still turn out unreadable, so read() can
// return nothing for a path that is contained.
bool ChmFile::contains(const std::string& path) const
{
    chmUnitInfo unit{};
    return !path.empty() && path.size() <= CHM_MAX_PATHLEN
           && chm_resolve_object(m_file.get(), path.c_str(), &unit) == CHM_RESOLVE_SUCCESS;
}

std::vector<std::string> ChmFile::filePaths() const
{
    std::vector<std::string> paths;
    chm_enumerate(m_file.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectFile, &paths);
    return paths;
}

ChmProject ChmFile::project() const
{
    ChmProject project;
    if (const auto system = read("/#SYSTEM")) {
        // A version word of four bytes, then entries of code, length, data.
        std::size_t at = 4;
        // Each entry has a four-byte header, code then length. An entry at 4 with code 3 and
        // length 5 has its text at 8 to 12, and the next entry starts at 13. A record too short
        // for another header ends the loop, which also covers one without a full version word.
        while (at + 4 <= system->size()) {
            const std::uint16_t code = readWord(*system, at);
            const std::size_t length = readWord(*system, at + 2);
            at += 4;
            // An entry running past the end stops the walk, but the settings gathered before it
            // are kept.
            if (at + length > system->size())
                break;
            const std::string text = entryText(*system, at, length);
            switch (code) {
            // When a code occurs more than once, the last entry wins.
            case kSystemContentsFile:
                project.contentsFile = normalizeObjectPath(text);
                break;
            case kSystemIndexFile:
                project.indexFile = normalizeObjectPath(text);
                break;
            case kSystemDefaultTopic:
                project.defaultTopic = normalizeObjectPath(text);
                break;
            case kSystemTitle:
                project.title = text;
                break;
            default:
                break;
            }
            at += length;
        }
    }
    // Fills only the names that are still empty, each with the first match in the archive's order.
    // A name given by the record is kept even if no such object exists.
    if (project.contentsFile.empty() || project.indexFile.empty()) {
        for (const std::string& path : filePaths()) {
            if (project.contentsFile.empty() && endsWithNoCase(path, ".hhc"))
                project.contentsFile = path;
            else if (project.indexFile.empty() && endsWithNoCase(path, ".hhk"))
                project.indexFile = path;
        }
    }
    return project;
}

// Works in a fixed order: container prefix, fragment and query, slashes, then dots.
// "ms-its:x.chm::/dir\..\a.htm#part" becomes "/dir\..\a.htm", then "/dir/../a.htm", and finally
// "/a.htm". Internal records such as "/#SYSTEM" must not pass through here, because the cut at '#'
// would leave nothing of their name.
std::string normalizeObjectPath(const std::string& target)
{
    std::string path = target;
    // "ms-its:file.chm::/topic.htm" and "mk:@MSITStore:file.chm::/topic.htm"
    if (const auto separator = path.find("::"); separator != std::string::npos)
        path.erase(0, separator + 2);
    if (const auto end = path.find_first_of("#?"); end != std::string::npos)
        path.resize(end);
    std::replace(path.begin(), path.end(), '\\', '/');
    // A link to a place on the same page, such as "#part", ends here as an empty path.
    if (path.empty())
        return path;

    // Resolve "." and ".." against the root of the file.
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        // For the last segment find() returns npos, which min() clamps to the size; start then
        // moves past the size and ends the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." at the root is dropped, so "../../a.htm" gives "/a.htm" and no path climbs
            // out of the file.
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    // With no segments left, as for "/", the result is empty rather than a slash.
    std::string normalized;
    for (const std::string& segment : segments)
        normalized += "/" + segment;
    return normalized;
}

}  // namespace sonorix
