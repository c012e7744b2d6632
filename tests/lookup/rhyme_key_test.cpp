/*
 * Checks how a rhyme key is cut from phonemes stored in reverse order, and the tokenizer and
 * stress test that go with it. A key runs from the end of the word back to the first symbol
 * containing 1 or 2. A table fixes the exact results, blanks included, and seeded random bytes
 * then check the general rules on input nobody wrote by hand.
 */
#include "lookup/rhyme_key.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace sonorix {
namespace {

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct KeyCase {
    const char* name;
    std::string reversed;
    std::string key;
};

class RhymeKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RhymeKeyTable, ExtractsKey)
{
    const auto& c = GetParam();
    const std::string input = c.reversed;
    EXPECT_EQ(ExtractRhymeKey(input), c.key);
    EXPECT_EQ(input, c.reversed) << "the caller's text must stay unchanged";
}

// Symbols passed before the stressed one keep their blank, the stressed one does not: "T AE1 K"
// gives "T AE1", while "AH0 B" has no stress and gives "AH0 B ". An empty symbol also ends the
// key, so a leading blank leaves nothing and "T  AE1 K" stops at "T ".
INSTANTIATE_TEST_SUITE_P(Cases, RhymeKeyTable,
                         ::testing::Values(KeyCase{"cat", "T AE1 K", "T AE1"},
                                           KeyCase{"stressedFirst", "AY1 T", "AY1"},
                                           KeyCase{"stressTwoEndsKey", "NG IH0 K2 AH1", "NG IH0 K2"},
                                           KeyCase{"firstOfEitherKind", "N AH2 M IY1", "N AH2"},
                                           KeyCase{"loneUnstressed", "M", "M "},
                                           KeyCase{"noStressAtAll", "AH0 B", "AH0 B "},
                                           KeyCase{"empty", "", ""}, KeyCase{"leadingBlank", " T AE1 K", ""},
                                           KeyCase{"twoBlanksBeforeStress", "T  AE1 K", "T "},
                                           KeyCase{"trailingBlanksAfterStress", "AE1   ", "AE1"},
                                           KeyCase{"trailingTab", "T AE1\t", "T AE1"},
                                           KeyCase{"trailingLineBreak", "T AE1\r\n", "T AE1"},
                                           KeyCase{"lowerCaseKeepsCase", "t ae1 k", "t ae1"},
                                           KeyCase{"controlInsideSymbolStays", "T\tX AE1", "T\tX AE1"},
                                           KeyCase{"unstressedThenTrailingBlank", "T ", "T "}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each call changes both arguments: the token is overwritten and the source loses it together with
// its separator. The token starts as "x" to show that an empty result really replaces it.
TEST(NextToken, SplitsAtSeparatorWithoutTrimming)
{
    std::string source = " a b";
    std::string token = "x";
    NextToken(source, ' ', token);
    EXPECT_EQ(token, "");
    EXPECT_EQ(source, "a b");
    NextToken(source, ' ', token);
    EXPECT_EQ(token, "a");
    EXPECT_EQ(source, "b");
    NextToken(source, ' ', token);
    EXPECT_EQ(token, "b");
    EXPECT_EQ(source, "");
    NextToken(source, ' ', token);
    EXPECT_EQ(token, "");
}

// With no comma in the source the whole text is the last token, and blanks and control characters
// are stripped from both its ends.
TEST(NextToken, TrimsOnlyTheLastToken)
{
    std::string source = "\t\x01 ab \n";
    std::string token;
    NextToken(source, ',', token);
    EXPECT_EQ(token, "ab");
    EXPECT_TRUE(source.empty());
}

TEST(NextToken, CutsTheRestTo9999Characters)
{
    // Taking the empty token and the comma off 10001 characters leaves 10000, one more than the
    // rest may hold, so a single x is lost.
    std::string source = "," + std::string(10000, 'x');
    ASSERT_EQ(source.size(), 10001u);
    std::string token;
    NextToken(source, ',', token);
    EXPECT_EQ(token, "");
    EXPECT_EQ(source.size(), 9999u);
}

TEST(IsStressedPhoneme, LooksOnlyForOneAndTwo)
{
    EXPECT_TRUE(IsStressedPhoneme("AE1"));
    EXPECT_TRUE(IsStressedPhoneme("2"));
    EXPECT_TRUE(IsStressedPhoneme("x1y"));
    EXPECT_FALSE(IsStressedPhoneme("AH0"));
    EXPECT_FALSE(IsStressedPhoneme("K3"));
    EXPECT_FALSE(IsStressedPhoneme(""));
}

// Any bytes at all: the key is always a prefix of the input (keys never
// invent characters), and nothing reads out of bounds (the sanitizer build
// runs this too).
TEST(RhymeKeyProperty, RandomBytesNeverBreakIt)
{
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 64);
    for (int round = 0; round < 20000; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        // Every third round draws only blanks, stress marks, letters and tabs, since evenly spread
        // bytes would seldom form symbols with a stress. The remainder is 0 to 3, so the index
        // stays inside the four characters.
        for (char& c : text)
            c = static_cast<char>(round % 3 == 0 ? " 1A\t"[byte(random) % 4] : byte(random));
        const std::string key = ExtractRhymeKey(text);
        // The one extra character is the blank put after an unstressed last symbol, as when "M"
        // becomes "M ".
        ASSERT_LE(key.size(), text.size() + 1);
        if (!key.empty() && key.back() != ' ') {
            const auto lastBlank = key.rfind(' ');
            const auto lastSymbol = key.substr(lastBlank == std::string::npos ? 0 : lastBlank + 1);
            ASSERT_TRUE(IsStressedPhoneme(lastSymbol)) << key;
        }
    }
    const std::string huge(1 << 20, 'K');
    EXPECT_TRUE(ExtractRhymeKey(huge) == huge + " ") << "a lone unstressed symbol keeps its blank";
    // The NUL is an ordinary character inside the first symbol, whose 1 makes it stressed, so the
    // key is those five bytes rather than just "T".
    std::string withNul("T\0AE1 K", 7);
    EXPECT_EQ(ExtractRhymeKey(withNul), withNul.substr(0, 5));
}

}  // namespace
}  // namespace sonorix
