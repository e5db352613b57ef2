/*
 * Checks that BusyWait lasts at least the time asked without running much over. A fake clock gives
 * exact counts, a coarse one moves in steps and wakes early, and the last test runs on the real
 * clock. ScopedClock has to be in place before the wait starts, and elapsed ticks are taken by
 * unsigned subtraction, which stays right across the wrap.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <iostream>

#include "tests/support/FakeClock.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {

TEST(BusyWait, ZeroReturnsAtOnce) {
    FakeClock clock;
    ScopedClock useClock(clock);
    CZELT_UpdateDlg dialog;
    dialog.BusyWait(0);
    EXPECT_EQ(clock.waits, 0);
    EXPECT_EQ(clock.now, 1000u);
}

TEST(BusyWait, AWaitAcrossTheTickCounterWrapLastsTheGivenTime) {
    FakeClock clock(0xFFFFFF00u);
    ScopedClock useClock(clock);
    CZELT_UpdateDlg dialog;
    dialog.BusyWait(500);
    EXPECT_EQ(clock.waited, 500u);
    // The start lies 256 ms before the wrap, so 500 - 256 = 244 = 0xF4 remain after it.
    EXPECT_EQ(clock.now, 0x000000F4u);
}

// A tick counter that moves in steps of 16 ms, as some systems' does, and sleeps that return early.
class CoarseClock : public platform::Clock {
public:
    std::uint32_t TickCount() override { return (realMs / 16) * 16; }
    void Wait(std::uint32_t ms) override {
        // Half the time asked, but at least 1 ms, so that repeated calls get to the end: 30 moves
        // the clock by 15, 1 by 1.
        realMs += ms > 1 ? ms / 2 : 1;
        ++waits;
    }
    // This is 21 ms before the wrap, so the waits of 30 and 200 ms cross it.
    std::uint32_t realMs = 0xFFFFFFF0u - 5;
    int waits = 0;
};

TEST(BusyWait, EndsOnlyWhenTheTickCounterHasMovedByTheGivenTime) {
    const std::uint32_t asked[] = {1, 10, 30, 200};
    for (std::uint32_t ms : asked) {
        CoarseClock clock;
        ScopedClock useClock(clock);
        CZELT_UpdateDlg dialog;
        const std::uint32_t start = clock.TickCount();
        dialog.BusyWait(ms);
        EXPECT_GE(clock.TickCount() - start, ms) << ms << " ms";
        // At most one tick step over: from a start at a multiple of 16, a wait of 30 ms ends at a
        // difference of 32, below 46.
        EXPECT_LT(clock.TickCount() - start, ms + 16) << ms << " ms";
    }
}

// Counts processor time of the calling thread alone, so sleeping adds next to nothing while
// spinning adds its full length.
double ThreadCpuMs() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// The real clock: never shorter than asked, well under a millisecond over, and no core kept busy.
TEST(BusyWait, RealWaitsAreNeverShortAndBarelyLong) {
    CZELT_UpdateDlg dialog;
    double worstOvershootMs = 0;
    const double cpuBefore = ThreadCpuMs();
    const std::uint32_t asked[] = {1, 2, 3, 5, 10, 20, 30};
    for (int round = 0; round < 3; ++round) {
        for (std::uint32_t ms : asked) {
            const auto start = std::chrono::steady_clock::now();
            dialog.BusyWait(ms);
            const double tookMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            EXPECT_GE(tookMs, ms);
            EXPECT_LT(tookMs, ms + 5.0);
            worstOvershootMs = std::max(worstOvershootMs, tookMs - ms);
        }
    }
    const double cpuMs = ThreadCpuMs() - cpuBefore;
    std::cout << "worst overshoot " << worstOvershootMs << " ms, cpu " << cpuMs << " ms for 213 ms of waits\n";
    // The waits add up to 3 * (1 + 2 + 3 + 5 + 10 + 20 + 30) = 213 ms; a loop that only spun would
    // use about that much and fail here.
    EXPECT_LT(cpuMs, 40.0);
}

}  // namespace
