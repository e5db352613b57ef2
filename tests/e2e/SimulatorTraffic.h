#pragma once
// The simulator's traffic log as a test reads it, and the bytes an update run must put on the
// line, written out here from the Base commands and the page record layout.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/simulator/BaseTraffic.h"

// One line of the log: "<microseconds> <direction> <kind> [hex bytes] [# note]".
struct TrafficEvent {
    std::uint64_t microseconds = 0;
    std::string direction;  // PC->DEV, DEV->PC or SIM
    std::string kind;
    Bytes bytes;
    std::string note;
};

std::vector<TrafficEvent> ReadTrafficLog(const std::string& path);

// Everything the PC wrote, in the order the simulator read it.
Bytes BytesFromPc(const std::vector<TrafficEvent>& log);
// The kinds of the events, in order, without the bulky "read" and "frame" lines.
std::vector<std::string> EventKinds(const std::vector<TrafficEvent>& log);
int CountKind(const std::vector<TrafficEvent>& log, const std::string& kind);
// Index of the first event of this kind, -1 when there is none.
int FirstOfKind(const std::vector<TrafficEvent>& log, const std::string& kind);
// Index of the last event that came from the PC (reads and frames left out), -1 when none.
int LastFromPc(const std::vector<TrafficEvent>& log);

// The firmware as the module must receive it: padded with 0xFF to whole 256-byte pages.
Bytes PaddedImage(const Bytes& firmware);

// What the PC writes in a run that reaches the boot loader: the Base commands, `polls` polls,
// the version request, the page records in the order of `pageSends` (page indexes, a resent
// page repeated), the end marker when asked, and "<W".
Bytes ExpectedTraffic(const Bytes& firmware, int polls, const std::vector<int>& pageSends, bool endMarker);

// Hex dump for failure messages.
std::string Hex(const Bytes& bytes);
