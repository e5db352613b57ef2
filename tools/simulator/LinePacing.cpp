/*
 * Works out when bytes would finish crossing a serial line, keeping for each direction the time
 * its wire falls free.
 */
#include "LinePacing.h"

#include "Protocol.h"

#include <algorithm>

namespace sim {

std::uint64_t LinePacing::Arrival(std::uint64_t readNs) {
    if (!m_enabled) return readNs;
    // Call once per byte, in order. With byte time T, two bytes read together at t on a free wire
    // arrive at t+T and t+2T; after a pause, counting restarts from readNs.
    m_inFreeNs = std::max(readNs, m_inFreeNs) + kByteTimeNs;
    return m_inFreeNs;
}

std::uint64_t LinePacing::Departure(std::uint64_t earliestNs) {
    if (!m_enabled) return earliestNs;
    m_outFreeNs = std::max(earliestNs, m_outFreeNs) + kByteTimeNs;
    return m_outFreeNs;
}

}  // namespace sim
