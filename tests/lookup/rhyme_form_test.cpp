// The stored rhyme form: what the search's prefix match treats as rhymes.

#include "lookup/rhyme_form.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace sonorix {
namespace {

TEST(RhymeForm, StoresWhatWritersCountAsPerfectRhymes)
{
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        // phonemes, stored form, rhyming part
        {"T AY1 M", "T AY1 M", "AY1 M"},
        {"OW1 V ER0 T AY2 M", "OW1 V ER0 T AY1 M", "AY1 M"},  // secondary stress rhymes too
        {"HH IH1 N JH AH0 Z", "HH IH1 N JH AH0 Z", "IH1 N JH AH0 Z"},
        {"S IH1 N JH IH0 Z", "S IH1 N JH AH0 Z", "IH1 N JH AH0 Z"},                    // reduced vowels alike
        {"IH2 N F ER0 M EY1 SH IH0 N", "IH2 N F ER0 M EY1 SH AH0 N", "EY1 SH AH0 N"},  // before it: kept
        {"F AY1 ER0", "F AY1 R", "AY1 R"},  // fire rhymes with hire HH AY1 R
        {"F L AW1 ER0 Z", "F L AW1 R Z", "AW1 R Z"},
        {"L OY1 ER0", "L OY1 ER0", "OY1 ER0"},
        {"HH AY1 ER0 AA2 R K IY0", "HH AY1 ER0 AA1 R K IY0", "AA1 R K IY0"},    // only after the last
        {"S W IH1 N D AH0 L ER0 Z", "S W IH1 N D L ER0 Z", "IH1 N D L ER0 Z"},  // a vowel left out
        {"IY1 V AH0 N IH0 NG", "IY1 V N AH0 NG", "IY1 V N AH0 NG"},
        {"B EH1 V ER0 IH0 JH", "B EH1 V R AH0 JH", "EH1 V R AH0 JH"},  // ER0 before a vowel: R
        {"F AE1 M AH0 L IY0", "F AE1 M L IY0", "AE1 M L IY0"},
        {"B AE1 L AH0 D", "B AE1 L AH0 D", "AE1 L AH0 D"},                    // not before a consonant
        {"K AE1 N AH0 L", "K AE1 N AH0 L", "AE1 N AH0 L"},                    // nor at the end
        {"M IH1 N AH0 M AH0 M", "M IH1 N AH0 M AH0 M", "IH1 N AH0 M AH0 M"},  // nor before M
        {"HH IY1 R", "HH IH1 R", "IH1 R"},                                    // here rhymes with fear F IH1 R
        {"P UW1 R", "P UH1 R", "UH1 R"},
        {"EY1 R", "EH1 R", "EH1 R"},
        {"HH IY1 R IH0 NG", "HH IH1 R AH0 NG", "IH1 R AH0 NG"},
        {"S IY1 ER0", "S IY1 ER0", "IY1 ER0"},  // no R right after it
        {"DH AH0", "DH AH0", "DH AH0"},         // no stressed vowel: unchanged
        {"DH IH0", "DH IH0", "DH IH0"},
        {"HH M", "HH M", "HH M"},
    };
    for (const auto& [phonemes, stored, part] : cases) {
        EXPECT_EQ(storedRhymeForm(phonemes), stored) << phonemes;
        EXPECT_EQ(rhymingPart(phonemes), part) << phonemes;
    }
    EXPECT_EQ(storedRhymeForm("S IH1 N JH IH0 Z", ReducedVowels::Kept), "S IH1 N JH IH0 Z");
    EXPECT_EQ(rhymingPart("OW1 V ER0 T AY2 M", ReducedVowels::Kept), "AY1 M");
}

}  // namespace
}  // namespace sonorix
