#pragma once
// What is kept of one press of Begin Update: a line of the update history and the run's trace.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"

struct RunRecord {
    std::string startTime;  // local, ISO 8601 with its offset
    std::string startStamp;  // the same, fit for a file name
    double durationSeconds = 0;
    std::string version;
    int port = -1;
    std::string devicePath;
    std::string firmwareName;
    std::int64_t firmwareSize = -1;  // -1: not read
    std::string firmwareSha256;
    std::string firmwareVersion;
    std::string bootLoaderReply;  // the bytes as received
    int pagesSent = 0;
    int pageCount = 0;
    int pagesResent = 0;
    std::string outcome;  // the outcome's word
    std::string message;  // the first line of the run's message box
    std::string traceName;
    std::string runId;  // the start to the microsecond and the process: no two runs share it
    std::string firmwareCheck;  // against the package's checksum file: see the words below
};

// What a pending file holds: lines of runs, or something that is left as it is.
enum class PendingState { Lines, NotAHistory, Unreadable };

// Where the record went; empty paths for what could not be written.
struct RecordResult {
    std::string historyPath;
    bool historyWritten = false;
    bool historyPending = false;  // history.csv took no line: it waits beside it
    std::string blockedHistoryPath;  // history.csv when it took no line, and why
    platform::OpenProblem historyProblem = platform::OpenProblem::None;
    platform::OpenProblem pendingProblem = platform::OpenProblem::None;  // why the pending file took none either
    std::string refusedPendingPath;  // a pending file whose lines were not taken, and why
    PendingState pendingState = PendingState::Lines;
    std::string tracePath;
    bool traceWritten = false;
    std::string extraTracePath;
    bool extraTraceWritten = true;
};

// The last column: the firmware matched the package's checksum file, there was none to check it
// against, or the firmware read at Begin Update did not match it.
inline constexpr const char* kFirmwareChecked = "checked";
inline constexpr const char* kFirmwareUnchecked = "unchecked";
inline constexpr const char* kFirmwareMismatch = "mismatch";

// The history's header and one line of it, RFC 4180 quoted, ending in CRLF.
std::vector<std::string> HistoryColumns();
// Histories written before a column was added have only the first ones; their lines stay valid.
constexpr std::size_t kFirstHistoryColumns = 16;
std::string HistoryHeader();
std::string HistoryLine(const RunRecord& record);
// Printable bytes as they are, every other byte as \xHH (a backslash too, so it reads back).
std::string PrintableBytes(const std::string& bytes);
inline constexpr std::string_view kTraceSuffix = ".trace";

// The name of the run's trace: its start and its outcome, valid on every system.
std::string TraceFileName(const RunRecord& record);
// A name that TraceFileName makes (with the _<n> of a second run in the same second).
bool IsTraceFileName(const std::string& name);
