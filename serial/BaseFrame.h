#pragma once
// The Base packet frame: the envelope in which the Base relays a payload to the radio module.
#include <cstdint>
#include <vector>

constexpr int kMaxFramePayload = 86;

// One frame of n payload bytes, 1 <= n <= 86: n + 22 bytes.
std::vector<std::uint8_t> BuildBaseFrame(const std::uint8_t* payload, int n);
