#pragma once
// The calendar time, for records that people read.
#include <string>

namespace platform {

struct WallTime {
    std::string iso;    // local time, ISO 8601 with its offset: 2024-05-01T14:03:07+02:00
    std::string stamp;  // the same, fit for a file name on every system: 2024-05-01_14-03-07
    std::string isoMicroseconds;  // the same to the microsecond: 2024-05-01T14:03:07.123456+02:00
};

WallTime LocalWallTime();

}  // namespace platform
