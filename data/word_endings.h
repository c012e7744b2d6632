#pragma once

// The endings of English word formation: how each is spelt on a stem and
// how it sounds after the stem's last phoneme (morphology.h uses them).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sonorix {

enum class Ending { S, Ves, Ed, Ing, Er, Est, Ly, Ally, Ness, Ful, Less, Ment, Able, Ish };

struct Suffix {
    std::string_view spelling;
    Ending ending;
};

// Every suffix, in the order they are tried: the first that finds a stem wins.
std::span<const Suffix> suffixes();

// True for the endings that begin with a vowel (-ed, -ing, -er, -est,
// -able, -ish), before which a stem drops its e or doubles its consonant.
bool startsWithVowel(Ending ending);

// A single vowel letter before a final consonant ("rip", "stal", "us"): with a
// vowel ending, such a stem would have doubled its consonant, so "riper"
// comes from "ripe" rather than "rip".
bool endsConsonantVowelConsonant(std::string_view base);

// The spellings the stem may have had before `suffix` was added to it,
// most likely first; `base` is the word without the suffix.
std::vector<std::string> stemSpellings(std::string_view base, const Suffix& suffix);

// The stem's pronunciation (ARPAbet) with the ending's sound added: cats S,
// dogs Z, boxes AH0 Z; walked T, begged D, wanted AH0 D; tangling loses
// the vowel of "-le".
std::string withEnding(std::string_view pronunciation, Ending ending, std::string_view stem);

}  // namespace sonorix
