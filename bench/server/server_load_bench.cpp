// Many users on one dictionary: the same load, the same words and the same
// number of clients run on a private Firebird server and on the embedded
// engine in one run, and the figures printed side by side. Every page is
// also checked against the single-user page for its word.
//
//   build/release/bench/server/server_load_bench [--clients N] [--searches N]
//       [--words N] [--sample N]
//
// --sample N builds the dictionary from every N-th pronunciation of the
// sources instead of all of them (the load test's dictionary is --sample 40).

#include "data/dictionary_builder.h"
#include "engine/engine_environment.h"
#include "tests/server/firebird_server.h"
#include "tests/server/load_run.h"
#include "tests/server/sampled_sources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace sonorix;
using namespace sonorix::testing;
namespace fs = std::filesystem;

// The defaults make 20 x 500 = 10,000 searches on each engine; a sample of 1 uses the sources as
// they are.
struct Options {
    int clients = 20;
    int searches = 500;
    int words = 240;
    int sample = 1;
};

// Takes the arguments two at a time as name and value. Text that atoi cannot read as a number
// gives 0 and is refused like any value below 1. On false, options read earlier stay changed, so
// the caller must not go on with them.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (value < 1)
            return false;
        if (!std::strcmp(argv[i], "--clients"))
            options.clients = value;
        else if (!std::strcmp(argv[i], "--searches"))
            options.searches = value;
        else if (!std::strcmp(argv[i], "--words"))
            options.words = value;
        else if (!std::strcmp(argv[i], "--sample"))
            options.sample = value;
        else
            return false;
    }
    // argc counts the program name, so complete pairs make it odd: "--clients 5" gives 3, while a
    // lone "--clients" gives 2 and is refused here, as the loop never looks at it.
    return argc % 2 == 1;
}

// The widths must match the header and rule that main prints. Hung clients count as problems in
// the last column.
void printRow(const char* engine, const LoadReport& report)
{
    std::printf("| %-28s | %8d | %10.0f | %8.2f | %8.2f | %8d |\n", engine, report.searches,
                report.searchesPerSecond(), report.percentile(0.50), report.percentile(0.95),
                report.problemCount + report.hungClients);
}

}  // namespace

// Builds one dictionary, records the single-user pages, runs the same load on both engines and
// prints the comparison. Exits with 0 when no client had a problem or hung, 1 when one did, and 2
// for bad arguments or an exception.
int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: server_load_bench [--clients N] [--searches N] [--words N] [--sample N]\n");
        return 2;
    }
    try {
        prepareEngineEnvironment();
        FirebirdServer server;
        const fs::path served = server.dataFolder() / "SonorixFREE.fdb";
        fs::path sources = SONORIX_DICTIONARY_SOURCES_DIR;
        if (options.sample > 1)
            sources = writeSampledSources(sources, server.folder() / "sources", options.sample);
        const BuildSummary built = buildDictionary(sources, served);
        server.handOver(served);
        // The copy is made before any load, so both engines start from the same data.
        const fs::path local = server.folder() / "local" / "SonorixFREE.fdb";
        fs::create_directories(local.parent_path());
        fs::copy_file(served, local);

        const auto words = variedWords(local.string(), "SYSDBA", "", static_cast<std::size_t>(options.words));
        // The block below destroys the single client before the load starts, leaving only the
        // plan's clients at work.
        std::map<std::string, SearchedPage> expected;
        {
            SearchClient single(local.string(), "SYSDBA", "", server.folder() / "single.html");
            single.open();
            expected = singleUserPages(single, words);
        }

        LoadPlan plan;
        plan.userName = server.userName();
        plan.password = server.password();
        plan.pageFolder = server.folder();
        plan.words = words;
        plan.clients = options.clients;
        plan.searchesPerClient = options.searches;

        // Only the database name differs between the two runs, so words, client count and expected
        // pages are the same for both.
        plan.databaseName = local.string();
        const LoadReport embedded = runLoad(plan, expected);
        plan.databaseName = server.databaseName(served);
        const LoadReport remote = runLoad(plan, expected);

        std::printf("%d clients (threads, one connection each) x %d searches, %zu words, "
                    "dictionary of %zu pronunciations\n\n",
                    options.clients, options.searches, words.size(), built.rhymeRows);
        std::printf("| %-28s | %8s | %10s | %8s | %8s | %8s |\n", "engine", "searches", "searches/s",
                    "p50 ms", "p95 ms", "problems");
        std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(30, '-').c_str(), std::string(10, '-').c_str(),
                    std::string(12, '-').c_str(), std::string(10, '-').c_str(), std::string(10, '-').c_str(),
                    std::string(10, '-').c_str());
        printRow("embedded (one process)", embedded);
        printRow("server 127.0.0.1 (Super)", remote);
        for (const auto* report : {&embedded, &remote})
            for (const auto& problem : report->problems)
                std::fprintf(stderr, "problem: %s\n", problem.c_str());
        const bool clean = embedded.problemCount + embedded.hungClients + remote.problemCount
                               + remote.hungClients
                           == 0;
        // A hung client may still be using objects of this function, so a normal return could
        // block or destroy them under it. _Exit runs no destructors and need not flush streams,
        // hence the flush, the server stop and the folder removal by hand.
        if (embedded.hungClients + remote.hungClients > 0) {
            std::fflush(nullptr);
            server.stop();
            std::error_code ignored;
            fs::remove_all(server.folder(), ignored);
            std::_Exit(1);
        }
        return clean ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "server_load_bench: %s\n", e.what());
        return 2;
    }
}
