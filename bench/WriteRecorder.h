#pragma once
// Records, on the program's side, when each write left and each byte was read, on the same
// monotonic clock as the simulator's log, so waits and reaction times are measured exactly.
#include <string>

// Wraps the serial devices of this process (spinning or not) and writes the records to path.
void RecordSerialTraffic(const std::string& path, bool spinning);
