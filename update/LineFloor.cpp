#include "update/LineFloor.h"

namespace {
constexpr double kByteMs = 10.0 * 1000.0 / 38400.0;
}  // namespace

double PageFloorMs() { return 20.0 + 20.0 + (86 + 22 + 86 + 22 + 84 + 22 + 1 + 22 + 1) * kByteMs; }
