#pragma once

// The pronouncing dictionary marks the final syllable after a word's
// stressed syllable now as secondary stress, now as none: "borrow"
// B AA1 R OW2 but "sorrow" S AA1 R OW0, "superfluous" ... W AH2 S but
// "strenuous" ... W AH0 S. Taken as stressed, the 2 would make "tomorrow"
// rhyme with "go" and "superfluous" with "us" while their twins do not. So
// such a final 2 after a primary stress is read as unstressed when the
// syllable is one the dictionary leaves unstressed nearly always (the
// table in final_stress.cpp), unless the word is a compound whose second
// word is that syllable and which sounds as its two words do: "rainbow"
// (rain, bow), "honeybee", "minibus", "chopstick", "everything" keep it;
// "modeling" (mode, ling) does not.
//
// The other way round, the dictionary marks the second word of some
// compounds 0 where most such compounds have 2 ("friendship" SH IH0 P,
// "hardship", but "warship", "membership" SH IH2 P; "silkworm", "hookworm"
// ER0 but "earthworm", "bookworm" ER2). A compound of two words that may be parts of one
// (isCompoundPart) and that sounds as its two words do, whose second word's
// stressed vowel is marked 0 and is no weak final of the table, has that
// vowel marked 2: "friendship" rhymes with "ship", "bedbug" with "bug";
// "pending" (pen, ding: a weak final) and "handsome" ("some" is no part)
// do not.

#include "data/morphology.h"

#include <string>
#include <string_view>

namespace sonorix {

// `phonemes` of `word` (lower case) with such a final 2 made 0, or such a
// second word's 0 made 2.
std::string settleFinalStress(std::string_view word, std::string_view phonemes, const KnownWords& known);

}  // namespace sonorix
