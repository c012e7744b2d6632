#pragma once

// Resident memory of processes, read from /proc, for the soak runs.

#include <sys/types.h>

#include <cstdint>

namespace sonorix::soak {

// Resident set size of `pid` (default: this process) in bytes; 0 when it
// cannot be read.
std::uint64_t residentBytes(pid_t pid = 0);

// Proportional set size (each shared page divided among the processes
// sharing it) summed over this process and all its descendants, the page
// renderer's helper processes: what the whole program costs.
std::uint64_t proportionalBytesWithChildren();

inline double megabytes(std::uint64_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace sonorix::soak
