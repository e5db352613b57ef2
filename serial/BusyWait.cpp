#include "serial/BusyWait.h"

#include "platform/Clock.h"
#include "ui/ZELT_UpdateDlg.h"

void WaitAtLeast(std::uint32_t ms) {
    if (ms == 0) return;
    platform::Clock& clock = platform::CurrentClock();
    const std::uint32_t start = clock.TickCount();
    // Unsigned differences, so a wait across the counter's wrap lasts as long as any other.
    for (std::uint32_t elapsed = 0; elapsed < ms; elapsed = clock.TickCount() - start)
        clock.Wait(ms - elapsed);
}

void CZELT_UpdateDlg::BusyWait(std::uint32_t ms) { WaitAtLeast(ms); }
