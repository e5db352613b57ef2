// The progress line rewritten in place must never wrap: at any width it fits, or is cut.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/ProgressLine.h"

namespace {

const std::string kWhole = "Sending firmware page   54  of  157.   Number of firmware pages that had to be resent =  0"
                           "   34%  0:14 left";
const std::string kBrief = "Page 54 of 157, resent 0   34%  0:14 left";

struct Case {
    int width;
    std::string shown;
};

TEST(ProgressLine, FitsTheWholeLineTheBriefOneOrACutOfIt) {
    const std::vector<Case> cases = {
        {0, kWhole},                     // the width is not known: as it always was
        {200, kWhole},
        {int(kWhole.size()) + 1, kWhole},  // the last column stays free
        {int(kWhole.size()), kBrief},
        {80, kBrief},
        {60, kBrief},
        {int(kBrief.size()) + 1, kBrief},
        {30, kBrief.substr(0, 29)},
        {1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(platform::FitProgressLine(kWhole, kBrief, c.width), c.shown);
    }
}

// A character of another script is one column, and is never cut in half.
TEST(ProgressLine, CountsAndCutsWholeCharacters) {
    const std::string greek = "\xce\xb1\xce\xb2\xce\xb3\xce\xb4";  // four characters, eight bytes
    EXPECT_EQ(platform::FitProgressLine(greek, "", 5), greek);
    EXPECT_EQ(platform::FitProgressLine(greek, "", 4), "\xce\xb1\xce\xb2\xce\xb3");
}

// A line of 40 columns drawn on one row: how many rows above the cursor a narrower terminal's
// rewrap leaves it on.
TEST(ProgressLine, KnowsTheRowsARewrapPutTheLineOn) {
    const std::vector<std::pair<int, int>> widthAndRows = {{0, 0}, {80, 0}, {41, 0}, {40, 0}, {39, 1}, {20, 1},
                                                           {19, 2}, {10, 3}, {1, 39}};
    for (const auto& [width, rows] : widthAndRows) {
        SCOPED_TRACE(width);
        EXPECT_EQ(platform::RewrappedRowsAbove(40, width), rows);
    }
    EXPECT_EQ(platform::RewrappedRowsAbove(0, 10), 0);
    EXPECT_EQ(platform::TextColumns("\xce\xb1\xce\xb2 x"), 4u);
}

}  // namespace
