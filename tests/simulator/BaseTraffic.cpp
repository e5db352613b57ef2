/*
 * Builds test traffic as plain byte vectors. Payloads are wrapped by Frame, blocks longer than one
 * frame are cut up by Framed, and a page is joined from such blocks. No state is kept, so equal
 * arguments give equal bytes.
 */
#include "BaseTraffic.h"

#include <algorithm>

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string ToText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes Frame(const Bytes& payload) {
    const std::size_t n = payload.size();
    Bytes frame = ToBytes("<$:P");
    // The count covers what follows its three digits: 12 fixed bytes, the length byte, n payload
    // bytes and two zeros. A poll (n = 1) gives "016" and 23 bytes in all; 86 gives "101".
    const std::size_t count = n + 15;
    frame.push_back(static_cast<std::uint8_t>('0' + count / 100));
    frame.push_back(static_cast<std::uint8_t>('0' + count / 10 % 10));
    frame.push_back(static_cast<std::uint8_t>('0' + count % 10));
    const Bytes fixed = {0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF, 0xFF, 0x00, 0x00, 0x22, 0x00, 0x46};
    frame.insert(frame.end(), fixed.begin(), fixed.end());
    frame.push_back(static_cast<std::uint8_t>(n));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0x00);
    frame.push_back(0x00);
    return frame;
}

Bytes Framed(const Bytes& block) {
    Bytes frames;
    // 256 bytes become frames of 86, 86 and 84; an empty block gives no frame.
    for (std::size_t at = 0; at < block.size(); at += 86) {
        const std::size_t size = std::min<std::size_t>(86, block.size() - at);
        const Bytes frame =
            Frame(Bytes(block.begin() + static_cast<long>(at), block.begin() + static_cast<long>(at + size)));
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    return frames;
}

Bytes PollFrame() {
    return Frame({0xC0});
}

Bytes VersionRequest() {
    return Frame(ToBytes("&*-KX-ZQT-TQ91-1.05"));
}

Bytes BaseCommands() {
    return ToBytes("\x1b$:U9\x1b$:U9<<$:U9<<$:U9<\r<<RS<#C14");
}

// Values wrap at 256: page 0 starts 5, 18 and page 1 starts 34, 47.
Bytes PageData(int index) {
    Bytes data(256);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 13 + static_cast<std::size_t>(index) * 29 + 5);
    return data;
}

Bytes PageRecord(std::uint32_t offset, const Bytes& data, int sumError) {
    unsigned sum = 0;
    for (const std::uint8_t byte : data)
        sum += byte;
    // The offset goes out high byte first, so page 1 (256) is 00 00 01 00.
    const Bytes header = {static_cast<std::uint8_t>(offset >> 24), static_cast<std::uint8_t>(offset >> 16),
                          static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)};
    // The cast keeps the low eight bits, so a sumError that is a multiple of 256 changes nothing.
    return Join(
        {Framed(header), Framed(data), Framed({static_cast<std::uint8_t>(sum + static_cast<unsigned>(sumError))})});
}

Bytes PageRecord(int index) {
    return PageRecord(static_cast<std::uint32_t>(index) * 256u, PageData(index));
}

Bytes EndMarker() {
    return Frame({0xFF, 0xFF, 0xFF, 0xFF});
}
