// The engine's mapped files kept from one process to the next: which files
// get a second name, when a kept file goes back under its name and when it
// must not.

#include "engine/kept_engine_files.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonorix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The identity of a file, or 0 when there is none.
ino_t inodeOf(const fs::path& file)
{
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A file of `size` bytes with its blocks, as the engine's files are once
// the program has reserved them; `size` 0 makes one without blocks.
void makeEngineFile(const fs::path& file, off_t size)
{
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0) << file;
    if (size > 0) {
        ASSERT_EQ(::fallocate(descriptor, 0, 0, size), 0) << file;
    }
    ::close(descriptor);
}

class KeptEngineFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeEngineFile(lock, 64 << 10);
        makeEngineFile(folder / "fb_init", 0);
        makeEngineFile(folder / "fb_trace_x1Yz2w", 0);
    }

    TempFolder folder;
    const fs::path lock = folder / "fb_lock_00fe0000";
    const fs::path kept = keptName(lock);
};

TEST_F(KeptEngineFiles, KeepsFilesWithBlocksAndPutsThemBackOnceRemoved)
{
    const ino_t file = inodeOf(lock);
    keepEngineFiles(folder.path());
    EXPECT_EQ(inodeOf(kept), file);
    // Files without blocks, and the start-up lock, are not kept.
    EXPECT_EQ(inodeOf(folder / "kept-fb_init"), 0u);
    EXPECT_EQ(inodeOf(folder / "kept-fb_trace_x1Yz2w"), 0u);
    keepEngineFiles(folder.path());
    EXPECT_EQ(inodeOf(kept), file);

    // While the name is there, the kept file stays where it is.
    reuseKeptEngineFiles(folder.path());
    EXPECT_EQ(inodeOf(kept), file);

    // The engine removes its file at the last detach; the next process gets
    // the same file, blocks and all.
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    reuseKeptEngineFiles(folder.path());
    EXPECT_EQ(inodeOf(lock), file);
    EXPECT_EQ(inodeOf(kept), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(lock.c_str(), &info), 0);
    EXPECT_GE(info.st_blocks * 512, 64 << 10);
}

TEST_F(KeptEngineFiles, ReplacesAKeptFileThatIsAnotherFile)
{
    makeEngineFile(kept, 64 << 10);  // left when an older program made the file anew
    keepEngineFiles(folder.path());
    EXPECT_EQ(inodeOf(kept), inodeOf(lock));
}

// A kept file goes back only when no process can be using it or its name.
TEST_F(KeptEngineFiles, LeavesAKeptFileInUseOrWhenTheStartUpLockIsHeld)
{
    keepEngineFiles(folder.path());
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    const ino_t file = inodeOf(kept);

    struct Holder {
        const char* what;
        fs::path file;
        int operation;
    };
    const Holder holders[] = {
        // A process still attached, or still removing the file.
        {"a user of the file", kept, LOCK_SH},
        {"the process removing it", kept, LOCK_EX},
        // An engine opening its files, or one stopped meanwhile.
        {"an engine starting", folder / "fb_init", LOCK_EX},
    };
    for (const Holder& holder : holders) {
        const int descriptor = ::open(holder.file.c_str(), O_RDWR);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::flock(descriptor, holder.operation), 0);
        reuseKeptEngineFiles(folder.path());
        EXPECT_EQ(inodeOf(lock), 0u) << holder.what;
        EXPECT_EQ(inodeOf(kept), file) << holder.what;
        ::close(descriptor);
    }

    // Another process made the file anew meanwhile: its file stays.
    makeEngineFile(lock, 0);
    const ino_t fresh = inodeOf(lock);
    reuseKeptEngineFiles(folder.path());
    EXPECT_EQ(inodeOf(lock), fresh);
    EXPECT_EQ(inodeOf(kept), file);
}

}  // namespace
}  // namespace sonorix
