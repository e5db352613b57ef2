#pragma once
// Texts printed on a terminal are wrapped at blanks to its width, so no word is cut where the
// terminal would wrap it by itself.
#include <string>

namespace platform {

// Each line of the escaped text that is wider than width - 1 columns (the last kept free, as
// for the progress line) broken at blanks; a line's leading blanks start its continuations
// too, and a word wider than a whole line is cut. The blanks at a break go; all others stay.
// Width 0: no limit.
std::string WrapToWidth(const std::string& text, int width);

}  // namespace platform
