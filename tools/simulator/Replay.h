#pragma once

#include "Bytes.h"
#include "ReplayScript.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace sim {

class Line;
class TrafficLog;

// Plays the device side of a recorded run against the program on the line: the recorded reads,
// folded runs and purges after the write they follow, a recorded hang-up where it happened; and
// compares what the program writes with the recorded writes, byte for byte.
class Replay {
public:
    Replay(const ReplayScript& script, Line& line, TrafficLog& log);

    // Runs until the run is over; 0 for the same writes, 1 for a divergence.
    int Run();

private:
    // Bytes on their way to the program: the recorded ones, then the filler as a count.
    struct Outgoing {
        Bytes bytes;
        std::size_t sent = 0;
        std::uint64_t filler = 0;
    };

    struct Divergence {
        std::size_t write = 0;
        Bytes received;
        std::uint64_t atNs = 0;
    };

    void Serve();
    std::uint64_t WakeNs(std::uint64_t nowNs) const;
    void ServeLine(short events, std::uint64_t nowNs);
    void Take(const Bytes& bytes, std::uint64_t nowNs);
    void Compare(std::uint8_t byte, std::uint64_t nowNs);
    std::optional<std::uint64_t> NextActionNs() const;
    void DoDueActions(std::uint64_t nowNs);
    void Flush();
    bool Finished(std::uint64_t nowNs) const;
    void EndUnfinished(std::uint64_t nowNs);
    void Report() const;
    std::string SinceStart(std::uint64_t ns) const;

    const ReplayScript& m_script;
    Line& m_line;
    TrafficLog& m_log;
    std::size_t m_write = 0;     // the write being received
    std::size_t m_inWrite = 0;   // its bytes received so far
    std::size_t m_action = 0;
    std::uint64_t m_lastWriteNs = 0;
    std::uint64_t m_lastSendNs = 0;
    std::uint64_t m_lastByteNs = 0;
    std::optional<std::uint64_t> m_openedNs;  // when the program opened the line
    bool m_peerGone = false;
    bool m_hungUp = false;
    std::deque<Outgoing> m_outgoing;
    std::optional<Divergence> m_divergence;
};

}  // namespace sim
