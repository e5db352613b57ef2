#pragma once

#include "Bytes.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace sim {

enum class Direction { ToDevice, ToPc, Simulator };

// One line per event: "<microseconds> <direction> <kind> <hex bytes> # <note>", the time taken
// from CLOCK_MONOTONIC, the direction PC->DEV, DEV->PC or SIM, the kind one word.
class TrafficLog {
public:
    TrafficLog() = default;
    TrafficLog(const TrafficLog&) = delete;
    TrafficLog& operator=(const TrafficLog&) = delete;
    ~TrafficLog();

    bool Open(const std::string& path, std::string& error);
    // Events are echoed to the stream too, except the bulky ones (reads, whole frames, page
    // data), which only the file gets.
    void EchoTo(std::FILE* stream);

    void Write(std::uint64_t ns, Direction direction, std::string_view kind, const Bytes& bytes,
               std::string_view note = {});
    void Note(std::uint64_t ns, std::string_view kind, std::string_view note);

private:
    std::FILE* m_file = nullptr;
    std::FILE* m_echo = nullptr;
};

}  // namespace sim
