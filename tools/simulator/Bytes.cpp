/*
 * Turns bytes into readable hex, and text typed with escapes into bytes. DecodeEscapes walks the
 * text once and passes each backslash to DecodeOneEscape, which hands "\x" on to DecodeHexEscape
 * and looks the other letters up in SimpleEscape. These helpers share one index by reference:
 * whichever consumes characters moves it on, so the next step starts at the first unread
 * character. DecodeByte tries its own 0xHH form first and falls back to DecodeEscapes. Failures
 * return false and put the reason in error; on success error is left as it was.
 */
#include "Bytes.h"

#include <cstdio>

namespace sim {

std::string ToHex(const Bytes& bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    // Room for two digits and the terminating zero that snprintf writes.
    char digits[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(bytes[i]));
        if (i > 0) text += ' ';
        text += digits;
    }
    return text;
}

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The one or two hex digits after "\x", starting at text[i].
bool DecodeHexEscape(std::string_view text, std::size_t& i, Bytes& out, std::string& error) {
    int value = 0;
    int count = 0;
    while (count < 2 && i < text.size() && HexValue(text[i]) >= 0) {
        value = value * 16 + HexValue(text[i]);
        ++i;
        ++count;
    }
    if (count == 0) {
        error = "\\x needs one or two hex digits";
        return false;
    }
    out.push_back(static_cast<std::uint8_t>(value));
    return true;
}

// Returns int rather than a byte so that -1 for an unknown letter stays distinct from the valid
// result 0 of "\0". A single '0' is consumed, so "\012" is a zero byte followed by '1' and '2',
// not an octal number.
int SimpleEscape(char c) {
    switch (c) {
        case 'r':
            return 0x0D;
        case 'n':
            return 0x0A;
        case 't':
            return 0x09;
        case 'e':
            return 0x1B;
        case '0':
            return 0x00;
        case '\\':
            return '\\';
        default:
            return -1;
    }
}

// The escape whose backslash is text[i]; moves i past it.
bool DecodeOneEscape(std::string_view text, std::size_t& i, Bytes& out, std::string& error) {
    if (i + 1 >= text.size()) {
        error = "a lone backslash at the end";
        return false;
    }
    const char c = text[i + 1];
    // Step over the backslash and its letter before branching, because DecodeHexEscape expects i
    // at the first digit.
    i += 2;
    if (c == 'x') return DecodeHexEscape(text, i, out, error);
    const int value = SimpleEscape(c);
    if (value < 0) {
        error = std::string("unknown escape \\") + c;
        return false;
    }
    out.push_back(static_cast<std::uint8_t>(value));
    return true;
}

}  // namespace

// On failure out keeps the bytes decoded before the bad escape, so callers must go by the result.
// Empty text succeeds with no bytes.
bool DecodeEscapes(std::string_view text, Bytes& out, std::string& error) {
    out.clear();
    // No increment here: the escape branch and the plain branch move i by different amounts.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\\') {
            if (!DecodeOneEscape(text, i, out, error)) return false;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(text[i]));
        ++i;
    }
    return true;
}

bool DecodeByte(std::string_view text, std::uint8_t& out, std::string& error) {
    // Both digits are required: "0x0A" gives 10, while "0x4" falls through, decodes as three plain
    // characters and is refused. The escape "\x41" is also four characters long but lacks the 0x
    // prefix, so it takes the path below.
    const bool hexForm = text.size() == 4 && (text.starts_with("0x") || text.starts_with("0X"));
    if (hexForm && HexValue(text[2]) >= 0 && HexValue(text[3]) >= 0) {
        out = static_cast<std::uint8_t>(HexValue(text[2]) * 16 + HexValue(text[3]));
        return true;
    }
    Bytes bytes;
    if (!DecodeEscapes(text, bytes, error)) return false;
    if (bytes.size() != 1) {
        error = "'" + std::string(text) + "' is not exactly one byte";
        return false;
    }
    out = bytes[0];
    return true;
}

}  // namespace sim
