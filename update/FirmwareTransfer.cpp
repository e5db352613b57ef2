#include "update/FirmwareTransfer.h"

#include "platform/Clock.h"
#include "platform/WinApp.h"
#include "resources/Resource.h"
#include "resources/Strings.h"
#include "ui/ZELT_UpdateDlg.h"
#include "update/PageRecord.h"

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

bool CZELT_UpdateDlg::TransferFirmware() {
    BeginWaitCursor();
    bool succeeded = FirmwareTransfer(*this).Run();
    EndWaitCursor();
    return succeeded;
}

bool FirmwareTransfer::Run() {
    if (!m_dialog.CheckFirmwareFile()) return false;
    m_resent = 0;
    for (int id : {IDC_BOOT_LOADER_LINE, IDC_PROGRESS_LINE, IDC_RESULT_LINE}) m_dialog.SetDlgItemText(id, "");
    m_dialog.BusyWait(kSettleMs);
    m_dialog.m_serial.PurgeInput();
    if (!ExchangeVersion() || !AwaitGoAhead() || !OpenPageImage()) return false;
    if (m_pageCount == 0) return Fail(TransferFailure::EmptyFirmware);
    if (!SendPages()) return false;
    Finish();
    return true;
}

bool FirmwareTransfer::WaitForByte(std::uint32_t start, std::uint32_t limitMs) {
    for (;;) {
        std::uint32_t elapsed = platform::TicksSince(start);
        if (elapsed >= limitMs) return false;
        if (m_dialog.m_serial.BytesAvailable() > 0) return true;
        m_dialog.m_serial.WaitForInput(limitMs - elapsed);
    }
}

bool FirmwareTransfer::ExchangeVersion() {
    m_dialog.m_serial.WriteFramedString(kVersionRequest);
    m_dialog.BusyWait(kAfterRequestMs);
    char reply[12] = {};
    int count = 0;
    std::uint32_t start = platform::GetTickCount();
    while (WaitForByte(start, kVersionLimitMs)) {
        std::uint8_t byte = 0;
        if (m_dialog.m_serial.Read(&byte, 1) != 1) return Fail(TransferFailure::InvalidVersion);
        if (byte == '\r') {
            if (!IsAcceptedVersionReply(count, reply)) return Fail(TransferFailure::InvalidVersion);
            m_dialog.SetDlgItemText(IDC_BOOT_LOADER_LINE, BootLoaderVersionLine(reply));
            return true;
        }
        if (count < 11) reply[count] = static_cast<char>(byte);
        ++count;
    }
    return Fail(TransferFailure::NoResponse);
}

// The first byte after the version's CR decides.
bool FirmwareTransfer::AwaitGoAhead() {
    m_dialog.SetDlgItemText(IDC_STEP_LINE, "");
    if (!WaitForByte(platform::GetTickCount(), kGoAheadLimitMs)) return Fail(TransferFailure::NoReady);
    std::uint8_t byte = 0;
    if (m_dialog.m_serial.Read(&byte, 1) != 1 || byte != kAccepted) return Fail(TransferFailure::InvalidReady);
    return true;
}

bool FirmwareTransfer::OpenPageImage() {
    if (!m_image.Open(m_dialog.PageImagePath(), platform::File::Mode::ReadWriteExclusive)) {
        m_dialog.StopBaseLink();
        m_dialog.MessageBox(kTempFileOpenMessage, kErrorCaption, platform::MessageIcon::None);
        return false;
    }
    std::int64_t length = m_image.Length();
    m_pageCount = length > 0 ? static_cast<int>(length / m_dialog.m_nPageSize) : 0;
    m_page.assign(static_cast<std::size_t>(m_dialog.m_nPageSize), 0);
    return true;
}

// The wait before a page's header runs from the moment the last reply was in, so the
// window's refresh and the page's read take place inside it rather than after it.
bool FirmwareTransfer::SendPages() {
    int index = 0;
    int rejections = 0;
    std::uint64_t headerDue = GapFromNow();
    while (index < m_pageCount) {
        if (rejections == 0) {
            m_progress = ProgressLine(index + 1, m_pageCount, m_resent);
            m_dialog.SetDlgItemText(IDC_PROGRESS_LINE, m_progress);
            Refresh(index);
            if (!ReadPage(index)) return Fail(TransferFailure::PageUnreadable);
        }
        SendPage(index, headerDue);
        if (!WaitForByte(platform::GetTickCount(), kPageReplyLimitMs)) return Fail(TransferFailure::NoPageResponse);
        std::uint8_t reply = 0;
        if (m_dialog.m_serial.Read(&reply, 1) != 1) reply = 0;
        headerDue = GapFromNow();
        if (reply == kAccepted) {
            rejections = 0;
            ++index;
            continue;
        }
        if (reply != kRejected) return Fail(TransferFailure::PageNotAccepted, rejections);
        ++rejections;
        ++m_resent;
        m_dialog.SetDlgItemText(IDC_PROGRESS_LINE, m_progress);
        Refresh(index);
        if (rejections == kMaxSends) return Fail(TransferFailure::PageNotAccepted, rejections);
    }
    return true;
}

std::uint64_t FirmwareTransfer::GapFromNow() {
    return platform::CurrentClock().MonotonicNs() + std::uint64_t(kRecordGapMs) * 1000000u;
}

// A page that cannot be read back whole would go out as wrong firmware: that ends the transfer.
bool FirmwareTransfer::ReadPage(int index) {
    std::int64_t offset = std::int64_t(index) * m_dialog.m_nPageSize;
    return m_image.Seek(offset) && m_image.Read(m_page.data(), m_page.size()) == std::int64_t(m_page.size());
}

void FirmwareTransfer::SendPage(int index, std::uint64_t headerDue) {
    auto offset = PageOffsetBytes(static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(m_dialog.m_nPageSize));
    std::uint8_t checksum = PageChecksum(m_page.data(), m_page.size());
    CRS232& port = m_dialog.m_serial;
    platform::CurrentClock().WaitUntilNs(headerDue);
    port.WriteFramed(offset.data(), 4);
    m_dialog.BusyWait(kRecordGapMs);
    port.WriteFramed(m_page.data(), static_cast<int>(m_page.size()));
    m_dialog.BusyWait(kRecordGapMs);
    port.WriteFramed(&checksum, 1);
    m_dialog.BusyWait(kRecordGapMs);
}

// A full repaint every fourth page; on every send one paint request and one pending message.
void FirmwareTransfer::Refresh(int index) {
    if (index % 4 == 0) m_dialog.Host()->RedrawNow();
    m_dialog.Host()->PostPaintAndHandleOneMessage();
}

void FirmwareTransfer::Finish() {
    m_dialog.m_serial.WriteFramed(kEndMarker, 4);
    m_dialog.BusyWait(kRecordGapMs);
    m_image.Close();
    platform::AfxGetApp()->WriteProfileInt(kSettingsSection, kComPortEntry, m_dialog.m_serial.GetPortNumber());
    m_dialog.StopBaseLink();
    m_dialog.SetDlgItemText(IDC_RESULT_LINE, SuccessStatus());
    m_dialog.MessageBox(SuccessMessage(), "Firmware Update Complete", platform::MessageIcon::Information);
}

bool FirmwareTransfer::Fail(TransferFailure failure, int rejections) {
    m_image.Close();
    m_dialog.StopBaseLink();
    m_dialog.SetDlgItemText(IDC_RESULT_LINE, kFailureStatus);
    m_dialog.MessageBox(FailureHead(failure, rejections) + ClosingText(), kErrorCaption,
                        platform::MessageIcon::Warning);
    return false;
}
