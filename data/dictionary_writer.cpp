#include "data/dictionary_writer.h"

#include "data/storage_order.h"

#include "lookup/database.h"
#include "lookup/near_rhyme_search.h"
#include "lookup/scratch_table.h"

namespace sonorix {

namespace {

// Runs one statement that carries no values.
void runStatement(Statement& statement, std::vector<std::string> lines)
{
    statement.setStatement(std::move(lines));
    statement.run();
}

}  // namespace

void createDictionaryTables(Statement& statement, Transaction& transaction)
{
    runStatement(statement,
                 {"CREATE TABLE Rhymes (", "Word VARCHAR(100),", "Wordl VARCHAR(100),",
                  "ReversePhonemes VARCHAR(250),", "SyllableCount SMALLINT,", "Frequency INTEGER)"});
    runStatement(statement, {"CREATE TABLE Idioms (", "Idiom VARCHAR(250),", "RhymesWith VARCHAR(100))"});
    // Tables become usable once their creation is committed.
    transaction.commit();
}

namespace {

// One prepared insert per table, run once for every row, in the order
// the rows are to lie in the file.
void insertRows(Statement& statement, const DictionaryRows& rows)
{
    const std::vector<std::size_t> rhymeOrder = rhymeStorageOrder(rows);
    bool prepared = false;
    for (const std::size_t index : rhymeOrder) {
        const RhymeRow& row = rows.rhymes[index];
        std::vector<std::string> values{row.word, row.wordl, row.reversePhonemes,
                                        std::to_string(row.syllableCount), std::to_string(row.frequency)};
        if (prepared) {
            statement.setValues(std::move(values));
        } else {
            statement.setStatement(
                {"INSERT INTO Rhymes (Word, Wordl, ReversePhonemes, SyllableCount, Frequency)",
                 "VALUES (?, ?, ?, ?, ?)"},
                std::move(values));
            prepared = true;
        }
        statement.run();
    }

    prepared = false;
    for (const std::size_t index : idiomStorageOrder(rows, rhymeOrder)) {
        const IdiomRow& row = rows.idioms[index];
        std::vector<std::string> values{row.idiom, row.rhymesWith};
        if (prepared) {
            statement.setValues(std::move(values));
        } else {
            statement.setStatement({"INSERT INTO Idioms (Idiom, RhymesWith)", "VALUES (?, ?)"},
                                   std::move(values));
            prepared = true;
        }
        statement.run();
    }
}

}  // namespace

// Built after the rows are in, which is faster than keeping them up to date
// row by row and leaves the index statistics right.
void createDictionaryIndexes(Statement& statement, Transaction& transaction)
{
    runStatement(statement, {"CREATE INDEX RhymesWordl ON Rhymes (Wordl)"});
    runStatement(statement, {"CREATE INDEX RhymesReversePhonemesLower ON Rhymes",
                             "COMPUTED BY (LOWER(ReversePhonemes))"});
    runStatement(statement,
                 {"CREATE INDEX IdiomsRhymesWithLower ON Idioms", "COMPUTED BY (LOWER(RhymesWith))"});
    runStatement(statement, nearRhymeIndexStatement());
    transaction.commit();
}

void writeDictionary(const std::filesystem::path& file, const DictionaryRows& rows)
{
    Database database;
    database.setDatabaseName(file.string());
    database.setUserName("SYSDBA");
    // The texts are stored as the WIN1251 bytes the builder made, under the
    // character set NONE: the engine's LOWER then changes only A to Z, as
    // the program's own lower-casing does, and needs no Unicode library
    // (with WIN1251 each LOWER went through one: "a" 83 -> 73 ms).
    database.create("NONE");
    Transaction transaction(database);
    Statement statement(database, transaction);

    createDictionaryTables(statement, transaction);
    insertRows(statement, rows);
    transaction.commit();
    createDictionaryIndexes(statement, transaction);
    // The program's scratch table ships with the dictionary, so no start,
    // however many copies begin at once, has to change the schema.
    CreateScratchTable(statement, transaction);
    statement.close();
    database.close();

    // Built with forced writes, the dictionary ships without them. Once
    // built, its data and schema are never written again: a search writes
    // only the header page (the transaction and attachment counters) and
    // the page of transaction states, and its scratch rows go to the
    // engine's temporary file. A system crash can at most lose the latest
    // counters, which name no row in the file, while every cold call saves
    // the wait for the disk at each of those pages (about 9 a call).
    database.setForcedWrites(false);
    database.open();
    database.close();
}

}  // namespace sonorix
