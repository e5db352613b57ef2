// The serial device over a POSIX tty: termios for the line, flock and TIOCEXCL for exclusive use.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Clock.h"
#include "platform/SerialPorts.h"
#include "serial/LineSettings_posix.h"
#include "serial/LineSpeed_posix.h"
#include "serial/LowLatency_posix.h"
#include "serial/PortDiagnosis_posix.h"
#include "serial/SerialDevice.h"

namespace {

class PosixSerialDevice final : public SerialDevice {
public:
    ~PosixSerialDevice() override { Close(); }
    SerialStatus Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) override;
    void Close() override;
    SerialStatus Configure(const SerialLineSettings& settings) override;
    int QueuedInput() override;
    int Read(std::uint8_t* buffer, unsigned count) override;
    SerialStatus Write(const std::uint8_t* bytes, std::size_t count) override;
    void PurgeInput() override { tcflush(m_fd, TCIFLUSH); }
    void PurgeOutput() override { tcflush(m_fd, TCOFLUSH); }
    void WaitForInput(std::uint32_t ms) override;
    void Drain() override;
    LineTiming Timing() override;
    bool Lost() override;

private:
    void ModemLines(unsigned long request, int lines) { ioctl(m_fd, request, &lines); }
    int m_fd = -1;
    bool m_lost = false;
    LowLatency m_lowLatency;
};

// The errors of a device that has gone: an unplugged USB adapter fails with ENODEV (or EIO,
// ENXIO as the driver tears down), a hung-up pseudo-terminal with EIO.
bool DeviceGoneError(int error) { return error == ENODEV || error == EIO || error == ENXIO; }

SerialStatus SystemFailure(SerialFailure cause) {
    const int err = errno;
    return SerialStatus::Failed(cause, err, std::strerror(err));
}

// The tty driver sizes its own queues, so the requested sizes have no counterpart here.
SerialStatus PosixSerialDevice::Open(int port, std::uint32_t, std::uint32_t) {
    const std::string path = platform::SerialDevicePath(port);
    if (path.empty()) return SerialStatus::Failed(SerialFailure::Missing);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return OpenFailureStatus(errno, path);
    // Not shared: a second opener (another copy, the companion program) is refused.
    const bool terminal = isatty(fd) != 0;
    if (!terminal || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = terminal ? errno : ENOTTY;
        ::close(fd);
        return OpenFailureStatus(err, path);
    }
    ioctl(fd, TIOCEXCL);
    m_lost = false;
    // Opened without waiting for a carrier; from here on writes block until the driver has the bytes.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    SerialStatus status;
    status.lowLatency = m_lowLatency.Ask(fd);
    return status;
}

void PosixSerialDevice::Close() {
    if (m_fd < 0) return;
    ModemLines(TIOCMBIC, TIOCM_DTR);
    ModemLines(TIOCMBIC, TIOCM_RTS);
    m_lowLatency.Restore(m_fd);
    // The exclusive mark outlives this descriptor while the other side of a pty stays open.
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

// A pseudo-terminal has no modem lines and refuses their ioctls; that is harmless.
SerialStatus PosixSerialDevice::Configure(const SerialLineSettings& settings) {
    termios line{};
    if (tcgetattr(m_fd, &line) != 0) return SystemFailure(SerialFailure::Other);
    MakeLineSettings(line, settings);
    if (tcsetattr(m_fd, TCSANOW, &line) != 0) return SystemFailure(SerialFailure::Other);
    if (!HasSpeedConstant(settings.baudRate) && !SetLineSpeed(m_fd, settings.baudRate))
        return SystemFailure(SerialFailure::Other);
    const int raise = (settings.raiseDtr ? TIOCM_DTR : 0) | (settings.raiseRts ? TIOCM_RTS : 0);
    if (raise != 0) ModemLines(TIOCMBIS, raise);
    return {};
}

// An I/O error is how a removed USB adapter shows itself.
int PosixSerialDevice::QueuedInput() {
    int queued = 0;
    if (ioctl(m_fd, FIONREAD, &queued) == 0) return queued;
    if (DeviceGoneError(errno)) m_lost = true;
    return 0;
}

int PosixSerialDevice::Read(std::uint8_t* buffer, unsigned count) {
    const ssize_t got = ::read(m_fd, buffer, count);
    if (got < 0 && DeviceGoneError(errno)) m_lost = true;
    return got > 0 ? static_cast<int>(got) : 0;
}

// write() returns once the kernel has queued the bytes; a wait that follows must start when
// they have left the line, as it does behind a Windows driver.
void PosixSerialDevice::Drain() {
    while (tcdrain(m_fd) != 0 && errno == EINTR) {
    }
}

// A pseudo-terminal's slave (majors 136 to 143, and 3 for the old kind) has no line: its drain
// returns at once, and its speed is only a number that it keeps.
LineTiming PosixSerialDevice::Timing() {
    struct stat device{};
    if (m_fd < 0 || fstat(m_fd, &device) != 0) return {};
    const unsigned kind = major(device.st_rdev);
    if ((kind >= 136 && kind <= 143) || kind == 3) return {};
    return {GetLineSpeed(m_fd), true};
}

// A hung-up tty reads 0 bytes just as a quiet one does; only poll tells them apart.
bool PosixSerialDevice::Lost() {
    if (m_lost) return true;
    pollfd watch{m_fd, 0, 0};
    if (poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) m_lost = true;
    return m_lost;
}

// Completes writes that the driver takes in parts; stops only when the device fails, and
// notes a device that has gone, so that the run can say so.
SerialStatus PosixSerialDevice::Write(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t taken = ::write(m_fd, bytes, count);
        if (taken < 0 && errno == EINTR) continue;
        if (taken < 0 && DeviceGoneError(errno)) m_lost = true;
        if (taken < 0) return SystemFailure(SerialFailure::Other);
        if (taken == 0) return SerialStatus::Failed(SerialFailure::Other);
        bytes += taken;
        count -= static_cast<std::size_t>(taken);
    }
    return {};
}

void PosixSerialDevice::WaitForInput(std::uint32_t ms) {
    platform::Clock& clock = platform::SystemClock();
    const std::uint32_t start = clock.TickCount();
    for (std::uint32_t spent = 0; spent < ms; spent = clock.TickCount() - start) {
        pollfd watch{m_fd, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(ms - spent));
        if (ready == 0 || QueuedInput() > 0) return;
        if (ready < 0 && errno == EINTR) continue;
        // Gone: nothing more will come, and the caller hears so from Lost() at once.
        if (ready > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            m_lost = true;
            return;
        }
        // Failed with nothing to read: sleep out the rest rather than spin.
        spent = clock.TickCount() - start;
        if (spent < ms) clock.Wait(ms - spent);
        return;
    }
}

}  // namespace

std::unique_ptr<SerialDevice> CreateSystemSerialDevice() { return std::make_unique<PosixSerialDevice>(); }
