// The surface fill that gives the logo's surround the window's colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/FloodFill.h"

using platform::Color;
using platform::Picture;

namespace {

// Small pictures are written as rows of marks, turned into pixels, filled and read back as marks,
// so a failed comparison prints two drawings. The table's cases go through FillWhiteSurround,
// which gets no start point and is expected to work from the corners; other tests give
// FloodFillSurface a start of their own. Each test draws its own picture, so their order does not
// matter.
constexpr Color kBackground{240, 240, 240};

// '.' white, '#' the border's navy, 'r' red, '~' almost white, 'g' the window's background.
Color ColorOf(char mark) {
    switch (mark) {
        case '.': return {255, 255, 255};
        case '#': return {24, 40, 88};
        case 'r': return {192, 0, 0};
        case '~': return {254, 255, 255};
        case 'g': return kBackground;
    }
    // The failure is recorded without ending the test, so a colour must still be returned.
    ADD_FAILURE() << "unknown mark " << mark;
    return {};
}

// The first row sets the width: there must be at least one row, and no later one may be shorter.
Picture Draw(const std::vector<std::string>& rows) {
    Picture picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), Color{});
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.At(x, y) = ColorOf(rows[y][x]);
    return picture;
}

std::vector<std::string> Marks(const Picture& picture) {
    const std::string marks = ".#r~g";
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height; ++y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x) {
            // A colour without a mark stays '?', which no expected drawing contains.
            char mark = '?';
            for (char candidate : marks)
                if (ColorOf(candidate) == picture.At(x, y)) mark = candidate;
            row += mark;
        }
        rows.push_back(row);
    }
    return rows;
}

struct SurroundCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

class WhiteSurround : public ::testing::TestWithParam<SurroundCase> {};

TEST_P(WhiteSurround, TakesTheBackgroundFromTheCorners) {
    Picture picture = Draw(GetParam().before);
    FillWhiteSurround(picture, kBackground);
    EXPECT_EQ(Marks(picture), GetParam().after);
}

// The fill steps sideways, up and down, not diagonally: in the second case white (5,2) outside and
// (4,3) inside touch only at a corner, and the inside stays white. With a red corner at (0,0), its
// white neighbours are still reached from the other three corners. White that meets the edge but
// no white corner is left alone.
INSTANTIATE_TEST_SUITE_P(
    Pictures, WhiteSurround,
    ::testing::Values(
        SurroundCase{"EnclosedWhiteStaysWhite",
                     {".......", ".#####.", ".#...#.", ".#.#.#.", ".#...#.", ".#####.", "......."},
                     {"ggggggg", "g#####g", "g#...#g", "g#.#.#g", "g#...#g", "g#####g", "ggggggg"}},
        SurroundCase{"ADiagonalStepInTheBorderDoesNotLetTheFillIn",
                     {".......", ".####..", ".#..#..", ".#...#.", ".#####.", "......."},
                     {"ggggggg", "g####gg", "g#..#gg", "g#...#g", "g#####g", "ggggggg"}},
        SurroundCase{"ACornerOfAnotherColourIsLeftAloneTheOthersStillFill",
                     {"r....", ".###.", ".#.#.", ".###.", "....."},
                     {"rgggg", "g###g", "g#.#g", "g###g", "ggggg"}},
        SurroundCase{"NoWhiteCornerNoFill", {"r...r", ".....", "r...r"}, {"r...r", ".....", "r...r"}},
        SurroundCase{"SeparateSurroundsAreEachReachedFromTheirCorner",
                     {"..#..", "..#..", "#####", "..#..", "..#.."},
                     {"gg#gg", "gg#gg", "#####", "gg#gg", "gg#gg"}},
        SurroundCase{"OnlyExactWhiteIsTheSurface",
                     {".....", ".~~~.", ".~.~.", ".~~~.", "....."},
                     {"ggggg", "g~~~g", "g~.~g", "g~~~g", "ggggg"}}),
    [](const ::testing::TestParamInfo<SurroundCase>& test) { return std::string(test.param.name); });

TEST(FloodFillSurface, FillsOnlyTheAreaAroundItsStart) {
    Picture picture = Draw({".......", ".#####.", ".#...#.", ".#####.", "......."});
    FloodFillSurface(picture, 3, 2, ColorOf('.'), kBackground);
    EXPECT_EQ(Marks(picture), (std::vector<std::string>{".......", ".#####.", ".#ggg#.", ".#####.", "......."}));
}

TEST(FloodFillSurface, AStartOffThePictureOrOffTheSurfaceChangesNothing) {
    const std::vector<std::string> rows = {"..#", ".#.", "#.."};
    // The first four starts lie one step beyond each side of the 3 x 3 picture; (2,0) is inside it
    // but on a '#'.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {2, 0}}) {
        Picture picture = Draw(rows);
        FloodFillSurface(picture, x, y, ColorOf('.'), kBackground);
        EXPECT_EQ(Marks(picture), rows) << x << "," << y;
    }
}

// A white window background would be a fill of white on white: it must end and change nothing.
TEST(FloodFillSurface, AFillInTheSurfaceColourChangesNothing) {
    Picture picture = Draw({"...", ".#.", "..."});
    // Repainting leaves each pixel still looking unfilled here, so a fill that knows its finished
    // pixels by colour alone would not end.
    FillWhiteSurround(picture, ColorOf('.'));
    EXPECT_EQ(Marks(picture), (std::vector<std::string>{"...", ".#.", "..."}));
}

// A large picture must not exhaust the stack.
TEST(FloodFillSurface, FillsALargeAreaWithAWindingPath) {
    Picture picture(1000, 1000, ColorOf('.'));
    // The wall at x = 1 covers rows 0 to 998 and leaves its gap at the bottom; the one at x = 3
    // covers 1 to 999 and leaves it at the top. The way through is about 500 columns of 1000
    // pixels, so a call nested for each step would go some 500,000 deep.
    for (int x = 1; x < 999; x += 2)  // walls with gaps at alternating ends: one long corridor
        for (int y = 0; y < 999; ++y) picture.At(x, (x / 2) % 2 == 0 ? y : y + 1) = ColorOf('#');
    FloodFillSurface(picture, 0, 0, ColorOf('.'), kBackground);
    int left = 0;
    for (const Color& pixel : picture.pixels) left += pixel == ColorOf('.') ? 1 : 0;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(picture.At(999, 999), kBackground);
}

}  // namespace
