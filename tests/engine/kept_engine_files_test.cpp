// The engine's mapped files kept from one process to the next: which files
// get a second name, when a kept file goes back under its name and when it
// must not.

#include "engine/kept_engine_files.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

    static constexpr const char* kId = "00fe0000000000003ea5510000000000";
    TempFolder folder;
    const fs::path lock = folder / (std::string("fb_lock_") + kId);
    const fs::path kept = keptName(lock);
};

// Blocks for the opened database's files and the shared ones only: the
// folder may hold the files of many databases, which are not this
// process's to touch at every start.
TEST_F(KeptEngineFiles, ReservesTheBlocksOfTheOpenedDatabasesFilesOnly)
{
    const fs::path monitor = folder / (std::string("fb12_monitor_") + kId);
    const fs::path other = folder / "fb_lock_00fe000000000000aaaa510000000000";
    const fs::path shared = folder / "fb12_trace";
    for (const fs::path& file : {monitor, other, shared}) {
        makeEngineFile(file, 0);
        ASSERT_EQ(::truncate(file.c_str(), 64 << 10), 0);
    }
    reserveEngineFileBlocks(folder.path(), kId);
    const auto blocks = [](const fs::path& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_blocks * 512 : -1;
    };
    EXPECT_GE(blocks(monitor), 64 << 10);
    EXPECT_GE(blocks(shared), 64 << 10);
    EXPECT_EQ(blocks(other), 0);
    EXPECT_GE(blocks(lock), 64 << 10);
}

TEST_F(KeptEngineFiles, KeepsFilesWithBlocksAndPutsThemBackOnceRemoved)
{
    const ino_t file = inodeOf(lock);
    keepEngineFiles(folder.path(), kId);
    EXPECT_EQ(inodeOf(kept), file);
    // Files without blocks, and the start-up lock, are not kept.
    EXPECT_EQ(inodeOf(folder / "kept-fb_init"), 0u);
    EXPECT_EQ(inodeOf(folder / "kept-fb_trace_x1Yz2w"), 0u);
    keepEngineFiles(folder.path(), kId);
    EXPECT_EQ(inodeOf(kept), file);

    // While the name is there, the kept file stays where it is.
    reuseKeptEngineFiles(folder.path(), kId);
    EXPECT_EQ(inodeOf(kept), file);

    // The engine removes its file at the last detach; the next process gets
    // the same file, blocks and all.
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    reuseKeptEngineFiles(folder.path(), kId);
    EXPECT_EQ(inodeOf(lock), file);
    EXPECT_EQ(inodeOf(kept), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(lock.c_str(), &info), 0);
    EXPECT_GE(info.st_blocks * 512, 64 << 10);
}

// Only the files of the database being opened, and the one every database
// shares, go back; another database's kept files wait for it.
TEST_F(KeptEngineFiles, PutsBackTheFilesOfTheDatabaseBeingOpened)
{
    const fs::path trace = folder / "fb12_trace";
    const fs::path other = folder / "fb12_monitor_00fe0000000000001111110000000000";
    makeEngineFile(trace, 4096);
    makeEngineFile(other, 64 << 10);
    keepEngineFiles(folder.path(), kId);
    EXPECT_NE(inodeOf(keptName(trace)), 0u);
    EXPECT_EQ(inodeOf(keptName(other)), 0u) << "another database's file kept";

    ASSERT_EQ(::rename(other.c_str(), keptName(other).c_str()), 0);  // kept by its own process
    for (const fs::path& file : {lock, trace})
        ASSERT_EQ(::unlink(file.c_str()), 0);
    reuseKeptEngineFiles(folder.path(), kId);
    EXPECT_NE(inodeOf(lock), 0u);
    EXPECT_NE(inodeOf(trace), 0u);
    EXPECT_EQ(inodeOf(other), 0u);
    EXPECT_NE(inodeOf(keptName(other)), 0u);
}

// Names shorter than the kept prefix (anything may stand in the folder)
// are passed over, not a failure of the open that looks.
TEST_F(KeptEngineFiles, PassesOverShortNames)
{
    keepEngineFiles(folder.path(), kId);
    makeEngineFile(folder / "fb", 0);
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    EXPECT_NO_THROW(reuseKeptEngineFiles(folder.path(), kId));
    EXPECT_NE(inodeOf(lock), 0u);
}

TEST_F(KeptEngineFiles, ReplacesAKeptFileThatIsAnotherFile)
{
    makeEngineFile(kept, 64 << 10);  // left when an older program made the file anew
    keepEngineFiles(folder.path(), kId);
    EXPECT_EQ(inodeOf(kept), inodeOf(lock));
}

// A kept file goes back only when no process can be using it or its name.
TEST_F(KeptEngineFiles, LeavesAKeptFileInUseOrWhenTheStartUpLockIsHeld)
{
    keepEngineFiles(folder.path(), kId);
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
        reuseKeptEngineFiles(folder.path(), kId);
        EXPECT_EQ(inodeOf(lock), 0u) << holder.what;
        EXPECT_EQ(inodeOf(kept), file) << holder.what;
        ::close(descriptor);
    }

    // Another process made the file anew meanwhile: its file stays.
    makeEngineFile(lock, 0);
    const ino_t fresh = inodeOf(lock);
    reuseKeptEngineFiles(folder.path(), kId);
    EXPECT_EQ(inodeOf(lock), fresh);
    EXPECT_EQ(inodeOf(kept), file);
}

// A second name is made under a temporary one first; a process that ended
// between the two steps leaves it, holding a whole file, until the next
// process removes it. A living process's own stays.
TEST_F(KeptEngineFiles, RemovesTemporaryNamesOfEndedProcesses)
{
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const fs::path orphaned = folder / (".kept-" + std::to_string(ended) + "-0");
    const fs::path living = folder / (".kept-" + std::to_string(::getpid()) + "-0");
    ASSERT_EQ(::link(lock.c_str(), orphaned.c_str()), 0);
    ASSERT_EQ(::link(lock.c_str(), living.c_str()), 0);
    reuseKeptEngineFiles(folder.path(), kId);
    EXPECT_EQ(inodeOf(orphaned), 0u);
    EXPECT_EQ(inodeOf(living), inodeOf(lock));
}

}  // namespace
}  // namespace sonorix
