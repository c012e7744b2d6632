// Word formation on a small dictionary.

#include "data/compound_stress.h"
#include "data/final_stress.h"
#include "data/guess_plausibility.h"
#include "data/morphology.h"
#include "data/spelling_variants.h"
#include "data/strong_past.h"
#include "data/word_families.h"
#include "data/word_pronouncer.h"

#include <gtest/gtest.h>

#include <tuple>

namespace sonorix {
namespace {

KnownWords smallDictionary()
{
    KnownWords known;
    known.pronunciations = {
        {"cat", {"K AE1 T"}},
        {"dog", {"D AO1 G"}},
        {"box", {"B AA1 K S"}},
        {"walk", {"W AO1 K"}},
        {"beg", {"B EH1 G"}},
        {"want", {"W AA1 N T"}},
        {"bake", {"B EY1 K"}},
        {"stop", {"S T AA1 P"}},
        {"carry", {"K AE1 R IY0"}},
        {"die", {"D AY1"}},
        {"knife", {"N AY1 F"}},
        {"ripe", {"R AY1 P"}},
        {"rip", {"R IH1 P"}},
        {"fare", {"F EH1 R"}},
        {"far", {"F AA1 R"}},
        {"tangle", {"T AE1 NG G AH0 L"}},
        {"simple", {"S IH1 M P AH0 L"}},
        {"fatal", {"F EY1 T AH0 L"}},
        {"happy", {"HH AE1 P IY0"}},
        {"friendly", {"F R EH1 N D L IY0"}},
        {"pen", {"P EH1 N"}},
        {"time", {"T AY1 M"}},
        {"bed", {"B EH1 D"}},
        {"god", {"G AA1 D"}},
        {"like", {"L AY1 K"}},
        {"bob", {"B AA1 B"}},
        {"bin", {"B IH1 N"}},
        {"host", {"HH OW1 S T"}},
        {"age", {"EY1 JH"}},
        {"good", {"G UH1 D"}},
        {"humour", {"HH Y UW1 M ER0"}},
        {"live", {"L IH1 V", "L AY1 V"}},
        {"lives", {"L IH1 V Z", "L AY1 V Z"}},
        {"conduct", {"K AA1 N D AH0 K T", "K AH0 N D AH1 K T"}},
        {"glass", {"G L AE1 S"}},
        {"us", {"AH1 S"}},
        {"use", {"Y UW1 Z"}},
        {"rigor", {"R IH1 G ER0"}},
        {"young", {"Y AH1 NG"}},
        {"pass", {"P AE1 S"}},
        {"passe", {"P AE0 S EY1"}},
        {"separate", {"S EH1 P ER0 AH0 T", "S EH1 P ER0 EY2 T"}},
        {"logical", {"L AA1 JH IH0 K AH0 L"}},
        {"suppose", {"S AH0 P OW1 Z"}},
        {"theater", {"TH IY1 AH0 T ER0"}},
        {"travel", {"T R AE1 V AH0 L"}},
        {"ally", {"AE1 L AY0"}},
        {"allie", {"AE1 L IY0"}},
        {"bath", {"B AE1 TH"}},
        {"bathe", {"B EY1 DH"}},
        {"house", {"HH AW1 S", "HH AW1 Z"}},
        {"chang", {"CH AE1 NG"}},
        {"changed", {"CH EY1 N JH D"}},
        {"be", {"B IY1"}},
        {"doe", {"D OW1"}},
        {"caress", {"K ER0 EH1 S"}},
        {"care", {"K EH1 R"}},
        {"cares", {"K EH1 R Z"}},
        {"cleanse", {"K L EH1 N Z"}},
        {"clean", {"K L IY1 N"}},
        {"cleans", {"K L IY1 N Z"}},
        {"dang", {"D AE1 NG"}},
        {"ding", {"D IH1 NG"}},
        {"hone", {"HH OW1 N"}},
        {"fine", {"F AY1 N"}},
        {"approximate", {"AH0 P R AA1 K S AH0 M EY2 T", "AH0 P R AA1 K S AH0 M AH0 T"}},
        {"lead", {"L EH1 D", "L IY1 D"}},
        {"leader", {"L IY1 D ER0"}},
        {"leadership", {"L IY1 D ER0 SH IH2 P"}},
        {"moth", {"M AO1 TH"}},
        {"breath", {"B R EH1 TH"}},
        {"breathe", {"B R IY1 DH"}},
        {"pap", {"P AE1 P"}},
        {"pape", {"P EY1 P"}},
        {"nose", {"N OW1 Z"}},
        {"dove", {"D AH1 V", "D OW1 V"}},
        {"nosedive", {"N OW1 Z D AY2 V"}},
        {"candor", {"K AE1 N D ER0"}},
        {"can", {"K AH0 N", "K AE1 N"}},
        {"combine", {"K AA1 M B AY0 N", "K AH0 M B AY1 N"}},
        {"pie", {"P AY1"}},
        {"ach", {"AA1 K"}},
        {"joke", {"JH OW1 K"}},
        {"bud", {"B AH1 D"}},
        {"get", {"G EH1 T"}},
        {"rosin", {"R AA1 Z AH0 N"}},
        {"rosine", {"R OW0 Z IY1 N"}},
        {"dour", {"D AW1 ER0"}},
        {"drafty", {"D R AE1 F T IY0"}},
    };
    for (const auto& [word, pronunciations] : known.pronunciations)
        known.frequencyClasses[word] = 1;
    known.frequencyClasses["rip"] = 3;
    known.frequencyClasses["passe"] = 9;
    known.frequencyClasses["allie"] = 9;
    known.frequencyClasses["dang"] = 7;
    known.frequencyClasses["pape"] = 9;
    known.frequencyClasses["ach"] = 9;
    known.frequencyClasses["bud"] = 3;
    known.frequencyClasses["budget"] = 1;  // listed, no pronunciation
    known.frequencyClasses["rosine"] = 9;
    known.frequencyClasses["joker"] = 1;   // so "jokest" can be made
    known.frequencyClasses["reach"] = 1;   // listed, no pronunciation
    known.frequencyClasses["paper"] = 1;   // listed, no pronunciation
    known.frequencyClasses["danger"] = 1;  // listed, no pronunciation
    known.frequencyClasses["finer"] = 2;   // comparatives: a superlative needs one
    known.frequencyClasses["younger"] = 1;
    known.families = std::make_shared<WordFamilies>(known);
    return known;
}

TEST(Morphology, EndingsSoundAfterTheStemAndUndoTheSpelling)
{
    const KnownWords known = smallDictionary();
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"cats", {"K AE1 T S"}},         // voiceless: S
        {"dogs", {"D AO1 G Z"}},         // voiced: Z
        {"boxes", {"B AA1 K S AH0 Z"}},  // sibilant: AH0 Z
        {"passes", {"P AE1 S AH0 Z"}},   // pass-es, the commoner stem, not passe-s
        {"cat's", {"K AE1 T S"}},
        {"walked", {"W AO1 K T"}},
        {"begged", {"B EH1 G D"}},  // doubled consonant
        {"wanted", {"W AA1 N T AH0 D"}},
        {"baking", {"B EY1 K IH0 NG"}},  // e dropped
        {"stopping", {"S T AA1 P IH0 NG"}},
        {"carried", {"K AE1 R IY0 D"}},  // y to i
        {"carrying", {"K AE1 R IY0 IH0 NG"}},
        {"dying", {"D AY1 IH0 NG"}},  // ie to y
        {"knives", {"N AY1 V Z"}},    // f to v
        {"riper", {"R AY1 P ER0"}},   // "rip" would double its p
        {"faring", {"F EH1 R IH0 NG"}},
        {"used", {"Y UW1 Z D"}},
        {"housed", {"HH AW1 Z D", "HH AW1 S T"}},  // a verb voices its noun's S
        {"bathed", {"B EY1 DH D"}},                // from "bathe", not "bath"
        {"allies", {"AE1 L AY0 Z"}},               // the commoner stem: ally, not allie
        {"unchanged", {"AH0 N CH EY1 N JH D"}},    // un- before a known word, not "unchang" -ed
        {"beer", {}},                              // no ending on a word of two letters
        {"doing", {}},                             // -ing keeps the e of "doe"
        {"caressed", {"K ER0 EH1 S T"}},           // caress-ed, not cares doubled
        {"cleansed", {"K L EH1 N Z D"}},           // no ending on a plural
        {"danger", {}},                            // much commoner than "dang"
        {"dinges", {}},                            // -es after a hissing end only
        {"honest", {}},                            // no comparative "honer"
        {"canned", {"K AE1 N D", "K AH0 N D"}},    // a weak form goes last
        {"recombine", {"R IY0 K AH0 M B AY1 N", "R IY0 K AA1 M B AY0 N"}},  // re- makes a verb
        {"pier", {}},                      // -ier is not -er on a word in -ie
        {"reach", {}},                     // "ach" is far rarer than the word
        {"mother", {}},                    // -ther sounds DH: no moth-er
        {"breather", {"B R IY1 DH ER0"}},  // from "breathe", not "breath"
        {"paper", {}},                     // "pap" would double its p, "pape" is rare
        {"finest", {"F AY1 N AH0 S T"}},
        {"approximately", {"AH0 P R AA1 K S AH0 M AH0 T L IY0", "AH0 P R AA1 K S AH0 M EY2 T L IY0"}},
        {"leads", {"L IY1 D Z", "L EH1 D Z"}},  // as leader, leadership
        {"tangling", {"T AE1 NG G L IH0 NG"}},  // -le loses its vowel
        {"simply", {"S IH1 M P L IY0"}},
        {"fatally", {"F EY1 T AH0 L IY0"}},  // one L
        {"happily", {"HH AE1 P AH0 L IY0"}},
        {"youngest", {"Y AH1 NG G AH0 S T"}},
        {"separated", {"S EH1 P ER0 EY2 T AH0 D", "S EH1 P ER0 AH0 T AH0 D"}},  // the verb's sound first
        {"logically", {"L AA1 JH IH0 K L IY0"}},                                // -ically: one vowel fewer
        {"supposedly", {"S AH0 P OW1 Z AH0 D L IY0"}},                          // -edly: the -ed a syllable
        {"happiness", {"HH AE1 P IY0 N AH0 S"}},
        {"glassful", {"G L AE1 S F AH0 L"}},
        {"unfriendlier", {"AH0 N F R EH1 N D L IY0 ER0"}},  // a prefix before a made stem
        {"misconducted",
         {"M IH0 S K AH0 N D AH1 K T AH0 D", "M IH0 S K AA1 N D AH0 K T AH0 D"}},  // verb first
        {"overtime", {"OW2 V ER0 T AY1 M"}},
        {"relives", {"R IY0 L IH1 V Z", "R IY0 L AY1 V Z"}},  // every pronunciation of the stem
        {"penknife", {"P EH1 N N AY2 F"}},                    // compound: the second part's stress secondary
        {"bedtime", {"B EH1 D T AY2 M"}},
        {"godlike", {"G AA1 D L AY2 K"}},
        {"good-humoured", {"G UH1 D HH Y UW1 M ER0 D"}},
        {"rigours", {"R IH1 G ER0 Z"}},  // British spellings as the American ones
        {"theatres", {"TH IY1 AH0 T ER0 Z"}},
        {"travelled", {"T R AE1 V AH0 L D"}},
        {"candour", {"K AE1 N D ER0"}},  // the American spelling before can-dour
        {"draughtier", {"D R AE1 F T IY0 ER0"}},
        {"nosedove", {"N OW1 Z D OW2 V"}},  // the past of nosedive, not the bird
        {"bobbin", {}},                     // no split inside a doubled letter
        {"budget", {}},                     // far commoner than "bud": no compound
        {"hostage", {}},                    // -age is no word of a compound
        {"zyxt", {}},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(derivePronunciations(word, known).pronunciations, expected) << word;
}

TEST(Morphology, AnIgnoredWordIsNotUsed)
{
    const KnownWords known = smallDictionary();
    EXPECT_EQ(derivePronunciations("lives", known).pronunciations,
              (std::vector<std::string>{"L IH1 V Z", "L AY1 V Z"}));  // from "live"
    EXPECT_EQ(derivePronunciations("relives", known, "lives").pronunciations,
              (std::vector<std::string>{"R IY0 L IH1 V Z", "R IY0 L AY1 V Z"}));  // "live" -s, then re-
    EXPECT_TRUE(derivePronunciations("cats", known, "cat").pronunciations.empty());
    const Derivation derived = derivePronunciations("baking", known);
    EXPECT_EQ(derived.how, "-ing from bake");
}

// The second word of a made compound sounds as it does at the end of the
// dictionary's compounds: stressed, unstressed, reduced, or taken for no
// compound when they sound like none of these.
TEST(CompoundStress, AMadeCompoundFollowsTheDictionarysCompounds)
{
    KnownWords known;
    known.pronunciations = {
        {"book", {"B UH1 K"}},
        {"let", {"L EH1 T"}},
        {"booklet", {"B UH1 K L IH0 T"}},
        {"cut", {"K AH1 T"}},
        {"cutlet", {"K AH1 T L AH0 T"}},
        {"brace", {"B R EY1 S"}},
        {"long", {"L AO1 NG"}},
        {"bow", {"B OW1"}},
        {"longbow", {"L AO1 NG B OW0"}},
        {"cross", {"K R AO1 S"}},
        {"crossbow", {"K R AO1 S B OW0"}},
        {"rain", {"R EY1 N"}},
        {"bed", {"B EH1 D"}},
        {"time", {"T AY1 M"}},
        {"bedtime", {"B EH1 D T AY2 M"}},
        {"day", {"D EY1"}},
        {"daytime", {"D EY1 T AY2 M"}},
        {"life", {"L AY1 F"}},
        {"ado", {"AH0 D UW1"}},
        {"ration", {"R AE1 SH AH0 N"}},
        {"adoration", {"AE2 D ER0 EY1 SH AH0 N"}},
        {"gene", {"JH IY1 N"}},
        {"generation", {"JH EH2 N ER0 EY1 SH AH0 N"}},
        {"lace", {"L EY1 S"}},
    };
    for (const auto& [word, pronunciations] : known.pronunciations)
        known.frequencyClasses[word] = 1;
    known.compoundStress = CompoundStressTable::learn(
        known, [&known](const std::string& part) { return isCompoundPart(part, known); });
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"bracelet", {"B R EY1 S L AH0 T"}},  // reduced, as booklet, cutlet
        {"rainbow", {"R EY1 N B OW0"}},       // unstressed, as longbow, crossbow (a weak final)
        {"lifetime", {"L AY1 F T AY2 M"}},    // stressed, as bedtime, daytime
        {"laceration", {}},                   // adoration is no ado-ration
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(derivePronunciations(word, known).pronunciations, expected) << word;
    // A word measured as if missing does not count: one compound left is
    // too few to tell, and the second word keeps its stress.
    EXPECT_EQ(known.compoundStress->choose("let"), SecondPartStress::Reduced);
    EXPECT_EQ(known.compoundStress->choose("let", "booklet"), SecondPartStress::Kept);
    EXPECT_EQ(derivePronunciations("cutlet", known, "cutlet").pronunciations,
              (std::vector<std::string>{"K AH1 T L EH2 T"}));
    EXPECT_EQ(asSecondPart("K AA1 N T EH2 K S T", SecondPartStress::Reduced), "K AH0 N T EH0 K S T");
    EXPECT_EQ(asSecondPart("B ER1 N", SecondPartStress::Reduced), "B ER0 N");
}

// A first word is taken for one only where the dictionary's words beginning
// with it begin with its sounds.
TEST(CompoundStress, AFirstWordKeepsItsSounds)
{
    KnownWords known;
    known.pronunciations = {
        {"con", {"K AA1 N"}},
        {"form", {"F AO1 R M"}},
        {"conform", {"K AH0 N F AO1 R M"}},
        {"tend", {"T EH1 N D"}},
        {"contend", {"K AH0 N T EH1 N D"}},
        {"done", {"D AH1 N"}},
        {"bed", {"B EH1 D"}},
        {"time", {"T AY1 M"}},
        {"bedtime", {"B EH1 D T AY2 M"}},
        {"bug", {"B AH1 G"}},
        {"bedbug", {"B EH1 D B AH2 G"}},
        {"sore", {"S AO1 R"}},
    };
    for (const auto& [word, pronunciations] : known.pronunciations)
        known.frequencyClasses[word] = 1;
    known.compoundStress = CompoundStressTable::learn(
        known, [&known](const std::string& part) { return isCompoundPart(part, known); });
    EXPECT_TRUE(derivePronunciations("condone", known).pronunciations.empty());  // con- sounds K AH0 N
    EXPECT_EQ(derivePronunciations("bedsore", known).pronunciations,
              (std::vector<std::string>{"B EH1 D S AO2 R"}));
    // The word measured as if missing does not count: one word left is too few.
    EXPECT_FALSE(known.compoundStress->beginsCompounds("con"));
    EXPECT_TRUE(known.compoundStress->beginsCompounds("con", "conform"));
}

// A split through an -ing or -ed on a listed word is no compound: it is
// neither learned from nor made.
TEST(CompoundStress, NoSplitThroughTheEndingOfAListedWord)
{
    KnownWords known;
    known.pronunciations = {
        {"ring", {"R IH1 NG"}},
        {"tea", {"T IY1"}},
        {"tear", {"T EH1 R"}},
        {"tearing", {"T EH1 R IH0 NG"}},
        {"flu", {"F L UW1"}},
        {"flush", {"F L AH1 SH"}},
        {"flushing", {"F L AH1 SH IH0 NG"}},
        {"key", {"K IY1"}},
        {"zing", {"Z IH1 NG"}},
        {"alkali", {"AE1 L K AH0 L AY2"}},
        {"counter", {"K AW1 N T ER0"}},
        {"mine", {"M AY1 N"}},
        {"mined", {"M AY1 N D"}},
        {"sea", {"S IY1"}},
        {"sear", {"S IH1 R"}},
        {"searing", {"S IH1 R IH0 NG"}},
    };
    for (const auto& [word, pronunciations] : known.pronunciations)
        known.frequencyClasses[word] = 1;
    known.frequencyClasses["alkalize"] = 8;  // listed, no pronunciation
    known.frequencyClasses["countermine"] = 8;
    known.compoundStress = CompoundStressTable::learn(
        known, [&known](const std::string& part) { return isCompoundPart(part, known); });
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"keyring", {"K IY1 R IH2 NG"}},  // "tearing", "searing" are no votes for an unstressed "ring"
        {"alkalizing", {}},               // alkalize-ing, no alkali-zing
        {"countermined", {"K AW1 N T ER0 M AY2 N D"}},  // "mined" is a word with its ending
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(derivePronunciations(word, known).pronunciations, expected) << word;
    EXPECT_TRUE(isSplitAcrossEnding("tearing", "ring", known));
    EXPECT_FALSE(isSplitAcrossEnding("toolshed", "shed", known));  // no "tools" before -hed
}

// Surnames and rare words do not outvote the words writers use.
TEST(CompoundStress, OnlyWordsOfTheCommonListsTell)
{
    KnownWords known;
    known.pronunciations = {
        {"more", {"M AO1 R"}},
        {"ever", {"EH1 V ER0"}},
        {"evermore", {"EH1 V ER0 M AO2 R"}},
        {"further", {"F ER1 DH ER0"}},
        {"furthermore", {"F ER1 DH ER0 M AO2 R"}},
        {"ash", {"AE1 SH"}},
        {"ashmore", {"AE1 SH M AO0 R"}},
        {"bell", {"B EH1 L"}},
        {"bellmore", {"B EH1 L M AO0 R"}},
        {"black", {"B L AE1 K"}},
        {"blackmore", {"B L AE1 K M AO0 R"}},
    };
    for (const auto& [word, pronunciations] : known.pronunciations)
        known.frequencyClasses[word] = 1;
    for (const char* surname : {"ashmore", "bellmore", "blackmore"})
        known.frequencyClasses[surname] = 9;  // SCOWL 80 and 95
    const auto table = CompoundStressTable::learn(
        known, [&known](const std::string& part) { return isCompoundPart(part, known); });
    EXPECT_EQ(table->choose("more"), SecondPartStress::Kept);
}

TEST(FinalStress, AWeakFinalSecondaryRhymesOnlyInACompound)
{
    KnownWords known;
    known.pronunciations = {{"rain", {"R EY1 N"}},
                            {"bow", {"B OW1", "B AW1"}},
                            {"row", {"R OW1"}},
                            {"honey", {"HH AH1 N IY0"}},
                            {"bee", {"B IY1"}},
                            {"mini", {"M IH1 N IY0"}},
                            {"bus", {"B AH1 S"}},
                            {"chop", {"CH AA1 P"}},
                            {"stick", {"S T IH1 K"}},
                            {"mode", {"M OW1 D"}},
                            {"ling", {"L IH1 NG"}},
                            {"coil", {"K OY1 L"}},
                            {"ing", {"IH1 NG"}},
                            {"treason", {"T R IY1 Z AH0 N"}},
                            {"bashful", {"B AE1 SH F AH0 L"}},
                            {"ness", {"N EH1 S"}}};
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"tomorrow", "T AH0 M AA1 R OW2", "T AH0 M AA1 R OW0"},  // "tomor" is no word
        {"borrow", "B AA1 R OW2", "B AA1 R OW0"},
        {"rainbow", "R EY1 N B OW2", "R EY1 N B OW2"},
        {"honeybee", "HH AH1 N IY0 B IY2", "HH AH1 N IY0 B IY2"},
        {"catchy", "K AE1 CH IY2", "K AE1 CH IY0"},
        {"superfluous", "S UW1 P ER0 F L W AH2 S", "S UW1 P ER0 F L W AH0 S"},
        {"treasonous", "T R IY1 Z AH0 N AH2 S", "T R IY1 Z AH0 N AH0 S"},  // "ous" is an ending
        {"minibus", "M IH1 N IY0 B AH2 S", "M IH1 N IY0 B AH2 S"},
        {"chopstick", "CH AA1 P S T IH2 K", "CH AA1 P S T IH2 K"},
        {"arithmetic", "ER0 IH1 TH M AH0 T IH2 K", "ER0 IH1 TH M AH0 T IH0 K"},
        {"modeling", "M AA1 D AH0 L IH2 NG", "M AA1 D AH0 L IH0 NG"},  // mode + ling sounds otherwise
        {"coiling", "K OY1 L IH2 NG", "K OY1 L IH0 NG"},
        {"anarchist", "AE1 N AA2 R K IH2 S T", "AE1 N AA2 R K IH0 S T"},
        {"catcher", "K AE1 CH ER2", "K AE1 CH ER0"},
        {"bashfulness", "B AE1 SH F AH0 L N EH2 S", "B AE1 SH F AH0 L N EH0 S"},  // -ness is no word here
        {"abscess", "AE1 B S EH2 S", "AE1 B S EH2 S"},                            // EH S is weak only so
        {"anyway", "EH1 N IY0 W EY2", "EH1 N IY0 W EY2"},  // a strong final keeps its stress
        {"overtime", "OW1 V ER0 T AY2 M", "OW1 V ER0 T AY2 M"},
        {"backup", "B AE1 K AH2 P", "B AE1 K AH2 P"},
        {"undergo", "AH2 N D ER0 G OW1", "AH2 N D ER0 G OW1"},   // primary: the rhyme
        {"tableau", "T AE0 B L OW2", "T AE0 B L OW2"},           // no primary before it
        {"bowsprit", "B OW1 S P R IH2 T", "B OW1 S P R IH2 T"},  // IH T is not a weak final
    };
    for (const auto& [word, phonemes, expected] : cases)
        EXPECT_EQ(settleFinalStress(word, phonemes, known), expected) << word;
}

TEST(GuessPlausibility, AGuessNeedsAVowelForEachSpelledVowelGroup)
{
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"couscous", "K S K AH1 S", false},
        {"assai", "AH1 S", false},
        {"plagae", "P L AH1 JH", false},
        {"pupae", "P Y UW1 P", false},
        {"couscous", "K UW1 S K UW0 S", true},
        {"cake", "K EY1 K", true},  // a lone e may be silent
        {"abatement", "AH0 B EY1 T M AH0 N T", true},
        {"queen", "K W IY1 N", true},  // u of qu, gu before a vowel
        {"guard", "G AA1 R D", true},
        {"yard", "Y AA1 R D", true},  // y before a vowel starts a word
        {"rhythm", "R IH1 DH AH0 M", true},
        {"novae", "N OW1 V", false},
        {"cat-boat", "K AE1 T B OW2 T", true},  // groups counted per part
        {"cat-boat", "K AE1 T B T", false},
    };
    for (const auto& [word, phonemes, plausible] : cases)
        EXPECT_EQ(isPlausibleGuess(word, phonemes), plausible) << word << ' ' << phonemes;

    EXPECT_EQ(withSyllabicR("K AE1 M F R"), "K AE1 M F ER0");
    EXPECT_EQ(withSyllabicR("S AA1 M OW0 V R Z"), "S AA1 M OW0 V ER0 Z");
    EXPECT_EQ(withSyllabicR("F R EY1 K AA1 R"), "F R EY1 K AA1 R");  // beside a vowel R stays
    EXPECT_TRUE(isPlausibleGuess("camphor", withSyllabicR("K AE1 M F R")));
}

// A compound that sounds as its two words do rhymes on its second word,
// however the dictionary marks it.
TEST(FinalStress, ACompoundsSecondWordKeepsItsStress)
{
    KnownWords known;
    known.pronunciations = {{"friend", {"F R EH1 N D"}}, {"ship", {"SH IH1 P"}}, {"bed", {"B EH1 D"}},
                            {"bug", {"B AH1 G"}},        {"pen", {"P EH1 N"}},   {"ding", {"D IH1 NG"}},
                            {"hand", {"HH AE1 N D"}},    {"some", {"S AH1 M"}},  {"book", {"B UH1 K"}},
                            {"let", {"L EH1 T"}},        {"war", {"W AO1 R"}},   {"jell", {"JH EH1 L"}},
                            {"o's", {"OW1 Z"}}};
    for (const auto& [word, pronunciations] : known.pronunciations)
        known.frequencyClasses[word] = 1;
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"friendship", "F R EH1 N D SH IH0 P", "F R EH1 N D SH IH2 P"},
        {"bedbug", "B EH1 D B AH0 G", "B EH1 D B AH2 G"},
        {"warship", "W AO1 R SH IH2 P", "W AO1 R SH IH2 P"},
        {"pending", "P EH1 N D IH0 NG", "P EH1 N D IH0 NG"},   // IH NG stays weak
        {"handsome", "HH AE1 N S AH0 M", "HH AE1 N S AH0 M"},  // "some" is no compound's word
        {"booklet", "B UH1 K L IH0 T", "B UH1 K L IH0 T"},     // sounds otherwise than "let"
        {"shipbed", "SH IH1 P B EH1 D", "SH IH1 P B EH1 D"},   // stressed already
        {"jello's", "JH EH1 L OW0 Z", "JH EH1 L OW0 Z"},       // "o's" is no word of letters
    };
    for (const auto& [word, phonemes, expected] : cases)
        EXPECT_EQ(settleFinalStress(word, phonemes, known), expected) << word;
}

// Of a stem's several sounds, a made word takes first the one its
// spelling gives by the letter-to-sound rules.
TEST(WordPronouncer, TheSpellingPicksAmongAStemsSounds)
{
    KnownWords known;
    known.pronunciations = {{"lead", {"L EH1 D", "L IY1 D"}}, {"use", {"Y UW1 Z", "Y UW1 S"}}};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"leader", "L IY1 D ER0"},  // word formation alone: L EH1 D ER0 first
        {"useful", "Y UW1 S F AH0 L"},
    };
    for (const auto& [word, first] : cases) {
        const MadePronunciation made = pronounceWord(word, known);
        ASSERT_EQ(made.by, PronouncedBy::Morphology) << word;
        ASSERT_EQ(made.pronunciations.size(), 2U) << word;
        EXPECT_EQ(made.pronunciations.front(), first) << word;
        EXPECT_NE(derivePronunciations(word, known).pronunciations.front(), first) << word;
    }
}

TEST(StrongPast, APastOfTheDriveClassSoundsOW)
{
    KnownWords known;
    known.frequencyClasses = {{"shrive", 6}, {"stride", 3}, {"live", 1}, {"prise", 8}};
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"shrove", "SH R AH1 V", "SH R OW1 V"},
        {"strode", "S T R AA1 D", "S T R OW1 D"},
        {"prove", "P R AH1 V", "P R AH1 V"},  // no verb "prive"
        {"love", "L AH1 V", "L AH1 V"},       // "live" has no r before its i
    };
    for (const auto& [word, guess, expected] : cases)
        EXPECT_EQ(withStrongPastVowel(word, guess, known), expected) << word;
}

TEST(SpellingVariants, RewriteBritishSpellingsOnlyWhereTheyAre)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"colours", {"colors"}},
        {"centred", {"centered"}},
        {"fossilisation", {"fossilization"}},
        {"realised", {"realized"}},
        {"analysed", {"analyzed"}},
        {"defence", {"defense"}},
        {"catalogue", {"catalog"}},
        {"travelled", {"traveled"}},
        {"foetus", {"fetus"}},
        {"anaemia", {"anemia"}},
        {"manoeuvred", {"manoeuvered", "maneuvred", "maneuvered"}},  // each rule alone, then all together
        {"mouldering", {"moldering"}},
        // Not British spellings: left alone.
        {"tour", {}},
        {"flour", {}},
        {"rise", {}},
        {"fence", {}},
        {"rogue", {}},
        {"shoe", {}},
        {"poet", {}},
        {"formulae", {}},
        {"analyses", {}},
        {"time", {}},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(americanSpellings(word), expected) << word;
}

}  // namespace
}  // namespace sonorix
