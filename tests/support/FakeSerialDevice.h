#pragma once
// A serial device in memory: it records every call with the clock's time and hands out
// bytes that the test queues, or that a responder queues in reply to what was written.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "serial/SerialDevice.h"

struct FakeSerialEvent {
    enum Kind { Open, OpenFailed, Close, Configure, Write, PurgeInput, PurgeOutput, Drain } kind;
    std::uint32_t tick;
    int port = 0;
    std::vector<std::uint8_t> bytes;  // for Write
    SerialLineSettings settings;      // for Configure
};

// Shared by the fake devices that one test creates, so the test sees all of them.
struct FakeSerialLine {
    std::vector<FakeSerialEvent> events;
    std::deque<std::uint8_t> input;
    std::vector<int> refusedPorts;        // Open fails for these
    int refuseOpens = 0;                  // the next n opens fail
    std::deque<SerialStatus> refusals;    // what refused opens answer, in turn; then busy
    bool failReads = false;
    bool lost = false;                    // the device has gone away: writes fail and reach no one
    bool open = false;
    LineTiming timing;                    // what the device says of its line; none by default
    // Called after each write with the bytes written; may queue input.
    std::function<void(const std::vector<std::uint8_t>&)> onWrite;

    void Queue(const std::vector<std::uint8_t>& bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }
    void Queue(const std::string& text) { input.insert(input.end(), text.begin(), text.end()); }
    // All bytes written, writes joined.
    std::vector<std::uint8_t> Written() const;
    std::vector<std::vector<std::uint8_t>> Writes() const;
    int Count(FakeSerialEvent::Kind kind) const;
};

class FakeSerialDevice : public SerialDevice {
public:
    explicit FakeSerialDevice(FakeSerialLine& line) : m_line(line) {}
    SerialStatus Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) override;
    void Close() override;
    SerialStatus Configure(const SerialLineSettings& settings) override;
    int QueuedInput() override;
    int Read(std::uint8_t* buffer, unsigned count) override;
    SerialStatus Write(const std::uint8_t* bytes, std::size_t count) override;
    void PurgeInput() override;
    void PurgeOutput() override;
    // Nothing arrives by itself: waiting for input lets the clock run on.
    void WaitForInput(std::uint32_t ms) override;
    void Drain() override { Record(FakeSerialEvent::Drain); }
    LineTiming Timing() override { return m_line.timing; }
    bool Lost() override { return m_line.lost; }

private:
    void Record(FakeSerialEvent::Kind kind, int port = 0);
    FakeSerialLine& m_line;
};

// Makes CRS232 use fake devices on the given line for the length of a scope.
class ScopedFakeSerial {
public:
    explicit ScopedFakeSerial(FakeSerialLine& line);
    ~ScopedFakeSerial();
    ScopedFakeSerial(const ScopedFakeSerial&) = delete;
    ScopedFakeSerial& operator=(const ScopedFakeSerial&) = delete;
};
