// Texts printed by the terminal host: control bytes and broken UTF-8 are shown as \xHH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/TerminalText.h"

namespace {

using std::string_literals::operator""s;

struct EscapeCase {
    std::string text;
    bool keepLineBreaks;
    std::string shown;
};

TEST(TerminalText, ControlBytesAndBrokenUtf8AreShownAsHex) {
    const EscapeCase cases[] = {
        {"Firmware version  =  1.07", false, "Firmware version  =  1.07"},
        {"\x1b[2J\x1b]0;title\x07", false, "\\x1B[2J\\x1B]0;title\\x07"},
        {"a\0b"s, false, "a\\x00b"},
        {"\t\r\x1f\x7f", false, "\\x09\\x0D\\x1F\\x7F"},
        {"one\ntwo\n", false, "one\\x0Atwo\\x0A"},
        {"one\ntwo\r\n", true, "one\ntwo\\x0D\n"},
        // C1 controls, raw and UTF-8 encoded (CSI is 0x9B).
        {"\x9b" "2J", false, "\\x9B2J"},
        {"\xc2\x9b" "2J \xc2\x80", false, "\\xC2\\x9B2J \\xC2\\x80"},
        // Valid UTF-8 of every length stays as it is; U+00A0 is the first after the C1 block.
        {"\xc2\xa0 \xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xa1 \xef\xbb\xbf", false,
         "\xc2\xa0 \xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xa1 \xef\xbb\xbf"},
        // Overlong forms, surrogates, beyond U+10FFFF, lone lead and continuation bytes, cut short.
        {"\xc0\xaf \xe0\x80\xaf", false, "\\xC0\\xAF \\xE0\\x80\\xAF"},
        {"\xed\xa0\x80 \xf4\x90\x80\x80 \xf5", false, "\\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80 \\xF5"},
        {"\xa9x\xe2\x82", false, "\\xA9x\\xE2\\x82"},
        {"\xe2\x82x", false, "\\xE2\\x82x"},
        // The bidirectional controls reorder what follows; their neighbours U+2029, U+202F,
        // U+2065 and U+206A are characters and stay.
        {"\xe2\x80\xaa \xe2\x80\xae \xe2\x81\xa6 \xe2\x81\xa9", false,
         "\\xE2\\x80\\xAA \\xE2\\x80\\xAE \\xE2\\x81\\xA6 \\xE2\\x81\\xA9"},
        {"\xe2\x80\xa9 \xe2\x80\xaf \xe2\x81\xa5 \xe2\x81\xaa", false,
         "\xe2\x80\xa9 \xe2\x80\xaf \xe2\x81\xa5 \xe2\x81\xaa"},
        {"", true, ""},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(platform::EscapeForTerminal(c.text, c.keepLineBreaks), c.shown) << c.shown;
}

// A terminal that is not UTF-8 reads each byte as a character of its own, and in ISO 8859 the
// byte 0x9B of "\xc3\x9b" is CSI: there every byte of 0x80 and above is shown as hex.
TEST(TerminalText, ATerminalThatIsNotUtf8GetsOnlyAscii) {
    platform::SetTerminalUtf8(false);
    EXPECT_EQ(platform::EscapeForTerminal("\xc3\x9b" "2J \xce\xb1 1.07"), "\\xC3\\x9B2J \\xCE\\xB1 1.07");
    platform::SetTerminalUtf8(true);
    EXPECT_EQ(platform::EscapeForTerminal("\xc3\x9b" "2J"), "\xc3\x9b" "2J");
}

// The character set is the locale's, as LC_ALL, LC_CTYPE and LANG name it, in that order.
TEST(TerminalText, TheLocaleSaysWhetherTheTerminalIsUtf8) {
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    };
    const Case cases[] = {
        {"C", "C.UTF-8", "C.UTF-8", false},
        {"", "C.UTF-8", "C", true},
        {"", "", "C.UTF-8", true},
        {"", "", "C", false},
        {"", "", "POSIX", false},
        {"", "", "xx_NOWHERE.UTF-8", false},  // not installed: the C locale
    };
    const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> before;
    for (const char* name : names) before.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all) + "/" + c.ctype + "/" + c.lang);
        setenv("LC_ALL", c.all, 1);
        setenv("LC_CTYPE", c.ctype, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(platform::LocaleIsUtf8(), c.utf8);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i]) setenv(names[i], before[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

}  // namespace
