#pragma once

#include "AdapterLatency.h"
#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class Line;
class LinePacing;
class TrafficLog;

// What the device sends back, each byte with the time it may be written. Replies leave in the
// order they were made; with line pacing a byte is written when it would have reached the PC,
// and with an adapter when the adapter would have handed it on.
class ReplyQueue {
public:
    explicit ReplyQueue(LinePacing& pacing, std::uint32_t adapterLatencyMs = 0)
        : m_pacing(pacing), m_adapter(adapterLatencyMs) {}

    void Schedule(std::string kind, const Bytes& bytes, std::uint64_t earliestNs, std::string note = {});
    void WriteDue(std::uint64_t nowNs, Line& line, TrafficLog& log);
    std::optional<std::uint64_t> NextDueNs() const;
    void Clear() { m_replies.clear(); }

private:
    struct Reply {
        std::string kind;
        std::string note;
        Bytes bytes;
        std::vector<std::uint64_t> dueNs;
        std::size_t sent = 0;
        bool failed = false;
    };

    void WriteDueBytes(Reply& reply, std::uint64_t nowNs, Line& line);

    LinePacing& m_pacing;
    AdapterLatency m_adapter;
    std::deque<Reply> m_replies;
    std::uint64_t m_lastDueNs = 0;
};

}  // namespace sim
