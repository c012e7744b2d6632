/*
 * Reads a soak program's command line into SoakOptions and, after the run, turns the gathered
 * SoakFigures into a printed summary and a verdict. The caller puts its own defaults into the
 * options first, because parsing overwrites just the fields that are named. The verdict compares
 * the searches made with the number asked for, so both functions need the same options object.
 */
#include "bench/soak/soak_options.h"

#include "bench/soak/resident_memory.h"

#include <cstdio>
#include <iostream>

namespace sonorix::soak {

bool parseSoakOptions(int argc, char** argv, SoakOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Arguments are taken in pairs, so a last one without a partner is refused before
        // argv[++i] could step past the end.
        if (i + 1 >= argc) {
            std::cerr << argv[0] << ": " << arg << " needs a value\n";
            return false;
        }
        const std::string value = argv[++i];
        // An unknown name throws just as std::stoul does for text that is no number, so one
        // handler prints the usage for both.
        try {
            if (arg == "--db")
                options.database = value;
            else if (arg == "--searches")
                options.searches = std::stoul(value);
            else if (arg == "--warmup")
                options.warmup = std::stoul(value);
            else if (arg == "--seed")
                options.seed = static_cast<std::uint32_t>(std::stoul(value));
            else
                throw std::invalid_argument(arg);
        } catch (const std::exception&) {
            std::cerr << argv[0] << ": bad option " << arg << " " << value << "\n"
                      << "usage: " << argv[0] << " [--db FILE] [--searches N] [--warmup N] [--seed S]\n";
            return false;
        }
    }
    if (options.warmup >= options.searches) {
        std::cerr << argv[0] << ": the warm-up must be shorter than the run\n";
        return false;
    }
    return true;
}

bool reportSoak(const std::string& title, const SoakOptions& options, const SoakFigures& figures)
{
    // The figures become doubles before the subtraction, since unsigned values would wrap when
    // memory has shrunk. From 200 MB after warm-up, 215 MB at the end is +7.5 %.
    const double growth = figures.residentAfterWarmup == 0
                              ? 0.0
                              : 100.0
                                    * (static_cast<double>(figures.residentAtEnd)
                                       - static_cast<double>(figures.residentAfterWarmup))
                                    / static_cast<double>(figures.residentAfterWarmup);
    std::printf("%s: %zu searches (seed %u), %zu errors\n", title.c_str(), figures.searches,
                static_cast<unsigned>(options.seed), figures.errors);
    std::printf("  time: %.1f s in all, %.2f ms a search\n", figures.seconds,
                figures.searches ? 1000.0 * figures.seconds / static_cast<double>(figures.searches) : 0.0);
    std::printf("  resident memory: %.1f MB after %zu searches of warm-up, %.1f MB at the end, "
                "%.1f MB at most; growth %+.1f %% (limit %.0f %%)\n",
                megabytes(figures.residentAfterWarmup), options.warmup, megabytes(figures.residentAtEnd),
                megabytes(figures.residentHighest), growth, kMostGrowthPercent);
    // The limit itself fails: 200 MB growing to 220 MB is exactly 10 %.
    const bool passed = figures.errors == 0 && figures.searches == options.searches
                        && growth < kMostGrowthPercent;
    std::printf("  %s\n", passed ? "PASS" : "FAIL");
    return passed;
}

}  // namespace sonorix::soak
