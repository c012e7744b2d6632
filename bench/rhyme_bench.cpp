// Search speed on the full dictionary, from a word to the page bytes:
// the program's statements, the plain LIKE form of the rhyme copy, and an
// in-memory index of the same data (the physical limit), side by side.
// First a few chosen words, then a sample of 1,000 dictionary words drawn
// by frequency class (common words more often) with its p50 and p99.
//
//   build/release/bench/rhyme_bench [--benchmark_filter=...]
//   SONORIX_BENCH_DB=/path/SonorixFREE.fdb to use another dictionary.

#include "bench/memory_index.h"
#include "engine/engine_environment.h"
#include "lookup/dictionary_session.h"
#include "lookup/maker.h"
#include "lookup/near_rhyme_search.h"
#include "lookup/result_page.h"
#include "lookup/text8.h"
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

// The sample: its size, the seed that draws it, and how many of its words
// the plain LIKE form runs (each of those scans the whole table).
constexpr std::size_t kSampleSize = 1000;
constexpr unsigned kSampleSeed = 21;
constexpr std::size_t kLikeSampleSize = 100;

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
        settings.scratchPage = true;  // as the window writes its page
        memory = std::make_unique<MemoryIndex>(dictionary.connection());
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// p50, p95 and p99 of the per-search times, in milliseconds.
void reportPercentiles(benchmark::State& state, std::vector<double>& times)
{
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[static_cast<std::size_t>(q * (times.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["p99_ms"] = at(0.99);
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One search through the database, to the page bytes as the view reads them.
double timeDatabaseSearch(Fixture& f, const std::string& word)
{
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = f.dictionary.search(word, f.settings);
    const std::string page = outcome.pageWritten ? readFileBytes(f.settings.resultPagePath) : std::string();
    benchmark::DoNotOptimize(page);
    return millisecondsSince(start);
}

double timeMemorySearch(Fixture& f, const std::string& word)
{
    const auto start = std::chrono::steady_clock::now();
    std::string page = f.memory->pageFor(word, f.settings, f.dictionary.collator());
    if (!page.empty())
        writeFileBytes(f.settings.resultPagePath, page);
    benchmark::DoNotOptimize(page);
    return millisecondsSince(start);
}

// A --near search: the rhyme search, then the near rhymes of its word.
double timeNearSearch(Fixture& f, const std::string& word)
{
    const auto start = std::chrono::steady_clock::now();
    RhymeListing listing;
    f.dictionary.search(word, f.settings, {}, &listing);
    std::set<std::string> perfect;
    for (const auto& group : listing.groups)
        for (const auto& w : group.words)
            perfect.insert(w.text);
    const auto groups = findNearRhymes(f.dictionary.connection().qryRhymes, listing.pronunciations,
                                       lowerAscii(word), perfect);
    benchmark::DoNotOptimize(groups);
    return millisecondsSince(start);
}

const std::vector<std::string>& sample()
{
    static const std::vector<std::string> words = fixture().memory->frequencyWeightedSample(kSampleSize,
                                                                                            kSampleSeed);
    return words;
}

// Every word of the sample once per iteration, each search timed alone.
void searchSample(benchmark::State& state, const char* way)
{
    auto& f = fixture();
    const std::string method = way;
    f.settings.rhymeMatch = method == "LiteralLike" ? RhymeMatch::LiteralLike : RhymeMatch::Indexed;
    const std::size_t size = method == "LiteralLike" ? std::min(kLikeSampleSize, sample().size())
                                                     : sample().size();
    std::vector<double> times;
    for (auto _ : state)
        for (std::size_t i = 0; i < size; ++i)
            times.push_back(method == "InMemory" ? timeMemorySearch(f, sample()[i])
                            : method == "Near"   ? timeNearSearch(f, sample()[i])
                                                 : timeDatabaseSearch(f, sample()[i]));
    state.counters["words"] = static_cast<double>(size);
    reportPercentiles(state, times);
}

using SearchTimer = double (*)(Fixture&, const std::string&);

// One word searched once per iteration in one of the ways above.
void searchWord(benchmark::State& state, const char* word, RhymeMatch match, SearchTimer timeSearch)
{
    auto& f = fixture();
    f.settings.rhymeMatch = match;
    std::vector<double> times;
    for (auto _ : state)
        times.push_back(timeSearch(f, word));
    reportPercentiles(state, times);
}

void registerAll()
{
    for (const char* word : kWords) {
        const auto add = [word](const char* way, RhymeMatch match, SearchTimer timeSearch) {
            benchmark::RegisterBenchmark((std::string(way) + "/" + word).c_str(), searchWord, word, match,
                                         timeSearch)
                ->Unit(benchmark::kMillisecond);
        };
        add("Indexed", RhymeMatch::Indexed, timeDatabaseSearch);
        add("LiteralLike", RhymeMatch::LiteralLike, timeDatabaseSearch);
        add("InMemory", RhymeMatch::Indexed, timeMemorySearch);
        add("Near", RhymeMatch::Indexed, timeNearSearch);
    }
    for (const char* way : {"Indexed", "LiteralLike", "InMemory", "Near"})
        benchmark::RegisterBenchmark((std::string(way) + "/sample").c_str(), searchSample, way)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
}

// Collects the p50 of every run and prints them as one table with ratios.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // With --benchmark_repetitions: the median of the repetitions.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.str();
            const auto slash = name.find('/');
            const auto it = run.counters.find("p50_ms");
            if (slash == std::string::npos || it == run.counters.end())
                continue;
            const auto end = name.find('/', slash + 1);
            auto& cell = m_cells[name.substr(slash + 1, end == std::string::npos ? end : end - slash - 1)]
                                [name.substr(0, slash)];
            cell.p50 = it->second.value;
            if (const auto p99 = run.counters.find("p99_ms"); p99 != run.counters.end())
                cell.p99 = p99->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %12s %14s %12s %10s %12s %12s\n", "word", "indexed p50", "literal LIKE",
                    "in-memory", "LIKE/idx", "idx/memory", "--near p50");
        for (const char* word : kWords) {
            auto& row = m_cells[word];
            std::printf("%-8s %9.2f ms %11.2f ms %9.3f ms %9.1fx %11.1fx %9.2f ms\n", word,
                        row["Indexed"].p50, row["LiteralLike"].p50, row["InMemory"].p50,
                        row["LiteralLike"].p50 / row["Indexed"].p50, row["Indexed"].p50 / row["InMemory"].p50,
                        row["Near"].p50);
        }
        if (m_cells.count("sample") == 0)
            return;
        auto& row = m_cells["sample"];
        std::printf("\nsample of %zu words by frequency class (plain LIKE: its first %zu)\n", kSampleSize,
                    kLikeSampleSize);
        std::printf("%-8s %12s %14s %12s %10s %12s %12s\n", "", "indexed", "literal LIKE", "in-memory",
                    "LIKE/idx", "idx/memory", "--near");
        std::printf("%-8s %9.2f ms %11.2f ms %9.3f ms %9.1fx %11.1fx %9.2f ms\n", "p50", row["Indexed"].p50,
                    row["LiteralLike"].p50, row["InMemory"].p50, row["LiteralLike"].p50 / row["Indexed"].p50,
                    row["Indexed"].p50 / row["InMemory"].p50, row["Near"].p50);
        std::printf("%-8s %9.2f ms %11.2f ms %9.3f ms %9.1fx %11.1fx %9.2f ms\n", "p99", row["Indexed"].p99,
                    row["LiteralLike"].p99, row["InMemory"].p99, row["LiteralLike"].p99 / row["Indexed"].p99,
                    row["Indexed"].p99 / row["InMemory"].p99, row["Near"].p99);
    }

private:
    struct Cell {
        double p50 = 0;
        double p99 = 0;
    };
    std::map<std::string, std::map<std::string, Cell>> m_cells;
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
