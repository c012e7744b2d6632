/*
 * Runs whole searches against a small dictionary file and compares the counts, flags and page
 * bytes they leave behind. The file is built once for the suite, while each test opens its own
 * connection, makes sure of the scratch table and starts without a page. A search collects its
 * rhymes in that table, reads them back in order and writes the page, so the tests look at the
 * returned outcome, the page and the state of the transaction. Frequency classes, the count text,
 * the empty page and the collation are tested without the database.
 */
#include "lookup/rhyme_search.h"

#include "lookup/collation.h"
#include "lookup/dictionary_connection.h"
#include "lookup/error.h"
#include "lookup/frequency_class.h"
#include "lookup/result_page.h"
#include "lookup/scratch_table.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sonorix {
namespace {

using testing::RhymeRow;
using testing::TempFolder;

// The footer text in kEnd spells this address out twice, so a change here has to be made there
// too.
const char* const kMaker = "https://maker.test/";

// Every line gets a CR LF, the last one included, and an empty list gives an empty string, so the
// results can be joined directly with the opening and the end.
std::string pageOf(std::initializer_list<std::string> lines)
{
    std::string out;
    for (const auto& line : lines)
        out += line + "\r\n";
    return out;
}

const std::string kOpening =
    "<HTML>\r\n<HEAD><LINK REL=STYLESHEET HREF=\"SonorixFREE.css\"></HEAD>\r\n<BODY>\r\n";
// Holds both the footer and the closing tags. A page without a footer, such as the empty one,
// cannot be compared with it.
const std::string kEnd =
    "<H4><hr>Discover the ultimate rhyming dictionary! Download a free 30-day trial of the full "
    "version of Sonorix at <A HREF=\"https://maker.test/\">https://maker.test/</A></H4>\r\n"
    "</BODY></HTML>\r\n";

// Each row gives the word, its reversed phonemes, the syllable count and the frequency; nullopt
// stores a null. Most rows serve one particular test: "chime" is entered twice to show that it is
// listed once, and "paradigm" has AY2 where "time" has AY1, so it must not appear among the rhymes
// of "time". New rows that begin with "M AY1" change the count and the page expected for "time".
std::vector<RhymeRow> fixtureRows()
{
    return {
        {"time", "M AY1 T", 1, 1},
        {"rhyme", "M AY1 R", 1, 2},
        {"climb", "M AY1 L K", 1, 4},
        {"sublime", "M AY1 L B AH0 S", 2, 5},
        {"overtime", "M AY1 T R EH0 V OW1", 3, 8},
        {"TIME", "M AY1 T", 1, 1, "time!"},  // lower-cases to the search word
        {"mime", "M AY1 M", std::nullopt, 3},
        {"thyme", "M AY1 TH", 1, std::nullopt},
        {"lime", "M AY1 L", 1, 0},
        {"grime", "M AY1 R G", 1, 11},
        {"slime", "M AY1 L S", 1, -1},
        {"chime", "M AY1 CH", 1, 9},
        {"chime", "M AY1 CH", 1, 9},
        {"prime", "M AY1 R P", 1, 10},
        {"paradigm", "M AY2 D AH0 R AE1 P", 3, 6},
        {"read", "D IY1 R", 1, 3},
        {"read", "D EH1 R", 1, 3},
        {"need", "D IY1 N", 1, 3},
        {"bed", "D EH1 B", 1, 2},
        {"dog", "G AO1 D", 1, 1},
        {"cat", "T AE1 K", 1, 1},
        {"hat", "T AE1 HH", 1, 1},
        {"fox", "S K AA1 F", 1, 3},
        {"hm", " M", 1, 5},
        {"nothing", std::nullopt, 2, 1},
        {"uh", "AH0", 1, 5},
        {"duh", "AH0 D", 1, 5},
        {"ugh", "AH0", 1, 5},
        {"under", "X_1 A", 2, 5},
        {"other", "XZ1 B", 2, 5},
        {"it's", "S T IH1", 1, 4},
        {"bits", "S T IH1 B", 1, 4},
        {"100%", "T N EH1 S", 3, 4},
        {"\"quoted\"", "D AH0 T OW1", 2, 4},
    };
}

// Each phrase is paired with the word it is filed under. The two spellings of "a stitch in time"
// must come out as one line, and the phrase "time" must vanish because it is just the search word.
// "in rhyme" and "prime of life" are found through rhymes of "time", not through the word itself.
std::vector<testing::IdiomRow> fixtureIdioms()
{
    return {{"A Stitch In Time", "time"}, {"a stitch in time", "Time"},
            {"in rhyme", "rhyme"},        {"time", "time"},
            {"prime of life", "prime"},   {"Bed Of Roses", "roses"},
            {"Crazy Like A Fox", "fox"},  {"cool cat", "cat"},
            {"just a hat", "hat"}};
}

class RhymeSearchTest : public ::testing::Test {
protected:
    // Runs once before the first test, because building the database for each test would be
    // repeated work. The tests therefore share one file, and whatever one of them commits is seen
    // by the next.
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        testing::createFixtureDatabase(s_folder->file("dict.fdb"), fixtureRows(), fixtureIdioms());
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    void SetUp() override
    {
        c.Db.setDatabaseName(s_folder->file("dict.fdb"));
        c.Db.open();
        // Needs the open connection from the line above. It also has to run for every test, since
        // one of them drops the table from the shared file.
        CreateScratchTable(c.IBTimeTable, c.IBTransaction);
        settings.resultPagePath = s_folder->file("SonorixFREE.html");
        settings.styleSheetName = "SonorixFREE.css";
        settings.makerAddress = kMaker;
        // Keeps a test from reading the page of the one before it. A file that does not exist is
        // no error for this call.
        std::filesystem::remove(settings.resultPagePath);
    }

    // The callback only counts its calls, which lets a test check how often the search hands
    // control back to its caller.
    SearchOutcome search(const std::string& word)
    {
        return runRhymeSearch(c.qryRhymes, word, settings, *collator, [this] { ++pumped; });
    }
    std::string page() const { return readFileBytes(settings.resultPagePath); }

    // Static because the suite-level functions have no test object to work on. The members below
    // it belong to the test object, which is made anew for each test, so connection, settings and
    // counter start fresh.
    static TempFolder* s_folder;
    DictionaryConnection c;
    PageSettings settings;
    std::unique_ptr<TextCollator> collator = makeUserLocaleCollator();
    int pumped = 0;
};

TempFolder* RhymeSearchTest::s_folder = nullptr;

// The word is typed as "Time" to show that it is found whatever its case, yet stands in the
// heading as typed. The count is 12 although only 11 words are listed, because "TIME" is counted
// and then left out.
TEST_F(RhymeSearchTest, WritesTheWholePageByteForByte)
{
    const auto outcome = search("Time");
    EXPECT_EQ(outcome.rowCount, 12);
    EXPECT_TRUE(outcome.pageShown);
    EXPECT_TRUE(outcome.pageWritten);
    EXPECT_EQ(pumped, 1);
    // Groups ascend by syllable count, and words ascend within a group. A comma and a blank follow
    // each word but the last of its group. Frequencies of 0, 11, -1 and null all give an empty
    // class, as "lime", "grime", "slime" and "thyme" show.
    const std::string expected = kOpening
                                 + pageOf({
                                     "<P><B><SPAN>Time</SPAN></B></P>",
                                     // a null syllable count reads as 0: no group header before it
                                     "<SPAN CLASS=\"common\">mime</SPAN>",
                                     "<P><B>1 syllable words</B></P><P>",
                                     // "TIME" is counted but not listed
                                     "<SPAN CLASS=\"notcommon\">chime</SPAN>, ",
                                     "<SPAN CLASS=\"common\">climb</SPAN>, ",
                                     "<SPAN CLASS=\"\">grime</SPAN>, ",
                                     "<SPAN CLASS=\"\">lime</SPAN>, ",
                                     "<SPAN CLASS=\"notindictionary\">prime</SPAN>, ",
                                     "<SPAN CLASS=\"common\">rhyme</SPAN>, ",
                                     "<SPAN CLASS=\"\">slime</SPAN>, ",
                                     "<SPAN CLASS=\"\">thyme</SPAN>",
                                     "<P><B>2 syllable words</B></P><P>",
                                     "<SPAN CLASS=\"somewhatcommon\">sublime</SPAN>",
                                     "<P><B>3 syllable words</B></P><P>",
                                     "<SPAN CLASS=\"somewhatcommon\">overtime</SPAN>",
                                     "</P>",
                                     "<P><B>Idioms/Phrases/Proverbs</B></P><UL>",
                                     "<LI>a stitch in time</LI>",
                                     "<LI>in rhyme</LI>",
                                     "<LI>prime of life</LI>",
                                     "</UL>",
                                 })
                                 + kEnd;
    EXPECT_EQ(page(), expected);
}

TEST_F(RhymeSearchTest, HighlightingOffStylesEveryWordAsLink)
{
    settings.highlightCommonWords = false;
    search("time");
    const std::string text = page();
    EXPECT_NE(text.find("<SPAN CLASS=\"link\">chime</SPAN>, \r\n"), std::string::npos);
    // One search text covers all four class names that end in "common", from "verycommon" to
    // "notcommon".
    EXPECT_EQ(text.find("common\""), std::string::npos);
    EXPECT_EQ(text.find("CLASS=\"\""), std::string::npos);
}

// Shown and written are separate results. "zzz" is not in the dictionary and gives neither, "dog"
// is there but has no rhymes or phrases and gives a page that is written and not shown, and "fox"
// has no rhymes but one phrase, which is enough to show the page.
struct OutcomeCase {
    std::string word;
    int rowCount;
    bool shown;
    bool written;
    std::string body;  // between the heading and the footer; "-" when no page is written
};

TEST_F(RhymeSearchTest, OutcomesOfEachKindOfSearch)
{
    // For "read" the keys are "D IY1" and "D EH1", which bring in "need" and "bed" while "read"
    // itself is left out of both. "under" has the key "X_1", where the underscore stands for any
    // one character and so also matches the "XZ1" of "other".
    const std::vector<OutcomeCase> cases = {
        {"zzz", 0, false, false, "-"},
        {"dog", 0, false, true, ""},
        {"fox", 0, true, true,
         pageOf({"<P><B>Idioms/Phrases/Proverbs</B></P><UL>", "<LI>crazy like a fox</LI>", "</UL>"})},
        {"cat", 1, true, true,
         pageOf({"<P><B>1 syllable words</B></P><P>", "<SPAN CLASS=\"verycommon\">hat</SPAN>", "</P>",
                 "<P><B>Idioms/Phrases/Proverbs</B></P><UL>", "<LI>cool cat</LI>", "<LI>just a hat</LI>",
                 "</UL>"})},
        // two pronunciations: the rhymes of both, grouped together
        {"read", 2, true, true,
         pageOf({"<P><B>1 syllable words</B></P><P>", "<SPAN CLASS=\"common\">bed</SPAN>, ",
                 "<SPAN CLASS=\"common\">need</SPAN>", "</P>"})},
        // an unstressed key keeps its blank: "ugh" (same sounds, nothing after) is no rhyme
        {"uh", 1, true, true,
         pageOf({"<P><B>1 syllable words</B></P><P>", "<SPAN CLASS=\"somewhatcommon\">duh</SPAN>", "</P>"})},
        // a key with a wildcard character is matched with LIKE semantics
        {"under", 1, true, true,
         pageOf(
             {"<P><B>2 syllable words</B></P><P>", "<SPAN CLASS=\"somewhatcommon\">other</SPAN>", "</P>"})},
        {"it's", 1, true, true,
         pageOf({"<P><B>1 syllable words</B></P><P>", "<SPAN CLASS=\"common\">bits</SPAN>", "</P>"})},
        {"100%", 0, false, true, ""},
        {"\"quoted\"", 0, false, true, ""},
        {"", 0, false, false, "-"},
        {"  time  ", 0, false, false, "-"},
        {std::string(10000, 'x'), 0, false, false, "-"},
        {"x' OR '1'='1", 0, false, false, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.substr(0, 20));
        // Written anew for each case, so that an untouched page can be told from a rewritten one
        // and no case passes on the page of the case before.
        writeFileBytes(settings.resultPagePath, "sentinel");
        const auto outcome = search(c.word);
        EXPECT_EQ(outcome.rowCount, c.rowCount);
        EXPECT_EQ(outcome.pageShown, c.shown);
        EXPECT_EQ(outcome.pageWritten, c.written);
        if (c.body == "-") {
            EXPECT_EQ(page(), "sentinel") << "a word that is not found leaves the page alone";
            continue;
        }
        EXPECT_EQ(page(), kOpening + pageOf({"<P><B><SPAN>" + c.word + "</SPAN></B></P>"}) + c.body + kEnd);
    }
}

// The phonemes of "hm" begin with a blank, which makes the key empty, and an empty prefix fits
// every text. Only "nothing" stays out, because its phonemes are null and a null never matches.
TEST_F(RhymeSearchTest, EmptyRhymeKeyMatchesEveryPronouncedEntry)
{
    const auto outcome = search("hm");
    // every distinct entry with a pronunciation except "hm" itself
    c.qryRhymes.setStatement({"SELECT COUNT(*) AS N FROM (SELECT DISTINCT Word, SyllableCount, Frequency",
                              "FROM Rhymes WHERE ReversePhonemes IS NOT NULL AND Wordl <> 'hm')"});
    c.qryRhymes.query();
    EXPECT_EQ(outcome.rowCount, c.qryRhymes.readInteger("N"));
    // Guards against both counts being equal only because both are very small.
    EXPECT_GT(outcome.rowCount, 20);
}

// Rows left over from "time" would push the count for "cat" above 1 and bring "chime" onto its
// page.
TEST_F(RhymeSearchTest, ScratchRowsOfTheLastSearchDoNotLeakIntoTheNext)
{
    search("time");
    const auto outcome = search("cat");
    EXPECT_EQ(outcome.rowCount, 1);
    EXPECT_EQ(page().find("chime"), std::string::npos);
}

TEST_F(RhymeSearchTest, EverySearchEndsItsTransactionAndItsScratchRowsGoWithIt)
{
    // A transaction left open for the whole run would pile up the deleted
    // scratch rows of every search; rows kept past the commit would have to
    // be deleted by the next search.
    search("time");
    EXPECT_FALSE(c.IBTransaction.isActive());
    c.qryRhymes.setStatement({"SELECT COUNT(*) AS N FROM TimeRhymes"});
    c.qryRhymes.query();
    EXPECT_EQ(c.qryRhymes.readInteger("N"), 0);
    c.qryRhymes.close();
    // The count query above works in the same transaction. Ending it here means that the check
    // after "zzz" speaks only for that search, which must end its transaction even though it finds
    // nothing.
    c.IBTransaction.commit();
    search("zzz");
    EXPECT_FALSE(c.IBTransaction.isActive());
}

// Removes the scratch table behind the search's back, so the search finds the word and writes the
// heading but fails when it needs the table. The error must reach the caller, and the page must
// still end with the footer and closing tags.
TEST_F(RhymeSearchTest, AFailingReadBackStillWritesTheFooter)
{
    // Prepared statements are let go before the table is dropped, so that none still refers to it,
    // and again after the commit, so that the search cannot go on with one from before the drop.
    c.IBTransaction.forgetPreparedStatements();
    c.IBTimeTable.setStatement({"DROP TABLE TimeRhymes"});
    c.IBTimeTable.run();
    c.IBTransaction.commit();
    c.IBTransaction.forgetPreparedStatements();
    EXPECT_THROW(search("time"), Error);
    EXPECT_EQ(page(), kOpening + pageOf({"<P><B><SPAN>time</SPAN></B></P>"}) + kEnd);
}

// The values sit at the edges of the ranges: 4 is the last "common", 5 and 8 bound
// "somewhatcommon", and 0, 11 and -1 lie outside and give an empty name. With highlighting off the
// value no longer matters and the class is "link" even for those.
TEST(FrequencyClass, MapsEveryValue)
{
    const std::vector<std::pair<int, std::string>> table = {{1, "verycommon"},
                                                            {2, "common"},
                                                            {4, "common"},
                                                            {5, "somewhatcommon"},
                                                            {8, "somewhatcommon"},
                                                            {9, "notcommon"},
                                                            {10, "notindictionary"},
                                                            {0, ""},
                                                            {11, ""},
                                                            {-1, ""}};
    for (const auto& [value, name] : table) {
        EXPECT_EQ(GetFrequencyClass(value, true), name) << value;
        EXPECT_EQ(GetFrequencyClass(value, false), "link") << value;
    }
}

// Zero takes the plural, so the test for the singular has to be "equal to 1" and not "less than
// 2".
TEST(CountText, SingularOnlyForOne)
{
    EXPECT_EQ(countText(0), "0 words found.");
    EXPECT_EQ(countText(1), "1 word found.");
    EXPECT_EQ(countText(2), "2 words found.");
}

// Three lines of opening and one of closing tags, with neither heading nor footer, which is why
// kEnd is not used here.
TEST(EmptyPage, HoldsFourLines)
{
    EXPECT_EQ(ResultPage::emptyPage("SonorixFREE.css").bytes(), kOpening + "</BODY></HTML>\r\n");
}

TEST(Collation, SortKeysOrderLikeTheComparison)
{
    // Sorting goes by keys where the platform makes them; they must give
    // the order the comparison gives, for any bytes.
    auto collator = makeUserLocaleCollator();
    // Mixes case, blanks, hyphens, quotes, a control character, the empty text and Cyrillic
    // letters in WIN1251, the places where a language-aware order departs from plain byte order.
    std::vector<std::string> texts = {"b", "A",  "a",    "ab",   "a b",  "",     "\xC0\xE0", "\xE0", "z-z",
                                      "Z", "zz", "time", "Time", "TIME", "\x01", "a'b",      "a\"b"};
    // Since 37 is odd, i * 37 % 256 does not repeat within 256 steps, so the 200 added texts all
    // begin with a different byte. The first of them consists of two NULs.
    for (int i = 0; i < 200; ++i)
        texts.push_back(std::string(1, static_cast<char>(i * 37 % 256)) + static_cast<char>(i % 256));
    // With 17 fixed and 200 generated texts this makes 217 * 217 = 47089 pairs. Each pair is seen
    // in both directions and each text also meets itself, so equality and reversal are covered as
    // well.
    for (const auto& a : texts)
        for (const auto& b : texts) {
            const auto ka = collator->sortKey(a);
            const auto kb = collator->sortKey(b);
            // A collator may have no key for a text. Such pairs are passed over, so where no keys
            // are made at all this test compares nothing.
            if (!ka || !kb)
                continue;
            // The key order is reduced to -1, 0 or 1, and the comparison must return exactly these
            // values, not just a number with the same sign.
            const int byKey = *ka < *kb ? -1 : (*ka > *kb ? 1 : 0);
            ASSERT_EQ(byKey, collator->compare(a, b)) << "'" << a << "' vs '" << b << "'";
        }
}

// In byte order "Behind" would come first, because capital B is 0x42 and small a is 0x61; here it
// belongs after "about time". Both copies of "a stitch in time" remain, so sorting does not remove
// duplicates, and a caller that wants each phrase once has to see to that itself.
TEST(Collation, SortsIgnoringCaseAndKeepsDuplicatesTogether)
{
    auto collator = makeUserLocaleCollator();
    std::vector<std::string> idioms = {"time after time", "a stitch in time", "Behind The Times",
                                       "a stitch in time", "about time"};
    sortTexts(idioms, *collator);
    EXPECT_EQ(idioms, (std::vector<std::string>{"a stitch in time", "a stitch in time", "about time",
                                                "Behind The Times", "time after time"}));
}

}  // namespace
}  // namespace sonorix
