#pragma once
// Plays the Base, the indicator and the boot loader on a FakeSerialLine: it unpacks the
// frames written to the line on its own and queues the replies the test scripted.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/FakeClock.h"
#include "tests/support/FakeSerialDevice.h"

struct FakeBootLoader {
    explicit FakeBootLoader(FakeSerialLine& line);

    // Script.
    int readyAfterPolls = 1;
    std::vector<std::uint8_t> beforeReady;   // queued in front of the ready byte
    std::vector<std::uint8_t> afterReady;    // queued behind it
    bool answerVersion = true;
    std::string versionReply = std::string("KX-ZQT-1.05") + '\r';
    bool sendGoAhead = true;
    std::vector<std::uint8_t> goAhead = {'!'};
    std::map<int, std::vector<std::uint8_t>> pageReplies;  // page index -> replies in order of sends
    int silentAtPage = -1;
    std::function<void(int page)> onPageSent;  // called as each page's record is complete

    // What it saw.
    int polls = 0;
    int versionRequests = 0;
    std::vector<std::vector<std::uint8_t>> payloads;  // every frame's payload, in order
    std::vector<std::uint32_t> offsets;               // every page header
    std::vector<std::vector<std::uint8_t>> pageSends;  // data of every page send
    std::vector<std::uint8_t> image;                   // accepted pages in order
    bool endMarker = false;
    int malformedFrames = 0;

private:
    void OnWrite(const std::vector<std::uint8_t>& bytes);
    void OnPayload(const std::vector<std::uint8_t>& payload);
    void OnPageRecordComplete();

    FakeSerialLine& m_line;
    std::vector<std::uint8_t> m_record;  // header, data and sum of the page being received
    int m_sendsOfPage = 0;
    std::uint32_t m_lastOffset = 0xFFFFFFFF;
    bool m_inTransfer = false;
};

// The fake clock and serial line in place for as long as the object lives, with the boot loader
// answering on the line: what a whole run needs instead of a device and real time.
struct ScriptedDevice {
    ScriptedDevice() : scopedClock(clock), scopedSerial(line), bootLoader(line) {}

    FakeClock clock;
    ScopedClock scopedClock;
    FakeSerialLine line;
    ScopedFakeSerial scopedSerial;
    FakeBootLoader bootLoader;
};
