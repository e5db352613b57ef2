/*
 * Settles how a replay ended and prints the verdict to standard output. EndUnfinished has to run
 * before Report, as Run does it, because it turns missing writes into a divergence; Report only
 * reads the result.
 */
#include "Line.h"
#include "Replay.h"
#include "TraceFile.h"

#include <cstdio>

namespace sim {

namespace {

std::string HexOrNothing(const Bytes& bytes) {
    return bytes.empty() ? "(nothing)" : ToHex(bytes);
}

std::string Seconds(std::uint64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", double(ns) / 1e9);
    return text;
}

}  // namespace

// A run that ended before every recorded write came diverges at the first missing one.
void Replay::EndUnfinished(std::uint64_t nowNs) {
    if (m_divergence || m_write >= m_script.comparedWrites) return;
    const Bytes& expected = m_script.writes[m_write].bytes;
    // The bytes received so far all matched, or a divergence would exist already, so they can be
    // copied from the recording: 3 of 5 received gives its first 3.
    m_divergence = Divergence{m_write, Bytes(expected.begin(), expected.begin() + long(m_inWrite)), nowNs};
}

std::string Replay::SinceStart(std::uint64_t ns) const {
    // Gives zero when the line was never opened or the time is not later, since the unsigned
    // difference would wrap.
    return Seconds(m_openedNs && ns > *m_openedNs ? ns - *m_openedNs : 0);
}

void Replay::Report() const {
    const std::size_t total = m_script.writes.size();
    if (!m_divergence) {
        std::printf("replayed: the same writes, outcome %s\n", Escaped(m_script.outcome).c_str());
    } else {
        const Divergence& d = *m_divergence;
        // A divergence after the last recorded write has an index equal to total, which must not
        // be used to look up a write.
        const bool inTrace = d.write < total;
        const std::string which = inTrace ? "write " + std::to_string(d.write + 1) + " of " + std::to_string(total) +
                                                ", " + m_script.writes[d.write].name
                                          : "a write after the last of the " + std::to_string(total) + " recorded";
        std::printf("replayed: the writes differ at %s, %s after the start", which.c_str(), SinceStart(d.atNs).c_str());
        if (inTrace) std::printf(" (%s in the recording)", Seconds(m_script.writes[d.write].us * 1000).c_str());
        std::printf("\n  expected: %s\n  received: %s\n",
                    HexOrNothing(inTrace ? m_script.writes[d.write].bytes : Bytes{}).c_str(),
                    HexOrNothing(d.received).c_str());
    }
    const std::size_t uncompared = total - m_script.comparedWrites;
    // After a divergence this is left out, as the line was not closed by the recorded hang-up.
    if (uncompared > 0 && !m_divergence)
        std::printf("the line was closed where the recording lost it: %zu later write%s went nowhere and %s not "
                    "compared\n",
                    uncompared, uncompared == 1 ? "" : "s", uncompared == 1 ? "was" : "were");
    std::printf("line settings were not compared: a pseudo-terminal does not carry them\n");
    std::fflush(stdout);
}

}  // namespace sim
