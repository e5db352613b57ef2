#include "update/FirmwareTransfer.h"

#include "platform/Clock.h"
#include "platform/WinApp.h"
#include "resources/Strings.h"
#include "update/PageRecord.h"
#include "update/TransferTexts.h"
#include "update/UpdateSession.h"

namespace {

constexpr std::uint32_t kSettleMs = 100;
constexpr std::uint32_t kAfterRequestMs = 10;
constexpr std::uint32_t kVersionLimitMs = 3000;
constexpr std::uint32_t kGoAheadLimitMs = 2000;
constexpr std::uint32_t kRecordGapMs = 20;
constexpr std::uint32_t kPageReplyLimitMs = 5000;
constexpr int kMaxSends = 5;
constexpr std::uint8_t kAccepted = '!';
constexpr std::uint8_t kRejected = '@';
constexpr std::uint8_t kEndMarker[4] = {0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

bool CUpdateSession::TransferFirmware() {
    m_view->BeginWaitCursor();
    m_bAbortRequested = false;
    RunOutcome outcome = FirmwareTransfer(*this).Run();
    EndRun(outcome);
    m_view->EndWaitCursor();
    return outcome.kind == OutcomeKind::Succeeded;
}

FirmwareTransfer::FirmwareTransfer(CUpdateSession& session) : m_session(session), m_port(session.m_serial) {}

RunOutcome FirmwareTransfer::Run() {
    if (!m_session.CheckFirmwareFile(m_session.m_firmwareFileName)) return RunOutcome::Failure(FailureKind::FirmwareCheck);
    m_resent = 0;
    for (StatusLine line : {StatusLine::BootLoader, StatusLine::Progress, StatusLine::Result}) m_session.ShowStatus(line, "");
    m_session.BusyWait(kSettleMs);
    m_port.PurgeInput();
    if (!ExchangeVersion() || !AwaitGoAhead() || !OpenPageImage()) return m_outcome;
    if (m_pageCount == 0 && !Fail(FailureKind::EmptyFirmware)) return m_outcome;
    if (!SendPages()) return m_outcome;
    return Finish();
}

bool FirmwareTransfer::WaitForByte(std::uint32_t start, std::uint32_t limitMs) {
    for (;;) {
        std::uint32_t elapsed = platform::TicksSince(start);
        if (elapsed >= limitMs) return false;
        if (m_port.BytesAvailable() > 0) return true;
        m_port.WaitForInput(limitMs - elapsed);
    }
}

bool FirmwareTransfer::ExchangeVersion() {
    m_port.WriteFramedString(kVersionRequest);
    m_session.BusyWait(kAfterRequestMs);
    char reply[12] = {};
    int count = 0;
    std::uint32_t start = platform::GetTickCount();
    while (WaitForByte(start, kVersionLimitMs)) {
        std::uint8_t byte = 0;
        if (m_port.Read(&byte, 1) != 1) return Fail(FailureKind::InvalidVersion);
        if (byte == '\r') {
            if (!IsAcceptedVersionReply(count, reply)) return Fail(FailureKind::InvalidVersion);
            m_session.ShowStatus(StatusLine::BootLoader, BootLoaderVersionLine(reply));
            return true;
        }
        if (count < 11) reply[count] = static_cast<char>(byte);
        m_session.m_strBootLoaderReply += static_cast<char>(byte);
        ++count;
    }
    return Fail(FailureKind::NoResponse);
}

// The first byte after the version's CR decides.
bool FirmwareTransfer::AwaitGoAhead() {
    m_session.ShowStatus(StatusLine::Step, "");
    if (!WaitForByte(platform::GetTickCount(), kGoAheadLimitMs)) return Fail(FailureKind::NoReady);
    std::uint8_t byte = 0;
    if (m_port.Read(&byte, 1) != 1 || byte != kAccepted) return Fail(FailureKind::InvalidReady);
    return true;
}

bool FirmwareTransfer::OpenPageImage() {
    if (!m_image.Open(m_session.PageImagePath(), platform::File::Mode::ReadWriteExclusive)) {
        m_session.StopBaseLink();
        m_session.ShowFailure(kTempFileOpenMessage, platform::MessageIcon::None);
        m_outcome = RunOutcome::Failure(FailureKind::TempFileOpen);
        return false;
    }
    std::int64_t length = m_image.Length();
    m_pageCount = length > 0 ? static_cast<int>(length / m_session.m_nPageSize) : 0;
    m_session.m_nPageCount = m_pageCount;
    m_page.assign(static_cast<std::size_t>(m_session.m_nPageSize), 0);
    return true;
}

// The wait before a page's header runs from the moment the last reply was in, so the
// window's refresh and the page's read take place inside it rather than after it.
bool FirmwareTransfer::SendPages() {
    int index = 0;
    int rejections = 0;
    std::uint64_t headerDue = GapFromNow();
    m_session.m_dwPagesStartTick = platform::GetTickCount();
    while (index < m_pageCount) {
        if (m_session.m_bAbortRequested) return Abort();
        if (rejections == 0) {
            m_progress = ProgressLine(index + 1, m_pageCount, m_resent);
            m_session.ShowStatus(StatusLine::Progress, m_progress);
            m_session.m_view->ShowProgress(platform::ProgressState::Normal, index, m_pageCount);
            Refresh(index);
            if (!ReadPage(index)) return Fail(FailureKind::PageUnreadable);
        }
        SendPage(index, headerDue);
        if (!WaitForByte(platform::GetTickCount(), kPageReplyLimitMs))
            return m_session.m_bAbortRequested ? Abort() : Fail(FailureKind::NoPageResponse);
        std::uint8_t reply = 0;
        if (m_port.Read(&reply, 1) != 1) reply = 0;
        headerDue = GapFromNow();
        if (reply == kAccepted) {
            rejections = 0;
            m_session.m_nPagesAccepted = ++index;
            continue;
        }
        if (reply != kRejected) return Fail(FailureKind::PageNotAccepted, rejections);
        ++rejections;
        m_session.m_nPagesResent = ++m_resent;
        m_session.ShowStatus(StatusLine::Progress, m_progress);
        Refresh(index);
        if (rejections == kMaxSends) return Fail(FailureKind::PageNotAccepted, rejections);
    }
    return true;
}

std::uint64_t FirmwareTransfer::GapFromNow() {
    return platform::CurrentClock().MonotonicNs() + std::uint64_t(kRecordGapMs) * 1000000u;
}

// A page that cannot be read back whole would go out as wrong firmware: that ends the transfer.
bool FirmwareTransfer::ReadPage(int index) {
    std::int64_t offset = std::int64_t(index) * m_session.m_nPageSize;
    return m_image.Seek(offset) && m_image.Read(m_page.data(), m_page.size()) == std::int64_t(m_page.size());
}

void FirmwareTransfer::SendPage(int index, std::uint64_t headerDue) {
    auto offset = PageOffsetBytes(static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(m_session.m_nPageSize));
    std::uint8_t checksum = PageChecksum(m_page.data(), m_page.size());
    CRS232& port = m_port;
    platform::CurrentClock().WaitUntilNs(headerDue);
    port.WriteFramed(offset.data(), 4);
    m_session.BusyWait(kRecordGapMs);
    port.WriteFramed(m_page.data(), static_cast<int>(m_page.size()));
    m_session.BusyWait(kRecordGapMs);
    port.WriteFramed(&checksum, 1);
    m_session.BusyWait(kRecordGapMs);
}

// A full repaint every fourth page; on every send one paint request and one pending message.
void FirmwareTransfer::Refresh(int index) {
    if (index % 4 == 0) m_session.m_view->RedrawNow();
    m_session.m_view->PaintAndHandleOneMessage();
}

RunOutcome FirmwareTransfer::Finish() {
    m_port.WriteFramed(kEndMarker, 4);
    m_session.BusyWait(kRecordGapMs);
    m_image.Close();
    platform::AfxGetApp()->WriteProfileInt(kSettingsSection, kComPortEntry, m_port.GetPortNumber());
    m_session.StopBaseLink();
    m_session.ShowStatus(StatusLine::Result, SuccessStatus());
    m_session.m_view->ShowProgress(platform::ProgressState::Normal, m_pageCount, m_pageCount);
    m_session.m_view->RequestAttention();
    m_session.ShowMessage(SuccessMessage(), "Firmware Update Complete", platform::MessageIcon::Information);
    m_session.m_view->ShowProgress(platform::ProgressState::None, 0, 0);
    return RunOutcome::Success();
}

bool FirmwareTransfer::Fail(FailureKind failure, int rejections) {
    m_image.Close();
    m_session.StopBaseLink();
    m_session.ShowStatus(StatusLine::Result, kFailureStatus);
    m_session.ShowFailure(FailureHead(failure, rejections) + ClosingText(), platform::MessageIcon::Warning);
    m_outcome = RunOutcome::Failure(failure);
    return false;
}

// The user asked twice to stop: the page in flight is done, so the Base is stopped without a box.
bool FirmwareTransfer::Abort() {
    m_image.Close();
    m_session.StopBaseLink();
    m_session.ShowStatus(StatusLine::Result, kFailureStatus);
    m_session.m_view->ShowProgress(platform::ProgressState::None, 0, 0);
    m_outcome = RunOutcome::Of(OutcomeKind::Interrupted);
    return false;
}
