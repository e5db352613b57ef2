/*
 * Reduces the simulator's traffic log to the gaps between its events. One pass in file order
 * remembers the latest header, data, reply and stop times, and the next event of the fitting kind
 * closes the gap. The page gaps are kept as minimums, so a single short wait anywhere in the run
 * shows.
 */
#include "bench/TrafficAnalysis.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct Event {
    double ms;
    std::string direction;
    std::string kind;
};

std::vector<Event> ReadEvents(const std::string& path) {
    std::vector<Event> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        long long micros = 0;
        Event event;
        // A line without a time and two words is skipped, and reading goes on with the next.
        if (fields >> micros >> event.direction >> event.kind) {
            event.ms = static_cast<double>(micros) / 1000.0;
            events.push_back(event);
        }
    }
    return events;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TrafficFigures AnalyseTraffic(const std::string& logPath) {
    std::vector<Event> events = ReadEvents(logPath);
    TrafficFigures figures;
    // -1 means not seen yet, so an event at time 0 still counts as seen.
    double header = -1, lastRead = -1, reply = -1, firstHeader = -1, stop = -1;
    bool awaitingData = false;
    for (const Event& e : events) {
        if (e.kind == "read") {
            // Only the first read later than the header counts: header at 100, reads at 100, 120
            // and 130 give 20.
            if (awaitingData && e.ms > header) {
                figures.minHeaderToData = std::min(figures.minHeaderToData, e.ms - header);
                awaitingData = false;
            }
        } else if (StartsWith(e.kind, "page-header:")) {
            header = e.ms;
            awaitingData = true;
            if (firstHeader < 0) firstHeader = e.ms;
            if (reply >= 0) figures.minReplyToHeader = std::min(figures.minReplyToHeader, e.ms - reply);
        } else if (StartsWith(e.kind, "page-data:")) {
            lastRead = e.ms;
        } else if (StartsWith(e.kind, "page-sum:")) {
            figures.minDataToSum = std::min(figures.minDataToSum, e.ms - lastRead);
        } else if (StartsWith(e.kind, "reply:")) {
            reply = e.ms;
            ++figures.pages;
        } else if (e.kind == "end-marker") {
            // The first page's wait comes before its header, hence the added 20: header at 1000
            // and end at 5000 give 4020.
            figures.transferMs = e.ms - firstHeader + 20.0;
            figures.complete = true;
        } else if (e.kind == "raw:<W") {
            stop = e.ms;
        } else if (e.kind == "hangup" && stop >= 0) {
            figures.stopToHangUp = e.ms - stop;
        }
    }
    return figures;
}
