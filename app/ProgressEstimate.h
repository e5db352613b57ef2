#pragma once
// What the terminal adds after the progress line: how much is done and how long is left.
#include <cstdint>
#include <string>

// "   34%  0:14 left" from the pages accepted so far, all pages and the time they took; the
// time is left out until a page has been accepted.
std::string ProgressEstimate(int accepted, int total, std::uint32_t elapsedMs);
