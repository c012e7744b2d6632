// Twenty users on one dictionary served by a Firebird server: each client,
// a thread with its own connection and scratch table, runs 500 searches of
// varied words. None may fail, none may hang, and every page must be the
// single-user page for its word, byte for byte.

#include "engine/engine_environment.h"
#include "tests/server/firebird_server.h"
#include "tests/server/load_run.h"
#include "tests/server/sampled_sources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace sonorix::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kDictionarySources = SONORIX_DICTIONARY_SOURCES_DIR;

// Every 40th word of the real dictionary: about 3,400 pronunciations with
// the real spread of endings, so the whole load fits a small machine.
constexpr int kSampleEvery = 40;

TEST(ServerLoad, TwentyClientsGetTheSingleUserPages)
{
    prepareEngineEnvironment();
    FirebirdServer server;
    const fs::path served = server.serveDictionary(
        writeSampledSources(kDictionarySources, server.folder() / "sources", kSampleEvery));
    const fs::path local = server.localCopy(served);

    // The expected pages come from the embedded engine on a copy, one user.
    const auto words = variedWords(local.string(), "SYSDBA", "", 240);
    std::map<std::string, SearchedPage> expected;
    {
        SearchClient single(local.string(), "SYSDBA", "", server.folder() / "single.html");
        single.open();
        expected = singleUserPages(single, words);
    }

    LoadPlan plan;
    plan.databaseName = server.databaseName(served);
    plan.userName = server.userName();
    plan.password = server.password();
    plan.pageFolder = server.folder();
    plan.words = words;
    plan.clients = 20;
    plan.searchesPerClient = 500;
    const LoadReport report = runLoad(plan, expected);

    std::printf(
        "server load: %d clients x %d searches, %d words: %.0f searches/s, p50 %.2f ms, p95 %.2f ms\n",
        plan.clients, plan.searchesPerClient, static_cast<int>(words.size()), report.searchesPerSecond(),
        report.percentile(0.50), report.percentile(0.95));
    for (const auto& problem : report.problems)
        ADD_FAILURE() << problem;
    EXPECT_EQ(report.problemCount, 0);
    if (report.hungClients > 0) {
        // Their threads are stuck inside the client library: end here, the
        // server goes with us.
        std::fprintf(stderr, "%d clients hung; server log:\n%s\n", report.hungClients, server.log().c_str());
        std::fflush(nullptr);
        server.stop();
        std::error_code ignored;
        fs::remove_all(server.folder(), ignored);
        std::_Exit(1);
    }
    EXPECT_EQ(report.searches, plan.clients * plan.searchesPerClient);
}

}  // namespace
}  // namespace sonorix::testing
