#include <cstdint>

#include "platform/Clock.h"
#include "platform/win32/TimerResolution.h"
#include "platform/win32/Win32.h"

namespace platform {

namespace {

// Not named by the MinGW headers; Windows 10 1803 and later know it, older ones refuse it.
constexpr DWORD kHighResolutionTimer = 0x00000002;

std::int64_t CounterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

std::int64_t CounterFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// value * numerator / denominator, rounded up, without overflow for the counter's ranges.
std::int64_t ScaleUp(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    return value / denominator * numerator + (value % denominator * numerator + denominator - 1) / denominator;
}

// The performance counter is monotonic and fine-grained; GetTickCount moves in steps of
// 10 to 16 ms, too coarse for the waits of the update.
class Win32Clock : public Clock {
public:
    Win32Clock()
        : m_frequency(CounterFrequency()),
          m_timer(CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS)) {}
    ~Win32Clock() override {
        if (m_timer != nullptr) CloseHandle(m_timer);
    }

    std::uint32_t TickCount() override {
        std::int64_t counter = CounterNow();
        std::int64_t ms = counter / m_frequency * 1000 + counter % m_frequency * 1000 / m_frequency;
        return static_cast<std::uint32_t>(ms);
    }

    void Wait(std::uint32_t ms) override {
        if (ms == 0) return;
        std::int64_t deadline = CounterNow() + ScaleUp(ms, m_frequency, 1000);
        if (m_timer != nullptr) {
            WaitWithTimer(deadline);
        } else {
            WaitWithSleep(deadline);
        }
    }

private:
    // Remaining time until the deadline in units of 100 ns, rounded up; 0 once it has passed.
    std::int64_t Remaining100ns(std::int64_t deadline) const {
        std::int64_t left = deadline - CounterNow();
        if (left <= 0) return 0;
        return ScaleUp(left, 10000000, m_frequency);
    }

    void WaitWithTimer(std::int64_t deadline) {
        for (std::int64_t left = Remaining100ns(deadline); left > 0; left = Remaining100ns(deadline)) {
            LARGE_INTEGER due;
            due.QuadPart = -left;  // negative: relative to now
            if (!SetWaitableTimer(m_timer, &due, 0, nullptr, nullptr, FALSE)) {
                WaitWithSleep(deadline);
                return;
            }
            WaitForSingleObject(m_timer, INFINITE);
        }
    }

    // Without the high-resolution timer: Sleep at a raised resolution of 1 ms, short of the
    // deadline, and the counter decides when it has passed.
    void WaitWithSleep(std::int64_t deadline) {
        win32::RaiseTimerResolution();
        for (std::int64_t left = Remaining100ns(deadline); left > 0; left = Remaining100ns(deadline)) {
            std::int64_t ms = left / 10000;
            Sleep(ms >= 2 ? static_cast<DWORD>(ms - 1) : 1);
        }
        win32::RestoreTimerResolution();
    }

    std::int64_t m_frequency;
    HANDLE m_timer;
};

}  // namespace

Clock& SystemClock() {
    static Win32Clock clock;
    return clock;
}

}  // namespace platform
