// Every file the program writes goes through one writer: a temporary file
// beside the target, renamed over it. These are the hazards it stands
// between: a link planted at the name, a full disk, a name that is not a
// file, a process killed in mid-write, and a sparse dictionary copied.

#include "lookup/error.h"
#include "lookup/result_page.h"
#include "platform/replace_file.h"
#include "tests/kit/files.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/small_file_system.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace sonorix;
using namespace sonorix::testing;
namespace fs = std::filesystem;

namespace {

// Directory iteration comes in no set order, so the names are sorted to let tests compare them
// with a fixed list. The sort goes by byte value: "." comes before capitals, and capitals before
// small letters. Hidden files are listed too, so a temporary left behind shows up.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const fs::path& path)
{
    // lstat looks at the name itself: a symbolic link still standing there shows as a link and not
    // as the file it leads to. If the call fails, the test is marked failed and the zeroed mode is
    // returned.
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// Runs the action and turns its outcome into text, so that one comparison checks both that it
// failed and why. Only Error is caught; another exception leaves the helper and fails the test.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "<no error>";
}

}  // namespace

TEST(FileReplacement, LinkAtTheNameIsReplacedAndItsTargetKept)
{
    TempFolder folder;
    const fs::path victim = folder.path() / "private.txt";
    writeFile(victim, "the victim's own file");
    const fs::path page = folder.path() / "SonorixFREE.html";
    const std::pair<const char*, fs::path> links[] = {
        {"to a file", victim},
        {"dangling", folder.path() / "nowhere"},
        {"to a folder", folder.path()},
    };
    for (const auto& [name, target] : links) {
        SCOPED_TRACE(name);
        // Removes the link or page of the previous round, never what a link leads to; in the first
        // round there is nothing to remove, which is no error.
        fs::remove(page);
        fs::create_symlink(target, page);
        writeFileBytes(page.string(), "<HTML>page</HTML>\r\n");
        EXPECT_TRUE(S_ISREG(modeOf(page)));
        EXPECT_EQ(readFile(page), "<HTML>page</HTML>\r\n");
        EXPECT_EQ(readFile(victim), "the victim's own file");
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));
    }
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"SonorixFREE.html", "private.txt"}));
}

// While the result page is written again and again, a reader opening it
// meets the old page or the new one, whole, never no page; a second name
// of the old file keeps the old content.
TEST(FileReplacement, ReadersMeetAWholePageAndOtherNamesKeepTheOldOne)
{
    const ReplaceOptions kScratch{.scratch = true};
    TempFolder folder;
    const fs::path page = folder.path() / "SonorixFREE.html";
    const fs::path other = folder.path() / "kept.html";
    writeFileBytes(page.string(), "old", kScratch);
    // A hard link gives the same file a second name. Had the writer changed the file in place,
    // "kept.html" would read "new" as well; a rename only moves the page's name to another file.
    ASSERT_EQ(::link(page.c_str(), other.c_str()), 0);
    writeFileBytes(page.string(), "new", kScratch);
    EXPECT_EQ(readFile(page), "new");
    EXPECT_EQ(readFile(other), "old");

    // The pages differ in both length and letter, so a cut or mixed read equals neither of them.
    const std::string pages[] = {std::string(20000, 'a'), std::string(30000, 'b')};
    std::atomic<bool> done{false};
    int reads = 0;
    int broken = 0;
    std::thread reader([&] {
        while (!done) {
            // If the name were missing for a moment, the open would fail and the read would give
            // an empty string, which counts as broken below.
            std::ifstream in(page, std::ios::binary);
            const std::string seen{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ++reads;
            // "new" is still a whole page: the reader may get in before the loop's first write.
            if (seen != pages[0] && seen != pages[1] && seen != "new")
                ++broken;
        }
    });
    for (int i = 0; i < 300; ++i)
        writeFileBytes(page.string(), pages[i % 2], kScratch);
    done = true;
    // The two counters are plain ints, so they may be looked at only once the reader has been
    // joined.
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    // The last round is i = 299, and 299 % 2 = 1, so pages[1] must be what remains.
    EXPECT_EQ(readFile(page), pages[1]);
    EXPECT_EQ(readFile(other), "old");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"SonorixFREE.html", "kept.html"}));
}

TEST(FileReplacement, FullDiskLeavesTheOldFileWholeAndNoTemporary)
{
    TempFolder folder;
    SmallFileSystem disk(folder.path() / "disk", 1 << 20);
    SONORIX_REQUIRE_MOUNTED(disk);
    const fs::path saved = disk.path() / "saved.html";
    const std::string old(100000, 'o');
    writeFileBytes(saved.string(), old);
    // The old 100000 bytes and the new 300000 would fit side by side in 1048576, so it takes the
    // filler to make the next write run out of space.
    disk.fill(8192);
    const std::string message = errorOf(
        [&] { writeFileBytes(saved.string(), std::string(300000, 'n'), {.sync = true}); });
    EXPECT_EQ(message, "Cannot write file \"" + saved.string() + "\": No space left on device");
    EXPECT_EQ(readFile(saved), old);
    EXPECT_EQ(namesIn(disk.path()), (std::vector<std::string>{".filler", "saved.html"}));
}

TEST(FileReplacement, TargetsThatAreNoFilesAreRefusedWithoutWaiting)
{
    TempFolder folder;
    const fs::path fifo = folder.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sub = folder.path() / "folder";
    fs::create_directory(sub);
    // Opening a pipe for writing normally blocks until a reader comes; the clock shows that none
    // of the cases waited for one.
    const auto started = std::chrono::steady_clock::now();
    const struct {
        const char* name;
        fs::path target;
        ReplaceOptions options;
        std::string message;
    } cases[] = {
        {"folder", sub, {}, "Cannot write file \"" + sub.string() + "\": it is a folder"},
        {"fifo", fifo, {}, "Cannot write file \"" + fifo.string() + "\": it is not a regular file"},
        {"fifo nobody reads",
         fifo,
         {.intoDevice = true},
         "Cannot write file \"" + fifo.string() + "\": no program reads from it"},
        {"missing folder",
         folder.path() / "none" / "x.html",
         {},
         "Cannot write file \"" + (folder.path() / "none" / "x.html").string()
             + "\": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { replaceFile(c.target, "page", c.options); }), c.message);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
    // Neither the folder "none" nor a temporary may have been created by the refused writes.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"folder", "pipe"}));
    // A device asked for is written in place, never replaced.
    replaceFile("/dev/null", "page", {.intoDevice = true});
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
}

TEST(FileReplacement, ModesOfNewAndExistingFiles)
{
    TempFolder folder;
    const fs::path secret = folder.path() / "login.conf";
    replaceFile(secret, "Password=x\n", {.mode = 0600});
    EXPECT_EQ(modeOf(secret) & 0777, 0600u);
    const fs::path shared = folder.path() / "page.html";
    writeFile(shared, "old");
    ::chmod(shared.c_str(), 0640);
    replaceFile(shared, "new");
    // The new content arrives in another file, so the 0640 has to be carried over from the old
    // one; no mode was passed here.
    EXPECT_EQ(modeOf(shared) & 0777, 0640u);
    EXPECT_EQ(readFile(shared), "new");
}

TEST(FileReplacement, TemporariesOfKilledWritersGoAndLiveOnesStay)
{
    TempFolder folder;
    const fs::path target = folder.path() / "SonorixFREE.fdb";
    writeFile(folder.path() / "other.partial", "not ours to remove");
    writeFile(folder.path() / "SonorixFREE.fdb.partial-notanumber", "nor this");
    // A writer killed in mid-copy: its temporary stays behind.
    int ready[2];
    // The pipe makes the order certain: the child sends its byte only after its write, so the
    // parent goes on once that copy is under way.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child never commits and then sleeps until SIGKILL, so no destructor gets to clear up
        // its temporary.
        FileReplacement copy(target);
        copy.write(std::string(100000, 'c'));
        [[maybe_unused]] const auto ignored = ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    FileReplacement live(target);
    live.write("being written");
    removeStaleTemporaries(folder.path());
    // The four are the two decoys, the child's temporary and the live one; the target does not
    // exist before a commit.
    EXPECT_EQ(namesIn(folder.path()).size(), 4u) << "a live writer's temporary was removed";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child has been killed and also reaped by now, so not even a zombie keeps its process id.
    removeStaleTemporaries(folder.path());
    const auto left = namesIn(folder.path());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(folder.path() / left[0], live.temporaryPath());
    EXPECT_EQ(left[1], "SonorixFREE.fdb.partial-notanumber");
    EXPECT_EQ(left[2], "other.partial");
    live.commit();
    EXPECT_EQ(readFile(target), "being written");
}

TEST(FileReplacement, SparseSourceGivesASparseCopy)
{
    TempFolder folder;
    const fs::path source = folder.path() / "sparse.fdb";
    {
        const int out = ::open(source.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(out, 0);
        ASSERT_EQ(::pwrite(out, "head", 4, 0), 4);
        ASSERT_EQ(::pwrite(out, "middle", 6, 20 << 20), 6);
        // Stretches the file to 64 MiB with a hole after the last data, so a copy that stops at
        // the data's end would come out too short.
        ASSERT_EQ(::ftruncate(out, 64 << 20), 0);
        ::close(out);
    }
    const fs::path copy = folder.path() / "copy.fdb";
    const int in = ::open(source.c_str(), O_RDONLY);
    FileReplacement replacement(copy);
    replacement.copyFrom(in);
    replacement.commit();
    ::close(in);
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 64 << 20);
    // st_blocks counts units of 512 bytes, so this measures the space really taken: under 1 MiB
    // for a length of 64 MiB.
    EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the holes were filled";
    // Holes read as zeros, so the contents must match byte for byte. Comparing inside EXPECT_TRUE
    // keeps a failure from printing both 64 MiB strings.
    EXPECT_TRUE(readFile(copy) == readFile(source));
}
