/*
 * Turns two logs of one transfer, the program's own record and the simulator's traffic log, into
 * timing figures in milliseconds. The record is read once and used twice: its opening raw writes
 * give the preparation excess, and its later frames are grouped into pages. Page k is then paired
 * with the k-th reply of the simulator's log purely by position, so both logs must cover the same
 * run on the same clock.
 */
#include "bench/ProgramSide.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct Record {
    char kind;  // 'W' or 'R'
    double ms;
    unsigned value;  // payload count of a frame, or the byte read
};

// Times in ms on the record's clock. Zero means "not seen yet", which Pages relies on for header
// and sum.
struct PageTimes {
    double header = 0, firstData = 0, lastData = 0, sum = 0, replyRead = 0;
};

std::vector<Record> ReadRecords(const std::string& path) {
    std::vector<Record> records;
    std::ifstream in(path);
    Record r{};
    long long ns = 0;
    // Reading stops at the end or at the first entry that does not fit, keeping what came before;
    // a file that cannot be opened gives no records.
    while (in >> r.kind >> ns >> r.value) {
        r.ms = double(ns) / 1e6;
        records.push_back(r);
    }
    return records;
}

std::vector<double> SimulatorReplies(const std::string& path) {
    std::vector<double> replies;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        long long micros = 0;
        std::string direction, kind;
        // rfind with position 0 looks only at the start of the word, so it is a prefix test.
        if (fields >> micros >> direction >> kind && kind.rfind("reply:", 0) == 0) replies.push_back(double(micros) / 1e3);
    }
    return replies;
}

// Pages from the first header after the version request: header, three data frames, sum, reply.
std::vector<PageTimes> Pages(const std::vector<Record>& records) {
    std::vector<PageTimes> pages;
    std::size_t i = 0;
    while (i < records.size() && !(records[i].kind == 'W' && records[i].value == 19)) ++i;
    PageTimes page;
    int dataFrames = 0;
    for (; i < records.size(); ++i) {
        const Record& r = records[i];
        bool write = r.kind == 'W';
        if (write && r.value == 4) {
            // A new header discards whatever an unfinished page had gathered.
            page = PageTimes{r.ms, 0, 0, 0, 0};
            dataFrames = 0;
        } else if (write && r.value > 4 && page.header > 0) {
            (dataFrames++ == 0 ? page.firstData : page.lastData) = r.ms;
        } else if (write && r.value == 1 && page.header > 0) {
            page.sum = r.ms;
        } else if (!write && page.sum > 0) {
            page.replyRead = r.ms;
            pages.push_back(page);
            // Clearing the page makes further reads count for nothing until another header and sum
            // have been written.
            page = PageTimes{};
        }
    }
    return pages;
}

// The Base commands are the raw writes before the first frame; the waits before each of the
// second to sixth are 30, 30 + 30, then 200 + 10 three times.
double PreparationExcess(const std::vector<Record>& records) {
    const double waits[] = {30, 60, 210, 210, 210};
    std::vector<double> raw;
    for (const Record& r : records) {
        if (r.kind != 'W') continue;
        if (r.value != 0) break;
        raw.push_back(r.ms);
    }
    double least = 1e9;
    // Raw writes at 0, 35 and 97 leave 35 - 30 = 5 and 62 - 60 = 2, so the result is 2. With fewer
    // than two raw writes it stays at 1e9.
    for (std::size_t i = 1; i < raw.size() && i <= 5; ++i) least = std::min(least, raw[i] - raw[i - 1] - waits[i - 1]);
    return least;
}

}  // namespace

ProgramSideFigures AnalyseProgramSide(const std::string& recordPath, const std::string& simulatorLogPath) {
    std::vector<Record> records = ReadRecords(recordPath);
    std::vector<PageTimes> pages = Pages(records);
    std::vector<double> replies = SimulatorReplies(simulatorLogPath);
    ProgramSideFigures figures;
    figures.minPreparationExcessMs = PreparationExcess(records);
    figures.pages = static_cast<int>(pages.size());
    double pastWaits = 0, pickUp = 0;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const PageTimes& p = pages[k];
        figures.minGapMs = std::min({figures.minGapMs, p.firstData - p.header, p.sum - p.lastData});
        figures.maxOvershootMs = std::max({figures.maxOvershootMs, p.firstData - p.header - 20, p.sum - p.lastData - 20});
        // Header 100, first data 121, last data 150 and sum 170.5 add 1 + 0.5 = 1.5 ms.
        pastWaits += (p.firstData - p.header - 20) + (p.sum - p.lastData - 20);
        // A read stamped before its reply counts as 0 instead of lowering the total.
        if (k < replies.size()) pickUp += std::max(0.0, p.replyRead - replies[k]);
        // The last page has no following header, so it adds two waits where the others add three.
        if (k + 1 < pages.size()) {
            double toNext = pages[k + 1].header - p.replyRead;
            figures.minGapMs = std::min(figures.minGapMs, toNext);
            figures.maxOvershootMs = std::max(figures.maxOvershootMs, toNext - 20);
            pastWaits += toNext - 20;
        }
    }
    if (!pages.empty()) {
        figures.pastWaitsPerPageMs = pastWaits / double(pages.size());
        figures.pickUpPerPageMs = pickUp / double(pages.size());
        figures.overheadPerPageMs = figures.pastWaitsPerPageMs + figures.pickUpPerPageMs;
    }
    return figures;
}
