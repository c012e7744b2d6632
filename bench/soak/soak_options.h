#pragma once

// Command line of the soak programs, and their verdict: no error, and
// resident memory after the run within 10 % of what it was after warm-up.

#include <cstdint>
#include <string>

namespace sonorix::soak {

struct SoakOptions {
    std::string database;  // empty: a copy of the program folder's dictionary
    std::size_t searches = 0;
    std::size_t warmup = 0;
    std::uint32_t seed = 20240611;
};

// --db FILE --searches N --warmup N --seed S; false (and a message on
// standard error) on anything else.
bool parseSoakOptions(int argc, char** argv, SoakOptions& options);

struct SoakFigures {
    std::size_t searches = 0;
    std::size_t errors = 0;
    double seconds = 0;
    std::uint64_t residentAfterWarmup = 0;
    std::uint64_t residentAtEnd = 0;
    std::uint64_t residentHighest = 0;
};

inline constexpr double kMostGrowthPercent = 10.0;

// Prints the figures under `title`; true when they pass.
bool reportSoak(const std::string& title, const SoakOptions& options, const SoakFigures& figures);

}  // namespace sonorix::soak
