// The idiom order of the Windows build: the user's default locale with case
// ignored, which is neither byte order nor plain case folding.

#include "lookup/collation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonorix {
namespace {

TEST(WinCollationTest, SortsAnIdiomListIgnoringCaseAndKeepingDuplicates)
{
    std::vector<std::string> idioms = {
        "time flies", "Time after time", "all in good time", "a stitch in time", "TIME FLIES",
        "about time", "in no time",      "behind the times", "time flies",
    };
    sortTexts(idioms, *makeUserLocaleCollator());
    const std::vector<std::string> expected = {
        "a stitch in time", "about time", "all in good time",
        "behind the times", "in no time", "Time after time",
    };
    ASSERT_EQ(idioms.size(), expected.size() + 3);
    EXPECT_EQ(std::vector<std::string>(idioms.begin(), idioms.begin() + 6), expected);
    // The three spellings of one idiom compare equal and end up together.
    for (std::size_t i = 6; i < idioms.size(); ++i)
        EXPECT_EQ(makeUserLocaleCollator()->compare(idioms[i], "time flies"), 0) << idioms[i];
}

TEST(WinCollationTest, ComparesLikeTheLocaleNotLikeBytes)
{
    const auto collator = makeUserLocaleCollator();
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Time", "time", 0},   {"apple", "Banana", -1},  // bytes put 'B' first
        {"Zebra", "apple", 1}, {"done", "don't", -1},    // the apostrophe weighs less than a letter
        {"co-op", "coop", 1},  {"", "a", -1},           {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int result = collator->compare(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
    // An empty view may carry no pointer at all.
    EXPECT_LT(collator->compare(std::string_view{}, "a"), 0);
    EXPECT_EQ(collator->compare(std::string_view{}, ""), 0);
}

}  // namespace
}  // namespace sonorix
