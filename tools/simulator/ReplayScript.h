#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Trace;

// One write of the recorded program, as the replay expects it back.
struct ExpectedWrite {
    Bytes bytes;
    std::uint64_t us = 0;  // since the trace's start
    std::string name;      // "a poll", "page 3 (its data)", ...
};

// What the device side does, once the writes before it have come and its delay has passed.
struct ReplayAction {
    enum class Kind { Send, HangUp };
    Kind kind = Kind::Send;
    Bytes bytes;
    std::uint64_t filler = 0;     // filler bytes sent after bytes: counted, never held in memory
    std::size_t afterWrites = 0;  // how many writes come before it
    std::uint64_t delayNs = 0;    // after the last of those writes
};

struct ReplayScript {
    std::vector<ExpectedWrite> writes;
    std::vector<ReplayAction> actions;
    std::size_t comparedWrites = 0;  // the writes before a recorded hang-up; the rest go nowhere
    std::string outcome;
};

// Sent for the bytes that a folded run counted or a purge discarded: never the ready byte,
// a CR or a page reply, so it cannot end a wait that the recording did not end.
inline constexpr std::uint8_t kFillerByte = 0x55;

// speed scales the gaps between a write and the device's bytes after it.
ReplayScript MakeReplayScript(const Trace& trace, double speed);

// A gap of the trace in microseconds as the replay's delay in nanoseconds, divided by speed;
// never later than 0.1 s before the recorded time. Saturates rather than wraps.
std::uint64_t ReplayDelayNs(std::uint64_t gapUs, double speed);

// What a write of the program is, for the report.
std::string NameWrite(const Bytes& bytes, int& page);

}  // namespace sim
