// Search speed on the full dictionary, from a word to the page bytes:
// the program's statements, the plain LIKE form of the rhyme copy, and an
// in-memory index of the same data (the physical limit), side by side.
//
//   build/release/bench/rhyme_bench [--benchmark_filter=...]
//   SONORIX_BENCH_DB=/path/SonorixFREE.fdb to use another dictionary.

#include "bench/memory_index.h"
#include "engine/engine_environment.h"
#include "lookup/dictionary_session.h"
#include "lookup/maker.h"
#include "lookup/result_page.h"
#include "lookup/near_rhyme_search.h"
#include "platform/program_files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace sonorix;

const char* const kWords[] = {"time", "cat", "love", "fire", "orange", "a", "zzz"};

struct Fixture {
    DictionarySession dictionary;
    PageSettings settings;
    std::unique_ptr<MemoryIndex> memory;

    Fixture()
    {
        const char* override = std::getenv("SONORIX_BENCH_DB");
        dictionary.open(override ? override : SONORIX_BENCH_DEFAULT_DB);
        settings.resultPagePath = (std::filesystem::temp_directory_path() / "sonorix-bench.html").string();
        settings.styleSheetName = kStyleSheetFileName;
        settings.makerAddress = kDefaultMakerAddress;
        memory = std::make_unique<MemoryIndex>(dictionary.connection());
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// p50 and p95 of the per-search times, in milliseconds.
void reportPercentiles(benchmark::State& state, std::vector<double>& times)
{
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[static_cast<std::size_t>(q * (times.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
}

void searchThroughDatabase(benchmark::State& state, const char* word, RhymeMatch match)
{
    auto& f = fixture();
    f.settings.rhymeMatch = match;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = f.dictionary.search(word, f.settings);
        const std::string page = outcome.pageWritten ? readFileBytes(f.settings.resultPagePath) : std::string();
        benchmark::DoNotOptimize(page);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
        state.counters["rows"] = outcome.rowCount;
    }
    reportPercentiles(state, times);
}

// A --near search: the rhyme search, then the near rhymes of its word.
void searchWithNearRhymes(benchmark::State& state, const char* word)
{
    auto& f = fixture();
    f.settings.rhymeMatch = RhymeMatch::Indexed;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RhymeListing listing;
        f.dictionary.search(word, f.settings, {}, &listing);
        std::set<std::string> perfect;
        for (const auto& group : listing.groups)
            for (const auto& w : group.words)
                perfect.insert(w.text);
        const auto groups = findNearRhymes(f.dictionary.connection().qryRhymes, listing.pronunciations, word, perfect);
        benchmark::DoNotOptimize(groups);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
        std::size_t count = 0;
        for (const auto& group : groups)
            count += group.words.size();
        state.counters["near"] = static_cast<double>(count);
    }
    reportPercentiles(state, times);
}

void searchInMemory(benchmark::State& state, const char* word)
{
    auto& f = fixture();
    f.settings.rhymeMatch = RhymeMatch::Indexed;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string page = f.memory->pageFor(word, f.settings, f.dictionary.collator());
        if (!page.empty())
            writeFileBytes(f.settings.resultPagePath, page);
        benchmark::DoNotOptimize(page);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    reportPercentiles(state, times);
}

void registerAll()
{
    for (const char* word : kWords) {
        benchmark::RegisterBenchmark((std::string("Indexed/") + word).c_str(), searchThroughDatabase, word,
                                     RhymeMatch::Indexed)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("LiteralLike/") + word).c_str(), searchThroughDatabase,
                                     word, RhymeMatch::LiteralLike)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("InMemory/") + word).c_str(), searchInMemory, word)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Near/") + word).c_str(), searchWithNearRhymes, word)
            ->Unit(benchmark::kMillisecond);
    }
}

// Collects the p50 of every run and prints them as one table with ratios.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const auto it = run.counters.find("p50_ms");
            if (slash == std::string::npos || it == run.counters.end())
                continue;
            const auto end = name.find('/', slash + 1);
            m_p50[name.substr(slash + 1, end == std::string::npos ? end : end - slash - 1)]
                 [name.substr(0, slash)] = it->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %12s %14s %12s %10s %12s %12s\n", "word", "indexed p50", "literal LIKE", "in-memory",
                    "LIKE/idx", "idx/memory", "--near p50");
        for (const char* word : kWords) {
            auto& row = m_p50[word];
            std::printf("%-8s %9.2f ms %11.2f ms %9.3f ms %9.1fx %11.1fx %9.2f ms\n", word, row["Indexed"],
                        row["LiteralLike"], row["InMemory"], row["LiteralLike"] / row["Indexed"],
                        row["Indexed"] / row["InMemory"], row["Near"]);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_p50;
};

}  // namespace

int main(int argc, char** argv)
{
    prepareEngineEnvironment();
    benchmark::Initialize(&argc, argv);
    registerAll();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
