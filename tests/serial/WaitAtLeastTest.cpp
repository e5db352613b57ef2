#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>

#include "serial/WaitAtLeast.h"
#include "tests/support/FakeClock.h"

namespace {

TEST(WaitAtLeast, ZeroReturnsAtOnce) {
    FakeClock clock;
    ScopedClock useClock(clock);
    WaitAtLeast(0);
    EXPECT_EQ(clock.waits, 0);
    EXPECT_EQ(clock.now, 1000u);
}

TEST(WaitAtLeast, AWaitAcrossTheTickCounterWrapLastsTheGivenTime) {
    FakeClock clock(0xFFFFFF00u);
    ScopedClock useClock(clock);
    WaitAtLeast(500);
    EXPECT_EQ(clock.waited, 500u);
    EXPECT_EQ(clock.now, 0x000000F4u);
}

// A tick counter that moves in steps of 16 ms, as some systems' does, and sleeps that return early.
class CoarseClock : public platform::Clock {
public:
    std::uint32_t TickCount() override { return (realMs / 16) * 16; }
    void Wait(std::uint32_t ms) override {
        realMs += ms > 1 ? ms / 2 : 1;
        ++waits;
    }
    std::uint32_t realMs = 0xFFFFFFF0u - 5;
    int waits = 0;
};

TEST(WaitAtLeast, EndsOnlyWhenTheTickCounterHasMovedByTheGivenTime) {
    const std::uint32_t asked[] = {1, 10, 30, 200};
    for (std::uint32_t ms : asked) {
        CoarseClock clock;
        ScopedClock useClock(clock);
            const std::uint32_t start = clock.TickCount();
        WaitAtLeast(ms);
        EXPECT_GE(clock.TickCount() - start, ms) << ms << " ms";
        EXPECT_LT(clock.TickCount() - start, ms + 16) << ms << " ms";
    }
}

double ThreadCpuMs() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// The real clock: never shorter than asked, well under a millisecond over, and no core kept busy.
// A loaded machine may wake the thread late now and then, so the best of five rounds counts.
TEST(WaitAtLeast, RealWaitsAreNeverShortAndBarelyLong) {
    const std::uint32_t asked[] = {1, 2, 3, 5, 10, 20, 30};
    double worstOvershootMs = 0;
    double worstBestOvershootMs = 0;
    const double cpuBefore = ThreadCpuMs();
    for (std::uint32_t ms : asked) {
        double bestOvershootMs = 1e9;
        for (int round = 0; round < 5; ++round) {
            const auto start = std::chrono::steady_clock::now();
            WaitAtLeast(ms);
            const double tookMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            EXPECT_GE(tookMs, ms);
            EXPECT_LT(tookMs, ms + 50.0);
            bestOvershootMs = std::min(bestOvershootMs, tookMs - ms);
            worstOvershootMs = std::max(worstOvershootMs, tookMs - ms);
        }
        EXPECT_LT(bestOvershootMs, 1.0) << ms << " ms";
        worstBestOvershootMs = std::max(worstBestOvershootMs, bestOvershootMs);
    }
    const double cpuMs = ThreadCpuMs() - cpuBefore;
    std::cout << "overshoot: best of five at most " << worstBestOvershootMs << " ms, worst " << worstOvershootMs
              << " ms; cpu " << cpuMs << " ms for 355 ms of waits\n";
    EXPECT_LT(cpuMs, 40.0);
}

}  // namespace
