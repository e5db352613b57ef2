#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// What a replay takes from a trace of ZELT_Update: the bytes it wrote, what it read, what its
// purges discarded, which write failed, where it found the line gone, and how the run ended.
enum class TraceKind { Write, Read, Purge, WriteFailed, Lost, Outcome };

struct TraceEvent {
    TraceKind kind = TraceKind::Write;
    std::size_t line = 0;
    std::uint64_t us = 0;
    Bytes bytes;             // Write and Read
    std::uint64_t count = 0;  // Read: the bytes of the reads folded after it; Purge: bytes discarded
    std::string outcome;     // Outcome
};

struct Trace {
    std::vector<TraceEvent> events;
    std::uint64_t startUs = 0;
};

// The longest line and the largest folded run or purge taken: far beyond any run's, small
// enough that a damaged trace cannot take the memory or the time of the machine.
inline constexpr std::size_t kLongestTraceLine = 1 << 20;
inline constexpr std::uint64_t kLargestTraceCount = 1 << 24;
inline constexpr std::uint64_t kLargestTraceFile = std::uint64_t(64) << 20;
// The latest time a trace may hold, from its start: no replay waits longer, and every time and
// gap of a trace within it can be counted in nanoseconds without overflow.
inline constexpr std::uint64_t kLongestTraceDays = 30;
inline constexpr std::uint64_t kLongestTraceSpanUs = kLongestTraceDays * 24 * 3600 * 1000000;

// Reads the text of a trace; false with "line N: what is wrong" when it cannot be replayed.
// Events it does not know are skipped.
bool ParseTrace(std::string_view text, Trace& trace, std::string& error);

// Reads the trace at path: a regular file, never the simulator's log or image.
bool ReadTraceFile(const std::string& path, const std::vector<std::string>& ownFiles, Trace& trace,
                   std::string& error);

// Text from outside as it may be printed: bytes other than printable ASCII as \xHH.
std::string Escaped(std::string_view text);

}  // namespace sim
