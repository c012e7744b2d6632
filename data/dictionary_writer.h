#pragma once

// Writes the dictionary tables into a new database file.

#include "data/dictionary_rows.h"

#include <filesystem>

namespace sonorix {

// Creates `file` (default character set NONE, holding WIN1251 bytes; it
// must not exist), the tables `Rhymes` and `Idioms`, their rows, and the
// indexes the search uses: `Rhymes(Wordl)`, `LOWER(ReversePhonemes)` and `LOWER(RhymesWith)`.
// Throws Error with the engine's message; the file may then be left half
// written, so callers write to a scratch name first.
void writeDictionary(const std::filesystem::path& file, const DictionaryRows& rows);

class Statement;
class Transaction;

// The dictionary's schema, in the two steps a new file needs around its
// rows: the tables `Rhymes` and `Idioms`, then the indexes the search uses.
// Each step commits. Test dictionaries are made with the same steps.
void createDictionaryTables(Statement& statement, Transaction& transaction);
void createDictionaryIndexes(Statement& statement, Transaction& transaction);

}  // namespace sonorix
