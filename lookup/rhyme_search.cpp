#include "lookup/rhyme_search.h"

#include "lookup/collation.h"
#include "lookup/database.h"
#include "lookup/frequency_class.h"
#include "lookup/result_page.h"
#include "lookup/rhyme_key.h"
#include "lookup/text8.h"

#include <exception>

namespace sonorix {

namespace {

// Dictionary words are at most 100 characters long, so a longer search word
// cannot be in the dictionary; it is not sent to the engine, whose index
// lookup would refuse a key that long.
constexpr std::size_t kLongestWord = 100;

bool holdsWildcard(const std::string& key)
{
    return key.find_first_of("%_") != std::string::npos;
}

// One condition per pattern, joined by OR. A key without wildcard
// characters is matched with STARTING WITH, which selects the same rows as
// LIKE key% and can use the index on LOWER(ReversePhonemes).
void addRhymeCopy(Statement& qryRhymes, const std::vector<std::string>& keys, const std::string& loweredWord,
                  RhymeMatch match)
{
    std::vector<std::string> lines{
        "INSERT INTO TimeRhymes",
        "SELECT DISTINCT Rhymes.Word, Rhymes.SyllableCount, Rhymes.Frequency",
        "FROM Rhymes",
    };
    std::vector<std::string> values;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string condition = i == 0 ? "WHERE (" : "OR ";
        if (match == RhymeMatch::LiteralLike || holdsWildcard(keys[i])) {
            condition += "LOWER(ReversePhonemes) LIKE CAST(? AS VARCHAR(32765))";
            values.push_back(keys[i] + "%");
        } else {
            condition += "LOWER(ReversePhonemes) STARTING WITH CAST(? AS VARCHAR(32765))";
            values.push_back(keys[i]);
        }
        lines.push_back(condition);
    }
    lines.emplace_back(") AND Rhymes.Wordl <> CAST(? AS VARCHAR(32765))");
    lines.emplace_back("ORDER BY Rhymes.SyllableCount, Rhymes.Word, Rhymes.Frequency");
    values.push_back(loweredWord);
    qryRhymes.setStatement(std::move(lines), std::move(values));
}

void runIgnoringFailure(Statement& qryRhymes, std::vector<std::string> lines,
                        std::vector<std::string> values = {})
{
    try {
        qryRhymes.close();
        qryRhymes.setStatement(std::move(lines), std::move(values));
        qryRhymes.run();
    } catch (const std::exception&) {
    }
}

// One search's inputs and the page it writes, for the steps after the copy.
struct PageSteps {
    Statement& qryRhymes;
    const std::string& searchWord;
    const std::string& loweredWord;
    const PageSettings& settings;
    ResultPage& page;
    RhymeListing* listing;
};

// Reads the copied rhymes back and writes them in syllable groups; the page
// is already begun. Returns the rows read back.
int writeRhymes(const PageSteps& steps)
{
    auto& [qryRhymes, searchWord, loweredWord, settings, page, listing] = steps;
    // A scratch table left by an older program keeps its rows from one
    // search to the next and then no insertion order of its own, so the
    // read-back then asks for the copy's order.
    qryRhymes.close();
    if (settings.scratchInCopyOrder)
        qryRhymes.setStatement({"SELECT * FROM TimeRhymes"});
    else
        qryRhymes.setStatement({"SELECT * FROM TimeRhymes", "ORDER BY SyllableCount, Word, Frequency"});
    qryRhymes.query();
    const int rowCount = qryRhymes.rowCount();

    if (rowCount >= 1) {
        std::int32_t group = 0;
        while (!qryRhymes.atEnd()) {
            const std::int32_t syllables = qryRhymes.readInteger("SyllableCount");
            if (syllables != group) {
                page.addGroupHeader(qryRhymes.readText("SyllableCount"));
                group = syllables;
                if (listing)
                    listing->groups.push_back({qryRhymes.readText("SyllableCount"), {}});
            }
            const std::string word = lowerAscii(qryRhymes.readText("Word"));
            if (word != loweredWord) {
                page.addWordEntry(
                    GetFrequencyClass(qryRhymes.readInteger("Frequency"), settings.highlightCommonWords),
                    word);
                if (listing) {
                    if (listing->groups.empty())
                        listing->groups.push_back({"", {}});
                    listing->groups.back().words.push_back({word, qryRhymes.readInteger("Frequency")});
                }
            }
            qryRhymes.next();
            if (qryRhymes.atEnd())
                break;
            if (word == loweredWord)
                continue;
            if (qryRhymes.readInteger("SyllableCount") == group)
                page.appendEntrySeparator();
        }
        page.addWordListEnd();
    }
    return rowCount;
}

// Adds the search word to the scratch rows and lists the idioms that rhyme
// with any of them. True when the dictionary has such idioms.
bool writeIdioms(const PageSteps& steps, const TextCollator& collator)
{
    auto& [qryRhymes, searchWord, loweredWord, settings, page, listing] = steps;
    qryRhymes.close();
    runIgnoringFailure(qryRhymes, {"INSERT INTO TimeRhymes (Word) VALUES (CAST(? AS VARCHAR(32765)))"},
                       {searchWord});

    qryRhymes.close();
    qryRhymes.setStatement({"SELECT DISTINCT Idioms.Idiom FROM Idioms, TimeRhymes WHERE "
                            "LOWER(RhymesWith)= LOWER(TimeRhymes.word)"});
    qryRhymes.query();
    std::vector<std::string> idioms;
    for (; !qryRhymes.atEnd(); qryRhymes.next())
        idioms.push_back(lowerAscii(qryRhymes.readText("Idiom")));
    qryRhymes.close();

    sortTexts(idioms, collator);
    if (!idioms.empty()) {
        page.addIdiomSectionStart();
        std::string previous;
        for (const auto& idiom : idioms) {
            if (idiom == previous)
                continue;
            previous = idiom;
            if (idiom != loweredWord) {
                page.addIdiomEntry(idiom);
                if (listing)
                    listing->idioms.push_back(idiom);
            }
        }
        page.addIdiomSectionEnd();
    }
    return !idioms.empty();
}

// Each search ends its transaction, and its scratch rows go with it (the
// table's rows last until commit), so the next search's emptying finds
// nothing to delete. In one transaction that lives for the whole run the
// deleted rows of every search would pile up, and every search would be
// slower than the one before.
void endSearchTransaction(Statement& qryRhymes)
{
    Transaction& transaction = qryRhymes.transaction();
    if (transaction.isActive())
        transaction.commit();
}

void writePage(const ResultPage& page, const PageSettings& settings)
{
    if (!settings.resultPagePath.empty())
        writeFileBytes(
            settings.resultPagePath, page.bytes(),
            ReplaceOptions{.intoDevice = settings.pageIntoDevice, .scratch = settings.scratchPage});
}

// From the rhyme keys of the pronunciations to the written page.
SearchOutcome searchPronunciations(Statement& qryRhymes, const std::string& searchWord,
                                   const std::string& loweredWord,
                                   const std::vector<std::string>& pronunciations,
                                   const PageSettings& settings, const TextCollator& collator,
                                   const std::function<void()>& pump, RhymeListing* listing)
{
    SearchOutcome outcome;
    if (pronunciations.empty())
        return outcome;
    std::vector<std::string> keys;
    for (const auto& pronunciation : pronunciations)
        keys.push_back(lowerAscii(ExtractRhymeKey(pronunciation)));
    if (listing)
        listing->pronunciations = pronunciations;

    ResultPage page(settings.styleSheetName);
    page.begin();
    page.addHeading(searchWord);
    // A failure after this point still writes the page with its footer.
    std::exception_ptr failure;
    try {
        if (pump)
            pump();
        qryRhymes.close();
        runIgnoringFailure(qryRhymes, {"DELETE FROM TimeRhymes"});
        try {
            qryRhymes.close();
            addRhymeCopy(qryRhymes, keys, loweredWord, settings.rhymeMatch);
            qryRhymes.run();
        } catch (const std::exception&) {
        }
        const PageSteps steps{qryRhymes, searchWord, loweredWord, settings, page, listing};
        outcome.rowCount = writeRhymes(steps);
        const bool idiomsFound = writeIdioms(steps, collator);
        outcome.pageShown = outcome.rowCount >= 1 || idiomsFound;
        endSearchTransaction(qryRhymes);
    } catch (...) {
        failure = std::current_exception();
    }
    page.addFooter(settings.makerAddress);
    page.addClosing();
    writePage(page, settings);
    if (failure)
        std::rethrow_exception(failure);
    outcome.pageWritten = true;
    return outcome;
}

}  // namespace

SearchOutcome runRhymeSearch(Statement& qryRhymes, const std::string& searchWord,
                             const PageSettings& settings, const TextCollator& collator,
                             const std::function<void()>& pump, RhymeListing* listing)
{
    const std::string loweredWord = lowerAscii(searchWord);
    if (loweredWord.size() > kLongestWord)
        return {};

    qryRhymes.close();
    qryRhymes.setStatement({"SELECT DISTINCT * FROM Rhymes WHERE Wordl = CAST(? AS VARCHAR(32765))"},
                           {loweredWord});
    qryRhymes.query();
    if (qryRhymes.atEnd()) {
        qryRhymes.close();
        endSearchTransaction(qryRhymes);
        return {};
    }
    std::vector<std::string> pronunciations;
    for (; !qryRhymes.atEnd(); qryRhymes.next())
        pronunciations.push_back(qryRhymes.readText("ReversePhonemes"));
    return searchPronunciations(qryRhymes, searchWord, loweredWord, pronunciations, settings, collator, pump,
                                listing);
}

SearchOutcome runRhymeSearchWithPronunciations(Statement& qryRhymes, const std::string& searchWord,
                                               const std::vector<std::string>& reversePhonemes,
                                               const PageSettings& settings, const TextCollator& collator,
                                               const std::function<void()>& pump, RhymeListing* listing)
{
    return searchPronunciations(qryRhymes, searchWord, lowerAscii(searchWord), reversePhonemes, settings,
                                collator, pump, listing);
}

std::string countText(int rowCount)
{
    return std::to_string(rowCount) + (rowCount == 1 ? " word found." : " words found.");
}

}  // namespace sonorix
