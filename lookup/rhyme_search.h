#pragma once

// The lookup side of a rhyme search: from a word to the result page file.
// The window supplies the statement object, the page settings and the
// message pump, and afterwards shows the count and the page.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sonorix {

class Statement;
class TextCollator;

// How the rhyme copy matches rhyme keys. Indexed sends STARTING WITH for keys
// without wildcard characters, which the engine answers from the index on
// LOWER(ReversePhonemes); LiteralLike sends LIKE for every key, which scans
// the table. Only the benchmark asks for LiteralLike, to compare the two.
enum class RhymeMatch { Indexed, LiteralLike };

struct PageSettings {
    // Where the page file is written; empty: no file (the listing is enough).
    std::string resultPagePath;
    std::string styleSheetName;  // the bare style sheet name every page links to
    std::string makerAddress;    // the maker's web address for the footer
    bool highlightCommonWords = true;
    RhymeMatch rhymeMatch = RhymeMatch::Indexed;
    // The page file may be a device or a pipe ("--page /dev/stdout").
    bool pageIntoDevice = false;
    // The page file is the window's own, rewritten at every search and kept
    // by nobody (ReplaceOptions::scratch).
    bool scratchPage = false;
    // The scratch table holds only the rows this search inserts, in the
    // order of the rhyme copy (CreateScratchTable made or found the
    // temporary kind), so the read-back needs no ordering of its own.
    bool scratchInCopyOrder = false;
};

// What a search listed, for readers other than the page: the words of each
// syllable group (group text as on the page) and the idioms, in page order.
// The word's pronunciations are the ReversePhonemes the lookup read.
struct RhymeListing {
    struct Word {
        std::string text;
        std::int32_t frequency = 0;
    };
    struct Group {
        std::string syllables;
        std::vector<Word> words;
    };
    std::vector<std::string> pronunciations;
    std::vector<Group> groups;
    std::vector<std::string> idioms;
};

struct SearchOutcome {
    int rowCount = 0;          // rows read back from the scratch table
    bool pageShown = false;    // show the result page (else the no-result page)
    bool pageWritten = false;  // the word was found and its page made
};

// Looks the word up through `qryRhymes`, copies its rhymes into the scratch
// table, reads them back, joins the idioms and writes the result page.
// `pump` runs once, after the page lines are begun. The word is used exactly
// as passed (lowered only for the lookup). When the word is not in the
// dictionary the page file is not touched. A failure after the page was
// begun still writes the page with its footer, then passes on as Error.
SearchOutcome runRhymeSearch(Statement& qryRhymes, const std::string& searchWord,
                             const PageSettings& settings, const TextCollator& collator,
                             const std::function<void()>& pump = {}, RhymeListing* listing = nullptr);

// The same search for a word the dictionary does not hold, with the given
// pronunciations (reversed phoneme texts) in place of the lookup's rows:
// the page is always written. Without pronunciations nothing is searched.
SearchOutcome runRhymeSearchWithPronunciations(Statement& qryRhymes, const std::string& searchWord,
                                               const std::vector<std::string>& reversePhonemes,
                                               const PageSettings& settings, const TextCollator& collator,
                                               const std::function<void()>& pump = {},
                                               RhymeListing* listing = nullptr);

// "1 word found." or "N words found." (0 included).
std::string countText(int rowCount);

}  // namespace sonorix
