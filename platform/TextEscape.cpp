#include "platform/TextEscape.h"

#include <cstddef>

namespace platform {

namespace {

using Byte = unsigned char;

// Length of the well-formed UTF-8 sequence of two or more bytes at `at`; 0 when there is none
// (no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t SequenceLength(const std::string& text, std::size_t at) {
    const Byte lead = static_cast<Byte>(text[at]);
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    const Byte second = static_cast<Byte>(text[at + 1]);
    Byte low = 0x80;
    Byte high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        const Byte next = static_cast<Byte>(text[at + i]);
        if (next < 0x80 || next > 0xBF) return 0;
    }
    return length;
}

// U+0080..U+009F, the C1 controls, and the bidirectional embeddings, overrides and isolates
// U+202A..U+202E and U+2066..U+2069, in their UTF-8 form: controls, not characters to show.
bool IsEncodedControl(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<Byte>(text[at + i]); };
    if (byte(0) == 0xC2) return byte(1) <= 0x9F;
    if (byte(0) != 0xE2) return false;
    return (byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE) || (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9);
}

void AppendEscaped(std::string& out, Byte byte) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

}  // namespace

std::string EscapeText(const std::string& text, EscapeRules rules) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Byte byte = static_cast<Byte>(text[at]);
        if (byte == '\n' && rules.keepLineBreaks) {
            out += '\n';
            ++at;
        } else if (byte >= 0x20 && byte < 0x7F && !(byte == '\\' && rules.escapeBackslash)) {
            out += text[at++];
        } else if (std::size_t length = byte >= 0x80 && rules.utf8 ? SequenceLength(text, at) : 0;
                   length > 0 && !IsEncodedControl(text, at)) {
            out.append(text, at, length);
            at += length;
        } else {
            AppendEscaped(out, byte);
            ++at;
        }
    }
    return out;
}

}  // namespace platform
