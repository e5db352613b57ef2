#pragma once
// One run's record from Begin Update to its end: the trace as the run goes, then the history line
// and the trace's files. The session hands in what it knows as values; nothing here looks back
// into the session.
#include <cstdint>
#include <optional>
#include <string>

#include "record/RunRecord.h"
#include "record/RunTrace.h"

// Known as Begin Update is pressed.
struct RecordStart {
    std::string programName;
    std::string version;
    int port = -1;
    std::string devicePath;
    std::string firmwareName;
    std::string firmwareVersion;
};

// Known once the run has ended.
struct RecordEnd {
    std::string outcome;  // the outcome's word
    std::string bootLoaderReply;
    int pagesSent = 0;
    int pageCount = 0;
    int pagesResent = 0;
    std::optional<int> queuedOnOpenPort;  // the bytes waiting on a port the run left open
    std::string stateFolder;              // ends in a separator
    std::string extraTracePath;           // empty: none, or one that may no longer take it
};

class RunRecorder {
public:
    void Start(const RecordStart& start);
    // Between Start and Finish.
    bool IsDue() const { return m_due; }
    RunTrace& Trace() { return m_trace; }

    // The first message of the run is the line's message.
    void NoteMessage(const std::string& firstLine);
    void NoteFirmwareRead(std::int64_t size, const std::string& sha256);
    void NoteFirmwareCheck(const char* word);
    // The firmware as read at Begin Update.
    std::int64_t FirmwareSize() const { return m_record.firmwareSize; }
    const std::string& FirmwareSha256() const { return m_record.firmwareSha256; }

    // Writes the line and the traces; the trace is emptied for the next run.
    const RecordResult& Finish(const RecordEnd& end);
    // Where the last run's record went; nothing written before the first run ends.
    const RecordResult& Last() const { return m_last; }

private:
    RunTrace m_trace;
    RunRecord m_record;
    RecordResult m_last;
    bool m_due = false;
    std::uint64_t m_startNs = 0;
};
