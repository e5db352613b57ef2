#pragma once
// The progress line on a terminal is rewritten in place. A line that wraps leaves a new row
// behind at every page, so it is fitted to the terminal's width.
#include <cstddef>
#include <string>

namespace platform {

// The columns of the terminal on fd; 0 when it does not say.
int TerminalColumns(int fd);

// The whole line where it fits in width columns (the last one kept free, so the cursor never
// wraps), else the brief form, else the brief form cut at the width. Width 0: no limit.
// Both texts are escaped already; a UTF-8 character counts as one column.
std::string FitProgressLine(const std::string& whole, const std::string& brief, int width);

// The columns an escaped text takes: a UTF-8 character counts as one.
std::size_t TextColumns(const std::string& text);
// The first `columns` characters of an escaped text, never half of one.
std::string CutToColumns(const std::string& text, std::size_t columns);

// A narrower terminal rewraps the line drawn last onto several rows, the cursor on the last:
// the rows above it that a line of `columns` takes at `width` columns. Width 0: none.
int RewrappedRowsAbove(std::size_t columns, int width);

}  // namespace platform
