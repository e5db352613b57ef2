#pragma once
// What is kept of one press of Begin Update: a line of the update history and the run's trace.
#include <cstdint>
#include <string>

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
    std::string firmwareCheck;  // against the package's checksum file: see the words below
};

// Where the record went; empty paths for what could not be written.
struct RecordResult {
    std::string historyPath;
    bool historyWritten = false;
    bool historyPending = false;  // the history was held by another program: the line waits beside it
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
std::string HistoryHeader();
std::string HistoryLine(const RunRecord& record);
// Printable bytes as they are, every other byte as \xHH (a backslash too, so it reads back).
std::string PrintableBytes(const std::string& bytes);
// The name of the run's trace: its start and its outcome, valid on every system.
std::string TraceFileName(const RunRecord& record);
// A name that TraceFileName makes (with the _<n> of a second run in the same second).
bool IsTraceFileName(const std::string& name);
