// Several connections on one dictionary file: each one's scratch rows are its
// own, nobody waits for anybody, and the pages come out in the right order
// however often the scratch table was emptied and refilled.

#include "lookup/dictionary_session.h"
#include "lookup/result_page.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace sonorix {
namespace {

using testing::RhymeRow;

// Many rhymes of one key, inserted in scrambled order, plus a second word
// family, so read-back order is really tested.
std::vector<RhymeRow> manyRows()
{
    std::vector<RhymeRow> rows;
    for (int i = 0; i < 1500; ++i) {
        const int n = (i * 7919) % 1500;
        rows.push_back({"w" + std::to_string(n), "M AY1 W" + std::to_string(n % 3), 1 + n % 4, 1 + n % 10});
    }
    rows.push_back({"time", "M AY1 T", 1, 1});
    rows.push_back({"cat", "T AE1 K", 1, 1});
    rows.push_back({"hat", "T AE1 HH", 1, 2});
    return rows;
}

class SharedDictionaryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new testing::TempFolder;
        testing::createFixtureDatabase(s_folder->file("dict.fdb"), manyRows(), {{"in time", "time"}});
    }
    static void TearDownTestSuite() { delete s_folder; }

    static void open(DictionarySession& session) { session.open(s_folder->file("dict.fdb")); }
    static PageSettings pageAt(const std::string& name)
    {
        return {s_folder->file(name), "SonorixFREE.css", "https://maker.test/", true};
    }

    static testing::TempFolder* s_folder;
};

testing::TempFolder* SharedDictionaryTest::s_folder = nullptr;

TEST_F(SharedDictionaryTest, TwoConnectionsSearchingInTurnEachGetTheirOwnPage)
{
    DictionarySession reference;
    open(reference);
    reference.search("time", pageAt("time.html"));
    reference.search("cat", pageAt("cat.html"));
    const std::string timePage = readFileBytes(s_folder->file("time.html"));
    const std::string catPage = readFileBytes(s_folder->file("cat.html"));

    DictionarySession first;
    DictionarySession second;
    open(first);
    open(second);  // a second start while the first is open: no wait, no harm
    for (int round = 0; round < 5; ++round) {
        const auto a = first.search("time", pageAt("a.html"));
        const auto b = second.search("cat", pageAt("b.html"));
        EXPECT_EQ(a.rowCount, 1500);
        EXPECT_EQ(b.rowCount, 1);
        EXPECT_TRUE(readFileBytes(s_folder->file("a.html")) == timePage) << round;
        EXPECT_TRUE(readFileBytes(s_folder->file("b.html")) == catPage) << round;
    }
    // Shutting one down keeps the other going.
    first.release();
    second.search("time", pageAt("b.html"));
    EXPECT_TRUE(readFileBytes(s_folder->file("b.html")) == timePage);
}

TEST_F(SharedDictionaryTest, ReadBackKeepsSyllableAndWordOrderAfterDeletesAreCleanedUp)
{
    DictionarySession c;
    open(c);
    std::string firstPage;
    for (int round = 0; round < 8; ++round) {
        c.search(round % 2 ? "cat" : "time", pageAt("order.html"));
        if (round % 2)
            continue;
        const std::string page = readFileBytes(s_folder->file("order.html"));
        if (firstPage.empty())
            firstPage = page;
        EXPECT_TRUE(page == firstPage) << "round " << round;
    }
    // Within each group the words are in ascending order, and the groups
    // ascend by syllable count.
    std::vector<std::string> words;
    std::vector<int> groups;
    std::size_t at = 0;
    while ((at = firstPage.find("<P><B>", at)) != std::string::npos) {
        at += 6;
        if (std::isdigit(static_cast<unsigned char>(firstPage[at])))
            groups.push_back(firstPage[at] - '0');
    }
    EXPECT_EQ(groups, (std::vector<int>{1, 2, 3, 4}));
    std::size_t span = 0;
    std::string previous;
    int group = 0;
    while ((span = firstPage.find("\">w", span)) != std::string::npos) {
        const auto end = firstPage.find("</SPAN>", span);
        const std::string word = firstPage.substr(span + 2, end - span - 2);
        const auto header = firstPage.rfind("syllable words", span);
        const int current = firstPage[firstPage.rfind("<P><B>", header) + 6] - '0';
        if (current != group) {
            group = current;
            previous.clear();
        }
        EXPECT_LT(previous, word);
        previous = word;
        span = end;
    }
}

}  // namespace
}  // namespace sonorix

namespace sonorix {
namespace {

// Copies that start at the same moment on a dictionary that has no scratch
// table yet each end up with a working one (a start never drops a table it
// did not find, so it cannot take away the one another copy just made).
TEST(SharedDictionaryStart, SimultaneousFirstStartsAllGetTheScratchTable)
{
    testing::TempFolder folder;
    testing::createFixtureDatabase(folder.file("dict.fdb"),
                                   {{"cat", "T AE1 K", 1, 1}, {"hat", "T AE1 HH", 1, 1}}, {});
    std::vector<std::thread> starts;
    std::atomic<int> failures{0};
    for (int i = 0; i < 8; ++i)
        starts.emplace_back([&, i] {
            try {
                DictionarySession c;
                c.open(folder.file("dict.fdb"));
                const PageSettings settings{folder.file("p" + std::to_string(i) + ".html"), "x.css",
                                            "https://m/", true};
                for (int round = 0; round < 5; ++round)
                    if (c.search("cat", settings).rowCount != 1)
                        ++failures;
                c.release();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                ++failures;
            }
        });
    for (auto& start : starts)
        start.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace sonorix
