#include "AdapterLatency.h"

#include <cstddef>

namespace sim {

// The timer runs on from the simulator's clock; a byte arriving on a tick waits for the next.
std::vector<std::uint64_t> AdapterLatency::Release(const std::vector<std::uint64_t>& arrivalsNs) {
    if (m_periodNs == 0) return arrivalsNs;
    std::vector<std::uint64_t> released(arrivalsNs.size());
    std::size_t first = 0;  // the first of the bytes waiting in this call
    for (std::size_t i = 0; i < arrivalsNs.size(); ++i) {
        if (m_waiting > 0 && arrivalsNs[i] >= m_tickNs) m_waiting = 0;
        if (m_waiting == 0) {
            m_tickNs = (arrivalsNs[i] / m_periodNs + 1) * m_periodNs;
            first = i;
        }
        released[i] = m_tickNs;
        if (++m_waiting < kBufferBytes) continue;
        for (std::size_t j = first; j <= i; ++j) released[j] = arrivalsNs[i];
        m_waiting = 0;
    }
    return released;
}

}  // namespace sim
