// Texts printed by the terminal host: control bytes and broken UTF-8 are shown as \xHH.
#include <gtest/gtest.h>

#include <string>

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
        {"", true, ""},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(platform::EscapeForTerminal(c.text, c.keepLineBreaks), c.shown) << c.shown;
}

}  // namespace
