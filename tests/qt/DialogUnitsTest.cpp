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

// The units of the Win32 window, whatever face stands in for its font: 971 x 637 pixels for the
// update window's 647 x 392 at 96 dpi.
TEST(DialogUnits, TheWindowsDialogFontsUnitsGrowWithItsPixelSize) {
    struct Case {
        int points, dpi, x, y;
    };
    const Case cases[] = {{8, 96, 6, 13}, {8, 120, 7, 15}, {8, 144, 9, 19}, {9, 96, 7, 14}};
    for (const Case& c : cases) {
        const platform::qt::DialogBaseUnits base = platform::qt::WindowsBaseUnits(c.points, c.dpi);
        EXPECT_EQ(base.x, c.x) << c.points << " pt at " << c.dpi;
        EXPECT_EQ(base.y, c.y) << c.points << " pt at " << c.dpi;
    }
    const platform::qt::DialogBaseUnits base = platform::qt::WindowsBaseUnits(8, 96);
    EXPECT_EQ(platform::qt::DialogUnitsToPixelsX(647, base), 971);
    EXPECT_EQ(platform::qt::DialogUnitsToPixelsY(392, base), 637);
}

// A face wider than the units is made smaller until it fits them; one that fits keeps its size.
TEST(DialogUnits, TheDialogFontFitsTheUnitsOfTheLayout) {
    const platform::qt::DialogBaseUnits base = platform::qt::WindowsBaseUnits(8, 96);
    const QFont font = platform::qt::DialogFont("MS Shell Dlg", 8, 96, base);
    const platform::qt::DialogBaseUnits own = platform::qt::BaseUnitsOf(font);
    EXPECT_LE(own.x, base.x);
    EXPECT_LE(own.y, base.y);
    EXPECT_LE(font.pixelSize(), 11);
    const QFont roomy = platform::qt::DialogFont("MS Shell Dlg", 8, 96, {100, 100});
    EXPECT_EQ(roomy.pixelSize(), 11);
}
