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
        {"D R AO1 ER0", "D R AO1 R", "AO1 R"},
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
        {"K EH1 R F AH0 L N EH0 S", "K EH1 R F AH0 L N AH0 S", "EH1 R F AH0 L N AH0 S"},  // EH0 too
        // A full vowel marked unstressed after the stress rhymes as stressed:
        // airboat / boat, validate / late, combat / cat, envoy / boy.
        {"EH1 R B OW0 T", "EH1 R B OW1 T", "OW1 T"},
        {"V AE1 L AH0 D EY0 T", "V AE1 L AH0 D EY1 T", "EY1 T"},
        {"K AA1 M B AE0 T", "K AA1 M B AE1 T", "AE1 T"},
        {"EH1 N V OY0", "EH1 N V OY1", "OY1"},
        {"K AA1 N T EH0 K S T", "K AA1 N T EH1 K S T", "EH1 K S T"},
        {"P IH1 L OW0 Z", "P IH1 L OW0 Z", "IH1 L OW0 Z"},  // not an ending's OW, UW, EH
        {"K AA1 Z M OW0 S", "K AA1 Z M OW0 S", "AA1 Z M OW0 S"},
        {"K AA1 M P OW0 S T", "K AA1 M P OW1 S T", "OW1 S T"},
        {"T R AE1 N CH EH0 Z", "T R AE1 N SH AH0 Z", "AE1 N SH AH0 Z"},
        {"K AA1 M EH0 N T", "K AA1 M AH0 N T", "AA1 M AH0 N T"},
        {"Y OW1 K EH0 L", "Y OW1 K AH0 L", "OW1 K AH0 L"},
        {"B AA1 R OW0", "B AA1 R OW0", "AA1 R OW0"},  // nor at the end, where it is weak
        {"D AA1 N T EY0", "D AA1 N T EY0", "AA1 N T EY0"},
        {"D AO1 G", "D AA1 G", "AA1 G"},  // AO before F, TH, S, NG, G is AA
        {"L AO1 NG", "L AA1 NG", "AA1 NG"},
        {"K AO1 T", "K AO1 T", "AO1 T"},          // not elsewhere: caught, cot
        {"F Y UW1 AH0 L", "F Y UW1 L", "UW1 L"},  // fuel / mule
        {"T R AY1 AH0 L Z", "T R AY1 L Z", "AY1 L Z"},
        {"K AE1 M AH0 L", "K AE1 M AH0 L", "AE1 M AH0 L"},           // not after a short vowel
        {"T EH1 N CH AH0 N", "T EH1 N SH AH0 N", "EH1 N SH AH0 N"},  // N CH is N SH
        {"AE1 N Y UW0 AH0 L", "AE1 N W AH0 L", "AE1 N W AH0 L"},     // Y after N left out, UW0 a W
        {"AE1 N UW0 AH0 L", "AE1 N W AH0 L", "AE1 N W AH0 L"},
        {"AE1 K CH AH0 W AH0 L IY0", "AE1 K CH W L IY0", "AE1 K CH W L IY0"},
        {"K OW1 P IY0 AH0 S", "K OW1 P Y AH0 S", "OW1 P Y AH0 S"},  // IY0 before a vowel: Y
        {"HH AE1 P IY0", "HH AE1 P IY0", "AE1 P IY0"},
        {"B AA1 B K AE2 T Z", "B AA1 B K AE1 T S", "AE1 T S"},  // a final S, Z, T, D voiced as
        {"IH0 L OW1 P D", "IH0 L OW1 P T", "OW1 P T"},          // the consonant before it
        {"K AE1 D S", "K AE1 D Z", "AE1 D Z"},
        {"B EH1 G D", "B EH1 G D", "EH1 G D"},
        {"K AE1 N T S", "K AE1 N T S", "AE1 N T S"},
        {"DH AH0", "DH AH0", "DH AH0"},  // no stressed vowel: unchanged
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
