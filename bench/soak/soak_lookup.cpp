// Soak of the lookup library: many searches of varied dictionary words on
// one connection, as a day's use of the program makes them. Every search
// runs the whole lookup (scratch table refill, read-back, idioms, page
// file). Fails on any error, or when resident memory grows by 10 % or more
// from the end of the warm-up to the end of the run.
//
//   soak_lookup [--db FILE] [--searches 10000] [--warmup 1000] [--seed S]

#include "bench/soak/resident_memory.h"
#include "bench/soak/soak_options.h"
#include "bench/soak/soak_words.h"
#include "engine/engine_environment.h"
#include "lookup/dictionary_session.h"
#include "lookup/error.h"
#include "lookup/maker.h"
#include "platform/program_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>

namespace fs = std::filesystem;
using namespace sonorix;
using namespace sonorix::soak;

int main(int argc, char** argv)
{
    prepareEngineEnvironment();
    SoakOptions options;
    options.searches = 10000;
    options.warmup = 1000;
    if (!parseSoakOptions(argc, argv, options))
        return 2;

    // A copy of the dictionary of its own, so the run disturbs nothing.
    std::random_device device;
    const fs::path folder = fs::temp_directory_path() / ("sonorix-soak-" + std::to_string(device()));
    fs::create_directories(folder);
    const fs::path database = folder / "SonorixFREE.fdb";
    fs::copy_file(options.database.empty()
                      ? fs::path(SONORIX_PROGRAM_DIR) / kDictionaryFolderName / kDictionaryFileName
                      : fs::path(options.database),
                  database);
    SoakFigures figures;
    bool passed = false;
    try {
        const auto words = drawDictionaryWords(database.string(), options.searches, options.seed);
        DictionarySession session;
        session.setLogin(kDefaultDatabaseUser, {});
        session.open(database.string());
        const PageSettings page{(folder / kResultPageFileName).string(), kStyleSheetFileName,
                                kDefaultMakerAddress, true};

        const auto start = std::chrono::steady_clock::now();
        for (const std::string& word : words) {
            try {
                session.search(word, page);
            } catch (const std::exception& error) {
                if (++figures.errors <= 5)
                    std::cerr << "search for \"" << word << "\": " << error.what() << "\n";
            }
            ++figures.searches;
            const std::uint64_t resident = residentBytes();
            figures.residentHighest = std::max(figures.residentHighest, resident);
            if (figures.searches == options.warmup)
                figures.residentAfterWarmup = resident;
            if (figures.searches % 1000 == 0)
                std::printf("  %6zu searches, %.1f MB resident\n", figures.searches, megabytes(resident));
        }
        figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.residentAtEnd = residentBytes();
        session.release();
        passed = reportSoak("soak_lookup", options, figures);
    } catch (const std::exception& error) {
        std::cerr << "soak_lookup: " << error.what() << "\n";
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return passed ? 0 : 1;
}
