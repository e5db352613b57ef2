#pragma once
// One run of the boot loader handshake and page transfer, on the update window's port.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"
#include "update/TransferTexts.h"

class CZELT_UpdateDlg;

class FirmwareTransfer {
public:
    explicit FirmwareTransfer(CZELT_UpdateDlg& dialog) : m_dialog(dialog) {}
    bool Run();

private:
    enum class Reply { Accepted, Rejected, None };

    bool ExchangeVersion();
    bool AwaitGoAhead();
    bool OpenPageImage();
    bool SendPages();
    bool ReadPage(int index);
    // Waits until headerDue, then sends the header, the data and the sum, 20 ms apart.
    void SendPage(int index, std::uint64_t headerDue);
    std::uint64_t GapFromNow();
    void Refresh(int index);
    void Finish();
    bool Fail(TransferFailure failure, int rejections = 0);
    // Waits until a byte is queued or limitMs have passed since start.
    bool WaitForByte(std::uint32_t start, std::uint32_t limitMs);

    CZELT_UpdateDlg& m_dialog;
    platform::File m_image;
    int m_pageCount = 0;
    int m_resent = 0;
    std::string m_progress;
    std::vector<std::uint8_t> m_page;
};
