/*
 * Checks the database layer and the scratch table on real dictionary files made anew for each
 * test. A test gives the one statement object a text and its values, runs it with query or run,
 * then reads the current row by column name and steps on with next. The statement, the transaction
 * and the scratch table helpers work on the same connection, so an open result or a statement
 * still prepared in one step can affect the next. The last test needs no working connection and
 * instead tries paths that cannot be opened as a dictionary.
 */
#include "lookup/database.h"
#include "lookup/dictionary_connection.h"
#include "lookup/error.h"
#include "lookup/result_page.h"
#include "lookup/scratch_table.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sonorix {
namespace {

using testing::createFixtureDatabase;
using testing::TempFolder;

// Gives each test its own database file and an open connection to it, so tables that one test
// creates or replaces are not there for the next.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("dict.fdb");
        // No row gives a lower-case form, so it defaults to the word in lower case: "Cat" is found
        // as "cat", and the "nulls" row can still be looked up although its other columns are
        // NULL. The tests count on these rows: 4 in all, two with 1 syllable, one with 3.
        createFixtureDatabase(path,
                              {{"Cat", "T AE1 K", 1, 1},
                               {"it's", "S T IH1", 1, 2},
                               {"100%", "T N EH1 S R EH0 P", 3, std::nullopt},
                               {"nulls", std::nullopt, std::nullopt, std::nullopt}},
                              {});
        c.Db.setDatabaseName(path);
        c.Db.open();
    }

    // Members are destroyed in reverse order, so the connection goes before the folder holding its
    // database file is removed. Keep the folder declared first.
    TempFolder folder;
    std::string path;
    DictionaryConnection c;
};

TEST_F(DatabaseTest, ReadsTextIntegersAndNulls)
{
    c.qryRhymes.setStatement({"SELECT * FROM Rhymes", "WHERE Wordl = ?"}, {"nulls"});
    c.qryRhymes.query();
    ASSERT_FALSE(c.qryRhymes.atEnd());
    EXPECT_EQ(c.qryRhymes.readText("Word"), "nulls");
    // A NULL reads as empty text and as 0, so these two readers alone cannot tell it from an empty
    // or zero value.
    EXPECT_EQ(c.qryRhymes.readText("ReversePhonemes"), "");
    EXPECT_EQ(c.qryRhymes.readText("SyllableCount"), "");
    EXPECT_EQ(c.qryRhymes.readInteger("SyllableCount"), 0);
    EXPECT_EQ(c.qryRhymes.readInteger("frequency"), 0);
    c.qryRhymes.next();
    EXPECT_TRUE(c.qryRhymes.atEnd());

    c.qryRhymes.setStatement({"SELECT SyllableCount, -Frequency AS Negative FROM Rhymes WHERE Wordl = ?"},
                             {"cat"});
    c.qryRhymes.query();
    EXPECT_EQ(c.qryRhymes.readText("SyllableCount"), "1");
    EXPECT_EQ(c.qryRhymes.readText("Negative"), "-1");
    EXPECT_EQ(c.qryRhymes.readInteger("Negative"), -1);
    // An unknown column name must throw, not read as empty like a NULL.
    EXPECT_THROW(c.qryRhymes.readText("NoSuchColumn"), Error);
}

TEST_F(DatabaseTest, ReadsEveryKindOfColumnAsTextAndAsInteger)
{
    // A scaled number reads differently in its two forms: -1.05 with two decimals is the whole
    // number -105 with a scale, so the text puts the point back while the integer is the unscaled
    // -105. The double 2.5 has no such scale and gives 2. Digits held as text are converted,
    // leading blank included.
    c.qryRhymes.setStatement(
        {"SELECT CAST(-1.05 AS NUMERIC(9, 2)) AS Scaled, CAST(0.5 AS NUMERIC(9, 2)) AS Cents,",
         "CAST(' 42' AS VARCHAR(5)) AS Digits, 'x' AS Letters, TRUE AS Yes,",
         "CAST(2.5 AS DOUBLE PRECISION) AS Wide, CAST(NULL AS DATE) AS NoDate", "FROM RDB$DATABASE"});
    c.qryRhymes.query();
    const struct {
        const char* column;
        const char* text;
        std::int32_t integer;
    } expected[] = {
        {"Scaled", "-1.05", -105}, {"Cents", "0.50", 50},   {"Digits", " 42", 42},
        {"Yes", "TRUE", 1},        {"Wide", "2.500000", 2}, {"NoDate", "", 0},
    };
    for (const auto& value : expected) {
        EXPECT_EQ(c.qryRhymes.readText(value.column), value.text) << value.column;
        EXPECT_EQ(c.qryRhymes.readInteger(value.column), value.integer) << value.column;
    }
    // The engine reports the unquoted alias in upper case, so asking for "letters" shows that
    // column names match whatever their case.
    EXPECT_EQ(c.qryRhymes.readText("letters"), "x");
    EXPECT_THROW(c.qryRhymes.readInteger("Letters"), Error);

    // A value of a type the layer does not read fails the fetch of its row,
    // naming the column; nulls of that type read as any null.
    c.qryRhymes.setStatement({"SELECT Word, CASE WHEN Wordl = 'cat' THEN CURRENT_DATE END AS Stamp",
                              "FROM Rhymes ORDER BY Wordl DESC"});
    // In descending order the rows come as nulls, it's, cat, 100%. Only the cat row has a date, so
    // the first two rows read normally and the second call of next is the one that must fail.
    c.qryRhymes.query();
    EXPECT_EQ(c.qryRhymes.readText("Word"), "nulls");
    c.qryRhymes.next();
    EXPECT_EQ(c.qryRhymes.readText("Word"), "it's");
    try {
        c.qryRhymes.next();
        ADD_FAILURE() << "the date was read";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("STAMP"), std::string::npos) << error.what();
    }
}

TEST_F(DatabaseTest, ValuesAreBoundUnchanged)
{
    // Quotes and wildcard characters are only ever values, never SQL text.
    for (const std::string word : {"it's", "100%", "x' OR '1'='1", "\"cat\"", "_at"}) {
        // Pasted into the text, the third word would make the condition true for all 4 rows, and
        // "_at" would match "cat" if the comparison took wildcards. Counts of 0 show that both
        // arrive as plain values.
        c.qryRhymes.setStatement({"SELECT COUNT(*) AS N FROM Rhymes WHERE Wordl = ?"}, {word});
        c.qryRhymes.query();
        const int expected = (word == "it's" || word == "100%") ? 1 : 0;
        EXPECT_EQ(c.qryRhymes.readInteger("N"), expected) << word;
        EXPECT_EQ(c.qryRhymes.text(), "SELECT COUNT(*) AS N FROM Rhymes WHERE Wordl = ?");
    }
}

TEST_F(DatabaseTest, RowCountFetchesAllAndRewinds)
{
    c.qryRhymes.setStatement({"SELECT Word FROM Rhymes", "ORDER BY Word"});
    c.qryRhymes.query();
    // Counting has to fetch to the end, so the reads after it prove the rewind: the current row is
    // the first again, and the walk meets all 4 rows, not just what was left.
    EXPECT_EQ(c.qryRhymes.rowCount(), 4);
    EXPECT_EQ(c.qryRhymes.readText("Word"), "100%");
    int walked = 0;
    for (; !c.qryRhymes.atEnd(); c.qryRhymes.next())
        ++walked;
    EXPECT_EQ(walked, 4);

    c.qryRhymes.setStatement({"SELECT Word FROM Rhymes WHERE 1 = 0"});
    c.qryRhymes.query();
    EXPECT_TRUE(c.qryRhymes.atEnd());
    EXPECT_EQ(c.qryRhymes.rowCount(), 0);
}

TEST_F(DatabaseTest, CommitNeedsAnActiveTransaction)
{
    try {
        // The connection is open but nothing has been run on it, so no transaction exists yet; the
        // query further down starts one by itself.
        c.IBTransaction.commit();
        FAIL() << "commit without a transaction must fail";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Transaction is not active");
    }
    c.qryRhymes.setStatement({"SELECT Word FROM Rhymes"});
    c.qryRhymes.query();
    EXPECT_TRUE(c.IBTransaction.isActive());
    c.IBTransaction.commit();
    EXPECT_FALSE(c.qryRhymes.isOpen()) << "commit closes open results";
    EXPECT_FALSE(c.IBTransaction.isActive());
}

TEST_F(DatabaseTest, EngineErrorsCarryTheEngineMessage)
{
    // Setting the text stands outside the try block: a wrong table name must show only when the
    // query runs. The engine turns unquoted names into upper case, hence the spelling looked for
    // below.
    c.qryRhymes.setStatement({"SELECT Nothing FROM NoSuchTable"});
    try {
        c.qryRhymes.query();
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("NOSUCHTABLE"), std::string::npos) << e.what();
    }
}

TEST_F(DatabaseTest, ScratchTableIsMadeAnewAndEmpty)
{
    // First start: no table; the drop fails quietly and the creation makes it.
    EXPECT_TRUE(CreateScratchTable(c.IBTimeTable, c.IBTransaction)) << "the temporary kind";
    c.qryRhymes.setStatement({"INSERT INTO TimeRhymes VALUES (?, ?, ?)"}, {"x", "1", "2"});
    c.qryRhymes.run();
    CreateScratchTable(c.IBTimeTable, c.IBTransaction);
    c.qryRhymes.setStatement({"SELECT * FROM TimeRhymes"});
    c.qryRhymes.query();
    EXPECT_TRUE(c.qryRhymes.atEnd()) << "a restarted scratch table is empty";
    c.qryRhymes.close();
    DropScratchTable(c.IBTimeTable, c.IBTransaction);
    // The second drop finds no table. It must neither throw nor leave a transaction active.
    DropScratchTable(c.IBTimeTable, c.IBTransaction);
    EXPECT_FALSE(c.IBTransaction.isActive());
}

TEST_F(DatabaseTest, AScratchTableOfAnOlderKindLeftBehindIsReplaced)
{
    // An ordinary table, and a temporary one whose rows outlive the
    // transaction (they would have to be deleted at every search).
    const std::vector<std::string> olderKinds = {
        "CREATE TABLE TimeRhymes (Word VARCHAR(100), SyllableCount SMALLINT, Frequency INTEGER)",
        "CREATE GLOBAL TEMPORARY TABLE TimeRhymes (Word VARCHAR(100), SyllableCount SMALLINT,"
        " Frequency INTEGER) ON COMMIT PRESERVE ROWS",
    };
    for (const std::string& creation : olderKinds) {
        // The insert and the count of the previous round may still be prepared and would keep the
        // table in use, so they are let go before the drop. In the first round there is no table;
        // the drop fails and the rollback ends its transaction.
        c.IBTransaction.forgetPreparedStatements();
        c.qryRhymes.setStatement({"DROP TABLE TimeRhymes"});
        try {
            c.qryRhymes.run();
            c.IBTransaction.commit();
        } catch (const Error&) {
            c.IBTransaction.rollback();
        }
        c.qryRhymes.setStatement({creation});
        c.qryRhymes.run();
        // The new table has to be committed before the insert that uses it can be prepared.
        c.IBTransaction.commit();
        c.qryRhymes.setStatement({"INSERT INTO TimeRhymes VALUES ('old', 1, 1)"});
        c.qryRhymes.run();
        c.IBTransaction.commit();
        // The insert is still prepared: the replacement must let go of it.
        EXPECT_TRUE(CreateScratchTable(c.IBTimeTable, c.IBTransaction)) << creation;
        c.qryRhymes.setStatement(
            {"SELECT RDB$RELATION_TYPE AS T FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TIMERHYMES'"});
        c.qryRhymes.query();
        EXPECT_EQ(c.qryRhymes.readInteger("T"), 5)
            << "a temporary table whose rows go at commit: " << creation;
        // Had the older table been kept, its committed 'old' row would be counted here.
        c.qryRhymes.setStatement({"SELECT COUNT(*) AS N FROM TimeRhymes"});
        c.qryRhymes.query();
        EXPECT_EQ(c.qryRhymes.readInteger("N"), 0) << creation;
        c.qryRhymes.close();
        c.IBTransaction.commit();
    }
}

// An older program that still has its ordinary table in use keeps it: the
// table then holds rows of earlier searches, and the searches must be told.
TEST_F(DatabaseTest, AnOrdinaryScratchTableInUseIsKeptAndSaidSo)
{
    c.qryRhymes.setStatement(
        {"CREATE TABLE TimeRhymes (Word VARCHAR(100), SyllableCount SMALLINT, Frequency INTEGER)"});
    c.qryRhymes.run();
    c.IBTransaction.commit();
    // A second connection to the same file plays the older program; its prepared insert is what
    // blocks the replacement.
    DictionaryConnection older;
    older.Db.setDatabaseName(path);
    older.Db.open();
    older.qryRhymes.setStatement({"INSERT INTO TimeRhymes VALUES ('old', 1, 1)"});
    older.qryRhymes.run();
    older.IBTransaction.commit();  // the insert stays prepared: the table is in use

    EXPECT_FALSE(CreateScratchTable(c.IBTimeTable, c.IBTransaction));
    c.qryRhymes.setStatement(
        {"SELECT RDB$RELATION_TYPE AS T FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TIMERHYMES'"});
    c.qryRhymes.query();
    EXPECT_EQ(c.qryRhymes.readInteger("T"), 0) << "still the ordinary table";
    c.qryRhymes.close();
    c.IBTransaction.commit();
}

// Statements stay prepared from one use to the next: texts taken up again
// bind their new values, and a closed and reopened connection prepares
// them afresh.
TEST_F(DatabaseTest, StatementsTakenUpAgainRunWithTheirNewValues)
{
    auto wordOf = [&](const std::string& wordl) {
        c.qryRhymes.setStatement({"SELECT Word FROM Rhymes WHERE Wordl = ?"}, {wordl});
        c.qryRhymes.query();
        return c.qryRhymes.atEnd() ? std::string("-") : c.qryRhymes.readText("Word");
    };
    auto countOf = [&](int syllables) {
        c.qryRhymes.setStatement({"SELECT COUNT(*) AS N FROM Rhymes WHERE SyllableCount = ?"},
                                 {std::to_string(syllables)});
        c.qryRhymes.query();
        return c.qryRhymes.readInteger("N");
    };
    // The two texts alternate on one statement object, so each is taken up again with other
    // values. Nothing reopens the connection after the close: the first query of the next round
    // has to do that itself.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(wordOf("cat"), "Cat");
        EXPECT_EQ(countOf(1), 2);
        EXPECT_EQ(wordOf("it's"), "it's");
        EXPECT_EQ(countOf(3), 1);
        EXPECT_EQ(wordOf("dog"), "-");
        c.IBTransaction.commit();
        c.Db.close();
    }
    EXPECT_THROW(c.qryRhymes.setStatement({"SELECT Nothing FROM Rhymes"}); c.qryRhymes.query(), Error);
    EXPECT_EQ(wordOf("cat"), "Cat") << "a failed preparation leaves the others usable";
}

TEST(DatabaseFailures, UnopenableFilesNameTheFile)
{
    TempFolder folder;
    const std::string missing = folder.file("missing.fdb");
    const std::string garbage = folder.file("garbage.fdb");
    {
        std::string bytes;
        // A fixed pattern of byte values from 0 to 250, the same in each run.
        for (int i = 0; i < 20000; ++i)
            bytes.push_back(static_cast<char>(i * 7919 % 251));
        writeFileBytes(garbage, bytes);
    }
    const std::string truncated = folder.file("truncated.fdb");
    testing::createFixtureDatabase(folder.file("good.fdb"), {{"cat", "T AE1 K", 1, 1}}, {});
    {
        // Keeps only the first 3000 bytes of a good database, so the file begins like a real one
        // but breaks off early.
        writeFileBytes(truncated, readFileBytes(folder.file("good.fdb")).substr(0, 3000));
    }
    for (const auto& path : {missing, garbage, truncated, folder.path().string()}) {
        // Stays empty for the missing file and for the folder, which have no bytes to compare
        // afterwards.
        const std::string before = std::filesystem::exists(path) && !std::filesystem::is_directory(path)
                                       ? readFileBytes(path)
                                       : std::string();
        DictionaryConnection c;
        c.Db.setDatabaseName(path);
        try {
            c.Db.open();
            // The failure may come at the open or only at the first query; either way the message
            // must name the file.
            c.qryRhymes.setStatement({"SELECT COUNT(*) AS N FROM Rhymes"});
            c.qryRhymes.query();
            FAIL() << "opened " << path;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        if (!before.empty()) {
            // Comparing inside EXPECT_TRUE keeps the raw file bytes out of the failure message.
            EXPECT_TRUE(readFileBytes(path) == before) << "the file is never changed";
        }
    }
}

}  // namespace
}  // namespace sonorix
