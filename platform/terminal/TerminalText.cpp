#include "platform/terminal/TerminalText.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "platform/TextEscape.h"

namespace platform {

namespace {
bool g_terminalUtf8 = true;
}

// Looked up without changing the program's own locale; one that is not installed is "C".
bool LocaleIsUtf8() {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    freelocale(locale);
    return utf8;
}

void SetTerminalUtf8(bool utf8) { g_terminalUtf8 = utf8; }

bool TerminalIsUtf8() { return g_terminalUtf8; }

std::string EscapeForTerminal(const std::string& text, bool keepLineBreaks) {
    return EscapeText(text, EscapeRules{keepLineBreaks, false, g_terminalUtf8});
}

}  // namespace platform
