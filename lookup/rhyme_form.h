#pragma once

// The form in which the dictionary stores a pronunciation for rhyming. The
// search matches the start of the reversed text up to its first stressed
// vowel, so the part of a pronunciation from its last stressed vowel to
// its end is what decides its rhymes. That part is stored so that what
// writers count as perfect rhymes match:
//
// - the last stressed vowel carries "1" whether the dictionary marks it
//   primary (1) or secondary (2): "overtime" OW1 V ER0 T AY2 M is stored
//   OW1 V ER0 T AY1 M and rhymes with "time" T AY1 M;
// - an unstressed reduced vowel after it, IH0, EH0 or AH0, is stored as
//   AH0: "singes" S IH1 N JH IH0 Z and "hinges" HH IH1 N JH AH0 Z both end
//   IH1 N JH AH0 Z;
// - a full vowel after it that the dictionary marks unstressed is the last
//   stressed vowel when speakers rhyme on it: AA, AE, AO, AW, AY, EY, OY,
//   UH before a consonant, OW, UW and EH before one but Z or D (OW and UW
//   not in a final S, EH not in final EH0 S or EH0 L or in EH0 N T), AE,
//   AO, AW, AY, OY at the end or before a vowel: "airboat" EH1 R B OW0 T
//   rhymes with "boat", "validate" with "late", "envoy" with "boy";
//   "pillows", "borrow", "Dante" do not;
// - AO1 before F, TH, S, NG and G is AA1, as the dictionary writes these
//   words now one way, now the other ("dog", "log", "fog"; "long", "cost");
// - after it, AH0 between a consonant and L, R or N before a vowel is left
//   out and ER0 before a vowel is R, as speakers may say them
//   ("swindlers", "beverages"); AY1 ER0, AW1 ER0 and AO1 ER0 are AY1 R,
//   AW1 R and AO1 R ("fire" and "hire", "flower" and "flour", "drawer"
//   and "door"); a final S, Z, T or D after a consonant is voiced as that
//   consonant ("bobcats" ... T Z is T S); AH0 between AY1, AW1, UW1,
//   OY1 or IY1 and a final L is left out ("fuel" and "mule"); N CH is
//   N SH, Y before UW0 after T, D, N, S, Z, L or TH is left out, and
//   before another unstressed vowel UW0 and AH0 W are W and IY0 after a
//   consonant is Y ("tension", "annual", "actually", "copious": the
//   dictionary has both forms of each).
//
// Everything before the last stressed vowel is kept as it is; so is a
// pronunciation without a stressed vowel. Syllables are not changed.

#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

// Whether the reduced vowels after the last stressed vowel are merged and
// left out as above. The dictionary stores them merged; the other choice
// is there to measure it against (AY1 R, AW1 R and AO1 R, the full
// vowels, AO before F, TH, S, NG and G and the final consonant's voice are
// merged either way).
enum class ReducedVowels { Merged, Kept };

// `phonemes` (ARPAbet, first sound first) in its stored form.
std::string storedRhymeForm(std::string_view phonemes, ReducedVowels reduced = ReducedVowels::Merged);

// The rhyming part of `phonemes` in its stored form: from its last stressed
// vowel to its end ("T AY2 M" gives "AY1 M"); the whole stored form when
// no vowel is stressed.
std::string rhymingPart(std::string_view phonemes, ReducedVowels reduced = ReducedVowels::Merged);

// The symbols of a pronunciation split at its blanks, and joined again.
std::vector<std::string> phonemeSymbols(std::string_view phonemes);
std::string joinedSymbols(const std::vector<std::string>& symbols);

// True for a vowel: an ARPAbet symbol ending in its stress digit (0-2).
bool isVowelSymbol(std::string_view symbol);
// `phonemes` (one symbol or several) without the vowels' stress digits:
// "T AY2 M" gives "T AY M".
std::string withoutStress(std::string_view phonemes);

}  // namespace sonorix
