#include "lookup/near_rhyme.h"

#include "lookup/rhyme_key.h"

#include <gtest/gtest.h>

namespace sonorix {
namespace {

using Kind = NearRhymeKind;

TEST(NearRhyme, TailRunsFromTheLastStressedVowelInSpokenOrder)
{
    EXPECT_EQ(rhymeTail("JH N AH0 R AO1 ER0 HH"), (std::vector<std::string>{"ao1", "r", "ah0", "n", "jh"}));
    EXPECT_EQ(rhymeTail("M AY2 T ER0 V OW1"), (std::vector<std::string>{"ay2", "m"}));
    EXPECT_TRUE(rhymeTail("AH0 DH").empty());
    EXPECT_TRUE(rhymeTail("").empty());
}

TEST(NearRhyme, KindsClosestFirst)
{
    struct Case {
        const char* word;       // reversed, as stored
        const char* candidate;  // reversed
        std::optional<Kind> kind;
    };
    const Case cases[] = {
        // love: a fricative for a fricative is family; stops are not.
        {"V AH1 L", "F AH1 T", Kind::Family},                   // tough
        {"V AH1 L", "Z AH1 B", Kind::Family},                   // buzz
        {"V AH1 L", "D AH1 M", Kind::Assonance},                // mud
        {"V AH1 L", "B AH1 R", Kind::Assonance},                // rub
        {"V AH1 L", "Z V AH1 L G", Kind::AdditiveSubtractive},  // gloves
        {"V AH1 L", "AH1 HH", Kind::AdditiveSubtractive},       // huh
        {"V AH1 L", "Z L V AH1 L", Kind::Assonance},            // two more, "vlz"
        {"V AH1 L", "V IY1 L", std::nullopt},                   // leave: another vowel
        // orange: one consonant less before the end, reduced vowels alike.
        {"JH N AH0 R AO1", "JH IH0 R AO1 P", Kind::AdditiveSubtractive},    // porridge
        {"JH N AH0 R AO1", "JH IH0 R AO1 T S", Kind::AdditiveSubtractive},  // storage
        {"JH N AH0 R AO1", "S N AH0 R AO1 L F", Kind::Family},              // florence
        {"JH N AH0 R AO1", "NG IH0 R AO1 B", Kind::Assonance},              // boring
        {"JH N AH0 R AO1", "N R AO1 K", std::nullopt},                      // corn: a syllable fewer
        {"JH N AH0 R AO1", "JH N IY0 R AO1", std::nullopt},                 // another unstressed vowel
        // The nasals and the voiceless stops are classes of their own.
        {"M AY1 T", "N AY1 F", Kind::Family},     // time, fine
        {"T AE1 K", "K AE1 B", Kind::Family},     // cat, back
        {"T AE1 K", "D AE1 B", Kind::Assonance},  // cat, bad
        {"L AE1 K", "R AE1 K", Kind::Assonance},  // cal, car: l and r match only themselves
        // Stress marks alike; the same sounds are the closest kind.
        {"M AY1 T", "M AY2 T EY1 D", Kind::Family},               // daytime
        {"Z AH0 JH N IH1 HH", "Z IH0 JH N IH1 S", Kind::Family},  // hinges, singes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifyNearRhyme(rhymeTail(c.word), rhymeTail(c.candidate)), c.kind)
            << c.word << " / " << c.candidate;
    }
    EXPECT_EQ(classifyNearRhyme({}, rhymeTail("M AY1 T")), std::nullopt);
}

TEST(NearRhyme, KeyHoldsTheStressedVowelAndTheLastVowelAfterIt)
{
    EXPECT_EQ(nearRhymeKey("M AY1 T"), "AY");
    EXPECT_EQ(nearRhymeKey("ER0 AY1 F"), "AYER");
    EXPECT_EQ(nearRhymeKey("JH N AH0 R AO1 ER0 HH"), "AOAH");
    EXPECT_EQ(nearRhymeKey("iy0 l ah0 n ah0 sh ey1 n"), "eyiy");
    EXPECT_EQ(nearRhymeKey("M AY1 T ER0 V OW2"), "AY") << "an unstressed vowel before the stressed one";
    EXPECT_EQ(nearRhymeKey("AH0 DH"), std::nullopt);
    EXPECT_EQ(nearRhymeKey("1"), std::nullopt);
}

TEST(NearRhyme, SymbolOrderReversesBothWays)
{
    EXPECT_EQ(reverseSymbolOrder("K AE1 T"), "T AE1 K");
    EXPECT_EQ(reverseSymbolOrder(reverseSymbolOrder("JH N AH0 R AO1")), "JH N AH0 R AO1");
    EXPECT_EQ(reverseSymbolOrder(" A  B "), "B A");
    EXPECT_EQ(reverseSymbolOrder(""), "");
}

}  // namespace
}  // namespace sonorix
