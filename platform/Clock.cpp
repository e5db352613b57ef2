#include "platform/Clock.h"

namespace platform {

namespace {
Clock* g_clock = nullptr;
}

Clock& CurrentClock() { return g_clock != nullptr ? *g_clock : SystemClock(); }

void SetClock(Clock* clock) { g_clock = clock; }

}  // namespace platform
