#include "tools/library_listing.h"

#include "tests/kit/files.h"
#include "tests/kit/temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sonorix::LibraryListing;

TEST(LibraryListingTest, KnowsTheNamesOfTheFoldersTheirHardwareSubfoldersAndTheCache)
{
    sonorix::testing::TempFolder temp("sonorix-listing");
    const fs::path lib = temp / "lib";
    for (const char* file :
         {"libicuuc.so.99", "libother.so.1", "glibc-hwcaps/x86-64-v3/libicuuc.so.98",
          "tls/x86_64/libicuuc.so.97", "x86_64/libicui18n.so.97", "unrelated/libicuuc.so.96"}) {
        fs::create_directories((lib / file).parent_path());
        sonorix::testing::writeFile(lib / file, "");
    }
    fs::create_symlink(lib, temp / "same-lib");
    // Keys may be whole texts or the ends of their paths' texts.
    using namespace std::string_literals;
    const std::string cache = "ld.so-1.7.0\0libicuio.so.5\0/x/libicuio.so.5\0/y/libicudata.so.7\0libicutu"s;
    sonorix::testing::writeFile(temp / "ld.so.cache", cache);

    const auto listing = LibraryListing::read("libicu", {temp / "same-lib", lib, temp / "missing"},
                                              temp / "ld.so.cache");
    const struct {
        const char* name;
        bool mayHold;
    } cases[] = {
        {"libicuuc.so.99", true},
        {"libicuuc.so.98", true},
        {"libicuuc.so.97", true},
        {"libicui18n.so.97", true},
        {"libicuio.so.5", true},
        {"libicudata.so.7", true},
        {"libicuuc.so.96", false},  // only in a folder the loader does not search
        {"libicuuc.so.95", false},
        {"libicutu", false},            // cut off at the end of the cache {"libicu",
                                        // false},
        {"libother.so.2", true},        // not a name the listing is about
        {"/opt/libicuuc.so.95", true},  // a path goes to the loader
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing.mayHold(c.name), c.mayHold) << c.name;

    // Folders changed a moment ago may change again within the same tick
    // of the file times: their names are not kept.
    const auto again = LibraryListing::read("libicu", {lib}, temp / "ld.so.cache", temp / "kept");
    EXPECT_FALSE(again.fromKeptFile());
    EXPECT_FALSE(fs::exists(temp / "kept"));

    const auto empty = LibraryListing::read("libicu", {temp / "missing"}, temp / "no-cache");
    EXPECT_FALSE(empty.mayHold("libicuuc.so.99"));
    EXPECT_TRUE(empty.mayHold("libother.so.1"));
}

// The engine's search for ICU, against the real loader: a name the listing
// rules out never loads, and the installed ICU is not ruled out.
TEST(LibraryListingTest, RulesOutOnlyNamesTheLoaderCannotLoad)
{
    void* program = ::dlopen(nullptr, RTLD_LAZY);
    ASSERT_NE(program, nullptr);
    const auto folders = sonorix::loaderSearchFolders(program);
    ASSERT_FALSE(folders.empty());
    const auto listing = LibraryListing::read("libicu", folders, sonorix::kLoaderCacheFile);

    std::vector<std::string> names;
    for (int major = 3; major <= 80; ++major)
        for (const char* library : {"libicuuc.so.", "libicui18n.so.", "libicudata.so."}) {
            names.push_back(library + std::to_string(major));
            names.push_back(library + std::to_string(major) + "_1");
            names.push_back(library + std::to_string(major) + ".1");
        }
    int loaded = 0;
    for (const std::string& name : names) {
        void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (handle) {
            ++loaded;
            EXPECT_TRUE(listing.mayHold(name)) << name << " loads";
            ::dlclose(handle);
        }
    }
    EXPECT_GT(loaded, 0) << "the engine's ICU library is installed";
}

// The system's folders have not changed for a while: their names are kept,
// taken from the file while every stamp in it holds, and read again once one
// does not.
TEST(LibraryListingTest, KeepsTheNamesWhileTheFoldersAndTheCacheStayAsTheyWere)
{
    void* program = ::dlopen(nullptr, RTLD_LAZY);
    ASSERT_NE(program, nullptr);
    const auto folders = sonorix::loaderSearchFolders(program);
    sonorix::testing::TempFolder temp("sonorix-listing");
    const fs::path kept = temp / "names";
    const auto read = [&] {
        return LibraryListing::read("libicu", folders, sonorix::kLoaderCacheFile, kept);
    };

    const auto first = read();
    EXPECT_FALSE(first.fromKeptFile());
    ASSERT_TRUE(fs::exists(kept));
    const auto second = read();
    EXPECT_TRUE(second.fromKeptFile());
    for (int major = 3; major <= 80; ++major)
        for (const std::string suffix : {"", "_1", ".1"}) {
            const std::string name = "libicuuc.so." + std::to_string(major) + suffix;
            EXPECT_EQ(second.mayHold(name), first.mayHold(name)) << name;
        }

    // The names are the file's: one added to it is taken.
    std::string text = sonorix::testing::readFile(kept);
    ASSERT_TRUE(text.ends_with("end\n"));
    sonorix::testing::writeFile(kept, text.substr(0, text.size() - 4) + "name libicufake.so.1\nend\n");
    EXPECT_TRUE(read().mayHold("libicufake.so.1"));

    // A stamp that no longer holds (here the cache's), or a cut file, and
    // the names are read again.
    const size_t cacheLine = text.find("\ncache ");
    ASSERT_NE(cacheLine, std::string::npos);
    std::string changed = text;
    changed.replace(cacheLine + 7, 1, changed[cacheLine + 7] == '1' ? "2" : "1");
    for (const std::string& content : {changed, text.substr(0, text.size() - 4)}) {
        sonorix::testing::writeFile(kept, content);
        const auto fresh = read();
        EXPECT_FALSE(fresh.fromKeptFile());
        EXPECT_FALSE(fresh.mayHold("libicufake.so.1"));
    }
    EXPECT_TRUE(read().fromKeptFile()) << "written anew";
}

}  // namespace
