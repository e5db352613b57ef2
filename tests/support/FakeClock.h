#pragma once
#include <cstdint>

#include "platform/Clock.h"

// A clock that moves only when told to, or by the length of each wait.
class FakeClock : public platform::Clock {
public:
    explicit FakeClock(std::uint32_t start = 1000) : now(start) {}
    std::uint32_t TickCount() override { return now; }
    void Wait(std::uint32_t ms) override {
        now += ms;
        waited += ms;
        ++waits;
    }
    void Advance(std::uint32_t ms) { now += ms; }

    std::uint32_t now;
    std::uint64_t waited = 0;
    int waits = 0;
};

// Puts a clock in for the length of a scope.
class ScopedClock {
public:
    explicit ScopedClock(platform::Clock& clock) { platform::SetClock(&clock); }
    ~ScopedClock() { platform::SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};
