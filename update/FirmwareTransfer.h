#pragma once
// One run of the boot loader handshake and page transfer, on the session's port.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"
#include "update/RunOutcome.h"

class CUpdateSession;
class CRS232;

class FirmwareTransfer {
public:
    explicit FirmwareTransfer(CUpdateSession& session);
    // The outcome of the transfer; Pending when the firmware file check stopped it before the Base.
    RunOutcome Run();

private:
    bool ExchangeVersion();
    bool AwaitGoAhead();
    bool OpenPageImage();
    bool SendPages();
    bool ReadPage(int index);
    // Waits until headerDue, then sends the header, the data and the sum, 20 ms apart.
    void SendPage(int index, std::uint64_t headerDue);
    std::uint64_t GapFromNow();
    void Refresh(int index);
    RunOutcome Finish();
    bool Fail(FailureKind failure, int rejections = 0);
    bool Abort();
    // Waits until a byte is queued or limitMs have passed since start.
    bool WaitForByte(std::uint32_t start, std::uint32_t limitMs);

    CUpdateSession& m_session;
    CRS232& m_port;
    platform::File m_image;
    int m_pageCount = 0;
    int m_resent = 0;
    std::string m_progress;
    std::vector<std::uint8_t> m_page;
    RunOutcome m_outcome;
};
