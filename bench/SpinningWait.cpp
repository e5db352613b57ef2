/*
 * Provides a serial device that hands its calls on to a system device, except the wait for input,
 * which polls the queue in a busy loop. Only the way of waiting differs, so a run with it can be
 * compared with one on the plain system device.
 */
#include "bench/SpinningWait.h"

#include <memory>

#include "serial/SerialDevice.h"

namespace {

class SpinningDevice : public SerialDevice {
public:
    SpinningDevice() : m_device(CreateSystemSerialDevice()) {}
    SerialStatus Open(int port, std::uint32_t in, std::uint32_t out) override { return m_device->Open(port, in, out); }
    void Close() override { m_device->Close(); }
    SerialStatus Configure(const SerialLineSettings& settings) override { return m_device->Configure(settings); }
    int QueuedInput() override { return m_device->QueuedInput(); }
    int Read(std::uint8_t* buffer, unsigned count) override { return m_device->Read(buffer, count); }
    SerialStatus Write(const std::uint8_t* bytes, std::size_t count) override { return m_device->Write(bytes, count); }
    void PurgeInput() override { m_device->PurgeInput(); }
    void PurgeOutput() override { m_device->PurgeOutput(); }
    void Drain() override { m_device->Drain(); }
    LineTiming Timing() override { return m_device->Timing(); }
    bool Lost() override { return m_device->Lost(); }
    void WaitForInput(std::uint32_t ms) override {
        std::uint32_t start = platform::SystemClock().TickCount();
        // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x00000010 is 32
        // ms. Any nonzero queue result, negative ones included, ends the wait early, and ms of 0
        // returns at once.
        while (m_device->QueuedInput() == 0 && platform::SystemClock().TickCount() - start < ms) {
        }
    }

private:
    std::unique_ptr<SerialDevice> m_device;
};

}  // namespace

std::unique_ptr<SerialDevice> CreateSpinningSerialDevice() { return std::make_unique<SpinningDevice>(); }
