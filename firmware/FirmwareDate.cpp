#include "firmware/FirmwareDate.h"

#include <cstdio>

namespace {

// Month, day and year first: "     (%d-%d-%d, ".
std::string DatePiece(int month, int day, int year) {
    char text[64];
    std::snprintf(text, sizeof text, "     (%d-%d-%d, ", month, day, year);
    return text;
}

// 12-hour clock: the hour after midnight shows 0, noon shows 12 PM.
std::string TimePiece(int hour, int minutes, int seconds, const char* half) {
    char text[64];
    std::snprintf(text, sizeof text, "%2d:%2d:%2d %s)", hour, minutes, seconds, half);
    return text;
}

// Minutes and seconds always show two digits; the hour keeps its leading blank.
std::string WithZeroPaddedMinutesAndSeconds(std::string time) {
    if (time.size() > 3 && time[3] == ' ') time[3] = '0';
    if (time.size() > 6 && time[6] == ' ') time[6] = '0';
    return time;
}

}  // namespace

std::string FirmwareDateText(const std::optional<std::tm>& local) {
    if (!local) return DatePiece(0, 0, 0) + TimePiece(-1, -1, -1, "AM");
    int hour = local->tm_hour;
    const char* half = hour < 12 ? "AM" : "PM";
    if (hour > 12) hour -= 12;
    std::string date = DatePiece(local->tm_mon + 1, local->tm_mday, local->tm_year + 1900);
    return date + WithZeroPaddedMinutesAndSeconds(TimePiece(hour, local->tm_min, local->tm_sec, half));
}
