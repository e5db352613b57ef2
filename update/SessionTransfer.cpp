// The session's side of the handshake and page transfer: it runs the transfer on its port and
// keeps the report; the transfer reaches the window and the Base link only through these calls.
#include "platform/Clock.h"
#include "resources/Strings.h"
#include "update/FirmwareTransfer.h"
#include "update/UpdateSession.h"

void CUpdateSession::RunTransfer() {
    TransferFirmware();
    DeletePageImage();
}

bool CUpdateSession::TransferFirmware() {
    m_view->BeginWaitCursor();
    m_bAbortRequested = false;
    const FirmwareDigest firmware{m_recorder.FirmwareSize(), m_recorder.FirmwareSha256()};
    m_transfer = FirmwareTransfer(m_serial, PageImagePath(), m_nPageSize, firmware, *this).Run();
    EndRun(m_transfer.outcome);
    m_view->EndWaitCursor();
    return m_transfer.outcome.kind == OutcomeKind::Succeeded;
}

bool CUpdateSession::RecheckFirmwareFile() { return CheckFirmwareFile(); }

void CUpdateSession::StoreUpdatedPort(int port) {
    m_settings.WriteInt(kSettingsSection, kComPortEntry, port);
}

void CUpdateSession::OnPageAccepted(const TransferReport& sofar) {
    m_transfer = sofar;
    m_dwLastPageTick = platform::GetTickCount();
}

void CUpdateSession::OnOutcomeKnown(const TransferReport& report) {
    m_transfer = report;
    EndRun(report.outcome);
    m_runState = RunState::Ending;
}

void CUpdateSession::ShowProgress(platform::ProgressState state, int done, int total) {
    m_view->ShowProgress(state, done, total);
}

void CUpdateSession::RequestAttention() { m_view->RequestAttention(); }

void CUpdateSession::RedrawNow() { m_view->RedrawNow(); }

void CUpdateSession::PaintAndHandleOneMessage() { m_view->PaintAndHandleOneMessage(); }
