#pragma once

#include <cstdint>

namespace sim {

// Nanoseconds of CLOCK_MONOTONIC: the same clock in every process of the machine, so a test or
// a benchmark can set its own readings beside the log's.
std::uint64_t NowNs();

}  // namespace sim
