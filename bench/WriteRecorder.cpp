/*
 * Puts a recording wrapper around the serial devices made through the factory. The wrapper
 * forwards each call and writes a line for each write and each one-byte read, stamped after the
 * inner call has returned. All wrappers share g_records, which is opened before the factory is
 * installed.
 */
#include "bench/WriteRecorder.h"

#include <time.h>

#include <cstdio>
#include <memory>

#include "bench/SpinningWait.h"
#include "serial/SerialDevice.h"

namespace {

// Lines may sit in the stdio buffer, so a process that leaves through _exit must flush first.
std::FILE* g_records = nullptr;

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 5 s and 250 ns give 5000000250; 64 bits are needed, as 32 would overflow within seconds.
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// "W <ns> <n>" after a frame's write returned (n from the frame, 0 for a raw command);
// "R <ns> <byte>" after a one-byte read.
class RecordingDevice : public SerialDevice {
public:
    explicit RecordingDevice(std::unique_ptr<SerialDevice> device) : m_device(std::move(device)) {}
    SerialStatus Open(int port, std::uint32_t in, std::uint32_t out) override { return m_device->Open(port, in, out); }
    void Close() override { m_device->Close(); }
    SerialStatus Configure(const SerialLineSettings& settings) override { return m_device->Configure(settings); }
    int QueuedInput() override { return m_device->QueuedInput(); }
    int Read(std::uint8_t* buffer, unsigned count) override {
        int got = m_device->Read(buffer, count);
        // A read that returns nothing, an error or several bytes leaves no record.
        if (got == 1) std::fprintf(g_records, "R %lld %u\n", NowNs(), buffer[0]);
        return got;
    }
    SerialStatus Write(const std::uint8_t* bytes, std::size_t count) override {
        const SerialStatus status = m_device->Write(bytes, count);
        // The length is tested first, so bytes 0, 1 and 19 exist when they are looked at. Anything
        // else is recorded as 0, which the analysis takes for a raw command.
        bool frame = count >= 22 && bytes[0] == '<' && bytes[1] == '$';
        std::fprintf(g_records, "W %lld %u\n", NowNs(), frame ? unsigned(bytes[19]) : 0u);
        return status;
    }
    void PurgeInput() override { m_device->PurgeInput(); }
    void PurgeOutput() override { m_device->PurgeOutput(); }
    void Drain() override { m_device->Drain(); }
    LineTiming Timing() override { return m_device->Timing(); }
    bool Lost() override { return m_device->Lost(); }
    void WaitForInput(std::uint32_t ms) override { m_device->WaitForInput(ms); }

private:
    std::unique_ptr<SerialDevice> m_device;
};

}  // namespace

void RecordSerialTraffic(const std::string& path, bool spinning) {
    g_records = std::fopen(path.c_str(), "w");
    // spinning is captured by value because the factory is called after this function has
    // returned.
    SetSerialDeviceFactory([spinning] {
        return std::unique_ptr<SerialDevice>(
            new RecordingDevice(spinning ? CreateSpinningSerialDevice() : CreateSystemSerialDevice()));
    });
}
