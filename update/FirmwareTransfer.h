#pragma once
// One run of the boot loader handshake and page transfer, on the session's open port.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Sha256.h"
#include "update/TransferOwner.h"
#include "update/TransferReport.h"

class CRS232;

// The firmware that the page image was built from: what the pages sent must add up to.
struct FirmwareDigest {
    std::int64_t size = 0;
    std::string sha256;  // lower-case hex
};

class FirmwareTransfer {
public:
    FirmwareTransfer(CRS232& port, std::string pageImagePath, int pageSize, FirmwareDigest firmware,
                     TransferOwner& owner);
    // Runs to the end, a failure or an abort; the report says how far it came.
    TransferReport Run();

private:
    bool ExchangeVersion();
    bool AwaitGoAhead();
    bool OpenPageImage();
    bool SendPages();
    bool ReadPage(int index);
    // The data bytes of an accepted page, cut at the firmware's end, into the hash of what was sent.
    void HashSentPage(int index);
    bool SentBytesAreTheFirmware();
    // Waits until headerDue, then sends the header, the data and the sum, 20 ms apart.
    void SendPage(int index, std::uint64_t headerDue);
    std::uint64_t GapFromNow();
    void Refresh(int index);
    void Finish();
    // Sets the outcome and tells the owner, before any box about it.
    void Decide(const RunOutcome& outcome);
    bool Fail(FailureKind failure, int rejections = 0);
    bool Abort();
    // Waits until a byte is queued or limitMs have passed since start.
    bool WaitForByte(std::uint32_t start, std::uint32_t limitMs);

    CRS232& m_port;
    const std::string m_pageImagePath;
    const int m_pageSize;
    const FirmwareDigest m_firmware;
    platform::Sha256 m_sent;
    TransferOwner& m_owner;
    platform::File m_image;
    std::string m_progress;
    std::vector<std::uint8_t> m_page;
    TransferReport m_report;
};
