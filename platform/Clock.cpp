#include "platform/Clock.h"

namespace platform {

namespace {
Clock* g_clock = nullptr;
}

// Whole milliseconds, rounded up, so the wait never ends before the deadline.
void Clock::WaitUntilNs(std::uint64_t deadline) {
    std::uint64_t now = MonotonicNs();
    if (deadline > now) Wait(static_cast<std::uint32_t>((deadline - now + 999999u) / 1000000u));
}

Clock& CurrentClock() { return g_clock != nullptr ? *g_clock : SystemClock(); }

void SetClock(Clock* clock) { g_clock = clock; }

}  // namespace platform
