#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

#include "platform/Clock.h"

namespace platform {

namespace {

std::uint64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// Waits to an absolute deadline on the monotonic clock: never shorter, and overshooting by
// microseconds.
class PosixClock : public Clock {
public:
    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(MonotonicNanoseconds() / 1000000u); }

    void Wait(std::uint32_t ms) override {
        if (ms == 0) return;
        WaitUntilNs(MonotonicNanoseconds() + std::uint64_t(ms) * 1000000u);
    }

    std::uint64_t MonotonicNs() override { return MonotonicNanoseconds(); }

    // Sleeps to just before the deadline and watches the clock for the last stretch: a woken
    // thread runs some 0.1 to 0.3 ms late, and a page has several waits.
    void WaitUntilNs(std::uint64_t deadline) override {
        // The kernel may let a sleep run 50 us long by default; ask for the least slack once.
        static const bool tightened = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
        (void)tightened;
        if (deadline > MonotonicNanoseconds() + kWatchedNs) SleepUntil(deadline - kWatchedNs);
        while (MonotonicNanoseconds() < deadline) {
        }
    }

private:
    static constexpr std::uint64_t kWatchedNs = 300000;

    static void SleepUntil(std::uint64_t deadline) {
        timespec until{static_cast<time_t>(deadline / 1000000000u), static_cast<long>(deadline % 1000000000u)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
};

}  // namespace

Clock& SystemClock() {
    static PosixClock clock;
    return clock;
}

}  // namespace platform
