#pragma once
// The Base packet frame: the envelope in which the Base relays a payload to the radio module.
#include <cstdint>
#include <vector>

constexpr int kMaxFramePayload = 86;
// The bytes a frame adds around its payload.
constexpr int kFrameEnvelope = 22;

// One frame of n payload bytes, 1 <= n <= 86: n + 22 bytes.
std::vector<std::uint8_t> BuildBaseFrame(const std::uint8_t* payload, int n);

// The bytes on the line for a block of count bytes, cut into frames of at most 86.
constexpr int FramedByteCount(int count) {
    return count + (count + kMaxFramePayload - 1) / kMaxFramePayload * kFrameEnvelope;
}
