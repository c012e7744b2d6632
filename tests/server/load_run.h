#pragma once

// Many dictionary users at once: each client a thread with its own
// connection, running its share of searches and checking every page
// against the single-user page for the same word. Shared by the server
// load test and the server benchmark.

#include "tests/server/search_client.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sonorix::testing {

struct LoadPlan {
    std::string databaseName;
    std::string userName;
    std::string password;
    std::filesystem::path pageFolder;  // each client writes its page here
    std::vector<std::string> words;    // searched in a different order by each client
    int clients = 20;
    int searchesPerClient = 500;
    // A client not done by then counts as hung; the run stops waiting.
    std::chrono::seconds limit = std::chrono::seconds(240);
};

struct LoadReport {
    int searches = 0;                   // searches that returned
    std::vector<std::string> problems;  // errors and page mismatches, first ones only
    int problemCount = 0;
    int hungClients = 0;            // clients still running at the limit
    double seconds = 0;             // wall time of the searching
    std::vector<double> latencies;  // milliseconds, one per search

    double searchesPerSecond() const { return seconds > 0 ? searches / seconds : 0; }
    // Latency at quantile q (0..1) in milliseconds.
    double percentile(double q) const;
};

// The page a single user gets for each word, from one connection.
std::map<std::string, SearchedPage> singleUserPages(SearchClient& client,
                                                    const std::vector<std::string>& words);

// Runs the plan. Every client first opens its connection; the clock starts
// when all are open. Each search's page must equal `expected` for its word.
// When clients hang, the report says so and their threads are left behind
// (the caller should end the process).
LoadReport runLoad(const LoadPlan& plan, const std::map<std::string, SearchedPage>& expected);

// A spread of words for load: every n-th distinct word of the dictionary
// at `databaseName` (about `count` of them), plus a few that test the
// edges: a capitalised word, an apostrophe, a word the dictionary lacks.
std::vector<std::string> variedWords(const std::string& databaseName, const std::string& userName,
                                     const std::string& password, std::size_t count);

}  // namespace sonorix::testing
