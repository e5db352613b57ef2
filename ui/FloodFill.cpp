/*
 * Fills connected areas of one colour in a picture, and uses that to recolour the white around a
 * logo from its corners.
 */
#include "ui/FloodFill.h"

#include <utility>
#include <vector>

using platform::Color;
using platform::Picture;

namespace {
bool Inside(const Picture& picture, int x, int y) {
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
}
}  // namespace

// Row spans with an explicit stack: a 4-connected fill without recursion.
void FloodFillSurface(Picture& picture, int x, int y, Color surface, Color fill) {
    // With equal colours a filled pixel would still count as surface, and the loop would never
    // end.
    if (surface == fill || !Inside(picture, x, y) || picture.At(x, y) != surface) return;
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        auto [px, py] = pending.back();
        pending.pop_back();
        // A pixel can be pending more than once, or be filled by another span before its turn.
        if (picture.At(px, py) != surface) continue;
        int left = px;
        while (left > 0 && picture.At(left - 1, py) == surface) --left;
        int right = px;
        while (right + 1 < picture.width && picture.At(right + 1, py) == surface) ++right;
        for (int cx = left; cx <= right; ++cx) {
            picture.At(cx, py) = fill;
            // Each surface pixel above and below is pushed, not one per run; the test after the
            // pop drops the surplus.
            for (int ny : {py - 1, py + 1})
                if (Inside(picture, cx, ny) && picture.At(cx, ny) == surface) pending.emplace_back(cx, ny);
        }
    }
}

void FillWhiteSurround(Picture& picture, Color background) {
    constexpr Color kWhite{255, 255, 255};
    int w = picture.width;
    int h = picture.height;
    // A corner that an earlier fill has reached is no longer white, so its call does nothing.
    FloodFillSurface(picture, 0, 0, kWhite, background);
    FloodFillSurface(picture, w - 1, 0, kWhite, background);
    FloodFillSurface(picture, 0, h - 1, kWhite, background);
    FloodFillSurface(picture, w - 1, h - 1, kWhite, background);
}
