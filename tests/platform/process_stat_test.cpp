/*
 * Checks the parser of a Linux /proc stat line on fixed strings, good and bad, then the reader on
 * the live entry of the test process.
 */
#include "platform/process_stat.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace sonorix {
namespace {

TEST(ProcessStat, ReadsTheFieldsAfterTheLastParenthesis)
{
    struct Case {
        const char* line;
        const char* name;
        char state;
        pid_t parent;
        long user;
        long system;
    };
    // Nine numbers stand between the parent and the user ticks: the first line gives 4100, skips
    // 4242 to the third 0, then gives 12 and 3. The last line ends right at its system ticks, 67,
    // and still parses.
    const Case cases[] = {
        {"4242 (sonorix-rhyme) T 4100 4242 4100 34816 4242 1077936128 310 0 0 0 12 3 0 0 20 0 1 0\n",
         "sonorix-rhyme", 'T', 4100, 12, 3},
        // A name may hold blanks and parentheses of its own.
        {"77 (a (b) c) S 1 77 77 0 -1 4194560 9 0 0 0 0 0 0 0 20 0 1 0", "a (b) c", 'S', 1, 0, 0},
        {"78 () t 2 0 0 0 -1 0 0 0 0 0 45 67", "", 't', 2, 45, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto stat = parseProcessStat(c.line);
        ASSERT_TRUE(stat);
        EXPECT_EQ(stat->name, c.name);
        EXPECT_EQ(stat->state, c.state);
        EXPECT_EQ(stat->parent, c.parent);
        EXPECT_EQ(stat->userTicks, c.user);
        EXPECT_EQ(stat->systemTicks, c.system);
    }
}

TEST(ProcessStat, RefusesALineCutShortOrOfAnotherForm)
{
    // The last line has user ticks but no system ticks; the two before it are long enough and fail
    // on a two-letter state and a parent that is no number.
    for (const char* line :
         {"", "12 (name", "12 name) S 1", "12 (name) S", "12 (name) SS 1 0 0 0 0 0 0 0 0 0 1 1",
          "12 (name) S x 0 0 0 0 0 0 0 0 0 1 1", "12 (name) S 1 0 0 0 0 0 0 0 0 0 1"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(parseProcessStat(line));
    }
}

TEST(ProcessStat, ReadsThisProcessAndNothingOfAGoneOne)
{
    const auto self = readProcessStat(AT_FDCWD, ("/proc/" + std::to_string(::getpid()) + "/stat").c_str());
    ASSERT_TRUE(self);
    // A process reading its own entry is running at that moment.
    EXPECT_EQ(self->state, 'R');
    EXPECT_EQ(self->parent, ::getppid());
    // Process numbers in /proc start at 1, so this entry never exists.
    EXPECT_FALSE(readProcessStat(AT_FDCWD, "/proc/0/stat"));
}

}  // namespace
}  // namespace sonorix
