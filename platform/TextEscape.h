#pragma once
// Texts from files that anyone may have written, on their way to a screen or a spreadsheet:
// a control byte or escape sequence in them would rewrite a terminal, and a byte that is not
// UTF-8 makes the rest of a line unreadable.
#include <string>

namespace platform {

struct EscapeRules {
    bool keepLineBreaks = false;  // '\n' stays as it is
    bool escapeBackslash = false;  // '\' too, so that the text reads back unambiguously
    // False for a reader whose character set is not UTF-8: every byte of 0x80 and above is
    // escaped too, since in ISO 8859 0x9B alone is CSI and starts an escape sequence.
    bool utf8 = true;
};

// The text with every control byte (below 0x20, 0x7F, the C1 controls raw or UTF-8 encoded),
// every bidirectional control (U+202A..U+202E, U+2066..U+2069: they reorder what follows) and
// every byte that is not part of valid UTF-8 written as \xHH; valid UTF-8 stays readable.
std::string EscapeText(const std::string& text, EscapeRules rules = {});

}  // namespace platform
