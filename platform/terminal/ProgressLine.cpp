/*
 * Counts columns as the bytes that begin a UTF-8 character, and uses that count to fit, cut and
 * measure the progress line.
 */
#include "platform/terminal/ProgressLine.h"

#include <sys/ioctl.h>

#include <cstddef>

namespace platform {

namespace {

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

std::string CutToColumns(const std::string& text, std::size_t columns) {
    std::size_t seen = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The count is compared before it grows, so the cut falls just before the first character
        // too many: "aéb" at 2 columns returns "aé", three bytes.
        if (StartsCharacter(text[at]) && seen++ == columns) return text.substr(0, at);
    }
    return text;
}

std::size_t TextColumns(const std::string& text) {
    std::size_t columns = 0;
    for (char byte : text) columns += StartsCharacter(byte) ? 1 : 0;
    return columns;
}

int RewrappedRowsAbove(std::size_t columns, int width) {
    if (width <= 0 || columns == 0) return 0;
    // An exactly full row adds none: at width 80, 80 columns give 0 and 81 give 1.
    return static_cast<int>((columns - 1) / static_cast<std::size_t>(width));
}

int TerminalColumns(int fd) {
    winsize size{};
    return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

std::string FitProgressLine(const std::string& whole, const std::string& brief, int width) {
    if (width <= 0) return whole;
    const auto usable = static_cast<std::size_t>(width - 1);
    if (TextColumns(whole) <= usable) return whole;
    const std::string& shorter = brief.empty() ? whole : brief;
    return CutToColumns(shorter, usable);
}

}  // namespace platform
