#pragma once
// The driver's low-latency flag: asked for at open, so that a USB adapter hands each byte on at
// once (ftdi_sio drops its timer to 1 ms), and put back at close. A driver that refuses is no failure.
#include <functional>

#include "serial/SerialStatus.h"

// The driver's serial flags behind TIOCGSERIAL and TIOCSSERIAL; tests replace the two ioctls.
struct SerialFlagsDriver {
    std::function<bool(int fd, int& flags)> read;
    std::function<bool(int fd, int flags)> write;
};
// Empty functions restore the system's ioctls.
void SetSerialFlagsDriver(SerialFlagsDriver driver);

class LowLatency {
public:
    // Sets the flag, changing nothing else; what the driver answered.
    LowLatencyAnswer Ask(int fd);
    // Puts the flags back as they were, where Ask changed them.
    void Restore(int fd);

private:
    bool m_changed = false;
    bool m_wasLow = false;
};
