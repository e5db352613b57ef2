// Measures the waits of the Win32 system clock against the performance counter: a wait must
// never be shorter than asked and should overshoot by well under a millisecond where the
// high-resolution waitable timer exists (Windows 10 1803 and later). Prints one line per
// length and exits 1 when any wait was short.
//
//   zelt_clock_probe [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/Clock.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Returns false when a wait was shorter than asked.
bool Probe(platform::Clock& clock, std::uint32_t ms, int rounds) {
    double least = 1e9, most = 0, total = 0;
    for (int i = 0; i < rounds; ++i) {
        double start = NowMs();
        clock.Wait(ms);
        double over = NowMs() - start - ms;
        least = over < least ? over : least;
        most = over > most ? over : most;
        total += over;
    }
    std::printf("Wait(%3u ms): overshoot min %.3f  mean %.3f  max %.3f ms\n", ms, least, total / rounds, most);
    return least >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, 0x00000002, TIMER_ALL_ACCESS);
    std::printf("high-resolution waitable timer: %s\n", timer != nullptr ? "yes" : "no (timeBeginPeriod and Sleep)");
    if (timer != nullptr) CloseHandle(timer);
    platform::Clock& clock = platform::SystemClock();
    bool neverShort = true;
    for (std::uint32_t ms : {1u, 2u, 10u, 50u, 200u}) neverShort = Probe(clock, ms, rounds) && neverShort;
    std::uint32_t start = clock.TickCount();
    clock.Wait(100);
    std::printf("tick counter over Wait(100): %u ms\n", clock.TickCount() - start);
    std::printf(neverShort ? "no wait was short\n" : "FAIL: a wait was shorter than asked\n");
    return neverShort ? 0 : 1;
}
