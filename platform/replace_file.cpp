#include "platform/replace_file.h"

#include "lookup/error.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace sonorix {

namespace fs = std::filesystem;

namespace {

// Both the naming and the later search depend on this text; after a change, temporaries already on
// disk would no longer be recognised.
constexpr const char* kTemporaryMark = ".partial-";
// Room for the mark, the process number and the random tail within the
// 255 bytes a file name may have.
constexpr std::size_t kLongestKeptName = 200;
constexpr std::size_t kCopyChunk = 1 << 20;

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

// Keeps temporaries of one process apart. Names may still collide, which the constructor handles
// by trying again.
std::string randomTail()
{
    static std::minstd_rand generator(std::random_device{}());
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tail(6, 'a');
    for (char& c : tail)
        c = letters[generator() % (sizeof letters - 1)];
    return tail;
}

// A bare file name has no parent path; "." stands for the current folder.
fs::path folderOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The process number in a temporary file's name; 0 when there is none.
pid_t writerOf(const std::string& name)
{
    const auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos)
        return 0;
    pid_t pid = 0;
    for (std::size_t i = mark + std::strlen(kTemporaryMark); i < name.size() && name[i] != '-'; ++i) {
        // The limit is tested before each digit, so pid reaches at most 4,000,000 * 10 + 9 =
        // 40,000,009 and cannot overflow 32 bits.
        if (name[i] < '0' || name[i] > '9' || pid > 4'000'000)
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Continues after short writes until all is written. With `at` it writes at that position and
// advances it, leaving the descriptor's own position alone. On false, errno holds the cause.
bool writeAll(int descriptor, const char* data, std::size_t size, off_t* at)
{
    while (size > 0) {
        const ssize_t done = at ? ::pwrite(descriptor, data, size, *at) : ::write(descriptor, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write that makes no progress would repeat forever, so it is reported as a full disk.
        if (done == 0) {
            errno = ENOSPC;
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
        if (at)
            *at += done;
    }
    return true;
}

// Puts `temporary` in place of an existing `target` by swapping the two
// names in one step, then removes the old file under the temporary name.
// A file written without the sync option has no disk blocks yet, and ext4
// renamed over another file writes it out at once (its guard against empty
// files after a crash); the next replacement then waits for that write
// while it frees the blocks. On a busy disk that is 1-4 ms for each result
// page, against 0.1-0.2 ms for the swap. Only scratch files are swapped:
// every other file keeps that guard. False, with nothing changed,
// when there is no target yet or the file system cannot swap names.
bool swapIntoPlace(const fs::path& temporary, const fs::path& target)
{
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    if (::unlink(temporary.c_str()) == 0 || errno != EISDIR)
        return true;
    // A folder made at the name meanwhile: give it its name back, and let
    // the rename refuse it as before.
    ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
#else
    (void)temporary;
    (void)target;
#endif
    return false;
}

}  // namespace

FileReplacement::FileReplacement(fs::path target, const ReplaceOptions& options)
    : m_target(std::move(target)), m_options(options)
{
    struct stat existing {};
    // lstat looks at a link itself, so a link at the target is replaced by the rename and the file
    // it points to stays untouched.
    if (::lstat(m_target.c_str(), &existing) == 0) {
        if (S_ISREG(existing.st_mode)) {
            m_keepMode = true;
            m_existingMode = existing.st_mode & 07777;
        } else if (S_ISDIR(existing.st_mode)) {
            throw Error("Cannot write file " + quoted(m_target) + ": it is a folder");
        } else if ((S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) && options.intoDevice) {
            // Never blocks: a pipe that nobody reads is refused at once.
            m_descriptor = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (m_descriptor < 0) {
                if (errno == ENXIO)
                    throw Error("Cannot write file " + quoted(m_target) + ": no program reads from it");
                fail("Cannot write file", errno);
            }
            ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) & ~O_NONBLOCK);
            // From here on bytes go straight to the target: there is no rename, and what was
            // written stays even without a commit.
            m_inPlace = true;
            return;
        } else if (!S_ISLNK(existing.st_mode)) {
            throw Error("Cannot write file " + quoted(m_target) + ": it is not a regular file");
        }
    } else if (errno != ENOENT) {
        fail("Cannot write file", errno);
    }

    std::string name = m_target.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw Error("Cannot write file " + quoted(m_target) + ": it is a folder");
    // A dot, 200 bytes of name, 9 of mark, 7 digits, a hyphen and 6 random characters make 224
    // bytes.
    if (name.size() > kLongestKeptName)
        name.resize(kLongestKeptName);
    // The temporary must lie in the target's folder, because rename does not work across file
    // systems.
    const fs::path folder = folderOf(m_target);
    for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
        m_temporary = folder
                      / ("." + name + kTemporaryMark + std::to_string(::getpid()) + "-" + randomTail());
        // O_EXCL insists on creating the file, so an existing file or link of that name is not
        // opened; EEXIST leads to a new random tail.
        m_descriptor = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              m_options.mode);
        if (m_descriptor < 0 && errno != EEXIST) {
            m_temporary.clear();
            fail("Cannot write file", errno);
        }
    }
    if (m_descriptor < 0) {
        // The last name tried belongs to a file that this object did not create; forgetting it
        // keeps fail from deleting that file.
        m_temporary.clear();
        fail("Cannot write file", EEXIST);
    }
    // Held until the rename: the lock tells removeStaleTemporaries that
    // the file is being written.
    ::flock(m_descriptor, LOCK_EX | LOCK_NB);
}

// After a successful commit both members are already reset and nothing happens here.
FileReplacement::~FileReplacement()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

// Cleans up, then throws. The error number is passed in because close and unlink may change errno.
// Afterwards the object counts as closed, and further writes or a commit throw.
void FileReplacement::fail(const std::string& what, int error)
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    throw Error(what + " " + quoted(m_target) + ": " + std::strerror(error));
}

void FileReplacement::write(std::string_view bytes)
{
    if (m_descriptor < 0)
        throw Error("Cannot write file " + quoted(m_target) + ": it was closed already");
    if (!writeAll(m_descriptor, bytes.data(), bytes.size(), nullptr))
        fail("Cannot write file", errno);
}

// Appends the source from its first byte, whatever its current position; the search for holes may
// move that position.
void FileReplacement::copyFrom(int source)
{
    if (m_descriptor < 0)
        throw Error("Cannot write file " + quoted(m_target) + ": it was closed already");
    struct stat info {};
    if (::fstat(source, &info) != 0)
        fail("Cannot read the source of file", errno);
    // Content written earlier stays in front: after 10 bytes, the source's byte 0 lands at 10.
    const off_t base = m_inPlace ? 0 : ::lseek(m_descriptor, 0, SEEK_CUR);
    std::vector<char> buffer(kCopyChunk);
    off_t offset = 0;
    while (offset < info.st_size) {
        // The next stretch of data; holes in between are left as holes.
        off_t data = m_inPlace ? offset : ::lseek(source, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;  // only a hole up to the end
        if (data < 0)
            data = offset;  // the file system keeps no holes: copy it all
        // In a source of 12288 bytes with data only from 4096 to 8192, data is 4096 and end 8192;
        // the next search finds only a hole and ends the loop.
        off_t end = m_inPlace ? info.st_size : ::lseek(source, data, SEEK_HOLE);
        if (end < 0 || end > info.st_size)
            end = info.st_size;
        for (off_t at = data; at < end;) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(end - at, kCopyChunk));
            const ssize_t got = ::pread(source, buffer.data(), want, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                fail("Cannot read the source of file", errno);
            if (got == 0)
                break;  // the source shrank while being copied
            off_t writeAt = base + at;
            if (!writeAll(m_descriptor, buffer.data(), static_cast<std::size_t>(got),
                          m_inPlace ? nullptr : &writeAt))
                fail("Cannot write file", errno);
            at += got;
        }
        offset = end;
    }
    if (!m_inPlace) {
        // A hole at the end is not written, so the length is set here; the example would otherwise
        // end at 8192. The position is then moved too, since pwrite leaves it alone and a
        // following write must append.
        if (::ftruncate(m_descriptor, base + info.st_size) != 0)
            fail("Cannot write file", errno);
        ::lseek(m_descriptor, base + info.st_size, SEEK_SET);
    }
}

void FileReplacement::commit()
{
    if (m_descriptor < 0)
        throw Error("Cannot write file " + quoted(m_target) + ": it was closed already");
    if (m_options.sync && !m_inPlace && ::fdatasync(m_descriptor) != 0)
        fail("Cannot write file", errno);
    if (m_keepMode)
        ::fchmod(m_descriptor, m_existingMode);
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0 && errno != EINTR)
        fail("Cannot write file", errno);
    if (m_inPlace)
        return;
    if (m_options.scratch && !m_options.sync && swapIntoPlace(m_temporary, m_target)) {
        m_temporary.clear();
        return;
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail("Cannot replace file", errno);
    m_temporary.clear();
}

void replaceFile(const fs::path& target, std::string_view bytes, const ReplaceOptions& options)
{
    FileReplacement file(target, options);
    file.write(bytes);
    file.commit();
}

// Accepts ".a.txt.partial-12-x7k2p9" for its leading dot and "a.txt.partial-12" for ending after
// the number, but not "a.txt.partial-12-old".
bool isTemporaryFileName(const std::string& name)
{
    return name.size() > 1 && writerOf(name) > 0
           && (name.front() == '.'
               // as earlier versions named their copies: "<name>.partial-<pid>"
               || name.find('-', name.rfind(kTemporaryMark) + std::strlen(kTemporaryMark))
                      == std::string::npos);
}

void removeStaleTemporaries(const fs::path& folder)
{
    // A folder that cannot be listed is skipped without an error.
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    const int folderDescriptor = ::dirfd(listing);
    // Names are collected first, so the folder does not change while it is being listed.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!isTemporaryFileName(name))
            continue;
        const int descriptor = ::openat(folderDescriptor, name.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
        // gone; EPERM means it runs under another user.
        struct stat info {};
        // Ours, not being written (its lock is free), and its writer gone.
        if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::kill(writerOf(name), 0) != 0
            && errno == ESRCH)
            stale.push_back(name);
        ::close(descriptor);
    }
    for (const std::string& name : stale)
        ::unlinkat(folderDescriptor, name.c_str(), 0);
    ::closedir(listing);
}

}  // namespace sonorix
