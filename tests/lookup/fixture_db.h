/*
 * Builds a Firebird dictionary file in one call: the tables are created and committed, then the
 * indexes, then the rows, and the connection is closed so that a test can open the file itself.
 * The two row types carry the contents, and the folder class gives the file a place that goes away
 * with its object.
 */
#pragma once

// Small real dictionary files for tests: a fresh Firebird database in a
// temporary folder with the Rhymes and Idioms tables and the given rows.

#include "lookup/database.h"
#include "lookup/near_rhyme_search.h"
#include "engine/engine_environment.h"

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sonorix::testing {

// A member left without a value is stored as NULL, except wordl.
struct RhymeRow {
    std::string word;
    std::optional<std::string> reversePhonemes;
    std::optional<int> syllableCount;
    std::optional<int> frequency;
    std::optional<std::string> wordl = std::nullopt;  // defaults to lower-case word
};

struct IdiomRow {
    std::string idiom;
    std::string rhymesWith;
};

// A folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device device;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            // create_directory returns false when the name is taken, and the loop then draws
            // another number; other failures throw.
            m_path = base / ("sonorix-test-" + std::to_string(device()));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Lowers A to Z only; other bytes, such as those of accented letters, stay as they are.
inline std::string lowerForFixture(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Creates the database file at `path` with the dictionary's schema, indexes
// and rows, and closes it again.
inline void createFixtureDatabase(const std::string& path, const std::vector<RhymeRow>& rhymes,
                                  const std::vector<IdiomRow>& idioms)
{
    prepareEngineEnvironment();
    Database db;
    db.setDatabaseName(path);
    db.create();
    Transaction tr(db);
    Statement st(db, tr);
    st.setStatement({"CREATE TABLE Rhymes (Word VARCHAR(100), Wordl VARCHAR(100),",
                     "ReversePhonemes VARCHAR(250), SyllableCount SMALLINT, Frequency INTEGER)"});
    st.run();
    st.setStatement({"CREATE TABLE Idioms (Idiom VARCHAR(250), RhymesWith VARCHAR(100))"});
    st.run();
    // Firebird completes the table creation at the commit, so the indexes have to wait for it.
    tr.commit();
    st.setStatement({"CREATE INDEX RhymesWordl ON Rhymes (Wordl)"});
    st.run();
    st.setStatement({"CREATE INDEX RhymesReverse ON Rhymes COMPUTED BY (LOWER(ReversePhonemes))"});
    st.run();
    st.setStatement({"CREATE INDEX IdiomsRhymesWith ON Idioms COMPUTED BY (LOWER(RhymesWith))"});
    st.run();
    // Taken from the search's own header, so that the index is defined in one place with the
    // search that uses it.
    st.setStatement(nearRhymeIndexStatement());
    st.run();
    tr.commit();
    for (const auto& row : rhymes) {
        std::vector<std::string> values{row.word, row.wordl.value_or(lowerForFixture(row.word))};
        // The values and the question marks must keep the same order. A row with only the word
        // "nulls" gives VALUES (?, ?, NULL, NULL, NULL) with two values; a full row gives five of
        // each.
        std::string sql = "INSERT INTO Rhymes (Word, Wordl, ReversePhonemes, SyllableCount, Frequency) VALUES (?, ?, ";
        auto add = [&](const std::optional<std::string>& v, const char* tail) {
            sql += v ? "?" : "NULL";
            sql += tail;
            if (v)
                values.push_back(*v);
        };
        add(row.reversePhonemes, ", ");
        // A count of 0 is a value and is stored as such; only a missing one becomes NULL.
        add(row.syllableCount ? std::optional<std::string>(std::to_string(*row.syllableCount)) : std::nullopt, ", ");
        add(row.frequency ? std::optional<std::string>(std::to_string(*row.frequency)) : std::nullopt, ")");
        st.setStatement({sql}, values);
        st.run();
    }
    for (const auto& row : idioms) {
        st.setStatement({"INSERT INTO Idioms (Idiom, RhymesWith) VALUES (?, ?)"},
                        {row.idiom, row.rhymesWith});
        st.run();
    }
    tr.commit();
    db.close();
}

}  // namespace sonorix::testing
