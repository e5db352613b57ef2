/*
 * Builds local times field by field and compares the text FirmwareDateText makes of them with the
 * exact expected string, leading spaces included.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "firmware/FirmwareDate.h"

namespace {

// std::tm counts years from 1900 and months from 0, so November 2020 is stored as 120 and 10.
std::tm LocalTime(int year, int month, int day, int hour, int minutes, int seconds) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minutes;
    local.tm_sec = seconds;
    return local;
}

TEST(FirmwareDate, TwelveHourClockWithTwoDigitMinutesAndSeconds) {
    struct Case {
        std::tm local;
        const char* text;
    };
    // The hour after midnight shows as 0, not 12, while noon stays 12 PM. Hours below 10 are
    // padded with a space, months and days not at all.
    const Case cases[] = {
        {LocalTime(2020, 11, 5, 0, 5, 7), "     (11-5-2020,  0:05:07 AM)"},
        {LocalTime(2020, 11, 5, 12, 0, 0), "     (11-5-2020, 12:00:00 PM)"},
        {LocalTime(2020, 11, 5, 23, 59, 59), "     (11-5-2020, 11:59:59 PM)"},
        {LocalTime(2021, 1, 1, 11, 9, 0), "     (1-1-2021, 11:09:00 AM)"},
        {LocalTime(1999, 12, 31, 13, 10, 10), "     (12-31-1999,  1:10:10 PM)"},
        {LocalTime(2020, 6, 15, 9, 30, 5), "     (6-15-2020,  9:30:05 AM)"},
    };
    for (const Case& c : cases) EXPECT_EQ(FirmwareDateText(c.local), c.text);
}

TEST(FirmwareDate, TimeThatCannotBeConvertedShowsZerosAndMinusOnes) {
    EXPECT_EQ(FirmwareDateText(std::nullopt), "     (0-0-0, -1:-1:-1 AM)");
}

}  // namespace
