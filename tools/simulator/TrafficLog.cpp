/*
 * Formats each event as one line and hands it to the log file and, unless it is bulky, to the echo
 * stream. Note is Write without bytes and with the simulator as direction. Either stream may be
 * null and is then skipped.
 */
#include "TrafficLog.h"

#include <cerrno>
#include <cstring>

namespace sim {

namespace {

const char* DirectionText(Direction direction) {
    switch (direction) {
        case Direction::ToDevice:
            return "PC->DEV";
        case Direction::ToPc:
            return "DEV->PC";
        case Direction::Simulator:
            return "SIM";
    }
    return "SIM";
}

void PutLine(std::FILE* stream, const std::string& line) {
    if (stream == nullptr) return;
    // Flushed line by line, so that lines already written outlast a sudden end of the process.
    std::fputs(line.c_str(), stream);
    std::fflush(stream);
}

bool IsBulky(std::string_view kind) {
    // The page data kinds are matched by their beginning, whatever follows it.
    return kind == "read" || kind == "frame" || kind.starts_with("page-data");
}

}  // namespace

TrafficLog::~TrafficLog() {
    // The echo stream is not closed here; it stays with whoever passed it to EchoTo.
    if (m_file != nullptr) std::fclose(m_file);
}

bool TrafficLog::Open(const std::string& path, std::string& error) {
    m_file = std::fopen(path.c_str(), "w");
    if (m_file == nullptr) {
        error = "cannot write the log " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void TrafficLog::EchoTo(std::FILE* stream) {
    m_echo = stream;
}

void TrafficLog::Write(std::uint64_t ns, Direction direction, std::string_view kind, const Bytes& bytes,
                       std::string_view note) {
    // Whole microseconds, rounded down: 1999 ns is logged as 1.
    std::string line = std::to_string(ns / 1000) + ' ' + DirectionText(direction) + ' ';
    line += kind;
    if (!bytes.empty()) line += ' ' + ToHex(bytes);
    if (!note.empty()) {
        line += " # ";
        line += note;
    }
    line += '\n';
    PutLine(m_file, line);
    if (!IsBulky(kind)) PutLine(m_echo, line);
}

void TrafficLog::Note(std::uint64_t ns, std::string_view kind, std::string_view note) {
    Write(ns, Direction::Simulator, kind, Bytes(), note);
}

}  // namespace sim
