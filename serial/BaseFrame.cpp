#include "serial/BaseFrame.h"

#include <cstdio>

namespace {

// The fixed bytes between the count field and the payload length.
constexpr std::uint8_t kFrameHeader[12] = {0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF, 0xFF, 0x00, 0x00, 0x22, 0x00, 0x46};

// "<$:P" and the count of the bytes that follow the count field, with blanks made zeros.
void AppendLead(std::vector<std::uint8_t>& frame, int n) {
    char lead[16];
    std::snprintf(lead, sizeof lead, "<$:P%3d", n + 15);
    for (char* at = lead; *at != '\0'; ++at) frame.push_back(static_cast<std::uint8_t>(*at == ' ' ? '0' : *at));
}

}  // namespace

std::vector<std::uint8_t> BuildBaseFrame(const std::uint8_t* payload, int n) {
    std::vector<std::uint8_t> frame;
    frame.reserve(static_cast<std::size_t>(n) + kFrameEnvelope);
    AppendLead(frame, n);
    frame.insert(frame.end(), std::begin(kFrameHeader), std::end(kFrameHeader));
    frame.push_back(static_cast<std::uint8_t>(n));
    frame.insert(frame.end(), payload, payload + n);
    // Two filler bytes complete the counted length; the receiver gives them no meaning.
    frame.push_back(0);
    frame.push_back(0);
    return frame;
}
