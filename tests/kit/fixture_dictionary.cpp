/*
 * Builds a database file in one pass: create, tables, rows, commit, indexes, close. Each rhyme row
 * gets its own INSERT text, since a missing value is written into it as NULL while a present one
 * is bound as a parameter.
 */
#include "tests/kit/fixture_dictionary.h"

#include "data/dictionary_writer.h"
#include "engine/engine_environment.h"
#include "lookup/database.h"
#include "lookup/text8.h"

namespace sonorix::testing {

void createFixtureDatabase(const std::string& path, const std::vector<RhymeRow>& rhymes,
                           const std::vector<IdiomRow>& idioms)
{
    prepareEngineEnvironment();
    Database db;
    db.setDatabaseName(path);
    db.create();
    Transaction tr(db);
    Statement st(db, tr);
    createDictionaryTables(st, tr);
    for (const auto& row : rhymes) {
        std::vector<std::string> values{row.word, row.wordl.value_or(lowerAscii(row.word))};
        std::string sql =
            "INSERT INTO Rhymes (Word, Wordl, ReversePhonemes, SyllableCount, Frequency) VALUES (?, ?, ";
        // Text and values grow together, so the question marks and the bound values stay equal in
        // number and order. A row lacking only the syllable count ends in "(?, ?, ?, NULL, ?)"
        // with four values.
        auto add = [&](const std::optional<std::string>& value, const char* tail) {
            sql += value ? "?" : "NULL";
            sql += tail;
            if (value)
                values.push_back(*value);
        };
        // Numbers are bound as text, like the other values.
        auto number = [](const std::optional<int>& value) {
            return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
        };
        add(row.reversePhonemes, ", ");
        add(number(row.syllableCount), ", ");
        add(number(row.frequency), ")");
        st.setStatement({sql}, values);
        st.run();
    }
    for (const auto& row : idioms) {
        st.setStatement({"INSERT INTO Idioms (Idiom, RhymesWith) VALUES (?, ?)"},
                        {row.idiom, row.rhymesWith});
        st.run();
    }
    // The rows are committed before the indexes are made over them.
    tr.commit();
    createDictionaryIndexes(st, tr);
    st.close();
    db.close();
}

}  // namespace sonorix::testing
