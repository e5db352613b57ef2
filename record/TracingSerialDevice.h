#pragma once
// A serial device that hands every call on to the real one and notes it in the run's trace:
// the protocol code stays as it is, and a fake device in the tests is traced alike.
#include <memory>

#include "serial/SerialDevice.h"
#include "record/RunTrace.h"

class TracingSerialDevice : public SerialDevice {
public:
    TracingSerialDevice(std::unique_ptr<SerialDevice> device, RunTrace& trace)
        : m_device(std::move(device)), m_trace(trace) {}

    SerialStatus Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) override;
    void Close() override;
    SerialStatus Configure(const SerialLineSettings& settings) override;
    int QueuedInput() override { return m_device->QueuedInput(); }
    int Read(std::uint8_t* buffer, unsigned count) override;
    SerialStatus Write(const std::uint8_t* bytes, std::size_t count) override;
    void Drain() override { m_device->Drain(); }
    LineTiming Timing() override { return m_device->Timing(); }
    bool Lost() override;
    void PurgeInput() override;
    void PurgeOutput() override;
    void WaitForInput(std::uint32_t ms) override { m_device->WaitForInput(ms); }

private:
    void Failure(const char* kind, const SerialStatus& status);
    std::unique_ptr<SerialDevice> m_device;
    RunTrace& m_trace;
    bool m_lostSeen = false;
};
