#include "ReplayScript.h"

#include "TraceFile.h"

#include <algorithm>
#include <limits>

namespace sim {

namespace {

// A read's time is when the program read the bytes: on a poll tick they may have arrived up to
// one tick (500 ms) before. Sending them that much earlier lets the program find them at the same
// read; sending them later than shortly before it read them could miss a time limit.
constexpr std::uint64_t kPollTickUs = 500000;
constexpr std::uint64_t kBeforeTheReadUs = 100000;

constexpr std::uint64_t kMostNs = std::numeric_limits<std::uint64_t>::max();

// A double that is not below 2^64 (or not a number) does not fit: casting it is undefined.
std::uint64_t SaturatedCast(double value) {
    if (!(value >= 0)) return 0;
    return value < 18446744073709551616.0 ? static_cast<std::uint64_t>(value) : kMostNs;
}

class ScriptBuilder {
public:
    ScriptBuilder(const Trace& trace, double speed)
        : m_speed(speed), m_startUs(trace.startUs), m_lastWriteUs(trace.startUs) {}

    // After a recorded hang-up the program's writes go nowhere: they are kept for the report's
    // count, and the device does nothing more.
    void Take(const TraceEvent& event) {
        switch (event.kind) {
            case TraceKind::Write:
                m_script.writes.push_back({event.bytes, event.us - m_startUs, NameWrite(event.bytes, m_page)});
                m_lastWriteUs = event.us;
                m_lastWriteFailed = false;
                break;
            case TraceKind::WriteFailed: m_lastWriteFailed = !m_script.writes.empty(); break;
            case TraceKind::Read: Send(event.bytes, event.count, event.us); break;
            case TraceKind::Purge: Send({}, event.count, m_lastWriteUs); break;
            case TraceKind::Lost: {
                if (m_lost) break;
                // Found by a write that failed: the line was gone before that write, which
                // went nowhere, so it closes right after the write before it.
                const std::size_t reached = m_script.writes.size() - (m_lastWriteFailed ? 1 : 0);
                const std::uint64_t delayNs = m_lastWriteFailed ? 0 : Delay(event.us);
                m_script.actions.push_back({ReplayAction::Kind::HangUp, {}, 0, reached, delayNs});
                m_script.comparedWrites = reached;
                m_lost = true;
                break;
            }
            case TraceKind::Outcome: m_script.outcome = event.outcome; break;
        }
    }

    ReplayScript Finish() {
        if (!m_lost) m_script.comparedWrites = m_script.writes.size();
        return std::move(m_script);
    }

private:
    std::uint64_t Delay(std::uint64_t us) const { return ReplayDelayNs(us - m_lastWriteUs, m_speed); }

    void Send(Bytes bytes, std::uint64_t filler, std::uint64_t us) {
        if ((bytes.empty() && filler == 0) || m_lost) return;
        m_script.actions.push_back(
            {ReplayAction::Kind::Send, std::move(bytes), filler, m_script.writes.size(), Delay(us)});
    }

    ReplayScript m_script;
    double m_speed;
    std::uint64_t m_startUs;
    std::uint64_t m_lastWriteUs;
    int m_page = -1;
    bool m_lost = false;
    bool m_lastWriteFailed = false;
};

}  // namespace

std::uint64_t ReplayDelayNs(std::uint64_t gapUs, double speed) {
    const std::uint64_t early = gapUs > kPollTickUs ? gapUs - kPollTickUs : 0;
    const std::uint64_t latest = gapUs > kBeforeTheReadUs ? gapUs - kBeforeTheReadUs : 0;
    const std::uint64_t us = std::min(SaturatedCast(double(early) / speed), latest);
    return us > kMostNs / 1000 ? kMostNs : us * 1000;
}

ReplayScript MakeReplayScript(const Trace& trace, double speed) {
    ScriptBuilder builder(trace, speed);
    for (const TraceEvent& event : trace.events) builder.Take(event);
    return builder.Finish();
}

}  // namespace sim
