#pragma once

#include <cstdint>

namespace sim {

// Nanoseconds of CLOCK_MONOTONIC: the same clock in every process of the machine, so a test or
// a benchmark can set its own readings beside the log's.
std::uint64_t NowNs();

inline constexpr std::uint64_t kMillisecondNs = 1000000;

// The waits of a loop that serves the line: it sleeps at most this long at a time, and looks
// this often whether the program at the other end has closed it.
inline constexpr std::uint64_t kLongestWaitNs = 100 * kMillisecondNs;
inline constexpr std::uint64_t kPeerCheckNs = 20 * kMillisecondNs;
// After the run's end: how long the program may still write before the line is closed.
inline constexpr std::uint64_t kLingerNs = 1000 * kMillisecondNs;

}  // namespace sim
