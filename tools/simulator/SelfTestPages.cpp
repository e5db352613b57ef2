/*
 * Builds the client's frames, sends pages and reads the replies byte by byte. A page is three
 * blocks, its offset, its data and its sum, each passed to SendFramed, which cuts it into frames;
 * one reply byte then answers all three. Accepted pages collect in m_image, which the self-test
 * later compares with the image the simulator received.
 */
#include "SelfTestClient.h"

#include "Protocol.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr int kReplyTimeoutMs = 2000;

// The client's own frame builder: start text, count, fixed bytes, n, payload, two zero fillers.
Bytes BuildFrame(const std::uint8_t* payload, std::size_t size) {
    Bytes frame = ToBytes(kFrameStart);
    char count[8];
    // The count is the payload size plus a fixed bias, in decimal with leading zeros: 42 is sent
    // as 042.
    std::snprintf(count, sizeof count, "%03u", static_cast<unsigned>(size + kFrameCountBias));
    frame.insert(frame.end(), count, count + kCountDigits);
    frame.insert(frame.end(), std::begin(kFrameFixed), std::end(kFrameFixed));
    frame.push_back(static_cast<std::uint8_t>(size));
    frame.insert(frame.end(), payload, payload + size);
    frame.insert(frame.end(), kFillerSize, 0x00);
    return frame;
}

// A pattern that differs from page to page, so swapped or repeated pages show up. Byte 0 is 3 on
// page 0 and 104 on page 1; values wrap at 256, so byte 37 of page 0 is 37 * 7 + 3 = 262, stored
// as 6.
Bytes PageData(int index) {
    Bytes data(kPageSize);
    for (std::size_t i = 0; i < kPageSize; ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + 3 + static_cast<std::size_t>(index) * 101);
    return data;
}

// Keeps the low eight bits of the total: 200 + 100 = 300 gives 44.
std::uint8_t Sum(const Bytes& data) {
    unsigned sum = 0;
    for (const std::uint8_t byte : data)
        sum += byte;
    return static_cast<std::uint8_t>(sum);
}

// The page's byte position in the image, highest byte first: 0x1234 becomes 00 00 12 34.
Bytes Offset(int index) {
    const auto offset = static_cast<std::uint32_t>(static_cast<std::size_t>(index) * kPageSize);
    return Bytes{static_cast<std::uint8_t>(offset >> 24), static_cast<std::uint8_t>(offset >> 16),
                 static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)};
}

std::string ByteText(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "'%c'", byte >= 0x20 && byte < 0x7F ? byte : '?');
    return text;
}

}  // namespace

// A wrong sum (sumError not 0) must be refused, the right one accepted.
bool SelfTestClient::SendPage(int index, std::uint8_t sumError, std::uint8_t expectedReply) {
    const Bytes data = PageData(index);
    SendFramed(Offset(index));
    SendFramed(data);
    // The addition wraps at 256, so an error of 1 turns a sum of 255 into 0, which is still wrong.
    SendFramed(Bytes{static_cast<std::uint8_t>(Sum(data) + sumError)});
    std::uint8_t reply = 0;
    const std::string page = "page " + std::to_string(index) + (sumError != 0 ? " with a wrong sum" : "");
    if (!ReadByte(kReplyTimeoutMs, reply)) return Fail("no reply to " + page);
    Say("sent " + page + ", got " + ByteText(reply));
    if (reply != expectedReply) return Fail("expected " + ByteText(expectedReply));
    // A rejected page is left out even when the rejection was expected, so page 1 enters the image
    // once although it is sent twice.
    if (reply == kAccepted) m_image.insert(m_image.end(), data.begin(), data.end());
    return true;
}

bool SelfTestClient::SendEndMarker() {
    // As long as a page's offset. No reply is awaited, so an image that never completes shows only
    // in the simulator's exit status.
    SendFramed(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    Say("sent the end marker");
    return true;
}

void SelfTestClient::SendRaw(std::string_view bytes, std::string_view name) {
    if (write(m_fd, bytes.data(), bytes.size()) < 0) Say("write failed");
    Say("sent the Base command " + std::string(name));
}

// Blocks of more than 86 bytes go out as several frames, one write each.
void SelfTestClient::SendFramed(const Bytes& payload) {
    // 200 bytes go out as 86, 86 and 28; an empty payload sends nothing.
    for (std::size_t at = 0; at < payload.size(); at += kMaxPayload) {
        const std::size_t size = std::min(kMaxPayload, payload.size() - at);
        const Bytes frame = BuildFrame(payload.data() + at, size);
        if (write(m_fd, frame.data(), frame.size()) < 0) Say("write failed");
    }
}

bool SelfTestClient::ReadByte(int timeoutMs, std::uint8_t& byte) {
    pollfd entry{m_fd, POLLIN, 0};
    // A timeout, a poll error and a hang-up without data all count as no byte; at end of file read
    // returns 0, which does too.
    if (poll(&entry, 1, timeoutMs) <= 0 || (entry.revents & POLLIN) == 0) return false;
    return read(m_fd, &byte, 1) == 1;
}

void SelfTestClient::Say(const std::string& text) const {
    std::printf("client: %s\n", text.c_str());
    std::fflush(stdout);
}

// Returns false in every case, so that a step can report and give up in one statement.
bool SelfTestClient::Fail(const std::string& text) const {
    Say("FAILED: " + text);
    return false;
}

}  // namespace sim
