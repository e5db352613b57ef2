/*
 * Turns the simulator's text log into events, answers questions about their kind and order, and
 * builds the byte stream to compare them with. Each log line becomes one event, and the index
 * functions return positions in that list, so their results can be compared to see what came
 * first. The expected stream is built from the padded firmware, whose whole pages are cut out one
 * by one.
 */
#include "tests/e2e/SimulatorTraffic.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Accepts exactly two hex digits and leaves the byte untouched otherwise. This check also means
// that the conversion below cannot throw.
bool ParseHexByte(const std::string& token, std::uint8_t& byte) {
    if (token.size() != 2 || !std::isxdigit(static_cast<unsigned char>(token[0])) ||
        !std::isxdigit(static_cast<unsigned char>(token[1])))
        return false;
    byte = static_cast<std::uint8_t>(std::stoi(token, nullptr, 16));
    return true;
}

// A line "120 PC->DEV read 3c 57 # end" gives time 120, two bytes and the note "end". The bytes
// stop at the first token that is not a hex pair.
TrafficEvent ParseEvent(const std::string& text) {
    TrafficEvent event;
    std::istringstream in(text);
    in >> event.microseconds >> event.direction >> event.kind;
    std::string token;
    std::uint8_t byte = 0;
    while (in >> token && token != "#" && ParseHexByte(token, byte)) event.bytes.push_back(byte);
    if (token == "#") std::getline(in >> std::ws, event.note);
    return event;
}

bool IsBulky(const TrafficEvent& event) { return event.kind == "read" || event.kind == "frame"; }

// The index must lie inside an image of whole pages, as PaddedImage makes it; there is no bounds
// check.
Bytes PageOf(const Bytes& image, int index) {
    const auto begin = image.begin() + static_cast<long>(index) * 256;
    return Bytes(begin, begin + 256);
}

}  // namespace

std::vector<TrafficEvent> ReadTrafficLog(const std::string& path) {
    std::ifstream in(path);
    std::vector<TrafficEvent> log;
    for (std::string line; std::getline(in, line);) log.push_back(ParseEvent(line));
    return log;
}

// Takes the "read" lines alone, so bytes that other kinds of event list are not added.
Bytes BytesFromPc(const std::vector<TrafficEvent>& log) {
    Bytes bytes;
    for (const TrafficEvent& event : log)
        if (event.direction == "PC->DEV" && event.kind == "read")
            bytes.insert(bytes.end(), event.bytes.begin(), event.bytes.end());
    return bytes;
}

std::vector<std::string> EventKinds(const std::vector<TrafficEvent>& log) {
    std::vector<std::string> kinds;
    for (const TrafficEvent& event : log)
        if (!IsBulky(event)) kinds.push_back(event.kind);
    return kinds;
}

int CountKind(const std::vector<TrafficEvent>& log, const std::string& kind) {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&kind](const TrafficEvent& event) { return event.kind == kind; }));
}

int FirstOfKind(const std::vector<TrafficEvent>& log, const std::string& kind) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].kind == kind) return static_cast<int>(i);
    return -1;
}

int LastFromPc(const std::vector<TrafficEvent>& log) {
    // The index is tested before it is lowered, so the unsigned count ends at 0 without wrapping
    // and an empty log is never entered.
    for (std::size_t i = log.size(); i-- > 0;)
        if (log[i].direction == "PC->DEV" && !IsBulky(log[i])) return static_cast<int>(i);
    return -1;
}

Bytes PaddedImage(const Bytes& firmware) {
    Bytes image = firmware;
    // Rounds up to whole pages: 600 bytes become 3 pages or 768 bytes, while 512 stay 512 and an
    // empty image stays empty.
    image.resize((firmware.size() + 255) / 256 * 256, 0xFF);
    return image;
}

// The order of the joins is the order on the line. A page listed twice is added twice, which is
// how a resend is expressed; a page index must exist in the padded image.
Bytes ExpectedTraffic(const Bytes& firmware, int polls, const std::vector<int>& pageSends, bool endMarker) {
    const Bytes image = PaddedImage(firmware);
    Bytes traffic = BaseCommands();
    for (int poll = 0; poll < polls; ++poll) traffic = Join({traffic, PollFrame()});
    traffic = Join({traffic, VersionRequest()});
    for (int page : pageSends)
        traffic = Join({traffic, PageRecord(static_cast<std::uint32_t>(page) * 256u, PageOf(image, page))});
    if (endMarker) traffic = Join({traffic, EndMarker()});
    return Join({traffic, ToBytes("<W")});
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    // Room for two digits, the space and the closing zero.
    char digits[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x ", byte);
        text += digits;
    }
    return text;
}
