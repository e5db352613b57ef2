// The session's record of each run: what it showed, what the line carried, how it ended.
#include "platform/Clock.h"
#include "platform/SerialPorts.h"
#include "platform/Paths.h"
#include "platform/ProcessId.h"
#include "platform/StateFolder.h"
#include "platform/WallClock.h"
#include "update/RecordWriter.h"
#include "update/UpdateSession.h"

void CUpdateSession::StartRecord(int port) {
    const platform::WallTime start = platform::LocalWallTime();
    m_record = RunRecord{};
    m_record.startTime = start.iso;
    m_record.startStamp = start.stamp;
    m_record.runId = start.isoMicroseconds + "/" + std::to_string(platform::CurrentProcessId());
    m_record.version = m_identity.version;
    m_record.port = port;
    m_record.devicePath = platform::SerialDevicePath(port);
    m_record.firmwareName = m_firmware.firmwareFileName;
    m_record.firmwareVersion = m_firmware.firmwareVersion;
    m_runStartNs = platform::CurrentClock().MonotonicNs();
    m_trace.Start(start.iso, m_identity.programName + " " + m_identity.version);
    m_bRecordDue = true;
}

void CUpdateSession::WriteRecordIfDue() {
    if (!m_bRecordDue || !IsIdle() || m_outcome.kind == OutcomeKind::Pending) return;
    m_bRecordDue = false;
    m_record.outcome = OutcomeWord(m_outcome);
    // A firmware check that fails at Begin keeps the port open: the trace says so, and what it holds.
    if (m_serial.IsOpen()) m_trace.Event("port-left-open", std::to_string(m_serial.BytesAvailable()) + " bytes queued");
    m_trace.Event("outcome", m_record.outcome);
    m_trace.Stop();
    m_record.durationSeconds = double(platform::CurrentClock().MonotonicNs() - m_runStartNs) / 1e9;
    m_record.bootLoaderReply = m_transfer.bootLoaderReply;
    m_record.pagesSent = m_transfer.pagesAccepted;
    m_record.pageCount = m_transfer.pageCount;
    m_record.pagesResent = m_transfer.pagesResent;
    // Checked again as it is written: the file may have changed since the start.
    const std::string extraTracePath = CheckTracePath() == TracePathProblem::None ? m_extraTracePath : "";
    m_lastRecord = WriteRunRecord(StateFolder(), m_record, m_trace, extraTracePath);
    m_trace.Clear();
}

std::string CUpdateSession::StateFolder() const { return platform::ProductStateFolder(m_identity.company, m_identity.programName); }

// Everything that a trace written over it would ruin: the firmware above all.
OwnFiles CUpdateSession::OwnFilesOfProgram() const {
    const std::string settings = m_settings.FilePath();
    const std::string state = StateFolder();
    return OwnFiles{{platform::ProgramPath(), m_strProgramFolder + kDescriptionFileName,
                     m_firmware.firmwareFileName.empty() ? "" : m_strProgramFolder + m_firmware.firmwareFileName, settings,
                     platform::PortMapFilePath(), PageImagePath(), state + kHistoryName, state + kPendingName},
                    {state + kTracesFolderName},
                    m_strTempFolder,
                    RunFolderPrefix()};
}

TracePathProblem CUpdateSession::CheckTracePath() const {
    return m_extraTracePath.empty() ? TracePathProblem::None : ::CheckTracePath(m_extraTracePath, OwnFilesOfProgram());
}
