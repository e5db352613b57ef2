#pragma once
// Surface flood fill on a picture's pixels, the way a surface fill of a drawing context works.
#include "platform/Paint.h"

// Gives every pixel of exactly the colour `surface` that is connected to (x, y) through its four
// neighbours the colour `fill`. Nothing changes when (x, y) lies outside the picture or is not
// of the surface colour.
void FloodFillSurface(platform::Picture& picture, int x, int y, platform::Color surface, platform::Color fill);

// The logo's white surround takes `background`: a surface fill on white from each of the four
// corners in turn. White that the logo's border encloses stays white.
void FillWhiteSurround(platform::Picture& picture, platform::Color background);
