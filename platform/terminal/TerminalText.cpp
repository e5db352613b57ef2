#include "platform/terminal/TerminalText.h"

#include "platform/TextEscape.h"

namespace platform {

std::string EscapeForTerminal(const std::string& text, bool keepLineBreaks) {
    return EscapeText(text, EscapeRules{keepLineBreaks, false});
}

}  // namespace platform
