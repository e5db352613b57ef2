#pragma once
// Texts on their way to the user's terminal. They come in part from files that anyone may
// have written, and a control byte or escape sequence in them would rewrite the user's screen.
#include <string>

namespace platform {

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) has UTF-8 as its character set.
bool LocaleIsUtf8();
// The terminal's character set, set once as the program starts; UTF-8 until then.
void SetTerminalUtf8(bool utf8);
bool TerminalIsUtf8();

// The text with every control byte (below 0x20, 0x7F, the C1 controls raw or UTF-8 encoded),
// every bidirectional control and every byte that is not part of valid UTF-8 written as \xHH;
// on a terminal that is not UTF-8, every byte of 0x80 and above. Line breaks stay when asked.
std::string EscapeForTerminal(const std::string& text, bool keepLineBreaks = false);

}  // namespace platform
