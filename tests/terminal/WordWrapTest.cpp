// Every text on a terminal is wrapped at blanks, never in the middle of a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/WordWrap.h"

namespace {

TEST(WordWrap, BreaksAtBlanksToTheWidthLeavingTheLastColumnFree) {
    const std::string warning = "Interrupt: the transfer is being completed, because stopping it half-way leaves the "
                                "module without working firmware until it is updated again. Interrupt once more to "
                                "abort it.";
    struct Case {
        std::string text;
        int width;
        std::string shown;
    } const cases[] = {
        {warning, 0, warning},  // the width is not known
        {warning, 200, warning},
        {warning, 41,
         "Interrupt: the transfer is being\n"
         "completed, because stopping it half-way\n"
         "leaves the module without working\n"
         "firmware until it is updated again.\n"
         "Interrupt once more to abort it."},
        // A line's indentation starts its continuations; other blanks stay as they are.
        {"      -- Press and hold the \"IN mm\" button until uPd appears", 31,
         "      -- Press and hold the\n"
         "      \"IN mm\" button until uPd\n"
         "      appears"},
        {"Unable to open serial port COM7     \n\nIt went.", 20, "Unable to open\nserial port COM7\n\nIt went."},
        {"a  b", 5, "a  b"},
        // A word wider than a line is cut; a character of another script is one column.
        {"/home/ann/a-very-long-folder-name/x", 12, "/home/ann/a\n-very-long-\nfolder-name\n/x"},
        {"\xce\xb1\xce\xb2\xce\xb3 \xce\xb4", 4, "\xce\xb1\xce\xb2\xce\xb3\n\xce\xb4"},
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(platform::WrapToWidth(c.text, c.width), c.shown);
    }
}

}  // namespace
