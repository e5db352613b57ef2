/*
 * Takes one clock reading and formats it three ways, so that all the texts name the same moment.
 */
#include "platform/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {
// The local offset from UTC in minutes, from the difference of the two calendar readings.
long OffsetMinutes(std::time_t now, const std::tm& local) {
    // Copied at once, since gmtime and localtime may share one static buffer.
    std::tm utc = *std::gmtime(&now);
    std::tm localCopy = local;
    // With both flags 0, summer time stays in the difference: 14:03 local against 12:03 UTC gives
    // 120.
    utc.tm_isdst = 0;
    localCopy.tm_isdst = 0;
    return static_cast<long>(std::difftime(std::mktime(&localCopy), std::mktime(&utc)) / 60);
}
}  // namespace

WallTime LocalWallTime() {
    using namespace std::chrono;
    const auto reading = system_clock::now();
    const std::time_t now = system_clock::to_time_t(time_point_cast<seconds>(reading));
    const auto micro = duration_cast<microseconds>(reading - time_point_cast<seconds>(reading)).count();
    const std::tm local = *std::localtime(&now);
    const long offset = OffsetMinutes(now, local);
    // The sign is taken off first, since / and % would each carry it: -210 prints as -03:30.
    const long magnitude = offset < 0 ? -offset : offset;
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    char zone[32];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%06ld", static_cast<long>(micro));
    return WallTime{std::string(date) + zone, stamp, std::string(date) + fraction + zone};
}

}  // namespace platform
