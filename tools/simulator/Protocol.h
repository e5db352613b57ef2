#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the PC, the Base and the indicator's boot loader exchange. Defined here on their own, on
// purpose, apart from the program's (update/Protocol.h): a device that shared the program's
// constants would let a wrong constant pass every test.
namespace sim {

inline constexpr std::uint8_t kPollByte = 0xC0;
inline constexpr std::uint8_t kReadyByte = 0xD0;
inline constexpr std::string_view kVersionRequest = "&*-KX-ZQT-TQ91-1.05";
inline constexpr std::string_view kVersionText = "KX-ZQT-1.05";
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kAccepted = '!';
inline constexpr std::uint8_t kRejected = '@';
inline constexpr std::size_t kPageSize = 256;
inline constexpr std::size_t kHeaderSize = 4;
inline constexpr std::size_t kRecordSize = kHeaderSize + kPageSize + 1;

// Base packet frame: "<$:P", three digits counting the bytes after them (n + 15), twelve fixed
// bytes, n, the n payload bytes and two filler bytes.
inline constexpr std::string_view kFrameStart = "<$:P";
inline constexpr std::uint8_t kFrameFixed[12] = {0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF,
                                                 0xFF, 0x00, 0x00, 0x22, 0x00, 0x46};
inline constexpr std::size_t kCountDigits = 3;
inline constexpr std::size_t kFrameHeadSize = 7;  // start text and count
inline constexpr std::size_t kFrameCountBias = 15;
inline constexpr std::size_t kPayloadOffset = 20;
inline constexpr std::size_t kFillerSize = 2;
inline constexpr std::size_t kMaxPayload = 86;

// One byte on a 38400 baud line: a start bit, eight data bits and a stop bit.
inline constexpr std::uint64_t kByteTimeNs = 260417;

}  // namespace sim
