#include "update/FirmwareTransfer.h"

#include <utility>

#include "platform/Clock.h"
#include "serial/RS232.h"
#include "update/BootLoaderRules.h"
#include "update/Protocol.h"
#include "update/TransferTexts.h"

namespace {

constexpr std::uint32_t kSettleMs = 100;
constexpr std::uint32_t kAfterRequestMs = 10;
constexpr std::uint32_t kVersionLimitMs = 3000;
constexpr std::uint32_t kGoAheadLimitMs = 2000;
constexpr std::uint32_t kPageReplyLimitMs = 5000;
constexpr int kMaxSends = 5;

}  // namespace

FirmwareTransfer::FirmwareTransfer(CRS232& port, std::string pageImagePath, int pageSize, FirmwareDigest firmware,
                                   TransferOwner& owner)
    : m_port(port),
      m_pageImagePath(std::move(pageImagePath)),
      m_pageSize(pageSize),
      m_firmware(std::move(firmware)),
      m_owner(owner) {}

TransferReport FirmwareTransfer::Run() {
    if (!m_owner.RecheckFirmwareFile()) {
        m_report.outcome = RunOutcome::Failure(FailureKind::FirmwareCheck);
        return m_report;
    }
    for (StatusLine line : {StatusLine::BootLoader, StatusLine::Progress, StatusLine::Result}) m_owner.ShowStatus(line, "");
    m_owner.BusyWait(kSettleMs);
    m_port.PurgeInput();
    if (!ExchangeVersion() || !AwaitGoAhead() || !OpenPageImage()) return m_report;
    if (m_report.pageCount == 0 && !Fail(FailureKind::EmptyFirmware)) return m_report;
    if (!SendPages()) return m_report;
    if (SentBytesAreTheFirmware()) Finish();
    else Fail(FailureKind::SentBytesDiffer);
    return m_report;
}

// Nothing more comes from a device that has gone, so its wait ends at once.
bool FirmwareTransfer::WaitForByte(std::uint32_t start, std::uint32_t limitMs) {
    for (;;) {
        std::uint32_t elapsed = platform::TicksSince(start);
        if (elapsed >= limitMs) return false;
        if (m_port.BytesAvailable() > 0) return true;
        if (m_port.IsLost()) return false;
        m_port.WaitForInput(limitMs - elapsed);
    }
}

bool FirmwareTransfer::ExchangeVersion() {
    m_port.WriteFramedString(kVersionRequest);
    m_owner.BusyWait(kAfterRequestMs);
    char reply[12] = {};
    int count = 0;
    std::uint32_t start = platform::GetTickCount();
    while (WaitForByte(start, kVersionLimitMs)) {
        std::uint8_t byte = 0;
        if (m_port.Read(&byte, 1) != 1) return Fail(FailureKind::InvalidVersion);
        if (byte == '\r') {
            if (!IsAcceptedVersionReply(count, reply)) return Fail(FailureKind::InvalidVersion);
            m_owner.ShowStatus(StatusLine::BootLoader, BootLoaderVersionLine(reply));
            return true;
        }
        if (count < 11) reply[count] = static_cast<char>(byte);
        m_report.bootLoaderReply += static_cast<char>(byte);
        ++count;
    }
    return Fail(FailureKind::NoResponse);
}

// The first byte after the version's CR decides.
bool FirmwareTransfer::AwaitGoAhead() {
    m_owner.ShowStatus(StatusLine::Step, "");
    if (!WaitForByte(platform::GetTickCount(), kGoAheadLimitMs)) return Fail(FailureKind::NoReady);
    std::uint8_t byte = 0;
    if (m_port.Read(&byte, 1) != 1 || byte != kGoAhead) return Fail(FailureKind::InvalidReady);
    return true;
}

bool FirmwareTransfer::OpenPageImage() {
    if (!m_image.Open(m_pageImagePath, platform::File::Mode::ReadWriteExclusive)) {
        m_owner.StopBaseLink();
        Decide(RunOutcome::Failure(FailureKind::TempFileOpen));
        m_owner.ShowFailure(kTempFileOpenMessage, platform::MessageIcon::None);
        return false;
    }
    std::int64_t length = m_image.Length();
    m_report.pageCount = length > 0 ? static_cast<int>(length / m_pageSize) : 0;
    m_page.assign(static_cast<std::size_t>(m_pageSize), 0);
    return true;
}

// The wait before a page's header runs from the moment the last reply was in, so the
// window's refresh and the page's read take place inside it rather than after it.
bool FirmwareTransfer::SendPages() {
    int index = 0;
    int rejections = 0;
    std::uint64_t headerDue = GapFromNow();
    m_report.pagesStartTick = platform::GetTickCount();
    m_report.line = m_port.Timing();
    m_owner.OnPageAccepted(m_report);
    while (index < m_report.pageCount) {
        if (m_owner.IsAbortRequested()) return Abort();
        if (rejections == 0) {
            m_progress = ProgressLine(index + 1, m_report.pageCount, m_report.pagesResent);
            m_owner.ShowStatus(StatusLine::Progress, m_progress);
            m_owner.ShowProgress(platform::ProgressState::Normal, index, m_report.pageCount);
            Refresh(index);
            if (!ReadPage(index)) return Fail(FailureKind::PageUnreadable);
        }
        const std::uint32_t sendStart = platform::GetTickCount();
        SendPage(index, headerDue);
        if (!WaitForByte(platform::GetTickCount(), kPageReplyLimitMs))
            return m_owner.IsAbortRequested() ? Abort() : Fail(FailureKind::NoPageResponse);
        std::uint8_t reply = 0;
        if (m_port.Read(&reply, 1) != 1) reply = 0;
        headerDue = GapFromNow();
        if (reply == kPageAccepted) {
            rejections = 0;
            HashSentPage(index);
            m_report.pagesAccepted = ++index;
            m_owner.OnPageAccepted(m_report);
            continue;
        }
        if (reply != kPageRejected) return Fail(FailureKind::PageNotAccepted, rejections);
        ++rejections;
        ++m_report.pagesResent;
        m_report.resentMs += platform::TicksSince(sendStart);
        m_owner.ShowStatus(StatusLine::Progress, m_progress);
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
    std::int64_t offset = std::int64_t(index) * m_pageSize;
    return m_image.Seek(offset) && m_image.Read(m_page.data(), m_page.size()) == std::int64_t(m_page.size());
}

// A page wholly past the firmware's end is no part of it: all its bytes count, so the hashes differ.
void FirmwareTransfer::HashSentPage(int index) {
    const std::int64_t offset = std::int64_t(index) * m_pageSize;
    std::int64_t count = m_firmware.size - offset;
    if (count <= 0 || count > m_pageSize) count = m_pageSize;
    m_sent.Update(m_page.data(), static_cast<std::size_t>(count));
}

// Each run has its own page image, so this holds unless something rewrote the image or the
// firmware between the build and the last page: then the module must not be told to start.
bool FirmwareTransfer::SentBytesAreTheFirmware() {
    const std::int64_t pages = (m_firmware.size + m_pageSize - 1) / m_pageSize;
    const std::string sent = m_sent.HexDigest();
    return m_report.pageCount == pages && !sent.empty() && sent == m_firmware.sha256;
}

void FirmwareTransfer::SendPage(int index, std::uint64_t headerDue) {
    auto offset = PageOffsetBytes(static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(m_pageSize));
    std::uint8_t checksum = PageChecksum(m_page.data(), m_page.size());
    platform::CurrentClock().WaitUntilNs(headerDue);
    m_port.WriteFramed(offset.data(), 4);
    m_owner.BusyWait(kRecordGapMs);
    m_port.WriteFramed(m_page.data(), static_cast<int>(m_page.size()));
    m_owner.BusyWait(kRecordGapMs);
    m_port.WriteFramed(&checksum, 1);
    m_owner.BusyWait(kRecordGapMs);
}

// A full repaint every fourth page; on every send one paint request and one pending message.
void FirmwareTransfer::Refresh(int index) {
    if (index % 4 == 0) m_owner.RedrawNow();
    m_owner.PaintAndHandleOneMessage();
}

// An end marker that the driver took whole has delivered the update, whatever befalls the line
// after it; one that did not go out leaves the module without it, so the run has failed.
void FirmwareTransfer::Finish() {
    if (!m_port.WriteFramed(kEndMarker, 4)) {
        Fail(FailureKind::EndMarkerUnsent);
        return;
    }
    m_owner.BusyWait(kRecordGapMs);
    m_image.Close();
    m_owner.StoreUpdatedPort(m_port.GetPortNumber());
    m_owner.StopBaseLink();
    m_owner.ShowStatus(StatusLine::Result, SuccessStatus());
    m_owner.ShowProgress(platform::ProgressState::Normal, m_report.pageCount, m_report.pageCount);
    m_owner.RequestAttention();
    Decide(RunOutcome::Success());
    m_owner.ShowMessage(SuccessMessage(), kSuccessCaption, platform::MessageIcon::Information);
    m_owner.ShowProgress(platform::ProgressState::None, 0, 0);
}

void FirmwareTransfer::Decide(const RunOutcome& outcome) {
    m_report.outcome = outcome;
    m_owner.OnOutcomeKnown(m_report);
}

// The step's own failure stays the message's head; a device that has gone is named after it as
// the cause, so that the user looks at the cable rather than the module.
bool FirmwareTransfer::Fail(FailureKind failure, int rejections) {
    const bool lost = m_port.IsLost();
    const int port = m_port.GetPortNumber();
    m_image.Close();
    m_owner.StopBaseLink();
    m_owner.ShowStatus(StatusLine::Result, kFailureStatus);
    Decide(RunOutcome::Failure(lost ? FailureKind::PortLost : failure));
    const std::string cause = lost ? "\n\n" + PortLostMessage(port) : std::string();
    m_owner.ShowFailure(FailureHead(failure, rejections) + cause + ClosingText(), platform::MessageIcon::Warning);
    return false;
}

// The user asked twice to stop: the page in flight is done, so the Base is stopped without a box.
bool FirmwareTransfer::Abort() {
    m_image.Close();
    m_owner.StopBaseLink();
    m_owner.ShowStatus(StatusLine::Result, kFailureStatus);
    m_owner.ShowProgress(platform::ProgressState::None, 0, 0);
    Decide(RunOutcome::Of(OutcomeKind::Interrupted));
    return false;
}
