#pragma once
// The program's own share of a transfer, from its side of the traffic (WriteRecorder) joined
// with the simulator's log on the shared monotonic clock.
#include <string>

struct ProgramSideFigures {
    int pages = 0;
    double overheadPerPageMs = 0;  // past each 20 ms wait, plus the time to pick up each reply
    double pastWaitsPerPageMs = 0;  // of that: time past the three 20 ms waits
    double pickUpPerPageMs = 0;     // of that: from the reply's last byte to the program's read
    double minGapMs = 1e9;         // shortest time between writes that a 20 ms wait separates
    double maxOvershootMs = 0;     // the most any of those 20 ms waits ran past its 20 ms
    double minPreparationExcessMs = 1e9;  // Base commands: the least time beyond their waits
};

ProgramSideFigures AnalyseProgramSide(const std::string& recordPath, const std::string& simulatorLogPath);
