#pragma once
// Texts from files that anyone may have written, on their way to a screen or a spreadsheet:
// a control byte or escape sequence in them would rewrite a terminal, and a byte that is not
// UTF-8 makes the rest of a line unreadable.
#include <string>

namespace platform {

struct EscapeRules {
    bool keepLineBreaks = false;  // '\n' stays as it is
    bool escapeBackslash = false;  // '\' too, so that the text reads back unambiguously
};

// The text with every control byte (below 0x20, 0x7F, the C1 controls raw or UTF-8 encoded)
// and every byte that is not part of valid UTF-8 written as \xHH; valid UTF-8 stays readable.
std::string EscapeText(const std::string& text, EscapeRules rules = {});

}  // namespace platform
