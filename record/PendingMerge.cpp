#include "record/PendingMerge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "record/HistoryLines.h"

namespace {

using Got = HistoryLineReader::Got;

struct FirstLine {
    std::string identity;  // empty: the file holds no line of a run
    std::int64_t start = 0;
};

// The header, then whole lines of runs and nothing else; the first of those lines.
PendingState CheckLines(platform::File& pending, std::int64_t length, FirstLine& first) {
    HistoryLineReader reader(pending, 0, length);
    std::string line;
    std::vector<std::string> fields;
    Got got = reader.Next(line);
    if (got == Got::End) return PendingState::Lines;
    if (got != Got::Line) return got == Got::Failed ? PendingState::Unreadable : PendingState::NotAHistory;
    if (!SplitHistoryRow(line, fields) || !IsHistoryHeader(fields)) return PendingState::NotAHistory;
    for (std::int64_t start = reader.Offset(); (got = reader.Next(line)) != Got::End; start = reader.Offset()) {
        if (got == Got::Failed) return PendingState::Unreadable;
        if (got != Got::Line || !SplitHistoryRow(line, fields) || !IsHistoryRow(fields)) return PendingState::NotAHistory;
        if (first.identity.empty()) first = FirstLine{RunIdentity(line, fields), start};
    }
    return PendingState::Lines;
}

// The identity of the next whole line; empty for one that is no line of a run.
Got NextIdentity(HistoryLineReader& reader, std::string& identity) {
    std::string line;
    std::vector<std::string> fields;
    const Got got = reader.Next(line);
    identity = got == Got::Line && SplitHistoryRow(line, fields) ? RunIdentity(line, fields) : std::string();
    return got;
}

// The history reader stops just past the line with that identity; false when there is none.
bool FindLine(HistoryLineReader& history, const std::string& wanted, bool& failed) {
    std::string identity;
    for (Got got; (got = NextIdentity(history, identity)) != Got::End && got != Got::Unfinished;) {
        if (got == Got::Failed) return !(failed = true);
        if (identity == wanted) return true;
    }
    return false;
}

}  // namespace

PendingScan ScanPending(platform::File& pending, platform::File& history, std::int64_t historyLength) {
    PendingScan scan;
    scan.length = scan.firstMissing = pending.Length();
    if (scan.length < 0) return PendingScan{PendingState::Unreadable, 0, 0};
    FirstLine first;
    scan.state = CheckLines(pending, scan.length, first);
    if (scan.state != PendingState::Lines || first.identity.empty()) return scan;
    HistoryLineReader inHistory(history, 0, historyLength);
    bool failed = false;
    scan.firstMissing = first.start;
    if (!FindLine(inHistory, first.identity, failed)) {
        if (failed) scan.state = PendingState::Unreadable;
        return scan;
    }
    // A merge adds the waiting lines in one run of lines: those that follow it are its too.
    HistoryLineReader inPending(pending, first.start, scan.length);
    std::string mine, theirs;
    NextIdentity(inPending, mine);  // the line just found
    for (;;) {
        scan.firstMissing = inPending.Offset();
        if (NextIdentity(inPending, mine) != Got::Line || NextIdentity(inHistory, theirs) != Got::Line ||
            mine != theirs)
            return scan;
    }
}

bool CopyMissingLines(platform::File& pending, const PendingScan& scan, platform::File& history) {
    std::vector<char> chunk(64 * 1024);
    for (std::int64_t at = scan.firstMissing; at < scan.length;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(chunk.size(), scan.length - at));
        if (!pending.Seek(at) || pending.Read(chunk.data(), count) != static_cast<std::int64_t>(count)) return false;
        if (!history.Write(chunk.data(), count)) return false;
        at += static_cast<std::int64_t>(count);
    }
    return true;
}
