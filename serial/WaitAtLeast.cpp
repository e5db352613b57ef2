#include "serial/WaitAtLeast.h"

#include "platform/Clock.h"

void WaitAtLeast(std::uint32_t ms) {
    if (ms == 0) return;
    platform::Clock& clock = platform::CurrentClock();
    const std::uint32_t start = clock.TickCount();
    // Unsigned differences, so a wait across the counter's wrap lasts as long as any other.
    for (std::uint32_t elapsed = 0; elapsed < ms; elapsed = clock.TickCount() - start)
        clock.Wait(ms - elapsed);
}
