/*
 * Loads the distinct words of the dictionary into memory within one transaction, then fills the
 * requested list by random picks from them.
 */
#include "bench/soak/soak_words.h"

#include "lookup/database.h"
#include "lookup/error.h"
#include "lookup/maker.h"

#include <algorithm>
#include <random>

namespace sonorix::soak {

std::vector<std::string> drawDictionaryWords(const std::string& databaseName, std::size_t count,
                                             std::uint32_t seed)
{
    Database db;
    db.setDatabaseName(databaseName);
    db.setUserName(kDefaultDatabaseUser);
    db.open();
    Transaction transaction(db);
    Statement statement(db, transaction);
    statement.setStatement({"SELECT DISTINCT Wordl FROM Rhymes"});
    statement.query();
    std::vector<std::string> all;
    for (; !statement.atEnd(); statement.next())
        all.push_back(statement.readText("Wordl"));
    transaction.commit();
    // Must come before the distribution is made: on an empty list, size() - 1 would wrap to a huge
    // upper bound.
    if (all.empty())
        throw Error("the dictionary " + databaseName + " holds no words");
    // A seed repeats the same list as long as the query returns the words in the same order.
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
    std::vector<std::string> words(count);
    std::generate(words.begin(), words.end(), [&] { return all[pick(random)]; });
    return words;
}

}  // namespace sonorix::soak
