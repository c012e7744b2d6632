#pragma once

// The order in which the dictionary's rows are written into the file.
//
// The engine keeps a table's rows on its pages in the order they were
// inserted. A search reads the rhymes of one rhyme key and then the idioms
// of those rhymes, so rows stored by rhyme key sit on a few pages instead
// of one page each: a fresh process reads 151 pages of the file for "time"
// instead of 406, and 390 for "a" instead of 3,854. The order changes no
// result: every statement of the search sorts or collects what it reads.

#include "data/dictionary_rows.h"

#include <cstddef>
#include <vector>

namespace sonorix {

// Indexes into `rows.rhymes`: the rows of one word together and in their
// source order, the words by the lower-cased rhyme form of their first row.
// Keeping a word's rows in their order keeps the first of them first
// wherever a search takes the first row of a word it meets.
std::vector<std::size_t> rhymeStorageOrder(const DictionaryRows& rows);

// Indexes into `rows.idioms`: by the stored position of the first rhyme row
// of the idiom's last word, so the idioms of rhyming words sit together;
// idioms of a word without a row last. Ties keep the source order.
std::vector<std::size_t> idiomStorageOrder(const DictionaryRows& rows,
                                           const std::vector<std::size_t>& rhymeOrder);

}  // namespace sonorix
