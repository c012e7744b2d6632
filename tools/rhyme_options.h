#pragma once

// The command line of sonorix-rhyme, read the GNU way (getopt_long): long
// options as --db=NAME or --db NAME, any unambiguous abbreviation of them,
// short forms for the common ones, options and words in any order, and "--"
// before a word that begins with a dash. Several words are one phrase.

#include <optional>
#include <string>

namespace sonorix {

enum class OutputFormat { Text, Words, Json };

struct RhymeOptions {
    std::string database;        // --db; empty: the dictionary beside the program
    std::string pageFile;        // --page
    std::string storeLoginUser;  // --store-login
    std::string word;            // the words given, joined by single blanks (UTF-8)
    bool haveWord = false;
    bool highlight = true;  // --no-highlight clears it
    bool near = false;
    bool help = false;
    bool version = false;
    OutputFormat format = OutputFormat::Text;
    std::optional<int> syllables;  // --syllables N: only that group
    std::optional<int> common;     // --common K: only frequency classes 1 to K
};

// Reads the arguments into `options`. Returns the problem, one line without
// the program's name, when they cannot be used.
std::optional<std::string> parseRhymeOptions(int argc, char** argv, RhymeOptions& options);

// The text of --help.
extern const char* const kRhymeUsage;

}  // namespace sonorix
