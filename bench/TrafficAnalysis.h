#pragma once
// Reads the simulator's traffic log: when each page went out and the gaps the waits made.
#include <cstdint>
#include <string>

struct TrafficFigures {
    int pages = 0;
    double transferMs = 0;       // first page's wait start (header - 20 ms) to the end marker
    double minHeaderToData = 1e9;  // ms between a header and the first data frame (a 20 ms wait)
    double minDataToSum = 1e9;     // ms between the last data frame and the checksum (a 20 ms wait)
    double minReplyToHeader = 1e9; // ms between a reply and the next header (a 20 ms wait)
    double stopToHangUp = 0;         // ms between "<W" and the port's closing (a 200 ms wait)
    bool complete = false;
};

TrafficFigures AnalyseTraffic(const std::string& logPath);

