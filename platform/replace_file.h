#pragma once

// The one way the program writes a file: the new content goes to a
// temporary file beside the target, which is then renamed over it.
//
// So a reader never meets half a file, a failure (a full disk, a kill in
// mid-write) leaves the old file whole, and a symbolic link planted at the
// target's name is replaced, never followed: the file it points to stays as
// it was. The temporary file is made with O_EXCL and O_NOFOLLOW, held under
// an advisory lock while it is written, and removed again on every failure;
// one left by a process that was killed is recognised by its name and its
// free lock and removed later (removeStaleTemporaries). Failures throw
// sonorix::Error with a message that names the target and the cause.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace sonorix {

struct ReplaceOptions {
    // Permission bits of a new file (the umask applies). An existing
    // regular file keeps its own bits.
    mode_t mode = 0644;
    // Flush the data to the disk before the rename: for files that are
    // written once and kept (settings, saved pages, the dictionary copy).
    bool sync = false;
    // An existing character device or FIFO at the target ("/dev/null", a
    // pipe) is written in place instead of being replaced. Without this,
    // any target that is not a regular file, a link or missing is refused.
    bool intoDevice = false;
    // A scratch file, rewritten often and kept by nobody (the window's
    // result page): it takes the old file's place by swapping the two
    // names, which on ext4 is 0.1-0.2 ms where a rename over the old file
    // is 1-4 ms on a busy disk, because such a rename writes the new file
    // out at once. The price: after a system crash it may be empty. Not
    // with sync.
    bool scratch = false;
};

// Replaces the file at `target` by `bytes`.
void replaceFile(const std::filesystem::path& target, std::string_view bytes,
                 const ReplaceOptions& options = {});

// The same, for content that is written piece by piece: the temporary file
// exists from construction to commit(), and goes again if the object is
// destroyed without a commit.
class FileReplacement {
public:
    explicit FileReplacement(std::filesystem::path target, const ReplaceOptions& options = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // Appends the whole of an open regular file, keeping its holes: a
    // sparse source gives an equally sparse copy.
    void copyFrom(int sourceDescriptor);
    // Puts the content in place of the target.
    void commit();

    const std::filesystem::path& temporaryPath() const { return m_temporary; }

private:
    [[noreturn]] void fail(const std::string& what, int error);

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    ReplaceOptions m_options;
    int m_descriptor = -1;
    bool m_inPlace = false;
    bool m_keepMode = false;
    mode_t m_existingMode = 0;
};

// True for the name of a temporary file of ours ("." name ".partial-" ...).
bool isTemporaryFileName(const std::string& name);

// Removes from `folder` the temporary files of processes that are gone (a
// kill or a power cut in mid-write). Temporaries being written stay. The
// folder's other files are not touched; a failure is ignored.
void removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace sonorix
