#include <gtest/gtest.h>

#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtFonts.h"

using platform::qt::MulDiv;

TEST(DialogUnits, MulDivRoundsHalfAwayFromZeroWithoutOverflow) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {453, 7, 4, 793},                                                     // 792.75
        {372, 13, 8, 605},                                                    // 604.5 rounds up
        {-3, 1, 2, -2},                                                       // -1.5 rounds away from zero
        {3, 1, -2, -2},    {-3, -1, -2, -2}, {0x40000000, 6, 4, 0x60000000},  // the product needs 64 bits
        {5, 7, 0, -1},                                                        // no divisor
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(DialogUnits, PointSizesBecomeCharacterHeightsAtTheScreensDotsPerInch) {
    EXPECT_EQ(platform::qt::PointsToPixels(8, 96), 11);   // 10.67
    EXPECT_EQ(platform::qt::PointsToPixels(8, 120), 13);  // 13.33
    EXPECT_EQ(platform::qt::BoldLookFont(96).pixelSize(), 12);
    EXPECT_EQ(platform::qt::BoldLookFont(144).pixelSize(), 18);
    EXPECT_EQ(platform::qt::BoldLookFont(120).pixelSize(), 15);
}
