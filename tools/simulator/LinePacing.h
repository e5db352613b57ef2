#pragma once

#include <cstdint>

namespace sim {

// Times bytes as a 38400 baud line would carry them, each direction on its own wire. Switched
// off, every byte is there the moment it is read or written.
class LinePacing {
public:
    explicit LinePacing(bool enabled) : m_enabled(enabled) {}

    // When the last bit of one received byte, read at readNs, would have reached the Base.
    std::uint64_t Arrival(std::uint64_t readNs);
    // When the last bit of one sent byte, ready to go at earliestNs, would have reached the PC.
    std::uint64_t Departure(std::uint64_t earliestNs);

private:
    bool m_enabled;
    std::uint64_t m_inFreeNs = 0;
    std::uint64_t m_outFreeNs = 0;
};

}  // namespace sim
