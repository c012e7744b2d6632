#pragma once

// The three source tables of the dictionary, read and checked. Each lives
// in a source folder as a UTF-8 file, one record a line, fields split by
// tabs, no header:
//
//   pronunciations.tsv  word <TAB> ARPAbet symbols   (one line per
//                       pronunciation; further lines of a word are its
//                       alternates, in order)
//   frequency.tsv       word <TAB> SCOWL size        (10 20 35 40 50 55 60
//                       70 80 95; the smallest list that holds the word;
//                       "-" for a word in no SCOWL list). A word listed
//                       here without a pronunciation gets one made by the
//                       builder.
//   idioms.tsv          idiom                        (words split by blanks)
//
// Text is converted to WIN1251 here; a line that breaks a rule fails with
// the file and the line named.

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sonorix {

struct Pronunciation {
    std::string word;      // WIN1251
    std::string phonemes;  // ARPAbet symbols, first sound first
};

struct DictionarySources {
    std::vector<Pronunciation> pronunciations;
    // Frequency class 1..10 by lower-cased word; a word not listed is 10.
    std::unordered_map<std::string, int> frequencyClasses;
    // The lower-cased words of frequency.tsv, in file order.
    std::vector<std::string> listedWords;
    std::vector<std::string> idioms;  // WIN1251
};

// The frequency class of a SCOWL size: 10 gives 1, 20 gives 2, 35 gives 3,
// 40 gives 4, 50 gives 5, 55 gives 6, 60 gives 7, 70 gives 8, 80 and 95
// give 9; any other size nothing.
std::optional<int> frequencyClassOfSize(int scowlSize);

// Column widths of the dictionary tables, in characters.
inline constexpr std::size_t kWordWidth = 100;
inline constexpr std::size_t kPhonemesWidth = 250;
inline constexpr std::size_t kIdiomWidth = 250;

std::vector<Pronunciation> readPronunciations(const std::filesystem::path& file);
struct ListedWord {
    std::string word;  // lower-cased WIN1251
    int frequencyClass = 10;
};
std::vector<ListedWord> readFrequencyClasses(const std::filesystem::path& file);
std::vector<std::string> readIdioms(const std::filesystem::path& file);

// Reads the three files of a source folder.
DictionarySources readDictionarySources(const std::filesystem::path& folder);

}  // namespace sonorix
