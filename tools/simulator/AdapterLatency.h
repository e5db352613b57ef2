#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// A USB serial adapter between the line and the PC, as an FTDI chip behaves: bytes that reach
// it wait for the next tick of its latency timer, or go at once when 62 of them wait. A period
// of 0 ms is no adapter: every byte goes on as it arrives.
class AdapterLatency {
public:
    explicit AdapterLatency(std::uint32_t periodMs) : m_periodNs(std::uint64_t{periodMs} * 1000000u) {}

    // When the PC gets each byte, from when each reached the adapter (in order).
    std::vector<std::uint64_t> Release(const std::vector<std::uint64_t>& arrivalsNs);

private:
    static constexpr int kBufferBytes = 62;
    std::uint64_t m_periodNs;
    std::uint64_t m_tickNs = 0;  // the tick that releases the bytes waiting now
    int m_waiting = 0;
};

}  // namespace sim
