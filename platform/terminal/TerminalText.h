#pragma once
// Texts on their way to the user's terminal. They come in part from files that anyone may
// have written, and a control byte or escape sequence in them would rewrite the user's screen.
#include <string>

namespace platform {

// The text with every control byte (below 0x20, 0x7F, the C1 controls raw or UTF-8 encoded)
// and every byte that is not part of valid UTF-8 written as \xHH. Line breaks stay when asked.
std::string EscapeForTerminal(const std::string& text, bool keepLineBreaks = false);

}  // namespace platform
