// The session's side of each run's record: what it hands over at the start and at the end.
#include "platform/Paths.h"
#include "platform/SerialPorts.h"
#include "platform/StateFolder.h"
#include "record/RecordWriter.h"
#include "update/UpdateSession.h"

void CUpdateSession::StartRecord(int port) {
    m_recorder.Start(RecordStart{m_identity.programName, m_identity.version, port, platform::SerialDevicePath(port),
                              m_firmware.firmwareFileName, m_firmware.firmwareVersion});
}

bool CUpdateSession::WriteRecordIfDue() {
    if (!m_recorder.IsDue() || !(IsIdle() || IsEnding()) || m_outcome.kind == OutcomeKind::Pending) return false;
    RecordEnd end;
    end.outcome = OutcomeWord(m_outcome);
    end.bootLoaderReply = m_transfer.bootLoaderReply;
    end.pagesSent = m_transfer.pagesAccepted;
    end.pageCount = m_transfer.pageCount;
    end.pagesResent = m_transfer.pagesResent;
    if (m_serial.IsOpen()) end.queuedOnOpenPort = m_serial.BytesAvailable();
    end.stateFolder = StateFolder();
    // Checked again as it is written: the file may have changed since the start.
    if (CheckTracePath() == TracePathProblem::None) end.extraTracePath = m_extraTracePath;
    m_recorder.Finish(end);
    return true;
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
