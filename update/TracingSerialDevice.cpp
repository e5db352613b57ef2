/*
 * Wraps a serial device so that its use can be followed in a trace. A call goes to m_device first
 * and is noted in m_trace after it, so an entry tells what came of the call, and results are
 * passed back unchanged. m_lostSeen is the state kept between calls.
 */
#include "update/TracingSerialDevice.h"

#include <string>

#include "platform/SerialPorts.h"

namespace {

char ParityLetter(SerialParity parity) {
    switch (parity) {
        case SerialParity::None: return 'N';
        case SerialParity::Odd: return 'O';
        case SerialParity::Even: return 'E';
        case SerialParity::Mark: return 'M';
        case SerialParity::Space: return 'S';
    }
    // Reached by a value outside the enumerators, which then reads as no parity.
    return 'N';
}

}  // namespace

bool TracingSerialDevice::Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) {
    const bool opened = m_device->Open(port, inQueue, outQueue);
    const std::string path = platform::SerialDevicePath(port);
    m_trace.Event(opened ? "open" : "open-failed", "COM" + std::to_string(port) + (path.empty() ? "" : " " + path));
    return opened;
}

void TracingSerialDevice::Close() {
    m_device->Close();
    m_trace.Event("close");
}

void TracingSerialDevice::Configure(const SerialLineSettings& settings) {
    m_device->Configure(settings);
    // A setting other than Two is written as 1, so 38400, 8, None and one stop bit give "38400
    // baud 8N1".
    const char stop = settings.StopBits == SerialStopBits::Two ? '2' : '1';
    m_trace.Event("line-settings", std::to_string(settings.BaudRate) + " baud " +
                                       std::to_string(settings.ByteSize) + ParityLetter(settings.Parity) + stop);
}

int TracingSerialDevice::Read(std::uint8_t* buffer, unsigned count) {
    const int got = m_device->Read(buffer, count);
    // Zero and negative results leave no entry; cast to size_t, a negative one would become a huge
    // length.
    if (got > 0) m_trace.Bytes(RunTrace::Kind::Read, buffer, static_cast<std::size_t>(got));
    return got;
}

void TracingSerialDevice::Write(const std::uint8_t* bytes, std::size_t count) {
    m_device->Write(bytes, count);
    m_trace.Bytes(RunTrace::Kind::Write, bytes, count);
}

bool TracingSerialDevice::Lost() {
    const bool lost = m_device->Lost();
    // The latch m_lostSeen keeps repeated polls of a lost device down to one event.
    if (lost && !m_lostSeen) m_trace.Event("lost", "the device has gone away");
    m_lostSeen = m_lostSeen || lost;
    return lost;
}

// The bytes that a purge throws away are counted, so the trace accounts for every byte received.
void TracingSerialDevice::PurgeInput() {
    // Must be asked before the purge, which empties the queue; with no active trace the device is
    // spared the query.
    const int queued = m_trace.IsActive() ? m_device->QueuedInput() : 0;
    m_device->PurgeInput();
    m_trace.Event("purge-input", std::to_string(queued) + " bytes discarded");
}

void TracingSerialDevice::PurgeOutput() {
    m_device->PurgeOutput();
    m_trace.Event("purge-output");
}
