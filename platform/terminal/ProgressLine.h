#pragma once
// The progress line on a terminal is rewritten in place. A line that wraps leaves a new row
// behind at every page, so it is fitted to the terminal's width.
#include <string>

namespace platform {

// The columns of the terminal on fd; 0 when it does not say.
int TerminalColumns(int fd);

// The whole line where it fits in width columns (the last one kept free, so the cursor never
// wraps), else the brief form, else the brief form cut at the width. Width 0: no limit.
// Both texts are escaped already; a UTF-8 character counts as one column.
std::string FitProgressLine(const std::string& whole, const std::string& brief, int width);

}  // namespace platform
