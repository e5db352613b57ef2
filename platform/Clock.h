#pragma once
// The millisecond tick counter and waits. Tests put in a clock of their own.
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps after 2^32. Compare by unsigned differences.
    virtual std::uint32_t TickCount() = 0;
    // Returns after at least ms milliseconds, without keeping a core busy.
    virtual void Wait(std::uint32_t ms) = 0;
    // Nanoseconds on the same monotonic clock, for deadlines finer than the tick.
    virtual std::uint64_t MonotonicNs() { return std::uint64_t(TickCount()) * 1000000u; }
    // Returns once MonotonicNs() has reached the deadline; at once when it has passed.
    virtual void WaitUntilNs(std::uint64_t deadline);
};

// The monotonic clock of the operating system.
Clock& SystemClock();
// A test seam: tests put in a clock that they advance; nullptr puts the system clock back.
Clock& CurrentClock();
void SetClock(Clock* clock);

inline std::uint32_t GetTickCount() { return CurrentClock().TickCount(); }
inline std::uint32_t TicksSince(std::uint32_t start) { return GetTickCount() - start; }

}  // namespace platform
