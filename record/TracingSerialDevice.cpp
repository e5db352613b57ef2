/*
 * Every call goes to the wrapped device, and its outcome is noted in the run's trace; the caller
 * gets the device's own answer back unchanged. Failed configurations and writes pass through one
 * helper that writes an event only on failure. A read that yields nothing and a write that fails
 * both end in the loss check, which notes a vanished device once.
 */
#include "record/TracingSerialDevice.h"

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
    // Reached only by a value outside the enumeration.
    return 'N';
}

// A failure is written with its cause and the system's words: "busy: Resource temporarily unavailable".
std::string Cause(const SerialStatus& status) {
    std::string text = SerialFailureName(status.cause);
    // Without system text the cause's name stands alone, with no colon after it.
    if (!status.systemText.empty()) text += ": " + status.systemText;
    return text;
}

const char* LowLatencyText(LowLatencyAnswer answer) {
    return answer == LowLatencyAnswer::Accepted ? "asked, the driver accepted" : "asked, the driver refused";
}

// "the holders of the port sought for 12 ms", and why the search stopped short.
std::string HolderSearchText(const HolderSearch& search) {
    std::string text = "the holders of the port sought for " + std::to_string(search.ms) + " ms";
    if (search.end == HolderSearchEnd::TimedOut) text += ", stopped at the time limit";
    if (search.end == HolderSearchEnd::Interrupted) text += ", stopped by an interrupt";
    return text;
}

}  // namespace

// Silent on success, so callers pass each status on without testing it first.
void TracingSerialDevice::Failure(const char* kind, const SerialStatus& status) {
    if (!status.Ok()) m_trace.Event(kind, Cause(status));
}

SerialStatus TracingSerialDevice::Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) {
    const SerialStatus status = m_device->Open(port, inQueue, outQueue);
    const std::string path = platform::SerialDevicePath(port);
    // Port 3 gives "COM3", followed by a blank and the device path when the platform knows one.
    const std::string where = "COM" + std::to_string(port) + (path.empty() ? "" : " " + path);
    // A failed open keeps the port's name and adds the cause in brackets.
    m_trace.Event(status.Ok() ? "open" : "open-failed", status.Ok() ? where : where + " (" + Cause(status) + ")");
    if (status.holderSearch.end != HolderSearchEnd::NotAsked)
        m_trace.Event("holder-search", HolderSearchText(status.holderSearch));
    if (status.lowLatency != LowLatencyAnswer::NotAsked) m_trace.Event("low-latency", LowLatencyText(status.lowLatency));
    return status;
}

void TracingSerialDevice::Close() {
    m_device->Close();
    m_trace.Event("close");
}

SerialStatus TracingSerialDevice::Configure(const SerialLineSettings& settings) {
    const SerialStatus status = m_device->Configure(settings);
    const char stop = settings.stopBits == SerialStopBits::Two ? '2' : '1';
    // 115200 baud, 8 data bits, no parity and one stop bit are written as "115200 baud 8N1".
    m_trace.Event("line-settings", std::to_string(settings.baudRate) + " baud " +
                                       std::to_string(settings.dataBits) + ParityLetter(settings.parity) + stop);
    Failure("line-settings-failed", status);
    return status;
}

// A read or write that fails because the device has gone notes "lost" at that moment.
int TracingSerialDevice::Read(std::uint8_t* buffer, unsigned count) {
    const int got = m_device->Read(buffer, count);
    // Zero or a negative count leads to Lost, because an empty read can mean a quiet line as well
    // as a device that is gone.
    if (got > 0) m_trace.Bytes(RunTrace::Kind::Read, buffer, static_cast<std::size_t>(got));
    else Lost();
    return got;
}

SerialStatus TracingSerialDevice::Write(const std::uint8_t* bytes, std::size_t count) {
    const SerialStatus status = m_device->Write(bytes, count);
    // The bytes are noted even when the write failed, so the trace shows what was handed to the
    // device; a "write-failed" event then follows them.
    m_trace.Bytes(RunTrace::Kind::Write, bytes, count);
    Failure("write-failed", status);
    if (!status.Ok()) Lost();
    return status;
}

bool TracingSerialDevice::Lost() {
    const bool lost = m_device->Lost();
    // m_lostSeen keeps repeated polls from noting the same loss again, while the return value
    // still reports the present state.
    if (lost && !m_lostSeen) m_trace.Event("lost", "the device has gone away");
    m_lostSeen = m_lostSeen || lost;
    return lost;
}

// The bytes that a purge throws away are counted, so the trace accounts for every byte received.
void TracingSerialDevice::PurgeInput() {
    // The count must be taken before the purge empties the queue. With no active trace the device
    // is not queried and the count stays 0.
    const int queued = m_trace.IsActive() ? m_device->QueuedInput() : 0;
    m_device->PurgeInput();
    m_trace.Event("purge-input", std::to_string(queued) + " bytes discarded");
}

void TracingSerialDevice::PurgeOutput() {
    m_device->PurgeOutput();
    m_trace.Event("purge-output");
}
