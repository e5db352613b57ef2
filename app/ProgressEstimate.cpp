/*
 * Formats the share of pages accepted and the time left, extrapolated from the average time per
 * accepted page; counts that contradict each other give no text.
 */
#include "app/ProgressEstimate.h"

#include <cstdio>

namespace {

std::string Duration(std::uint64_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%u:%02u:%02u", unsigned(seconds / 3600), unsigned(seconds / 60 % 60),
                      unsigned(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%u:%02u", unsigned(seconds / 60), unsigned(seconds % 60));
    return text;
}

}  // namespace

std::string ProgressEstimate(int accepted, int total, std::uint32_t elapsedMs) {
    if (total <= 0 || accepted < 0 || accepted > total) return std::string();
    // Adding half the total rounds to the nearest percent: 53 of 157 gives (5300 + 78) / 157 = 34.
    const int percent = (accepted * 100 + total / 2) / total;
    std::string text = "   " + std::to_string(percent) + "%";
    // Without an accepted page there is no pace, and the division below would be by zero.
    if (accepted == 0) return text;
    // The pages so far set the pace, resends included; rounded up, so it never reads 0:00 early.
    const std::uint64_t leftMs = std::uint64_t(elapsedMs) * std::uint64_t(total - accepted) / std::uint64_t(accepted);
    return text + "  " + Duration((leftMs + 999) / 1000) + " left";
}
