/*
 * Gives each byte of a device reply the time it may leave and writes the bytes once their times
 * have come. Schedule fixes those times up front, through the pacing and then the adapter;
 * WriteDue works on the front reply alone and logs it whole after its last byte. NextDueNs gives
 * the caller the next moment at which there is something to write.
 */
#include "ReplyQueue.h"

#include "Line.h"
#include "LinePacing.h"
#include "MonotonicClock.h"
#include "TrafficLog.h"

#include <algorithm>

namespace sim {

void ReplyQueue::Schedule(std::string kind, const Bytes& bytes, std::uint64_t earliestNs, std::string note) {
    if (bytes.empty()) return;
    Reply reply{std::move(kind), std::move(note), bytes, {}, 0, false};
    std::vector<std::uint64_t> arrivalsNs;
    for (std::size_t i = 0; i < bytes.size(); ++i) arrivalsNs.push_back(m_pacing.Departure(earliestNs));
    for (const std::uint64_t dueNs : m_adapter.Release(arrivalsNs)) {
        // Due times never go back, even from one reply to the next: a byte released at 90 after
        // one due at 100 also gets 100. WriteDueBytes relies on this when it stops at the first
        // byte not yet due.
        m_lastDueNs = std::max(dueNs, m_lastDueNs);
        reply.dueNs.push_back(m_lastDueNs);
    }
    m_replies.push_back(std::move(reply));
}

void ReplyQueue::WriteDue(std::uint64_t nowNs, Line& line, TrafficLog& log) {
    while (!m_replies.empty()) {
        Reply& reply = m_replies.front();
        WriteDueBytes(reply, nowNs, line);
        if (reply.sent < reply.bytes.size()) return;
        std::string note = reply.note;
        if (reply.failed) note += note.empty() ? "write failed" : "; write failed";
        log.Write(NowNs(), Direction::ToPc, reply.kind, reply.bytes, note);
        m_replies.pop_front();
    }
}

// Writes the reply's bytes that are due, in one go.
void ReplyQueue::WriteDueBytes(Reply& reply, std::uint64_t nowNs, Line& line) {
    std::size_t end = reply.sent;
    while (end < reply.bytes.size() && reply.dueNs[end] <= nowNs)
        ++end;
    if (end == reply.sent) return;
    // Bytes count as sent even when the line is closed or the write fails, so the queue drains
    // instead of retrying; the failure ends up in the log note.
    const bool written = line.IsOpen() && line.Write(reply.bytes.data() + reply.sent, end - reply.sent);
    reply.failed = reply.failed || !written;
    reply.sent = end;
}

std::optional<std::uint64_t> ReplyQueue::NextDueNs() const {
    if (m_replies.empty()) return std::nullopt;
    const Reply& reply = m_replies.front();
    return reply.dueNs[reply.sent];
}

}  // namespace sim
