/*
 * The low-latency bit is set on request and cleared again later, but only if this code set it.
 * Flag access goes through one shared driver object, whose empty functions fall back to the
 * system's ioctls.
 */
#include "serial/LowLatency_posix.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <utility>

namespace {

// The structure is written back as read, changed in its flags alone.
bool SystemRead(int fd, int& flags) {
    serial_struct settings{};
    if (ioctl(fd, TIOCGSERIAL, &settings) != 0) return false;
    flags = settings.flags;
    return true;
}

bool SystemWrite(int fd, int flags) {
    serial_struct settings{};
    // Read afresh, because TIOCSSERIAL takes the whole structure and zeros would overwrite the
    // other settings.
    if (ioctl(fd, TIOCGSERIAL, &settings) != 0) return false;
    settings.flags = flags;
    return ioctl(fd, TIOCSSERIAL, &settings) == 0;
}

SerialFlagsDriver& Driver() {
    static SerialFlagsDriver driver;
    return driver;
}

bool ReadFlags(int fd, int& flags) { return Driver().read ? Driver().read(fd, flags) : SystemRead(fd, flags); }

bool WriteFlags(int fd, int flags) { return Driver().write ? Driver().write(fd, flags) : SystemWrite(fd, flags); }

}  // namespace

void SetSerialFlagsDriver(SerialFlagsDriver driver) { Driver() = std::move(driver); }

LowLatencyAnswer LowLatency::Ask(int fd) {
    m_changed = false;
    int flags = 0;
    if (!ReadFlags(fd, flags)) return LowLatencyAnswer::Refused;
    m_wasLow = (flags & ASYNC_LOW_LATENCY) != 0;
    // The flag was set before us, so m_changed stays false and Restore will leave it set.
    if (m_wasLow) return LowLatencyAnswer::Accepted;
    if (!WriteFlags(fd, flags | ASYNC_LOW_LATENCY)) return LowLatencyAnswer::Refused;
    m_changed = true;
    return LowLatencyAnswer::Accepted;
}

void LowLatency::Restore(int fd) {
    if (!m_changed) return;
    // Cleared first, so a second Restore does nothing.
    m_changed = false;
    int flags = 0;
    // Only this bit is removed from the present flags, so other changes made meanwhile are kept.
    if (ReadFlags(fd, flags)) WriteFlags(fd, flags & ~ASYNC_LOW_LATENCY);
}
