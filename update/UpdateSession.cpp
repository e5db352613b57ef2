// The life of one update run: Begin, the armed wait for the indicator, Cancel and the stop.
#include "update/UpdateSession.h"

#include <memory>
#include <utility>

#include "platform/Clock.h"
#include "platform/SerialPorts.h"
#include "record/TracingSeam.h"
#include "record/TracingSerialDevice.h"
#include "serial/WaitAtLeast.h"
#include "update/BaseCommands.h"
#include "update/OpenFailureTexts.h"
#include "update/Protocol.h"
#include "update/TransferTexts.h"

namespace {

constexpr std::uint32_t kBlinkShownMs = 1500;
constexpr std::uint32_t kBlinkBlankMs = 250;
constexpr std::uint32_t kStopWaitMs = 200;

}  // namespace

CUpdateSession::CUpdateSession(const platform::ProfileStore& settings, ProgramIdentity identity)
    : m_settings(settings), m_identity(std::move(identity)) {
    m_serial.SetDeviceWrapper([this](std::unique_ptr<SerialDevice> device) -> std::unique_ptr<SerialDevice> {
        if (!TracingOn()) return device;
        return std::make_unique<TracingSerialDevice>(std::move(device), m_recorder.Trace());
    });
}

void CUpdateSession::SetFolders(const std::string& programFolder, const std::string& tempFolder) {
    m_strProgramFolder = programFolder;
    m_strTempFolder = tempFolder;
}

void CUpdateSession::BusyWait(std::uint32_t ms) { WaitAtLeast(ms); }

void CUpdateSession::EndRun(const RunOutcome& outcome) { m_outcome = outcome; }

void CUpdateSession::ToggleUpdate(int port) {
    ShowStatus(StatusLine::Step, "");
    m_view->BeginWaitCursor();
    if (IsArmed()) {
        CancelRun(RunOutcome::Of(OutcomeKind::Cancelled));
    } else if (port != -1) {
        BeginSequence(port);
    }
    m_view->EndWaitCursor();
    WriteRecordIfDue();
}

// Opens the port; a port held by the companion program is asked for once. The cause shown is
// the second open's, below the documents' message; the history keeps both on one line.
bool CUpdateSession::OpenPortForRun(int port) {
    const auto open = [&] { return m_serial.Open(port, kLineBaud, kLineParity, kLineDataBits, kLineStopBits); };
    if (open()) return true;
    AskCompanionForPort(port);
    if (open()) return true;
    const std::string cause =
        OpenFailureCauseText(m_serial.LastOpenStatus(), platform::SerialDevicePath(port), m_view->CanRefreshPorts());
    ShowStatus(StatusLine::Result, "");
    m_recorder.NoteMessage(OpenPortFailedMessage(port) + cause);
    // Decided before the box opens: the record is written as it opens.
    EndRun(RunOutcome::Failure(FailureKind::PortUnavailable));
    ShowFailure(OpenPortFailedMessage(port) + "\n\n" + cause, platform::MessageIcon::Warning);
    ReturnPortToCompanion();
    return false;
}

void CUpdateSession::BeginSequence(int port) {
    m_outcome = RunOutcome{};
    m_pendingFailure = FailureKind::None;
    m_transfer = TransferReport{};
    m_bTraceInBox = false;
    StartRecord(port);
    if (!OpenPortForRun(port)) return;
    m_nPortInUse = port;
    SendBaseCommands(m_serial, BaseWakeCommands());
    m_nPageSize = kPageSize;
    if (!CheckFirmwareFile()) return EndRun(RunOutcome::Failure(FailureKind::FirmwareCheck));
    for (StatusLine line : {StatusLine::BootLoader, StatusLine::Progress, StatusLine::Result}) ShowStatus(line, "");
    SendBaseCommands(m_serial, BaseRelayCommands());
    m_view->LockControls(RunLock::Armed, port);
    // The check is recorded with the firmware it read; a run that read none records none.
    if (!BuildPageImage(m_firmware.firmwareFileName)) {
        m_pendingFailure = FailureKind::PageImage;
    } else {
        m_recorder.NoteFirmwareCheck(m_packageListed ? kFirmwareChecked : kFirmwareUnchecked);
        if (!ImageMatchesPackage()) m_pendingFailure = FailureKind::FirmwareChanged;
    }
    if (m_pendingFailure != FailureKind::None) m_view->PostCancelRequest();
    m_dwBlinkTick = platform::GetTickCount();
    m_bBlinkOn = 1;
    m_runState = RunState::Armed;
    ShowStatus(StatusLine::Step, "");
}

// The Base stops relaying; the port closes 200 ms later.
void CUpdateSession::CloseBaseLink() {
    m_serial.WriteString(kStopRelaying);
    BusyWait(kStopWaitMs);
    m_serial.Close();
}

void CUpdateSession::FinishStop() {
    ShowStatus(StatusLine::Result, "");
    m_view->ReleasePortButtons();
    ReturnPortToCompanion();
}

void CUpdateSession::StopBaseLink() {
    CloseBaseLink();
    FinishStop();
}

// A failure already met in the Begin sequence (the page image) outranks the cancel it asked for.
void CUpdateSession::CancelRun(const RunOutcome& outcome) {
    m_runState = RunState::Idle;
    CloseBaseLink();
    m_view->LabelRunButton(false);
    FinishStop();
    m_view->ReleaseControls();
    DeletePageImage();
    if (m_pendingFailure != FailureKind::None) return EndRun(RunOutcome::Failure(m_pendingFailure));
    EndRun(outcome);
}

// The result line shows the wait text about 2 s and a blank about 0.5 s.
void CUpdateSession::Blink() {
    std::uint32_t elapsed = platform::TicksSince(m_dwBlinkTick);
    if (m_bBlinkOn == 1 && elapsed > kBlinkShownMs) {
        ShowStatus(StatusLine::Result, "");
        m_bBlinkOn = 0;
        m_dwBlinkTick = platform::GetTickCount();
    } else if (m_bBlinkOn == 0 && elapsed > kBlinkBlankMs) {
        ShowStatus(StatusLine::Result, m_strWaitText);
        m_bBlinkOn = 1;
        m_dwBlinkTick = platform::GetTickCount();
    }
}

// Drops everything before the ready byte; what follows it stays queued for the transfer.
void CUpdateSession::CheckReady() {
    while (m_serial.BytesAvailable() != 0) {
        std::uint8_t byte = 0;
        if (m_serial.Read(&byte, 1) != 1) return;
        if (byte == kReadyByte) {
            m_runState = RunState::ReadySeen;
            m_view->PostTransferRequest();
            return;
        }
    }
}

// A device that is gone (unplugged, hung up) would leave the technician waiting for ever.
bool CUpdateSession::CheckPortLost() {
    if (!m_serial.IsLost()) return false;
    const int port = m_nPortInUse;
    CancelRun(RunOutcome::Failure(FailureKind::PortLost));
    ShowFailure(PortLostMessage(port) + ClosingText(), platform::MessageIcon::Warning);
    return true;
}

void CUpdateSession::OnPollTimer() {
    if (m_runState != RunState::Armed) return;
    Blink();
    CheckReady();
    if (!IsReadySeen() && CheckPortLost()) return;  // recorded as its box opened
    m_serial.WriteFramed(&kPollByte, 1);
}

void CUpdateSession::OnDeviceReady() {
    m_view->LockControls(RunLock::Transfer, m_nPortInUse);
    m_runState = RunState::Transferring;
    RunTransfer();
    m_runState = RunState::Idle;
    m_view->LabelRunButton(false);
    m_view->ReleaseControls();
    WriteRecordIfDue();
}

bool CUpdateSession::Interrupt() {
    if (!IsArmed()) return false;
    m_view->BeginWaitCursor();
    CancelRun(RunOutcome::Of(OutcomeKind::Interrupted));
    m_view->EndWaitCursor();
    WriteRecordIfDue();
    return true;
}

void CUpdateSession::AbortTransfer() {
    if (IsTransferring()) m_bAbortRequested = true;
}
