/*
 * Plays the PC through one update and records whether each answer was the expected one. Run opens
 * the line, lets Exchange go through the steps in order, and closes the line, which the simulator
 * notices as a hang-up. The first step to fail skips the rest, but "<W" and the close still
 * follow. m_passed stays false unless the whole exchange succeeds.
 */
#include "SelfTestClient.h"

#include "Protocol.h"
#include "StopSignal.h"

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr int kMostPolls = 20;
constexpr int kPollGapMs = 50;
constexpr int kReplyTimeoutMs = 2000;

}  // namespace

SelfTestClient::~SelfTestClient() {
    // Still open here only if Run did not get to its own close, as when open succeeded but
    // tcgetattr failed.
    if (m_fd >= 0) close(m_fd);
}

void SelfTestClient::Run() {
    if (!Open()) {
        // No exchange will follow to bring the simulator's run to its end, so the stop flag does
        // it.
        RequestStop();
        return;
    }
    m_passed = Exchange();
    SendRaw("<W", "<W");
    close(m_fd);
    m_fd = -1;
    Say("closed the line");
}

bool SelfTestClient::Open() {
    m_fd = open(m_path.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (m_fd < 0 || tcgetattr(m_fd, &settings) != 0) return Fail("cannot open " + m_path);
    cfmakeraw(&settings);
    // With both at 0 a read returns at once, even with no data; the waiting is done by poll in
    // ReadByte.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    tcsetattr(m_fd, TCSANOW, &settings);
    Say("opened " + m_path);
    return true;
}

bool SelfTestClient::Exchange() {
    PrepareBase();
    // Page 1 goes out twice: first with its sum one too high, which must be rejected, then with
    // the right sum.
    return WaitForReady() && AskVersion() && SendPage(0, 0, kAccepted) && SendPage(1, 1, kRejected) &&
           SendPage(1, 0, kAccepted) && SendEndMarker();
}

void SelfTestClient::PrepareBase() {
    SendRaw("\x1b$:U9", "ESC $:U9");
    SendRaw("\x1b$:U9", "ESC $:U9");
    SendRaw("<<$:U9", "<<$:U9");
    SendRaw("<<$:U9", "<<$:U9");
    SendRaw("<\r", "< CR");
    SendRaw("<<RS<#C14", "<<RS<#C14");
}

bool SelfTestClient::WaitForReady() {
    for (int poll = 1; poll <= kMostPolls; ++poll) {
        SendFramed(Bytes{kPollByte});
        std::uint8_t byte = 0;
        // Other bytes are skipped, and each one starts a new 50 ms wait. With no answer at all,
        // the 20 polls take about one second.
        while (ReadByte(kPollGapMs, byte)) {
            if (byte != kReadyByte) continue;
            Say("got the ready byte d0 after poll " + std::to_string(poll));
            return true;
        }
    }
    return Fail("no ready byte after " + std::to_string(kMostPolls) + " polls");
}

bool SelfTestClient::AskVersion() {
    // Drops what has arrived but was not read, such as ready bytes for earlier polls, which would
    // otherwise be taken for version text.
    tcflush(m_fd, TCIFLUSH);
    SendFramed(ToBytes(kVersionRequest));
    Say("sent the version request");
    std::string text;
    if (!ReadVersionLine(text)) return Fail("no version line");
    if (text != kVersionText) return Fail("version '" + text + "'");
    std::uint8_t goAhead = 0;
    if (!ReadByte(kReplyTimeoutMs, goAhead) || goAhead != kAccepted) return Fail("no go-ahead");
    Say("got the version " + text + " and the go-ahead");
    return true;
}

bool SelfTestClient::ReadVersionLine(std::string& text) {
    std::uint8_t byte = 0;
    // The time limit applies to each byte, not to the whole line.
    while (ReadByte(kReplyTimeoutMs, byte)) {
        if (byte == kCarriageReturn) return true;
        text += static_cast<char>(byte);
    }
    return false;
}

}  // namespace sim
