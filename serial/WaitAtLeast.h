#pragma once
#include <cstdint>

// Holds the thread until the tick counter has advanced by at least ms milliseconds.
// Sleeps rather than spins; 0 returns at once.
void WaitAtLeast(std::uint32_t ms);
