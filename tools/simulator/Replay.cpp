#include "Replay.h"

#include "Line.h"
#include "MonotonicClock.h"
#include "StopSignal.h"
#include "TrafficLog.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {

// A divergent write is collected until this long passes without a byte.
constexpr std::uint64_t kDivergenceQuietNs = 300 * kMillisecondNs;
// A closed pseudo-terminal drops what the program has not read: the last bytes sent are given a
// poll tick and a little more before a recorded hang-up closes the line.
constexpr std::uint64_t kHangUpGraceNs = 600 * kMillisecondNs;
// Filler goes out from one block of this size, however much of it a trace counts.
constexpr std::size_t kFillerBlock = 4096;

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

Replay::Replay(const ReplayScript& script, Line& line, TrafficLog& log)
    : m_script(script), m_line(line), m_log(log) {
    // Filler for a long folded run may be more than the line takes at once: it waits, the
    // replay does not.
    fcntl(m_line.Fd(), F_SETFL, fcntl(m_line.Fd(), F_GETFL) | O_NONBLOCK);
}

int Replay::Run() {
    m_log.Note(NowNs(), "start", "replay of a trace on line " + m_line.Path());
    while (!Finished(NowNs()))
        Serve();
    EndUnfinished(NowNs());
    Report();
    return m_divergence ? 1 : 0;
}

void Replay::Serve() {
    const std::uint64_t nowNs = NowNs();
    pollfd entry{m_line.Fd(), static_cast<short>(POLLIN | (m_outgoing.empty() ? 0 : POLLOUT)), 0};
    const std::uint64_t waitNs = WakeNs(nowNs) - nowNs;
    const timespec timeout{static_cast<time_t>(waitNs / 1000000000u), static_cast<long>(waitNs % 1000000000u)};
    const bool watch = m_line.IsOpen() && m_openedNs && !m_peerGone;
    if (ppoll(&entry, watch ? 1 : 0, &timeout, nullptr) > 0) ServeLine(entry.revents, NowNs());
    const std::uint64_t afterNs = NowNs();
    if (!m_openedNs && m_line.IsOpen() && !m_line.PeerAbsent()) m_openedNs = m_lastWriteNs = afterNs;
    if (m_openedNs && !m_divergence) DoDueActions(afterNs);
    Flush();
}

std::uint64_t Replay::WakeNs(std::uint64_t nowNs) const {
    std::uint64_t wakeNs = nowNs + (m_openedNs ? kLongestWaitNs : kPeerCheckNs);
    if (const auto dueNs = NextActionNs()) wakeNs = std::min(wakeNs, *dueNs);
    return std::max(wakeNs, nowNs);
}

void Replay::ServeLine(short events, std::uint64_t nowNs) {
    if ((events & POLLIN) != 0) {
        Bytes bytes;
        const Line::ReadOutcome outcome = m_line.Read(bytes);
        if (outcome == Line::ReadOutcome::Data) Take(bytes, nowNs);
        if (outcome == Line::ReadOutcome::HungUp) m_peerGone = true;
    } else if ((events & (POLLHUP | POLLERR)) != 0) {
        m_peerGone = true;
    }
    if (m_peerGone) m_log.Note(nowNs, "hangup", "the PC closed the line");
}

void Replay::Take(const Bytes& bytes, std::uint64_t nowNs) {
    m_log.Write(nowNs, Direction::ToDevice, "read", bytes, std::to_string(bytes.size()) + " bytes");
    m_lastByteNs = nowNs;
    for (const std::uint8_t byte : bytes) Compare(byte, nowNs);
}

// Bytes are matched against the recorded writes in order; the first that differs, or comes
// after the last, starts the divergence, and what follows of that write is kept for the report.
void Replay::Compare(std::uint8_t byte, std::uint64_t nowNs) {
    if (m_divergence) {
        const std::size_t expected = m_write < m_script.writes.size() ? m_script.writes[m_write].bytes.size() : 0;
        if (m_divergence->received.size() < std::max<std::size_t>(expected, 64)) m_divergence->received.push_back(byte);
        return;
    }
    const bool beyond = m_write >= m_script.comparedWrites;
    // Past the last compared write the recording had lost the line: what comes while the
    // hang-up waits for its grace went nowhere there, and is not compared.
    if (beyond && m_script.comparedWrites < m_script.writes.size()) return;
    if (beyond || m_script.writes[m_write].bytes[m_inWrite] != byte) {
        Divergence divergence{m_write, {}, nowNs};
        if (!beyond) divergence.received.assign(m_script.writes[m_write].bytes.begin(),
                                                m_script.writes[m_write].bytes.begin() + long(m_inWrite));
        divergence.received.push_back(byte);
        m_divergence = divergence;
        return;
    }
    if (++m_inWrite < m_script.writes[m_write].bytes.size()) return;
    ++m_write;
    m_inWrite = 0;
    m_lastWriteNs = nowNs;
}

std::optional<std::uint64_t> Replay::NextActionNs() const {
    if (!m_openedNs || m_action >= m_script.actions.size()) return std::nullopt;
    const ReplayAction& action = m_script.actions[m_action];
    if (action.afterWrites > m_write) return std::nullopt;
    std::uint64_t dueNs = std::max(SaturatingAdd(m_lastWriteNs, action.delayNs), m_lastSendNs);
    if (action.kind == ReplayAction::Kind::HangUp && m_lastSendNs != 0)
        dueNs = std::max(dueNs, SaturatingAdd(m_lastSendNs, kHangUpGraceNs));
    return dueNs;
}

void Replay::DoDueActions(std::uint64_t nowNs) {
    for (auto dueNs = NextActionNs(); dueNs && *dueNs <= nowNs && !m_hungUp; dueNs = NextActionNs()) {
        const ReplayAction& action = m_script.actions[m_action++];
        if (action.kind == ReplayAction::Kind::HangUp) {
            Flush();
            m_line.Close();
            m_hungUp = true;
            m_log.Note(nowNs, "hangup", "the line is closed where the recording lost it");
            return;
        }
        m_outgoing.push_back({action.bytes, 0, action.filler});
        const std::string filler = std::to_string(action.filler) + " bytes of filler after them";
        m_log.Write(nowNs, Direction::ToPc, "replay", action.bytes, action.filler != 0 ? filler : std::string());
        m_lastSendNs = nowNs;
    }
}

// As much as the line takes now; the rest waits for the next round.
void Replay::Flush() {
    static const std::array<std::uint8_t, kFillerBlock> kFiller = [] {
        std::array<std::uint8_t, kFillerBlock> block{};
        block.fill(kFillerByte);
        return block;
    }();
    while (!m_outgoing.empty() && m_line.IsOpen()) {
        Outgoing& next = m_outgoing.front();
        const bool ownBytes = next.sent < next.bytes.size();
        const std::size_t size = ownBytes ? next.bytes.size() - next.sent
                                          : std::size_t(std::min<std::uint64_t>(next.filler, kFillerBlock));
        if (size == 0) {
            m_outgoing.pop_front();
            continue;
        }
        const ssize_t count = write(m_line.Fd(), ownBytes ? next.bytes.data() + next.sent : kFiller.data(), size);
        if (count <= 0) return;
        if (ownBytes) next.sent += std::size_t(count);
        else next.filler -= std::uint64_t(count);
    }
}

bool Replay::Finished(std::uint64_t nowNs) const {
    if (StopRequested() || m_hungUp || m_peerGone) return true;
    if (m_divergence) return nowNs >= m_lastByteNs + kDivergenceQuietNs;
    const bool allDone = m_write >= m_script.comparedWrites && m_action >= m_script.actions.size();
    return allDone && m_outgoing.empty() && m_openedNs && nowNs >= std::max(m_lastWriteNs, m_lastSendNs) + kLingerNs;
}

}  // namespace sim
