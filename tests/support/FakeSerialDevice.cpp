/*
 * Turns opens, closes, settings, writes and purges into time-stamped events in a shared line
 * object, and serves reads from that object's input queue. The devices hold only a reference, so
 * the line must outlive them and its events stay readable after a device is gone. Record appends
 * an event first, and the caller then fills in its bytes or settings. Replies come from a callback
 * run inside Write.
 */
#include "tests/support/FakeSerialDevice.h"

#include <algorithm>

std::vector<std::uint8_t> FakeSerialLine::Written() const {
    std::vector<std::uint8_t> all;
    for (const FakeSerialEvent& event : events)
        if (event.kind == FakeSerialEvent::Write) all.insert(all.end(), event.bytes.begin(), event.bytes.end());
    return all;
}

std::vector<std::vector<std::uint8_t>> FakeSerialLine::Writes() const {
    std::vector<std::vector<std::uint8_t>> writes;
    for (const FakeSerialEvent& event : events)
        if (event.kind == FakeSerialEvent::Write) writes.push_back(event.bytes);
    return writes;
}

int FakeSerialLine::Count(FakeSerialEvent::Kind kind) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [kind](const FakeSerialEvent& event) { return event.kind == kind; }));
}

void FakeSerialDevice::Record(FakeSerialEvent::Kind kind, int port) {
    FakeSerialEvent event{kind, platform::GetTickCount(), port, {}, {}};
    m_line.events.push_back(event);
}

SerialStatus FakeSerialDevice::Open(int port, std::uint32_t, std::uint32_t) {
    // The two ways to refuse are independent, so a refused port also uses up one counted refusal.
    // With refusedPorts {3} and refuseOpens 1, Open(3) fails and takes the counter to 0, and a
    // following Open(4) succeeds.
    bool refused = std::find(m_line.refusedPorts.begin(), m_line.refusedPorts.end(), port) != m_line.refusedPorts.end();
    if (m_line.refuseOpens > 0) {
        --m_line.refuseOpens;
        refused = true;
    }
    Record(refused ? FakeSerialEvent::OpenFailed : FakeSerialEvent::Open, port);
    m_line.open = !refused;
    if (!refused) return {};
    if (m_line.refusals.empty()) return SerialStatus::Failed(SerialFailure::Busy);
    SerialStatus status = m_line.refusals.front();
    m_line.refusals.pop_front();
    return status;
}

void FakeSerialDevice::Close() {
    Record(FakeSerialEvent::Close);
    m_line.open = false;
}

SerialStatus FakeSerialDevice::Configure(const SerialLineSettings& settings) {
    Record(FakeSerialEvent::Configure);
    // Relies on Record having just appended, so the last event is this call's own.
    m_line.events.back().settings = settings;
    return {};
}

int FakeSerialDevice::QueuedInput() { return static_cast<int>(m_line.input.size()); }

int FakeSerialDevice::Read(std::uint8_t* buffer, unsigned count) {
    // The queue is left alone here, so QueuedInput still reports the bytes that cannot be read.
    if (m_line.failReads) return 0;
    unsigned n = std::min<unsigned>(count, static_cast<unsigned>(m_line.input.size()));
    for (unsigned i = 0; i < n; ++i) {
        buffer[i] = m_line.input.front();
        m_line.input.pop_front();
    }
    return static_cast<int>(n);
}

SerialStatus FakeSerialDevice::Write(const std::uint8_t* bytes, std::size_t count) {
    Record(FakeSerialEvent::Write);
    m_line.events.back().bytes.assign(bytes, bytes + count);
    // The event is already recorded, so Written and Writes also include bytes whose write failed.
    if (m_line.lost) return SerialStatus::Failed(SerialFailure::Other, 19, "No such device");
    if (m_line.onWrite) m_line.onWrite(m_line.events.back().bytes);
    return {};
}

void FakeSerialDevice::PurgeInput() {
    Record(FakeSerialEvent::PurgeInput);
    m_line.input.clear();
}

void FakeSerialDevice::PurgeOutput() { Record(FakeSerialEvent::PurgeOutput); }

void FakeSerialDevice::WaitForInput(std::uint32_t ms) {
    // With bytes already queued this returns at once and leaves the clock alone.
    if (m_line.input.empty()) platform::CurrentClock().Wait(ms);
}

ScopedFakeSerial::ScopedFakeSerial(FakeSerialLine& line) {
    // Each device the factory makes shares this one line, captured by reference, so the line must
    // outlive the scope.
    SetSerialDeviceFactory([&line] { return std::make_unique<FakeSerialDevice>(line); });
}

ScopedFakeSerial::~ScopedFakeSerial() { SetSerialDeviceFactory(nullptr); }
