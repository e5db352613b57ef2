#include "update/LineFloor.h"

#include "update/Protocol.h"

namespace {
// A byte on the line is its start bit, its data bits and its stop bit.
constexpr double kByteMs = (1 + kLineDataBits + kLineStopBits) * 1000.0 / kLineBaud;
}  // namespace

double PageFloorMs() { return 20.0 + 20.0 + (86 + 22 + 86 + 22 + 84 + 22 + 1 + 22 + 1) * kByteMs; }
