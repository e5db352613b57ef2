/*
 * Gathers the facts of one run and hands them, with its trace, to WriteRunRecord. Start resets the
 * record and opens the trace, the Note methods add what turns up during the run, and Finish
 * completes the record, writes it and keeps the result for Last.
 */
#include "record/RunRecorder.h"

#include "platform/Clock.h"
#include "platform/ProcessId.h"
#include "platform/WallClock.h"
#include "record/RecordWriter.h"

void RunRecorder::Start(const RecordStart& start) {
    const platform::WallTime now = platform::LocalWallTime();
    // A fresh record keeps the last run's message and firmware values out of this one.
    m_record = RunRecord{};
    m_record.startTime = now.iso;
    m_record.startStamp = now.stamp;
    m_record.runId = now.isoMicroseconds + "/" + std::to_string(platform::CurrentProcessId());
    m_record.version = start.version;
    m_record.port = start.port;
    m_record.devicePath = start.devicePath;
    m_record.firmwareName = start.firmwareName;
    m_record.firmwareVersion = start.firmwareVersion;
    // The duration is taken from the monotonic clock, so setting the wall clock during a run does
    // not distort it.
    m_startNs = platform::CurrentClock().MonotonicNs();
    m_trace.Start(now.iso, start.programName + " " + start.version);
    m_due = true;
}

void RunRecorder::NoteMessage(const std::string& firstLine) {
    // Messages count only while the trace is recording; an empty first line leaves the place open
    // for the next message.
    if (m_trace.IsActive() && m_record.message.empty()) m_record.message = firstLine;
}

void RunRecorder::NoteFirmwareRead(std::int64_t size, const std::string& sha256) {
    m_record.firmwareSize = size;
    m_record.firmwareSha256 = sha256;
}

void RunRecorder::NoteFirmwareCheck(const char* word) { m_record.firmwareCheck = word; }

const RecordResult& RunRecorder::Finish(const RecordEnd& end) {
    m_due = false;
    m_record.outcome = end.outcome;
    // A firmware check that fails at Begin keeps the port open: the trace says so, and what it holds.
    if (end.queuedOnOpenPort) m_trace.Event("port-left-open", std::to_string(*end.queuedOnOpenPort) + " bytes queued");
    // Must come before Stop, after which the trace ignores events.
    m_trace.Event("outcome", m_record.outcome);
    m_trace.Stop();
    m_record.durationSeconds = double(platform::CurrentClock().MonotonicNs() - m_startNs) / 1e9;
    m_record.bootLoaderReply = end.bootLoaderReply;
    m_record.pagesSent = end.pagesSent;
    m_record.pageCount = end.pageCount;
    m_record.pagesResent = end.pagesResent;
    // Needs the outcome and start stamp already set, and the trace not yet cleared.
    m_last = WriteRunRecord(end.stateFolder, m_record, m_trace, end.extraTracePath);
    m_trace.Clear();
    return m_last;
}
