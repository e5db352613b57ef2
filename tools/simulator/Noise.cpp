/*
 * Sends random bytes at a rate taken from elapsed time, not from the number of calls: Serve works
 * out how many bytes the current stretch should have produced by now and sends the difference to
 * m_sent. The first active call starts a stretch; an inactive call or a closed line ends it
 * through Stop, which logs the bytes really written.
 */
#include "Noise.h"

#include "Line.h"
#include "Protocol.h"
#include "TrafficLog.h"

#include <algorithm>
#include <poll.h>

namespace sim {

namespace {

constexpr std::uint64_t kBytesPerSecond = 3840;  // 10 bits a byte at 38400 baud
constexpr std::uint64_t kChunkNs = 10000000;     // about 38 bytes at a time
constexpr std::uint64_t kMostAtOnce = 512;

// A PC that does not read fills the line; what cannot go now is dropped, never waited for.
bool Writable(const Line& line) {
    pollfd entry{line.Fd(), POLLOUT, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLOUT) != 0;
}

}  // namespace

void Noise::Serve(bool active, std::uint64_t nowNs, Line& line, TrafficLog& log, const std::string& phase) {
    if (!active || !line.IsOpen()) return Stop(nowNs, log, phase);
    if (!m_sinceNs) {
        m_sinceNs = nowNs;
        m_sent = 0;
        m_written = 0;
        log.Note(nowNs, "noise", "random bytes " + phase + " begin");
    }
    const std::uint64_t due = (nowNs - *m_sinceNs) * kBytesPerSecond / 1000000000u;
    if (due <= m_sent) return;
    if (!Writable(line)) {
        m_sent = due;
        return;
    }
    Bytes bytes(static_cast<std::size_t>(std::min(due - m_sent, kMostAtOnce)));
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(m_random() % 255u);
        // The draw gives 0 to 254; shifting the upper part by one skips the ready byte: 0xCF
        // stays, 0xD0 becomes 0xD1, 254 becomes 255.
        if (byte >= kReadyByte) ++byte;
    }
    if (line.Write(bytes.data(), bytes.size())) m_written += bytes.size();
    // Bytes over the limit count as dealt with: a call one second late has 3840 due, writes 512
    // and drops 3328.
    m_sent = due;
}

void Noise::Stop(std::uint64_t nowNs, TrafficLog& log, const std::string& phase) {
    if (!m_sinceNs) return;
    log.Note(nowNs, "noise", std::to_string(m_written) + " random bytes " + phase + " sent");
    m_sinceNs.reset();
}

std::optional<std::uint64_t> Noise::NextDueNs() const {
    if (!m_sinceNs) return std::nullopt;
    return *m_sinceNs + (m_sent + 1) * 1000000000u / kBytesPerSecond + kChunkNs;
}

}  // namespace sim
