#pragma once
// The baseline the benchmark compares against: waits that spin on the millisecond tick
// counter, as a plain tick-counter loop does, and reply waits that spin on the input queue.
#include "platform/Clock.h"

class SpinningClock : public platform::Clock {
public:
    std::uint32_t TickCount() override { return platform::SystemClock().TickCount(); }
    void Wait(std::uint32_t ms) override {
        std::uint32_t start = TickCount();
        while (TickCount() - start < ms) {
        }
    }
};

#include <memory>

#include "serial/SerialDevice.h"

// A system device whose wait for input spins instead of sleeping.
std::unique_ptr<SerialDevice> CreateSpinningSerialDevice();
