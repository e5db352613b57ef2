// The boot loader's replies during the handshake and the pages: the transfer on a port whose
// every byte from the device is the fuzzer's, on a clock that moves only as the transfer waits,
// so that its 20 ms pauses and its limits of up to 5 s cost nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/FuzzFile.h"
#include "platform/Sha256.h"
#include "serial/RS232.h"
#include "serial/SerialDevice.h"
#include "tests/support/FakeClock.h"
#include "update/FirmwareTransfer.h"

namespace {

// The byte that stands for "nothing came": the wait runs out its whole time.
constexpr std::uint8_t kSilence = 0xFE;

// Each wait for input lets the next byte of the input arrive, or, for kSilence, lets the time
// pass; once the input is used up the device is silent.
class ReplyDevice : public SerialDevice {
public:
    ReplyDevice(const std::uint8_t* data, std::size_t size, FakeClock& clock) : m_data(data), m_size(size), m_clock(clock) {}
    SerialStatus Open(int, std::uint32_t, std::uint32_t) override { return {}; }
    void Close() override {}
    SerialStatus Configure(const SerialLineSettings&) override { return {}; }
    int QueuedInput() override { return static_cast<int>(m_queue.size()); }
    int Read(std::uint8_t* buffer, unsigned count) override {
        const std::size_t n = std::min<std::size_t>(count, m_queue.size());
        std::memcpy(buffer, m_queue.data(), n);
        m_queue.erase(0, n);
        return static_cast<int>(n);
    }
    SerialStatus Write(const std::uint8_t*, std::size_t) override { return {}; }
    void Drain() override {}
    LineTiming Timing() override { return {}; }
    bool Lost() override { return false; }
    void PurgeInput() override { m_queue.clear(); }
    void PurgeOutput() override {}
    void WaitForInput(std::uint32_t ms) override {
        if (m_at >= m_size || m_data[m_at] == kSilence) {
            m_at += m_at < m_size ? 1 : 0;
            m_clock.Wait(std::max<std::uint32_t>(ms, 1));
            return;
        }
        m_queue += static_cast<char>(m_data[m_at++]);
        m_clock.Wait(1);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    std::string m_queue;
    FakeClock& m_clock;
};

// Takes everything the transfer says and asks for nothing.
class QuietOwner : public TransferOwner {
public:
    explicit QuietOwner(FakeClock& clock) : m_clock(clock) {}
    void ShowStatus(StatusLine, const std::string&) override {}
    void ShowFailure(const std::string&, platform::MessageIcon) override {}
    void ShowMessage(const std::string&, const std::string&, platform::MessageIcon) override {}
    void ShowProgress(platform::ProgressState, int, int) override {}
    void RequestAttention() override {}
    void RedrawNow() override {}
    void PaintAndHandleOneMessage() override {}
    void StopBaseLink() override {}
    void BusyWait(std::uint32_t ms) override { m_clock.Wait(ms); }
    bool IsAbortRequested() const override { return false; }
    bool RecheckFirmwareFile() override { return true; }
    void StoreUpdatedPort(int) override {}
    void OnPageAccepted(const TransferReport&) override {}
    void OnOutcomeKnown(const TransferReport&) override {}

private:
    FakeClock& m_clock;
};

}  // namespace

namespace {

// The firmware that the image holds whole, so that a transfer the fuzzer lets through succeeds.
const FirmwareDigest& ImageDigest() {
    static const FirmwareDigest digest = [] {
        const std::string pages(3 * 256, '\x5A');
        platform::Sha256 hash;
        hash.Update(pages.data(), pages.size());
        return FirmwareDigest{static_cast<std::int64_t>(pages.size()), hash.HexDigest()};
    }();
    return digest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string image = [] {
        const std::string pages(3 * 256, '\x5A');
        return WriteFuzzFile("Hex.tmp", reinterpret_cast<const std::uint8_t*>(pages.data()), pages.size());
    }();
    FakeClock clock;
    ScopedClock scopedClock(clock);
    SetSerialDeviceFactory([&] { return std::make_unique<ReplyDevice>(data, size, clock); });
    {
        CRS232 port;
        port.Open(7, 38400, 'N', 8, 1);
        QuietOwner owner(clock);
        const TransferReport report = FirmwareTransfer(port, image, 256, ImageDigest(), owner).Run();
        // However the device answers, the run ends with an outcome and never counts a page twice.
        if (report.outcome.kind == OutcomeKind::Pending || report.pagesAccepted > 3) __builtin_trap();
    }
    SetSerialDeviceFactory(nullptr);
    return 0;
}
