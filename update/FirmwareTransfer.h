#pragma once
// One run of the boot loader handshake and page transfer, on the session's open port.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"
#include "update/TransferOwner.h"
#include "update/TransferReport.h"

class CRS232;

class FirmwareTransfer {
public:
    FirmwareTransfer(CRS232& port, std::string pageImagePath, int pageSize, TransferOwner& owner);
    // Runs to the end, a failure or an abort; the report says how far it came.
    TransferReport Run();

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
    void Finish();
    bool Fail(FailureKind failure, int rejections = 0);
    bool Abort();
    // Waits until a byte is queued or limitMs have passed since start.
    bool WaitForByte(std::uint32_t start, std::uint32_t limitMs);

    CRS232& m_port;
    const std::string m_pageImagePath;
    const int m_pageSize;
    TransferOwner& m_owner;
    platform::File m_image;
    std::string m_progress;
    std::vector<std::uint8_t> m_page;
    TransferReport m_report;
};
