#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace sim {

class Line;
class TrafficLog;

// Random bytes at the full speed of a 38400 baud line, as a bad cable or a noisy radio would
// deliver them. Never the ready byte: the indicator alone says when it is ready.
class Noise {
public:
    // Sends what is due while active; logs where a stretch of noise began and ended.
    void Serve(bool active, std::uint64_t nowNs, Line& line, TrafficLog& log, const std::string& phase);
    // When bytes are next due; none while quiet.
    std::optional<std::uint64_t> NextDueNs() const;

private:
    void Stop(std::uint64_t nowNs, TrafficLog& log, const std::string& phase);

    std::minstd_rand m_random{20240611u};
    std::optional<std::uint64_t> m_sinceNs;
    std::uint64_t m_sent = 0;  // written or dropped
    std::uint64_t m_written = 0;
};

}  // namespace sim
