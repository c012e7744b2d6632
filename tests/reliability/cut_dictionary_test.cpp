// A dictionary file cut short, or one that is no database at all: the open
// fails with a message naming the file, and the file keeps every byte. A
// cut that only drops unused pages at the end still searches right.

#include "engine/database_file_check.h"
#include "lookup/error.h"
#include "tests/kit/dictionary_search.h"
#include "tests/kit/files.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace sonorix;
using namespace sonorix::testing;
namespace fs = std::filesystem;

namespace {

// Holds the built dictionary in memory once for the whole suite. Each test writes whole or cut
// copies into its own temporary folder, so the built file itself is only read.
class CutDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        whole = new std::string(readFile(builtDictionary()));
        const auto size = readDatabaseFileSize(builtDictionary().string());
        ASSERT_TRUE(size) << "the built dictionary is not read as a database file";
        pagesInUse = size->pagesInUse;
        // More than 100 pages keeps the cuts below apart: even a quarter is at least 25 pages,
        // well above the two-page case.
        ASSERT_GT(pagesInUse, 100u);
        // Pages past those in use form the tail that can be dropped without losing data.
        ASSERT_GE(size->pagesInFile, pagesInUse);
    }
    static void TearDownTestSuite() { delete whole; }

    // The page of "time" searched on the whole dictionary.
    std::string wholePage()
    {
        const std::string path = folder.file("whole.fdb");
        writeFile(path, *whole);
        return searchDictionary(path, "time", folder.file("whole.html")).page;
    }

    static std::string* whole;
    static std::uint64_t pagesInUse;
    // Fixed here rather than read from the file, so the cuts fall on page boundaries only if the
    // dictionary is built with 8192-byte pages.
    static constexpr std::size_t kPage = 8192;
    TempFolder folder;
};

std::string* CutDictionary::whole = nullptr;
std::uint64_t CutDictionary::pagesInUse = 0;

TEST_F(CutDictionary, ShortFileIsRefusedAndKeepsItsBytes)
{
    const std::size_t inUse = static_cast<std::size_t>(pagesInUse) * kPage;
    struct Case {
        const char* name;
        std::size_t bytes;
    };
    // Dividing by kPage before multiplying rounds down to whole pages. With 101 pages in use, a
    // quarter is 206848 bytes, which becomes 25 pages or 204800 bytes. Only the last case ends
    // inside a page.
    const Case cases[] = {
        {"header and inventory only", 2 * kPage}, {"a quarter", inUse / 4 / kPage * kPage},
        {"a half", inUse / 2 / kPage * kPage},    {"nine tenths", inUse * 9 / 10 / kPage * kPage},
        {"one page short", inUse - kPage},        {"half a page short", inUse - kPage / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string("cut-") + std::to_string(c.bytes) + ".fdb");
        const std::string bytes = whole->substr(0, c.bytes);
        writeFile(path, bytes);
        try {
            searchDictionary(path, "time", folder.file("page.html"));
            // Reached only if the open succeeded. It records the failure without leaving the loop,
            // so the remaining cuts are still tried.
            ADD_FAILURE() << "a file of " << c.bytes << " bytes was opened";
        } catch (const Error& error) {
            const std::string message = error.what();
            // The message must name the file and say it is shorter, so an unrelated Error does not
            // pass.
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find("shorter"), std::string::npos) << message;
        }
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole file.
        EXPECT_TRUE(readFile(path) == bytes) << "the cut file was changed";
    }
}

TEST_F(CutDictionary, CutInTheUnusedTailStillSearchesRight)
{
    const std::string expected = wholePage();
    // Guards the comparison below: two pages without results could be equal and prove nothing.
    ASSERT_NE(expected.find("rhyme"), std::string::npos);
    const std::size_t inUse = static_cast<std::size_t>(pagesInUse) * kPage;
    // The first cut ends exactly after the last page in use; the second leaves half a page behind
    // it, which must not upset the search. If the file has no spare pages, substr stops at its
    // end.
    for (const std::size_t bytes : {inUse, inUse + kPage / 2}) {
        SCOPED_TRACE(bytes);
        const std::string path = folder.file("tail-" + std::to_string(bytes) + ".fdb");
        writeFile(path, whole->substr(0, bytes));
        EXPECT_TRUE(searchDictionary(path, "time", folder.file("tail.html")).page == expected);
    }
}

TEST_F(CutDictionary, FilesThatAreNoDatabaseFailAndStayAsTheyWere)
{
    std::string garbage(100000, '\0');
    // A fixed seed gives the same bytes on every run. The unsigned arithmetic wraps at 32 bits,
    // and the top byte is taken because the low bits of such a generator repeat after short
    // periods.
    std::uint32_t state = 12345;
    for (char& c : garbage) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    // A header page that claims a page size the engine does not know.
    std::string oddHeader = whole->substr(0, 4 * kPage);
    // Read low byte first, these two bytes give 0x1234, or 4660, which is not a power of two.
    oddHeader[16] = 0x34;
    oddHeader[17] = 0x12;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"random bytes", garbage},
        {"text", "This is not a dictionary.\n"},
        {"header page only", whole->substr(0, kPage)},
        {"first bytes of the header", whole->substr(0, 20)},
        {"odd page size", oddHeader},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(std::string(name) + ".fdb");
        writeFile(path, bytes);
        // Only the error type is checked here, since these files fail for different reasons.
        EXPECT_THROW(searchDictionary(path, "time", folder.file("page.html")), Error);
        EXPECT_TRUE(readFile(path) == bytes) << "the file was changed";
    }
}

}  // namespace
